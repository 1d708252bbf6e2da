/*
 * Widgets driven by time and set up from a template's JSON fields. UISpriteAnimationCtrl works out
 * its frame from the game time since Awake and moves the texture window there.
 * EnableObjectAfterDelay, when enabled, starts a coroutine for each listed object that exists and
 * switches it on or off after its delay. Both Configure methods gather problems as texts and
 * return them, going on with the remaining fields.
 */
#include "ui/TimedWidgets.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

void UISpriteAnimationCtrl::Awake() {
    image = GetComponent<engine::RawImage>();
    playStartTime = static_cast<float>(engine::Time::time);
}

void UISpriteAnimationCtrl::Update() {
    if (image == nullptr || image->texture == nullptr || framesCount <= 1) return;
    // The frame follows from elapsed time, not from a count of updates, so a slow update skips
    // frames without slowing the animation. At 10 fps, 1.25 s gives 12, which with 8 frames is
    // frame 4.
    const double elapsed = (engine::Time::time - playStartTime) * fps;
    // Converting a non-finite value to int is undefined, and a negative one would give a negative
    // frame.
    if (!std::isfinite(elapsed) || elapsed < 0.0) return;
    SetFrame(static_cast<int>(std::fmod(std::floor(elapsed), static_cast<double>(framesCount))));
}

void UISpriteAnimationCtrl::SetFrame(int frame) {
    // Also returns when the frame is already shown, so uvRect is written only on a change.
    if (static_cast<float>(frame) == currentFrame || image == nullptr || tilesX <= 0 || tilesY <= 0) return;
    const float w = 1.0f / static_cast<float>(tilesX), h = 1.0f / static_cast<float>(tilesY);
    // Frames run along a row, and rows count down from the highest v. With 4 by 2 tiles, frame 0
    // is at (0, 0.5) and frame 5, column 1 of row 1, at (0.25, 0).
    image->uvRect = {w * static_cast<float>(frame % tilesX),
                     h * static_cast<float>(tilesY - 1 - frame / tilesX), w, h};
    currentFrame = static_cast<float>(frame);
}

std::vector<std::string> UISpriteAnimationCtrl::Configure(UISpriteAnimationCtrl* self,
                                                          const engine::json::Value& fields) {
    std::vector<std::string> errors;
    auto number = [&](const char* key, float fallback) {
        const engine::json::Value* v = fields.Find(key);
        if (v == nullptr) return fallback;
        // The negated comparison refuses NaN as well. A missing key takes the fallback without an
        // error, a bad one takes it with an error.
        if (!v->IsNumber() || !(v->AsFloat() > 0.0f)) {
            errors.push_back(std::string(key) + " must be a number above 0");
            return fallback;
        }
        return v->AsFloat();
    };
    // The cast drops the fraction, so 2.5 becomes 2.
    self->tilesX = static_cast<int>(number("tilesX", 1));
    self->tilesY = static_cast<int>(number("tilesY", 1));
    self->framesCount = static_cast<int>(number("framesCount", 1));
    self->fps = number("fps", 10.0f);
    return errors;
}

void EnableObjectAfterDelay::OnEnable() {
    // Both lists start counting at the same moment: an object enabled at 1 and disabled at 3 is on
    // for 2 seconds.
    _Schedule(EnableObjects, EnableTime, true);
    _Schedule(DisableObjects, DisableTime, false);
}

void EnableObjectAfterDelay::OnDisable() {
    if (isEnableObjectOnDisable)
        if (engine::GameObject* o = EnableobjectOndisable.Get()) o->SetActive(true);
}

void EnableObjectAfterDelay::_Schedule(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                       const std::vector<float>& delays, bool active) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A missing object keeps its index, so the delays of those after it stay aligned.
        if (objects[i].Get() == nullptr) continue;
        // An object listed twice waits the delay of its first place.
        std::size_t first = i;
        for (std::size_t j = 0; j < i; ++j)
            if (objects[j] == objects[i]) {
                // For an object at places 0 and 3 with delays 2 and 5, both coroutines wait 2
                // seconds.
                first = j;
                break;
            }
        // Objects beyond the end of the delay list wait 0 seconds.
        const float delay = first < delays.size() ? delays[first] : 0.0f;
        engine::Ref<engine::GameObject> target = objects[i];
        // The values are passed as parameters because a coroutine copies those into its own frame.
        // Captures would live in the temporary lambda, which is gone before the wait ends.
        StartCoroutine([](engine::Ref<engine::GameObject> o, float seconds, bool on) -> engine::Routine {
            co_await engine::WaitForSecondsRealtime(seconds);
            // The object may have been destroyed during the wait, so the reference is resolved
            // again.
            if (engine::GameObject* g = o.Get()) g->SetActive(on);
        }(target, delay, active));
    }
}

std::vector<std::string> EnableObjectAfterDelay::Configure(EnableObjectAfterDelay* self,
                                                           const engine::json::Value& fields) {
    std::vector<std::string> errors;
    engine::GameObject* node = self->GetGameObject();
    auto list = [&](const char* key, std::vector<engine::Ref<engine::GameObject>>& objects,
                    std::vector<float>& delays) {
        const engine::json::Value* v = fields.Find(key);
        if (v == nullptr) return;
        for (const engine::json::Value& e : v->Elements()) {
            if (!e.IsArray() || e.Size() != 2 || !e.At(0).IsString() || !e.At(1).IsNumber()) {
                errors.push_back(std::string(key) + " entries must be [path, seconds]");
                continue;
            }
            engine::GameObject* o = node->Find(e.At(0).AsString());
            if (o == nullptr) errors.push_back("\"" + std::string(e.At(0).AsString()) + "\" does not exist");
            // Added even when not found, so that objects and delays keep equal lengths; _Schedule
            // skips the null entry.
            objects.emplace_back(o);
            delays.push_back(e.At(1).AsFloat());
        }
    };
    list("enable", self->EnableObjects, self->EnableTime);
    list("disable", self->DisableObjects, self->DisableTime);
    if (const engine::json::Value* v = fields.Find("enableOnDisable"); v != nullptr && v->IsString()) {
        self->isEnableObjectOnDisable = true;
        self->EnableobjectOndisable = node->Find(v->AsString());
        if (self->EnableobjectOndisable.Get() == nullptr)
            errors.push_back("\"" + std::string(v->AsString()) + "\" does not exist");
    }
    // Already enabled when the template added it: the lists arrived after that start.
    if (errors.empty() && self->IsActiveAndEnabled()) self->OnEnable();
    return errors;
}
