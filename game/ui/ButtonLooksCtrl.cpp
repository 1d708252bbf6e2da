/*
 * Gives template-built buttons their looks and feedback. Configure and Bindings fill the
 * components from template fields and child objects, and Configure returns problems as texts
 * instead of stopping the load itself. At run time ChangeState swaps between two looks,
 * DefaultButtonCtrl drives the press fade and the click sound, and ShowNotificationComponent
 * switches the badge parts together. Parts that were not found stay null and are skipped.
 */
#include "ui/ButtonLooksCtrl.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "presentation/SoundController.h"
#include "services/AnalyticsController.h"

// Each pair of hex digits becomes a channel from 0 to 1: "#ff8000" gives 255/255 = 1, 128/255 =
// about 0.5 and 0, with alpha 1 because a stays at 255 when no fourth pair is given. A missing or
// non-string value gives nullopt.
std::optional<engine::Color> ParseUIColor(const engine::json::Value* v) {
    if (v == nullptr || !v->IsString()) return std::nullopt;
    const std::string s(v->AsString());
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is tested along with the number of pairs read, since sscanf alone would accept a
    // text with extra characters after the last pair.
    const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) return std::nullopt;
    return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void StateChangerCtrl::Awake() {
    _image = GetComponent<engine::Image>();
    _text = GetComponent<engine::Text>();
}

void StateChangerCtrl::ChangeState(bool isEnable) {
    // Sprites change only when both are set, so an element configured with colours alone keeps its
    // own sprite in either state.
    if (_image != nullptr && EnabledSprite && DisabledSprite)
        _image->sprite = isEnable ? EnabledSprite : DisabledSprite;
    if (_image != nullptr) _image->color = isEnable ? EnabledSpriteColor : DisabledSpriteColor;
    if (_text != nullptr) _text->color = isEnable ? EnabledTextColor : DisabledTextColor;
}

// A missing key keeps the field's present value. A bad one adds an error and the remaining fields
// are still applied, so one call can report several problems.
std::vector<std::string> StateChangerCtrl::Configure(StateChangerCtrl* self,
                                                     const engine::json::Value& fields) {
    std::vector<std::string> errors;
    auto sprite = [&](const char* key, std::optional<engine::Sprite>& out) {
        const engine::json::Value* v = fields.Find(key);
        if (v == nullptr) return;
        const engine::Sprite* s = v->IsString() ? engine::UISprites::Find(v->AsString()) : nullptr;
        if (s == nullptr)
            errors.push_back(std::string("sprite \"") + std::string(v->AsString()) + "\" of " + key +
                             " does not exist");
        else
            out = *s;
    };
    auto colour = [&](const char* key, engine::Color& out) {
        const engine::json::Value* v = fields.Find(key);
        if (v == nullptr) return;
        if (auto c = ParseUIColor(v))
            out = *c;
        else
            errors.push_back(std::string(key) + " is not #rrggbb or #rrggbbaa");
    };
    sprite("enabledSprite", self->EnabledSprite);
    sprite("disabledSprite", self->DisabledSprite);
    colour("enabledSpriteColor", self->EnabledSpriteColor);
    colour("disabledSpriteColor", self->DisabledSpriteColor);
    colour("enabledTextColor", self->EnabledTextColor);
    colour("disabledTextColor", self->DisabledTextColor);
    return errors;
}

void DefaultButtonCtrl::Awake() {
    _group = GetComponent<engine::CanvasGroup>();
    // The press fade works through the group's alpha, so an object without a CanvasGroup is given
    // one here.
    if (_group == nullptr) _group = GetGameObject()->AddComponent<engine::CanvasGroup>();
    if (auto* button = GetComponent<engine::Button>()) {
        button->transition = engine::Button::Transition::Animation;
        // Passing this as the owner ties the handler to the component, as the lambda uses it on
        // each click.
        button->onClick.Add([this] { OnClickThis(); }, this);
    }
}

void DefaultButtonCtrl::Update() {
    // The press animation runs on real time, so it plays in a paused battle too.
    const auto* button = GetComponent<engine::Button>();
    if (_group == nullptr || button == nullptr) return;
    // Pressing drops alpha to 0.8 at once; release raises it by 0.2 / 0.15, about 1.33 per second,
    // so a 0.03 s frame adds 0.04 and full opacity returns after 0.15 s. The minimum stops the
    // last step from passing 1.
    if (button->IsPressed())
        _group->alpha = kPressedAlpha;
    else if (_group->alpha < 1.0f)
        _group->alpha = std::min(
            1.0f, _group->alpha + engine::Time::unscaledDeltaTime * (1.0f - kPressedAlpha) / kRecoverSeconds);
}

void DefaultButtonCtrl::OnClickThis() {
    if (!analyticsEventName.empty()) AnalyticsController::Track(analyticsEventName);
    if (SoundController::instance != nullptr)
        SoundController::instance->PlaySoundEffect("button_tap", false, 0.7f);
}

std::vector<std::string> DefaultButtonCtrl::Configure(DefaultButtonCtrl* self,
                                                      const engine::json::Value& fields) {
    // The event name is optional: without the key it stays as it was, and while it is empty a
    // click plays its sound but tracks nothing.
    if (const engine::json::Value* v = fields.Find("analyticsEventName")) {
        if (!v->IsString()) return {"analyticsEventName must be a text"};
        self->analyticsEventName = v->DecodedString();
    }
    return {};
}

void NotifyButtonCtrl::ShowNotificationComponent(bool isTrue, const std::string& text) {
    if (NotificationComponent != nullptr) NotificationComponent->SetActive(isTrue);
    if (Glow != nullptr) Glow->SetActive(isTrue);
    if (NotificationText != nullptr) NotificationText->SetText(text);
    if (UIShiny != nullptr) UIShiny->SetEnabled(isTrue);
}

engine::UIBindings NotifyButtonCtrl::Bindings(NotifyButtonCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Badge", "Badge/Text"};
    // With a null self only the list of required child names is returned. "Glow" and the shine are
    // looked up below but not listed, so they remain optional.
    if (self == nullptr) return b;
    engine::GameObject* root = self->GetGameObject();
    self->NotificationComponent = root->Find("Badge");
    if (engine::GameObject* t = root->Find("Badge/Text"))
        self->NotificationText = t->GetComponent<engine::Text>();
    self->Glow = root->Find("Glow");
    self->UIShiny = root->GetComponent<engine::UIShiny>();
    self->ShowNotificationComponent(false, "");
    return b;
}
