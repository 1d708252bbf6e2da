/*
 * Spawns the moving scenery of a battle background from named templates: flocks of birds on a
 * repeating timer, and rain, leaves or a smoke column on request. The spawners all go through
 * CreateDynamicItem, which parents the object and records it in `instances` so that UnloadMission
 * can destroy it. Random draws come from the component's own fixed-seed generator, so the same
 * order of calls repeats the same values.
 */
#include "presentation/DynamicsHelperCtrl.h"

#include <algorithm>
#include <set>

#include "battle/SceneController.h"
#include "battle/StageItemBaseCtrl.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "presentation/BirdItemCtrl.h"
#include "presentation/RainItemCtrl.h"

// UniformInt(3, 15) gives 3 to 14. `maxExclusive` must be above `min`, because the standard
// distribution needs a lower bound no greater than its upper one.
int DynamicsHelperCtrl::UniformInt(int min, int maxExclusive) {
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(_random);
}

float DynamicsHelperCtrl::Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(_random);
}

engine::GameObject* DynamicsHelperCtrl::CreateDynamicItem(const std::string& itemName) {
    SceneController* manager = SceneController::instance;
    if (manager == nullptr) return nullptr;
    const std::string name = manager->GetDynamicsItemPrefabByName(itemName);
    if (name.empty()) {
        static std::set<std::string> logged;
        if (logged.insert(itemName).second)
            engine::Log::Warning("No ambient template named \"" + itemName + "\"; nothing shown");
        return nullptr;
    }
    engine::GameObject* parent =
        manager->stage != nullptr
            ? (manager->stage->Art != nullptr ? manager->stage->Art : manager->stage->GetGameObject())
            : GetGameObject();
    engine::GameObject* item = engine::Instantiate(name, parent);
    if (item == nullptr) return nullptr;
    item->SetActive(true);
    instances.emplace_back(item);
    return item;
}

void DynamicsHelperCtrl::StartBirdsFlying(bool firstTime) {
    const float seconds = static_cast<float>(firstTime ? UniformInt(3, 15) : UniformInt(30, 40));
    // The callback sends a flock and then registers the next timer with a newly drawn delay. The
    // handle is overwritten each time, so UnloadMission cancels the one still pending.
    birdsFlyingTimer = engine::Timers::Register(
        seconds,
        [this] {
            FlyFlock();
            StartBirdsFlying(false);
        },
        false, false, GetGameObject());
}

void DynamicsHelperCtrl::FlyFlock() {
    const bool fromRight = Uniform(0.0f, 1.0f) > 0.5f;
    int made = 0;
    // The bound is drawn again on every pass: the first always succeeds, a second bird follows
    // with chance 2/3 and a third with 1/3, so a flock has one to three.
    while (made < UniformInt(1, 4)) {
        engine::GameObject* bird = CreateDynamicItem("BirdItem");
        if (bird == nullptr) return;
        if (auto* ctrl = bird->GetComponent<BirdItemCtrl>())
            ctrl->SetData(fromRight, [this](float lo, float hi) { return Uniform(lo, hi); });
        ++made;
    }
}

void DynamicsHelperCtrl::StartRain() {
    if (engine::GameObject* rain = CreateDynamicItem("RainItem")) {
        rain->transform.localPosition = {};
        if (auto* ctrl = rain->GetComponent<RainItemCtrl>()) ctrl->Init();
    }
}

void DynamicsHelperCtrl::StartWind() {
    if (engine::GameObject* leaves = CreateDynamicItem("LeafItem")) {
        leaves->transform.localPosition = {};
        if (auto* ctrl = leaves->GetComponent<RainItemCtrl>()) ctrl->Init();
    }
}

void DynamicsHelperCtrl::StartDistantSmoke() {
    // Every point but the last can hold the smoke (a single point is the only choice).
    if (smokePoints.empty()) return;
    // With three points `choices` is 2, giving index 0 or 1; with one point the max keeps the
    // range from being empty.
    const int choices = std::max(1, static_cast<int>(smokePoints.size()) - 1);
    engine::GameObject* point = smokePoints[static_cast<std::size_t>(UniformInt(0, choices))];
    if (point == nullptr) return;
    if (engine::GameObject* smoke = CreateDynamicItem("SmokeItem"))
        smoke->transform.SetPosition(point->transform.Position());
}
