#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UITemplate.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class UIShiny;
}  // namespace engine

// Two looks of one element: the enabled or disabled sprite and the colours of its image and label.
class StateChangerCtrl : public engine::Component {
public:
    std::optional<engine::Sprite> EnabledSprite, DisabledSprite;
    engine::Color EnabledSpriteColor = engine::Color::White(), DisabledSpriteColor = engine::Color::White();
    engine::Color EnabledTextColor = engine::Color::White(), DisabledTextColor = engine::Color::White();

    void ChangeState(bool isEnable);

    // Template fields: "enabledSprite", "disabledSprite" (names) and the four colours
    // "enabledSpriteColor", "disabledSpriteColor", "enabledTextColor", "disabledTextColor".
    static std::vector<std::string> Configure(StateChangerCtrl* self, const engine::json::Value& fields);

protected:
    void Awake() override;

private:
    engine::Image* _image = nullptr;
    engine::Text* _text = nullptr;
};

// The game's ordinary button: a press dips it on real time, a tap is tracked and clicks.
class DefaultButtonCtrl : public engine::Component {
public:
    std::string analyticsEventName;
    static constexpr float kPressedAlpha = 0.8f;
    static constexpr float kRecoverSeconds = 0.15f;

    void OnClickThis();

    static std::vector<std::string> Configure(DefaultButtonCtrl* self, const engine::json::Value& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::CanvasGroup* _group = nullptr;
};

// The badge of a button (a count or a mark), its glow and its shine.
class NotifyButtonCtrl : public engine::Component {
public:
    engine::GameObject* NotificationComponent = nullptr;
    engine::GameObject* Glow = nullptr;
    engine::Text* NotificationText = nullptr;
    engine::UIShiny* UIShiny = nullptr;

    void ShowNotificationComponent(bool isTrue, const std::string& text);

    // Binds "Badge", "Badge/Text", "Glow" and the shine of the button, then hides the badge.
    static engine::UIBindings Bindings(NotifyButtonCtrl* self);
};

// Colours of template fields: "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseUIColor(const engine::json::Value* v);
