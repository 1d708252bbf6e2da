/*
 * Fills a name plate; SetName() also clears the ready label, so SetReady(true) has to come after
 * it.
 */
#include "ui/windows/JoinedUserComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void JoinedUserComponentCtrl::SetName(const std::string& name) {
    if (NameText != nullptr) NameText->SetText(name);
    SetReady(false);
}

void JoinedUserComponentCtrl::SetReady(bool isReady) {
    if (ReadyLabel != nullptr) ReadyLabel->SetActive(isReady);
}
