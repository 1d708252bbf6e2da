#pragma once

#include <memory>
#include <vector>

#include "data/OrderedIntMap.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class RectTransform;
}

struct CrateOpenWindowOptions : ClosableWindowOptions {
    int crateId = -1;
    int count = 0;
};

// A flying icon heading for its resource counter.
class CollectItemCtrl : public engine::Component {
public:
    int itemId = 0;
    float speed = 5.0f;
    void SetData(int id);

protected:
    void Update() override;

private:
    engine::Routine _GoToTarget();
    engine::Ref<engine::RectTransform> target;
    bool _aimed = false;
};

// One revealed item of an opened crate.
class CrateCollectItemCtrl : public UIBehaviour {
public:
    int itemId = 0;
    int count = 0;
    bool collected = false;

    void SetData(int id, int n);
    void Open();
    // Launches the flying icons; the crate's contents were credited when it was rolled.
    void Collect();
    int LaunchedIcons() const { return _launched; }

    static engine::UIBindings Bindings(CrateCollectItemCtrl* self);

private:
    engine::Routine _Collect();
    engine::Routine _CollectSoon();
    int _launched = 0;
};

// Opens bought crates: a tap rolls the contents, credits them and fans them out above the crate.
class CrateOpenWindowCtrl : public ClosableWindowCtrl {
public:
    static inline CrateOpenWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Init();
    void OnClickCrate();
    engine::Vector2 GetCrateCollectItemPosition(float angle, float radius) const;
    void ChangeCrateImageToOpen();
    // Where the revealed items of one roll stand: angles in degrees on the half circle.
    static std::vector<float> LayoutAngles(std::size_t entries);
    int CratesLeft() const { return _options.count; }
    const std::vector<engine::Ref<CrateCollectItemCtrl>>& Revealed() const { return _revealed; }

    // Rolls one crate and credits its contents to the store; returns what was rolled.
    static Data::OrderedIntMap RollAndCredit(int crateId);

    static engine::UIBindings Bindings(CrateOpenWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine _StartCollect();

    CrateOpenWindowOptions _options;
    // The crate on show has not been tapped yet.
    bool _unopened = false;
    std::vector<engine::Ref<CrateCollectItemCtrl>> _revealed;
};
