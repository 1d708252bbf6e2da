#include "ui/windows/GameOverlayWindowCtrl.h"

#include "battle/BattleEvents.h"
#include "data/Enums.h"
#include "engine/core/GameObject.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"
#include "ui/windows/BossHealthComponentCtrl.h"

void GameOverlayWindowCtrl::Awake() {
    instance = this;
    using E = BattleEvents;
    _events.AddWhileInstance(ProgressEvents::OnChangeBoosterCounts, this,
                             [this] { RefreshBoosterPackItemsCount(); });
    _events.AddWhileInstance(E::OnCloseHud, this, [this] { Close(); });
    _events.AddWhileInstance(E::OnAllUnitButtonsCooldown, this, [this] { StartProgressForAllItemButtons(); });
    _events.AddWhileInstance(E::OnUnitButtonCooldown, this,
                             [this](int id) { StartProgressForItemButton(id); });
    _events.AddWhileInstance(E::OnReadyDragAndDropUnit, this, [this](int id) { ReadyDragAndDropUnit(id); });
    _events.AddWhileInstance(E::OnShowTarget, this,
                             [this](engine::Vector3 at, bool allowed) { ShowTargetItem(at, allowed); });
    _events.AddWhileInstance(E::OnHideTarget, this, [this] { HideTargetItem(); });
    _events.AddWhileInstance(E::OnArtilleryMode, this, [this] { OnArtilleryMode(); });
    _events.AddWhileInstance(E::OnExitArtilleryMode, this, [this] { OnExitArtilleryMode(); });
    _events.AddWhileInstance(E::OnAircraftMode, this, [this] { OnAircraftMode(); });
    _events.AddWhileInstance(E::OnExitAircraftMode, this, [this] { OnExitAircraftMode(); });
    _events.AddWhileInstance(E::OnResetArtilleryRange, this, [this] { ResetArtilleryRangeCirclePosition(); });
    _events.AddWhileInstance(E::OnBoosterButtonsChanged, this, [this] { RefreshBoosterPackButtons(); });
    _events.AddWhileInstance(E::OnUserUnitKilled, this,
                             [this](SceneItemBaseCtrl* unit) { OnUnitKilled(unit); });
    _events.AddWhileInstance(E::OnMoraleChanged, this, [this] { RefreshMorale(); });
    _events.AddWhileInstance(E::OnTrenchButtonsChanged, this, [this] { RefreshTrenchButtons(); });
    _events.AddWhileInstance(E::OnHideTrenchActionButton, this, [this](int t) { HideTrenchActionButton(t); });
    _events.AddWhileInstance(E::OnBossArrived, this, [this](SceneItemBaseCtrl* boss) {
        if (bossHealthComponent != nullptr) bossHealthComponent->SetData(boss);
    });
    _events.AddWhileInstance(E::OnBossHealthChanged, this, [this] {
        if (bossHealthComponent != nullptr) bossHealthComponent->Refresh();
    });
}

void GameOverlayWindowCtrl::OnDestroy() {
    _events.Clear();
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
