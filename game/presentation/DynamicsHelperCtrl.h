#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Timers.h"

// The ambient objects of a battle background: birds, rain, leaves and distant smoke. Nothing
// starts them at the mission start; the stage's own rain (a custom battle's) is the only weather.
class DynamicsHelperCtrl : public engine::Component {
public:
    // Template switches that nothing reads.
    bool enableBirds = false;
    bool enableRain = false;
    bool enableWind = false;
    bool enableDistantSmoke = false;
    std::vector<engine::GameObject*> smokePoints;
    std::vector<engine::Ref<engine::GameObject>> instances;
    engine::TimerHandle birdsFlyingTimer;

    void OnMissionLoaded() {}
    // Destroys every ambient object made and cancels the birds timer.
    void UnloadMission() {
        for (const engine::Ref<engine::GameObject>& item : instances)
            if (engine::GameObject* alive = item.Get()) engine::Destroy(alive);
        instances.clear();
        birdsFlyingTimer.Cancel();
        birdsFlyingTimer = {};
    }

    // A flock after 3-14 s the first time, 30-39 s afterwards, then the next timer.
    void StartBirdsFlying(bool firstTime);
    void StartRain();
    void StartWind();
    void StartDistantSmoke();
    // The battle manager's ambient template of that name, active under the stage's art; null
    // (logged once per name) when there is none.
    engine::GameObject* CreateDynamicItem(const std::string& itemName);

private:
    void FlyFlock();
    int UniformInt(int min, int maxExclusive);
    float Uniform(float min, float max);

    // Its own source: ambience leaves the battle's random sequence alone.
    std::minstd_rand _random{7u};
};
