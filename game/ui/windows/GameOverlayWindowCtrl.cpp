#include "ui/windows/GameOverlayWindowCtrl.h"

#include "data/Enums.h"
#include "engine/core/GameObject.h"
#include "progress/UtilsStore.h"

void GameOverlayWindowCtrl::Awake() {
    instance = this;
}

void GameOverlayWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameOverlayWindowCtrl::Close() {
    if (instance == this) instance = nullptr;
    engine::Destroy(GetGameObject());
}

void GameOverlayWindowCtrl::RefreshBoosterPackItemsCount() {
    using Data::BoosterPackItemIDs;
    for (BoosterPackItemIDs id : {BoosterPackItemIDs::REINFORCEMENT, BoosterPackItemIDs::ARTILLERY_SUPPORT,
                                  BoosterPackItemIDs::MEDIC_KIT, BoosterPackItemIDs::TIME_FILLER}) {
        const int itemId = static_cast<int>(id);
        boosterCounts[itemId] = Utils::GetBoosterCount(itemId);
    }
}
