/*
 * Declares the reward window, its day cells and the icon-with-amount view that both use. The
 * window keeps a copy of the last calendar reading, builds each cell's options from it and sends
 * claims back to the calendar. Part pointers start null and are filled by the static Bindings
 * functions, which therefore have to run before anything is drawn.
 */
#pragma once

#include <memory>
#include <vector>

#include "data/OrderedIntMap.h"
#include "engine/render/Color.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

// Adds nothing to the base, since the window takes its state from the calendar and not from its
// opener.
struct DailyRewardsWindowOptions : ClosableWindowOptions {};

// A reward's icon with its amount.
struct RewardItemView {
    engine::GameObject* root = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Count = nullptr;
    void Show(int itemId, int amount);
};

// One day of the seven-day calendar.
class SevenDaysRewardItemCtrl : public UIBehaviour {
public:
    enum class status { COLLECTED = 0, AVAILABLE = 1, NOT_AVAILABLE = 2 };

    int rewardId = 0;
    // Zero-based place in the day list; it picks the background and, together with cycle, the day
    // number.
    int index = 0;
    int cycle = 0;
    // Sprite names for BG by place in the list: this one for the first day, the next for the last,
    // the third for those between.
    std::string RewardPanelArrowRight = "daily_cell_first";
    std::string RewardPanelArrowLeft = "daily_cell_last";
    std::string RewardPanelArrowBoth = "daily_cell";
    // Tint of a day that is not available yet, despite the name; the available day is drawn white.
    engine::Color ActiveColor{0.72f, 0.70f, 0.62f, 1.0f};
    engine::Color FinishedColor{0.55f, 0.62f, 0.45f, 1.0f};

    engine::Image* BG = nullptr;
    engine::Text* DayText = nullptr;
    RewardItemView ResourceItem;
    engine::GameObject* LinkedRewardPanel = nullptr;
    engine::Text* LinkedRewardText = nullptr;
    engine::GameObject* TickMark = nullptr;

    void SetData(const UIBehaviourOptions* data) override;

    static engine::UIBindings Bindings(SevenDaysRewardItemCtrl* self);
};

struct SevenDaysRewardItemOptions : UIBehaviourOptions {
    int index = 0;
    SevenDaysRewardItemCtrl::status status = SevenDaysRewardItemCtrl::status::NOT_AVAILABLE;
    int cycle = 0;
};

// The frame of the seven-day calendar: the day cells, today's or tomorrow's reward, the claim.
class DailyRewardsWindowCtrl : public ClosableWindowCtrl {
public:
    static inline DailyRewardsWindowCtrl* instance = nullptr;
    static constexpr const char* DailyRewardItem = "SevenDaysRewardItem";

    std::vector<int> collectedDailyRewards;
    // A reward id, or -1 for none. A reading never sets both this and tomorrowsReward.
    int dailyRewardReadyForCollect = -1;
    int tomorrowsReward = -1;
    int cycle = 0;

    engine::GameObject* DailyRewardsDataListComponent = nullptr;
    engine::Button* ClaimButton = nullptr;
    engine::GameObject* TodaysAndTomorrowsRewardPanel = nullptr;
    engine::Text* TodaysAndTomorrowsRewardPanelText = nullptr;
    RewardItemView TodaysAndTomorrowsRewardPanelResourceItem;
    engine::GameObject* TodaysAndTomorrowsRewardPanelLinkedRewardItem = nullptr;
    engine::Image* TodaysAndTomorrowsRewardPanelLinkedRewardIcon = nullptr;
    engine::Text* TodaysAndTomorrowsRewardPanelLinkedRewardText = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void _LoadRewardItems();
    void ClaimDailyReward(int rewardId);
    void OnClickClaimButton();
    void _RefreshClaimButton();
    // A copy of the map with its last entry's count replaced by the cycle's amount; the record's
    // own map is left as it is.
    Data::OrderedIntMap GetConvertedReward(const Data::OrderedIntMap& map) const;
    SevenDaysRewardItemCtrl::status GetStatusOfReward(int rewardId) const;

    static engine::UIBindings Bindings(DailyRewardsWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Replaces the copied calendar fields and the message text; it redraws neither the cells nor
    // the claim button.
    void _Read();
};
