#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UITemplate.h"

namespace engine {
class GameObject;
class RawImage;
}  // namespace engine

// Plays a sheet of tilesX x tilesY frames on a raw image at `fps`, on game time; frames run left
// to right from the top row down.
class UISpriteAnimationCtrl : public engine::Component {
public:
    int tilesX = 1, tilesY = 1, framesCount = 1;
    float fps = 10.0f;
    engine::RawImage* image = nullptr;
    float currentFrame = -1.0f;
    float playStartTime = 0.0f;

    void SetFrame(int frame);

    static std::vector<std::string> Configure(UISpriteAnimationCtrl* self, const engine::json::Value& fields);

protected:
    void Awake() override;
    void Update() override;
};

// Each time it is enabled, shows and hides objects after their delays (real time); when it is
// disabled it may show one object.
class EnableObjectAfterDelay : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<float> EnableTime;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    std::vector<float> DisableTime;
    bool isEnableObjectOnDisable = false;
    engine::Ref<engine::GameObject> EnableobjectOndisable;

    // Template fields: "enable" and "disable" ([[path, seconds]...], paths from this node),
    // "enableOnDisable" (path).
    static std::vector<std::string> Configure(EnableObjectAfterDelay* self,
                                              const engine::json::Value& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void _Schedule(const std::vector<engine::Ref<engine::GameObject>>& objects,
                   const std::vector<float>& delays, bool active);
};
