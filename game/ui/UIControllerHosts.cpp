/*
 * Shows at most one bubble popup over a full-screen blocker, and answers lookups for sprites,
 * templates and skin colours. Showing and hiding both work on the popup's static instance and keep
 * the blocker's state in step with it. The lookups only read.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/UITemplate.h"
#include "ui/PopupComponentCtrl.h"
#include "ui/UIController.h"
#include "ui/UIInstance.h"
#include "ui/WindowController.h"

void UIController::ShowPopup(const PopupComponentOptions& data) {
    // A second popup would leave the first on screen with nothing left to close it.
    if (PopupComponentCtrl* shown = PopupComponentCtrl::instance) {
        engine::Destroy(shown->GetGameObject());
        // Cleared at once, so nothing reaches the old popup after its destruction was requested.
        PopupComponentCtrl::instance = nullptr;
    }
    if (PopupBlocker != nullptr) PopupBlocker->SetActive(true);
    engine::GameObject* host = PopupOverlay;
    // The controller's own overlay comes first; the window manager's is the fallback.
    if (host == nullptr && WindowController::instance != nullptr)
        host = WindowController::instance->PopupOverlay;
    engine::GameObject* o = UIInstance::Create(PopupComponent, host);
    auto* popup = o != nullptr ? o->GetComponent<PopupComponentCtrl>() : nullptr;
    // A failed creation must switch the blocker off again, or it would cover the screen with no
    // popup to dismiss.
    if (popup == nullptr) {
        if (o != nullptr) engine::Destroy(o);
        if (PopupBlocker != nullptr) PopupBlocker->SetActive(false);
        return;
    }
    popup->SetData(&data);
}

void UIController::HidePopup() {
    if (PopupComponentCtrl* shown = PopupComponentCtrl::instance) {
        engine::Destroy(shown->GetGameObject());
        PopupComponentCtrl::instance = nullptr;
    }
    if (PopupBlocker != nullptr) PopupBlocker->SetActive(false);
}

const engine::Sprite* UIController::GetSpriteByName(const std::string& name) {
    return engine::UISprites::Find(name);
}

const UIController::ArmatureUIPrefab* UIController::GetArmatureUIPrefabById(int id) const {
    // The result points into the vector, so it must not be kept across changes to the list.
    for (const ArmatureUIPrefab& p : ArmatureUIPrefabs)
        if (p.itemId == id) return &p;
    return nullptr;
}

const std::string* UIController::GetShopItemPrefabByName(const std::string& name) const {
    for (const std::string& p : ShopItemPrefabs)
        if (p == name) return &p;
    return nullptr;
}

engine::Color UIController::GetSkinColor(int skin) const {
    // With three colours, skins 0 to 2 have their own, while -1 and 3 give white.
    if (skin < 0 || static_cast<std::size_t>(skin) >= skinColors.size()) return engine::Color::White();
    return skinColors[static_cast<std::size_t>(skin)];
}
