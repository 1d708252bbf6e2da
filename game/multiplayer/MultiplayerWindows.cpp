/*
 * Holds the entry window of multiplayer, the player badge and a few functions that open or close
 * windows around a battle. The entry window's buttons start a session on the MultiplayerController
 * or hand over to the UIController for other windows. The badge shows either a present player or a
 * search in progress. The session calls the closing functions when a battle starts or restarts,
 * finding the lobby windows through their instance pointers.
 */
#include "multiplayer/MultiplayerWindows.h"

#include "battle/SceneController.h"
#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalGameWindowCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// Accepts null so that a template may leave out optional nodes such as "Winner".
void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

// Gives null when the path is not found, so callers check the text before use. The root itself
// must not be null.
engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root->Find(path);
    return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// ---- The multiplayer window ----

void MultiplayerWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    // Set here, so CloseLobbyWindows can find the window once it has its options.
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    SetActive(NPCButton, __Config::IsDevelopment());
}

void MultiplayerWindowCtrl::OnDestroy() {
    // A newer window may have taken over instance, and its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

void MultiplayerWindowCtrl::OnClickNPCButton() {
    MultiplayerController* session = MultiplayerController::instance;
    if (session == nullptr) return;
    // Makes a new helper on every click, so each game begins with a fresh simulated opponent;
    // CreateQuickGame alone would reuse the old one.
    session->InitNPCMultiplayer();
    session->CreateQuickGame(Data::MultiplayerMode::NPC, true);
}

void MultiplayerWindowCtrl::OnClickLocalGameButton() {
    if (UIController::instance != nullptr) UIController::instance->ShowLocalGameWindow();
}

void MultiplayerWindowCtrl::OnClickHomeButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

void MultiplayerWindowCtrl::OnClickBackButton() {
    OnClickHomeButton();
}

// Called with null, it gives the node paths and handler names with empty handlers, without needing
// a window. A handler added below must also be named in the null branch, or the two answers will
// differ. The real handlers capture the raw window pointer and must not be called after the window
// is gone.
engine::UIBindings MultiplayerWindowCtrl::Bindings(MultiplayerWindowCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Panel/NPCButton", "Panel/LocalGameButton"};
    if (self == nullptr) {
        for (const char* h : {"OnClickNPCButton", "OnClickLocalGameButton", "OnClickBackButton"})
            b.handlers[h] = [] {};
        return b;
    }
    self->NPCButton = self->GetGameObject()->Find("Panel/NPCButton");
    b.handlers["OnClickNPCButton"] = [self] { self->OnClickNPCButton(); };
    b.handlers["OnClickLocalGameButton"] = [self] { self->OnClickLocalGameButton(); };
    b.handlers["OnClickBackButton"] = [self] { self->OnClickBackButton(); };
    return b;
}

// ---- The player badge ----

void UserComponentCtrl::Awake() {
    if (ProfilepicComponentImage != nullptr) ProfilepicComponentImage->color = kGrey;
    SetActive(WinnerElements, false);
}

UserComponentCtrl* UserComponentCtrl::Attach(engine::GameObject* node) {
    if (node == nullptr) return nullptr;
    auto* badge = node->AddComponent<UserComponentCtrl>();
    badge->NameText = TextAt(node, "Name/Text");
    if (engine::GameObject* picture = node->Find("Picture"))
        badge->ProfilepicComponentImage = picture->GetComponent<engine::Image>();
    badge->WinnerElements = node->Find("Winner");
    // Repeats the starting look set in Awake, because these fields are filled only after
    // AddComponent has returned and Awake may have found them null.
    if (badge->ProfilepicComponentImage != nullptr) badge->ProfilepicComponentImage->color = kGrey;
    SetActive(badge->WinnerElements, false);
    return badge;
}

// Keeps a copy of the record, so the caller's may change or go away later. Null resets the badge
// to the searching state: an empty record, red text, a grey picture and the name animation on.
void UserComponentCtrl::SetUser(const Data::UserData* user) {
    if (user != nullptr) {
        _user = *user;
        nameAnimationOn = false;
        if (NameText != nullptr) {
            NameText->SetText(user->nickname);
            NameText->color = kWhite;
        }
        if (ProfilepicComponentImage != nullptr) ProfilepicComponentImage->color = kGreen;
        BlinkOnce();
        return;
    }
    _user = Data::UserData();
    nameAnimationOn = true;
    if (NameText != nullptr) {
        NameText->SetText("Searching.");
        NameText->color = kRed;
    }
    if (ProfilepicComponentImage != nullptr) ProfilepicComponentImage->color = kGrey;
}

// Only counts; a blink is seen as a change in this number.
void UserComponentCtrl::BlinkOnce() {
    ++blinks;
}

void UserComponentCtrl::SetAsWinner(bool isTrue) {
    if (isTrue) {
        BlinkOnce();
        if (ProfilepicComponentImage != nullptr) ProfilepicComponentImage->color = kGreen;
        SetActive(WinnerElements, true);
    } else if (ProfilepicComponentImage != nullptr) {
        ProfilepicComponentImage->color = kGrey;
    }
}

namespace MultiplayerWindows {

// These strings are the names by which templates find the classes, so renaming a class here means
// changing its templates too.
void Register() {
    engine::UIClasses::RegisterComponent<MultiplayerWindowCtrl>("MultiplayerWindowCtrl");
    engine::UIClasses::RegisterComponent<LocalGameWindowCtrl>("LocalGameWindowCtrl");
}

void CloseLobbyWindows() {
    // A window can still be the instance while inactive, so both are checked before closing.
    if (MultiplayerWindowCtrl* w = MultiplayerWindowCtrl::instance; w != nullptr && w->IsActive()) w->Close();
    if (LocalGameWindowCtrl* w = LocalGameWindowCtrl::instance; w != nullptr && w->IsActive()) w->Close();
}

void CloseResultWindow() {
    // Found by its template's name: the battle's windows lie below this layer's reach by type.
    if (WindowController::instance == nullptr) return;
    for (ClosableWindowCtrl* w : WindowController::instance->OpenWindows())
        if (w->GetGameObject()->name == "ResultWindowMultiplayer") w->Close();
}

}  // namespace MultiplayerWindows
