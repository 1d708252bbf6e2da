#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ProgressPanelCtrl;

// A top-bar counter of one resource (coins 148, cash 272, courage 151, rage 152). It follows its
// resource's change event from its start to its destruction.
class ResourcePanelCtrl : public engine::Component {
public:
    static constexpr int kCoins = 148, kCash = 272, kCourage = 151, kRage = 152, kXP = 155, kFuel = 257;

    int resourceItemId = 0;
    engine::Text* CountText = nullptr;
    ProgressPanelCtrl* Progress = nullptr;
    engine::GameObject* UnlimitedLabel = nullptr;

    void Refresh();
    void SetCount(int count);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Event<>* _followed = nullptr;
    engine::EventHandle _handle = 0;
};
