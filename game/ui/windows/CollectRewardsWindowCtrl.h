#pragma once

#include <memory>

#include "battle/BattleEvents.h"
#include "engine/routine/Timers.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/EventSubscriptions.h"

struct CollectRewardsWindowOptions : ClosableWindowOptions {};

// Credits the battle manager's pending rewards and gifts to the progress store half a second (real
// time) after it opens, hands a rank-up to the rank-up window, and closes. Published in `instance`
// while it is open, so its existence means a collection is pending.
class CollectRewardsWindowCtrl : public ClosableWindowCtrl {
public:
    static inline CollectRewardsWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    // The crediting step; credits whatever is pending now, so running it twice credits nothing twice.
    void OnEndCollection();
    // Credits now; the pending timer is cancelled, so nothing runs after the window has gone.
    virtual void StopImmediate();

    // Adds one item kind to the store as the collection credits it; false for a kind it does not
    // know (nothing is credited then).
    static bool Credit(int itemId, int count);
    // The boosters the store keeps a count of (the seven of the battle's booster bar).
    static bool IsCountedBooster(int itemId);

    static engine::UIBindings Bindings(CollectRewardsWindowCtrl*) { return {}; }

protected:
    // A battle that starts, or rewards that arrive, while it counts make it credit at once.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::TimerHandle collectTimer;
    EventSubscriptions _events;
};
