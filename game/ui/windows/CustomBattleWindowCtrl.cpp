#include "ui/windows/CustomBattleWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "progress/ProgressEvents.h"
#include "progress/UtilsStore.h"

void CustomBattleWindowCtrl::Awake() {
    instance = this;
    _events.AddWhileInstance(ProgressEvents::OnUnlockSandBoxMode, this, [this] {
        if (IsOpen()) Refresh();
    });
}

void CustomBattleWindowCtrl::OnDestroy() {
    _events.Clear();
    if (instance == this) instance = nullptr;
}

bool CustomBattleWindowCtrl::IsOpen() const {
    return GetGameObject() != nullptr && GetGameObject()->ActiveInHierarchy() && IsEnabled();
}

void CustomBattleWindowCtrl::Refresh() {
    sandboxModeUnlocked = Utils::IsSandboxModeUnlocked();
}
