#include "ui/windows/CustomBattleWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "progress/UtilsStore.h"

void CustomBattleWindowCtrl::Awake() { instance = this; }

void CustomBattleWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool CustomBattleWindowCtrl::IsOpen() const {
    return GetGameObject() != nullptr && GetGameObject()->ActiveInHierarchy() && IsEnabled();
}

void CustomBattleWindowCtrl::Refresh() { sandboxModeUnlocked = Utils::IsSandboxModeUnlocked(); }
