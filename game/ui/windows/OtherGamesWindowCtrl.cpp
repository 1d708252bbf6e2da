/*
 * Shows one promoted game with changing pictures, a description and a reward for trying it.
 * Bindings creates the item component inside the window, so it has to run before SetOptions, which
 * passes the game's id on to the item. SetData looks the game up and Update turns the pictures.
 * When promo images are loaded, they replace the game's own pictures, and a promo text or link
 * that is not empty replaces the game's own. A click opens the link, pays the reward the first
 * time and returns to the main menu.
 */
#include "ui/windows/OtherGamesWindowCtrl.h"

#include "data/Items.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "progress/UtilsStore.h"
#include "services/AnalyticsController.h"
#include "ui/UIController.h"
#include "ui/windows/RateAppWindowCtrl.h"
#include "ui/windows/RewardGrant.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

bool HasPromoImages() {
    return Items::instance != nullptr && Items::instance->preloadedImages &&
           !Items::instance->preloadedImages->empty();
}

// Empty pieces are dropped, so "a,,b," gives "a" and "b", and an empty string gives an empty list,
// which Update takes as no pictures.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

void OtherGamesWindowItemCtrl::SetData(const UIBehaviourOptions* data) {
    engine::Log::Info("setdatacalled");
    // Cleared before the lookup so that nothing of the previous game remains if it fails;
    // OnClickPlayNowButton and the delayed description both stop on a null item.
    otherGameItemData = nullptr;
    thumbs.clear();
    if (data == nullptr) return;
    gameId = data->id;
    otherGameItemData = Items::instance != nullptr ? Items::instance->GetOtherGameItem(data->id) : nullptr;
    if (otherGameItemData == nullptr) {
        if (DescriptionText != nullptr) DescriptionText->SetText("");
        if (RewardText != nullptr) RewardText->SetText("");
        return;
    }
    if (DescriptionText != nullptr) StartCoroutine(_SetDescription());
    thumbs = Split(otherGameItemData->thumb, ',');
    _rewardCount = ReadConfigReward("OTHER_GAMES_OPEN_REWARD", _rewardCount);
    engine::Log::Info("Reward Text: " + std::to_string(_rewardCount));
    if (RewardText != nullptr) RewardText->SetText(std::to_string(_rewardCount));
}

engine::Routine OtherGamesWindowItemCtrl::_SetDescription() {
    co_await engine::WaitForSeconds(kDescriptionDelay);
    // Checked again after the wait, because another SetData call may have cleared the item in the
    // meantime.
    if (DescriptionText == nullptr || otherGameItemData == nullptr) co_return;
    if (HasPromoImages() && !Items::instance->promoDescription.empty()) {
        DescriptionText->SetText(Items::instance->promoDescription);
        co_return;
    }
    // Works on a copy, so the shared item data keeps its '^' marks. "A^B" is shown on two lines.
    std::string text = otherGameItemData->description;
    for (char& c : text)
        if (c == '^') c = '\n';
    DescriptionText->SetText(text);
}

// Hides both picture views each frame and then shows only the one in use, so a change of source
// cannot leave two pictures on top of each other. The picture itself changes only when
// kPictureTime has passed.
void OtherGamesWindowItemCtrl::Update() {
    if (Thumb != nullptr) Thumb->GetGameObject()->SetActive(false);
    if (RawThumb != nullptr) RawThumb->GetGameObject()->SetActive(false);
    const float now = engine::Time::time;
    const bool turn = now - _lastUpdatedTime >= kPictureTime;
    if (HasPromoImages()) {
        if (RawThumb == nullptr) return;
        RawThumb->GetGameObject()->SetActive(true);
        const auto& images = *Items::instance->preloadedImages;
        if (!turn) return;
        // Both sources share one index. Taking the remainder by the current list's size keeps it
        // in range after a switch: index 4 with 3 pictures becomes 5 % 3 = 2.
        _thumbIndex = (_thumbIndex + 1) % static_cast<int>(images.size());
        _lastUpdatedTime = now;
        // An empty entry leaves the previous picture in place until the next turn. The cast is
        // needed because the list holds const textures.
        if (const auto& tex = images[static_cast<std::size_t>(_thumbIndex)])
            RawThumb->sprite = engine::Sprite::FromTexture(std::const_pointer_cast<engine::Texture>(tex));
        return;
    }
    if (thumbs.empty() || Thumb == nullptr) return;
    Thumb->GetGameObject()->SetActive(true);
    if (!turn) return;
    _thumbIndex = (_thumbIndex + 1) % static_cast<int>(thumbs.size());
    _lastUpdatedTime = now;
    // A picture that is missing is not drawn (the view is hidden until the next one).
    WindowWidgets::ShowSprite(Thumb, thumbs[static_cast<std::size_t>(_thumbIndex)]);
}

// A missing link or opener only means that no page opens; the click is still tracked and still
// earns the reward.
void OtherGamesWindowItemCtrl::OnClickPlayNowButton() {
    if (otherGameItemData == nullptr) return;
    const std::string link = HasPromoImages() && !Items::instance->promoAppLink.empty()
                                 ? Items::instance->promoAppLink
                                 : otherGameItemData->googlePlayLink;
    if (link.empty())
        engine::Log::Info("This game has no store link");
    else if (engine::LinkOpener* opener = engine::LinkOpener::Current())
        opener->Open(link);
    AnalyticsController::Track("play_now_" + otherGameItemData->name);
    // Keyed by the id the main menu's list offered, so the menu sees the game as tried; the
    // reward is paid once, saved with the key.
    const std::string key = "other_games_clicked_" + std::to_string(gameId);
    if (!Utils::GetDataBool(key, false)) {
        // Set before the payment and before the menu is refreshed, so a second click finds the key
        // and the menu reads the new state. Game 3 uses "other_games_clicked_3".
        engine::Prefs::SetInt(key, 1);
        const std::string said = RewardGrant::Coins(_rewardCount);
        // An empty text from Coins shows no message.
        if (!said.empty() && UIController::instance != nullptr)
            UIController::instance->ShowMessageWindow(said, 2.0f);
    }
    RefreshMainMenu();
    if (OtherGamesWindowCtrl::instance != nullptr) OtherGamesWindowCtrl::instance->Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

engine::UIBindings OtherGamesWindowItemCtrl::Bindings(OtherGamesWindowItemCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Get("DescriptionText", self->DescriptionText)
        .Get("Reward/RewardText", self->RewardText)
        .Get("Picture/Thumb", self->Thumb)
        .Get("Picture/RawThumb", self->RawThumb);
    if (engine::GameObject* icon = self->GetGameObject()->Find("Reward/Icon"))
        WindowWidgets::ShowSprite(icon->GetComponent<engine::Image>(), RewardGrant::IconOf(148));
    b.On("OnClickPlayNowButton", [self] { self->OnClickPlayNowButton(); });
    return b.Done();
}

void OtherGamesWindowCtrl::Awake() {
    instance = this;
}

void OtherGamesWindowCtrl::OnDestroy() {
    // A newer window may already have set instance in Awake, so only the owner clears it.
    if (instance == this) instance = nullptr;
}

void OtherGamesWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    OtherGamesWindowItemOptions item;
    // Without matching options the item keeps its default id, and SetData handles a game that is
    // not found.
    if (const auto* o = OptionsAs<OtherGamesWindowOptions>()) item.id = o->id;
    if (OtherGamesWindowItem != nullptr) OtherGamesWindowItem->SetData(&item);
}

engine::UIBindings OtherGamesWindowCtrl::Bindings(OtherGamesWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    engine::GameObject* item = nullptr;
    b.Obj("OtherGamesWindowItem", item);
    if (item != nullptr) {
        // The item gets its component here in code, and its handlers are copied into the window's
        // table so that buttons inside the item work through the window's bindings. The loop keeps
        // the temporary result of Bindings alive until it ends.
        self->OtherGamesWindowItem = item->AddComponent<OtherGamesWindowItemCtrl>();
        for (auto& [name, fn] : OtherGamesWindowItemCtrl::Bindings(self->OtherGamesWindowItem).handlers)
            b.On(name.c_str(), fn);
    }
    b.On("OnClickClose", [self] { self->Close(); });
    return b.Done();
}
