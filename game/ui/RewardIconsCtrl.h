#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UITemplate.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

struct RewardItemOptions {
    int itemId = 0;
    int count = 0;
    int rewardMultiplyer = 0;
    bool rewardUsed = false;
};

// A reward with its count in the resource's colour and the multiplier still to be had.
class RewardItemCtrl : public engine::Component {
public:
    engine::Image* Image = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* CountText = nullptr;
    engine::Text* MultiplyerText = nullptr;
    engine::GameObject* MultiplyerPanel = nullptr;
    engine::Color coinColor = engine::Color::White(), moneyColor = engine::Color::White();
    engine::Color ragePointsColor = engine::Color::White(), xpColor = engine::Color::White();
    std::function<void()> OnClickCallback;

    void SetData(const RewardItemOptions& data);
    void OnClickThis();

    static engine::UIBindings Bindings(RewardItemCtrl* self);
};

struct GiftItemOptions {
    int itemId = 0;
    int count = 0;
};

// A gift of boosters shown as a small booster item.
class GiftItemCtrl : public engine::Component {
public:
    static constexpr float kItemScale = 0.7f;
    // Fills the booster item made from "BoosterPackItem" with {itemId, count, no timer}; the HUD's
    // item class sets it.
    static inline std::function<void(engine::GameObject* item, int itemId, int count)> fillBoosterItem;

    void SetData(const GiftItemOptions& data);
};
