#include "multiplayer/MultiplayerWindows.h"

#include "battle/SceneController.h"
#include "data/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalGameWindowCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "ui/UIController.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

void SetActive(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root->Find(path);
    return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
}

bool InMode(Data::MultiplayerMode mode) {
    return MultiplayerController::instance != nullptr && MultiplayerController::instance->mode == mode;
}

}  // namespace

// ---- The multiplayer window ----

void MultiplayerWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    SetActive(NPCButton, __Config::IsDevelopment());
}

void MultiplayerWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MultiplayerWindowCtrl::OnClickNPCButton() {
    MultiplayerController* session = MultiplayerController::instance;
    if (session == nullptr) return;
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
    if (badge->ProfilepicComponentImage != nullptr) badge->ProfilepicComponentImage->color = kGrey;
    SetActive(badge->WinnerElements, false);
    return badge;
}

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

// ---- The multiplayer result ----

void ResultWindowMultiplayerCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(opts);
    const auto* o = dynamic_cast<ResultWindowMultiplayerOptions*>(opts.get());
    const bool victory = o != nullptr && o->victory;
    _isUsedX3Reward = false;
    const bool lan = InMode(Data::MultiplayerMode::LOCAL_WIFI);
    SetActive(X3Panel, !lan);
    if (TitleLabel != nullptr) TitleLabel->SetText(victory ? "VICTORY" : "DEFEAT");
    if (const SceneController* battle = SceneController::instance) {
        if (SpentText != nullptr) SpentText->SetText(std::to_string(battle->War().totalExpense));
        if (DeathsText != nullptr) DeathsText->SetText(std::to_string(battle->War().deathCount));
    }
    const MultiplayerController* session = MultiplayerController::instance;
    if (UserComponent != nullptr) UserComponent->SetUser(session != nullptr ? session->player : nullptr);
    if (OpponentComponent != nullptr)
        OpponentComponent->SetUser(session != nullptr ? session->opponent : nullptr);
    if (UserComponent != nullptr) UserComponent->SetAsWinner(victory);
    if (OpponentComponent != nullptr) OpponentComponent->SetAsWinner(!victory);
    SetActive(TryAgainButton, lan);
}

void ResultWindowMultiplayerCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ResultWindowMultiplayerCtrl::OnClickMainMenuButton() {
    if (SceneController::instance != nullptr) SceneController::instance->UnloadMission();
    if (MultiplayerController::instance != nullptr) MultiplayerController::instance->DestroyQuickGame();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
    Close();
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
}

void ResultWindowMultiplayerCtrl::OnClickTryAgainButton() {
    MultiplayerController* session = MultiplayerController::instance;
    if (session == nullptr) return;
    if (!session->opponentConnected) {
        message = "Opponent disconnected!";
        if (UIController::instance != nullptr) UIController::instance->ShowMessageWindow(message, 3.0f);
        return;
    }
    engine::json::Value empty = engine::json::Value::Object();
    session->EmitEvent("restartGame", &empty, true);
    session->RestartGame();
}

void ResultWindowMultiplayerCtrl::OnClickGainResourcesPanel() {
    if (InMode(Data::MultiplayerMode::LOCAL_WIFI) || _gainedCoinCount <= 0 || _isUsedX3Reward) return;
    if (AdController::instance == nullptr) return;
    engine::Ref<ResultWindowMultiplayerCtrl> self(this);
    AdController::instance->ShowRewardAd(
        [self] {
            ResultWindowMultiplayerCtrl* w = self.Get();
            if (w == nullptr) return;
            AnalyticsController::Track("reward_ad_finished");
            w->_gainedCoinCount *= 3;
            if (engine::GameObject* coins = w->GetGameObject()->Find("Panel/CoinCountText"))
                if (auto* t = coins->GetComponent<engine::Text>())
                    t->SetText(std::to_string(w->_gainedCoinCount));
            w->_isUsedX3Reward = true;
            SetActive(w->X3Panel, false);
        },
        this);
}

engine::UIBindings ResultWindowMultiplayerCtrl::Bindings(ResultWindowMultiplayerCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Panel/Title",         "Panel/SpentText",         "Panel/DeathsText",
              "Panel/UserComponent", "Panel/OpponentComponent", "Panel/CoinCountText",
              "Panel/X3Panel",       "Panel/TryAgainButton"};
    const char* handlers[] = {"OnClickMainMenuButton", "OnClickTryAgainButton", "OnClickGainResourcesPanel"};
    if (self == nullptr) {
        for (const char* h : handlers)
            b.handlers[h] = [] {};
        return b;
    }
    engine::GameObject* root = self->GetGameObject();
    self->TitleLabel = TextAt(root, "Panel/Title");
    self->SpentText = TextAt(root, "Panel/SpentText");
    self->DeathsText = TextAt(root, "Panel/DeathsText");
    self->UserComponent = UserComponentCtrl::Attach(root->Find("Panel/UserComponent"));
    self->OpponentComponent = UserComponentCtrl::Attach(root->Find("Panel/OpponentComponent"));
    self->X3Panel = root->Find("Panel/X3Panel");
    self->TryAgainButton = root->Find("Panel/TryAgainButton");
    b.handlers["OnClickMainMenuButton"] = [self] { self->OnClickMainMenuButton(); };
    b.handlers["OnClickTryAgainButton"] = [self] { self->OnClickTryAgainButton(); };
    b.handlers["OnClickGainResourcesPanel"] = [self] { self->OnClickGainResourcesPanel(); };
    return b;
}

namespace MultiplayerWindows {

void Register() {
    engine::UIClasses::RegisterComponent<MultiplayerWindowCtrl>("MultiplayerWindowCtrl");
    engine::UIClasses::RegisterComponent<LocalGameWindowCtrl>("LocalGameWindowCtrl");
    engine::UIClasses::RegisterComponent<ResultWindowMultiplayerCtrl>("ResultWindowMultiplayerCtrl");
}

void CloseLobbyWindows() {
    if (MultiplayerWindowCtrl* w = MultiplayerWindowCtrl::instance; w != nullptr && w->IsActive()) w->Close();
    if (LocalGameWindowCtrl* w = LocalGameWindowCtrl::instance; w != nullptr && w->IsActive()) w->Close();
}

void CloseResultWindow() {
    if (ResultWindowMultiplayerCtrl* w = ResultWindowMultiplayerCtrl::instance; w != nullptr && w->IsActive())
        w->Close();
}

}  // namespace MultiplayerWindows
