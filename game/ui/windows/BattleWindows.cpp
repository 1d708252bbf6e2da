/*
 * Behaviour of the windows shown during and after a battle: pause, result, rank-up, messages,
 * alerts and tutorial hints. In each class Bind ties template paths and action names to members,
 * SetOptions then fills the window from its options and the game's singletons, and the click
 * handlers drive the scene, the menus and the ads. The singletons are tested for null before use,
 * so a window can open without a battle or an ad service. OnDestroy clears a class's static
 * instance only when it still points at the window being destroyed.
 */
#include "ui/windows/BattleWindows.h"

#include <cmath>

#include "battle/SceneController.h"
#include "data/Items.h"
#include "data/MarketItemData.h"
#include "data/ResourceItemData.h"
#include "data/SceneItemData.h"
#include "data/TextRecords.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "presentation/SoundController.h"
#include "progress/UtilsScene.h"
#include "progress/UtilsStore.h"
#include "services/AdController.h"
#include "services/AnalyticsController.h"
#include "services/MediationController.h"
#include "ui/ResourceItemCtrl.h"
#include "ui/UIController.h"
#include "ui/WindowController.h"
#include "ui/windows/BossHealthComponentCtrl.h"
#include "ui/windows/GameOverlayWindowCtrl.h"
#include "ui/windows/HudWidgets.h"
#include "ui/windows/ItemButtonCtrl.h"
#include "ui/windows/StageItemDragComponentCtrl.h"
#include "ui/windows/TrenchActionButtonCtrl.h"
#include "ui/windows/WindowBindings.h"

namespace {

// Ids into the item data: kFuel pays for a retry, kCoins and kExperience are treated apart among
// the rewards, and the two list ids pick the market lists searched at a rank-up. They have to
// match that data.
constexpr int kFuel = 257;
constexpr int kCoins = 148;
constexpr int kExperience = 155;
constexpr int kGroundUnitsList = 159;
constexpr int kAirUnitsList = 645;

void SetText(engine::Text* t, const std::string& s) {
    if (t != nullptr) t->SetText(s);
}
void Show(engine::GameObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

// Takes child 0 until none is left, so it relies on Destroy detaching the child at once; if the
// child stayed attached until later, the loop would not end.
void DestroyChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    while (parent->ChildCount() > 0)
        engine::Destroy(parent->GetChild(0));
}

// Resources, boosters, packs and crates alike: a page final's gift is shown with its own picture.
const engine::Sprite* ResourceSprite(int itemId) {
    const std::string name = ResourceItemCtrl::IconName(itemId);
    return name.empty() ? nullptr : engine::UISprites::Find(name);
}

// A custom battle restarts through its own method; the other mission types share RestartMission.
void Restart() {
    SceneController* sc = SceneController::instance;
    if (sc == nullptr) return;
    if (sc->Mission().currentMissionType == Data::MissionType::CUSTOM)
        sc->RestartCustomCampaign();
    else
        sc->RestartMission();
}

// The retry labels and the charge both read the price here, so the player sees the amount that is
// asked for. It is 0 without Items.
int MissionCost() {
    return Items::instance != nullptr ? Items::instance->missionCost : 0;
}

}  // namespace

// ---- Pause

void PauseWindowCtrl::Bind(WindowBindings& b, PauseWindowCtrl* self) {
    // With a null self the bindings are still declared, against a throwaway object, so the paths
    // and action names can be listed without a live window. The handlers capture self and must not
    // run in that case. The other Bind functions with a dummy work the same way.
    PauseWindowCtrl dummy;
    PauseWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/MissionLabel", s.MissionLabel);
    b.Ref("Panel/MissionText", s.MissionText);
    b.Obj("Panel/MuteButton/SoundOn", s.SoundOn);
    b.Obj("Panel/MuteButton/SoundOff", s.SoundOff);
    b.Ref("Panel/RetryButton/Fuel/Count", s.PlayButtonFuelText);
    b.On("OnClickResumeButton", [self] { self->OnClickResumeButton(); });
    b.On("OnClickMuteButton", [self] { self->OnClickMuteButton(); });
    b.On("OnClickMenuButton", [self] { self->OnClickMenuButton(); });
    b.On("OnClickRetryButton", [self] { self->OnClickRetryButton(); });
}

void PauseWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PauseWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    SceneController* sc = SceneController::instance;
    // Opening the window pauses the battle; the resume, menu and retry handlers each lift the
    // pause before they close it.
    if (sc != nullptr) sc->Pause(true);
    // Only a campaign mission sets the label and the number; for other types both texts are left
    // as they are.
    if (sc != nullptr && sc->Mission().currentMissionType == Data::MissionType::CAMPAIGN) {
        SetText(MissionLabel, "CAMPAIGN");
        SetText(MissionText, std::to_string(sc->currentMission));
    }
    SetText(PlayButtonFuelText, std::to_string(MissionCost()));
    _RefreshSound();
}

void PauseWindowCtrl::_RefreshSound() {
    SoundController* s = SoundController::instance;
    // Sound counts as on when effects or music are on, and also when there is no SoundController.
    // The off icon needs both to be off.
    const bool on = s == nullptr || s->isSoundEffectsOn || s->isMusicOn;
    Show(SoundOn, on);
    Show(SoundOff, !on);
}

void PauseWindowCtrl::OnClickResumeButton() {
    if (SceneController::instance != nullptr) SceneController::instance->Pause(false);
    Close();
}

void PauseWindowCtrl::OnClickMuteButton() {
    SoundController* s = SoundController::instance;
    if (s == nullptr) return;
    // The condition equals "effects or music on": anything audible is muted, and full silence is
    // lifted. Effects on with music off gives Mute(true); both off gives Mute(false).
    s->Mute(!(!s->isSoundEffectsOn && !s->isMusicOn));
    _RefreshSound();
}

void PauseWindowCtrl::OnClickMenuButton() {
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
    if (SceneController::instance != nullptr) {
        // The pause is lifted before the mission is unloaded, so it does not outlast this window.
        SceneController::instance->Pause(false);
        SceneController::instance->UnloadMission();
    }
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
    Close();
}

void PauseWindowCtrl::OnClickRetryButton() {
    SceneController* sc = SceneController::instance;
    // When UseCost returns false nothing else happens: the window stays open and the battle stays
    // paused.
    if (sc == nullptr || !sc->UseCost(kFuel, MissionCost())) return;
    if (AdController::instance != nullptr) AdController::instance->ShowInterstial();
    sc->Pause(false);
    Restart();
    Close();
}

// ---- Result

void ResultWindowCtrl::Bind(WindowBindings& b, ResultWindowCtrl* self) {
    ResultWindowCtrl dummy;
    ResultWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Obj("Glare", s.Glare);
    b.Ref("Panel/TitlePlate/TitleText", s.TitleText);
    b.Ref("Panel/Ribbon/VictoryOrDefeatText", s.VictoryOrDefeatText);
    b.Obj("Panel/Ribbon/WingsLeft", s.WingsLeft);
    b.Obj("Panel/Ribbon/WingsRight", s.WingsRight);
    b.Ref("Panel/Mission/MissionLabel", s.MissionLabel);
    b.Ref("Panel/Mission/MissionText", s.MissionText);
    b.Ref("Panel/Stats/Spent/Value", s.SpentText);
    b.Ref("Panel/Stats/Deaths/Value", s.DeathsText);
    b.Ref("Panel/Stats/TimePlayed/Value", s.TimePlayedText);
    b.Ref("Panel/Stats/Killed/Value", s.KilledText);
    b.Ref("Panel/Stats/Lost/Value", s.LostText);
    b.Obj("Panel/RewardLabel", s.RewardLabel);
    b.Obj("Panel/RewardsPanel", s.RewardsPanel);
    b.Obj("Panel/HintPanel", s.HintPanel);
    b.Obj("Panel/WeaponeImporovement", s.WeaponeImporovement);
    b.Obj("Panel/LoseBestDeal", s.LoseBestDeal);
    b.Obj("Panel/GetRewardByAdPanel", s.GetRewardByAdPanel);
    b.Ref("Panel/GetRewardByAdPanel/GetButton/Count", s.GetRewardByAdCountText);
    b.Obj("Panel/Buttons/NextButton", s.NextButton);
    b.Obj("Panel/Buttons/RetryButton", s.RetryButton);
    b.Ref("Panel/Buttons/RetryButton/Fuel/Count", s.RetryButtonFuelText);
    // The two nodes go through locals because they end up inside lists. This counts on b.Obj
    // filling its target during the call, and on the wings having been bound above.
    engine::GameObject* v = nullptr;
    engine::GameObject* d = nullptr;
    b.Obj("Panel/VictoryItems", v);
    b.Obj("Panel/DefeatItems", d);
    if (self != nullptr) {
        self->VictoryItems = {v, self->WingsLeft, self->WingsRight};
        self->DefeatItems = {d};
    }
    b.On("OnClickOKButton", [self] { self->OnClickOKButton(); });
    b.On("OnClickRetryButton", [self] { self->OnClickRetryButton(); });
    b.On("OnClickGetButton", [self] { self->OnClickGetButton(); });
}

void ResultWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Minutes are not carried into hours: 75 seconds give 75 / 60 = 1 and 75 % 60 = 15, so "1:15", and
// 3750 seconds give "62:30".
std::string ResultWindowCtrl::FormatTimePlayed(float seconds) {
    const int whole = Data::Truncate(seconds);
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void ResultWindowCtrl::_AddReward(int itemId, int count, bool glow) {
    _rows.push_back({itemId, count, glow});
    if (RewardsPanel == nullptr) return;
    engine::GameObject* row = engine::UITemplate::Load("ResultRewardItem", RewardsPanel).root;
    _rowObjects.emplace_back(row);
    if (row == nullptr) return;
    engine::GameObject* icon = row->Find("Icon");
    // An item without a sprite has its image switched off, so the picture that came with the
    // template does not stand for the wrong item.
    if (auto* image = icon != nullptr ? icon->GetComponent<engine::Image>() : nullptr) {
        if (const engine::Sprite* s = ResourceSprite(itemId))
            image->sprite = *s;
        else
            image->SetEnabled(false);
    }
    if (engine::GameObject* text = row->Find("Count"))
        SetText(text->GetComponent<engine::Text>(), std::to_string(count));
    if (engine::GameObject* g = row->Find("Glow")) g->SetActive(glow);
}

void ResultWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const auto* o = OptionsAs<ResultWindowOptions>();
    // Without result options the window shows a defeat, since v is then false.
    const bool v = o != nullptr && o->victory;
    _isVictory = v;
    SceneController* sc = SceneController::instance;
    const engine::Color c = v ? victoryColor : defeatColor;
    SetText(TitleText, v ? "Victory" : "Defeat");
    SetText(VictoryOrDefeatText, v ? "VICTORY" : "DEFEAT");
    if (TitleText != nullptr) TitleText->color = c;
    if (VictoryOrDefeatText != nullptr) VictoryOrDefeatText->color = c;
    Show(WingsLeft, v);
    Show(WingsRight, v);
    if (sc != nullptr) {
        SetText(SpentText, std::to_string(sc->War().totalExpense));
        SetText(DeathsText, std::to_string(sc->War().deathCount));
    }
    Show(RetryButton, !v);
    Show(WeaponeImporovement, !v);
    Show(LoseBestDeal, !v);
    if (GameOverlayWindowCtrl::instance != nullptr)
        GameOverlayWindowCtrl::instance->DeactivateAllItemButtons(nullptr);
    // Has to follow the Show calls above: a multiplayer defeat has just switched the retry button
    // on, and this takes it away again.
    if (sc != nullptr && sc->isOnMultiplayerMode) {
        Show(RetryButton, false);
        Show(NextButton, false);
    }
    const int mission = sc != nullptr ? sc->currentMission : 0;
    const Data::MissionType type =
        sc != nullptr ? sc->Mission().currentMissionType : Data::MissionType::CAMPAIGN;
    if (type == Data::MissionType::BOSSES) {
        SetText(MissionLabel, "BOSS");
        // In a boss fight the mission number serves as the boss's id, which leads to the name
        // shown.
        const Data::BossItemData* boss =
            Items::instance != nullptr ? Items::instance->GetBossItem(mission) : nullptr;
        if (boss != nullptr) SetText(MissionText, boss->name);
    } else if (type == Data::MissionType::CAMPAIGN) {
        SetText(MissionLabel, "MISSION");
        SetText(MissionText, std::to_string(mission));
    }
    // A reused window still holds the rows of its last showing. _coinRow is an index into _rows,
    // so it is reset together with them.
    DestroyChildren(RewardsPanel);
    _rows.clear();
    _rowObjects.clear();
    _coinRow = -1;
    std::optional<Data::OrderedIntMap> rewards;
    // Looked up after a defeat too: the rows are not listed then, but the coin count still feeds
    // the ad reward below.
    if (Items::instance != nullptr) rewards = Items::instance->GetRewardsFromMission(mission, type);
    if (!rewards || !v) {
        Show(RewardLabel, false);
    } else {
        Show(RewardLabel, true);
        for (const auto& [id, count] : *rewards) {
            // The index is taken before _AddReward appends, so it is the coin row's own place.
            // With experience listed first and coins second, _rows.size() is 1 here and _coinRow
            // becomes 1.
            if (id == kCoins) _coinRow = static_cast<int>(_rows.size());
            _AddReward(id, count, id != kExperience && id != kCoins);
        }
    }
    // Gifts follow the rewards and leave _coinRow alone, so coins given as a gift get their own
    // row, which the ad bonus does not change.
    if (v && Items::instance != nullptr)
        if (const Data::OrderedIntMap* gifts = Items::instance->GetGiftsFromMission(mission))
            for (const auto& [id, count] : *gifts)
                _AddReward(id, count, id != kExperience && id != kCoins);
    if (!v) SetText(RetryButtonFuelText, std::to_string(MissionCost()));
    // Stays 0 when the setting is missing, which makes the ad bonus 0 as well.
    float multiplier = 0.0f;
    if (Items::instance != nullptr)
        if (std::optional<Data::ItemData> item =
                Items::instance->GetItemByName("GAME_CONFIGS", "GET_REWARD_BY_AD_MULTIPLYER"))
            multiplier = Utils::GetFloat(item->data.get(), {"data", "C", "v"}, 0.0f);
    // The bonus is the multiplier times the coins of the mission: 1.5 and 100 coins give 150.
    // Rewards without coins count as 0.
    if (rewards) _rewardByAdCount = Data::Truncate(multiplier * static_cast<float>(rewards->Get(kCoins, 0)));
    SetText(GetRewardByAdCountText, std::to_string(_rewardByAdCount));
    // The ad offer needs a victory in a mission above 3: winning mission 4 shows it, winning
    // mission 3 does not.
    Show(GetRewardByAdPanel, v && mission > 3);
    for (engine::GameObject* g : VictoryItems)
        Show(g, v);
    for (engine::GameObject* g : DefeatItems)
        Show(g, !v);
    if (sc != nullptr) {
        SetText(TimePlayedText, FormatTimePlayed(sc->War().timePlayed));
        SetText(KilledText, std::to_string(sc->War().killedCount));
        SetText(LostText, std::to_string(sc->War().deathCount));
    }
    // While the result is up the banner sits at the bottom centre; Close creates one at the top
    // centre and hides it.
    if (MediationController* m = MediationController::instance) {
        m->DestroyBannerAd();
        m->CreateBanner(engine::BannerPosition::BottomCenter);
        m->SetBannerExtra("adaptive_banner", "false");
        m->ShowBannerAd();
    }
}

void ResultWindowCtrl::OnClickOKButton() {
    SceneController* sc = SceneController::instance;
    // Read before UnloadMission, because the steps after the unloading still depend on which
    // mission was played.
    const int mission = sc != nullptr ? sc->currentMission : 0;
    // Mission 1 opens no menu, since mission 2 is loaded right away further down. Without a
    // SceneController the number is 0 and no menu opens either.
    if (mission > 1 && UIController::instance != nullptr) {
        if (_isVictory)
            UIController::instance->ShowMissionsWindow();
        else
            UIController::instance->ShowMainMenuWindow();
    }
    // Unloading hands the battle's rewards to the reward collection.
    if (sc != nullptr) sc->UnloadMission();
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
    if (mission == 1 && sc != nullptr) {
        // The next battle starts at once: what the first one earned is credited now, before the
        // load hands the collection anything else.
        if (UIController::instance != nullptr) UIController::instance->FinishRewardCollection();
        sc->LoadCampaign(2);
    }
    Close();
}

void ResultWindowCtrl::OnClickRetryButton() {
    SceneController* sc = SceneController::instance;
    // A refused payment leaves the result window open. Unlike the pause window, this one has no
    // pause of its own to lift.
    if (sc == nullptr || !sc->UseCost(kFuel, MissionCost())) return;
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
    Restart();
    Close();
}

void ResultWindowCtrl::OnClickGetButton() {
    if (AdController::instance == nullptr) return;
    // The ad may end after this window is gone. The weak reference then skips the window's part,
    // while the copied bonus is still credited to the earned rewards.
    engine::Ref<ResultWindowCtrl> self(this);
    const int bonus = _rewardByAdCount;
    AdController::instance->ShowRewardAd(
        [self, bonus] {
            if (ResultWindowCtrl* w = self.Get()) {
                Show(w->GetRewardByAdPanel, false);
                // _coinRow is -1 when the mission's rewards held no coins; no row changes then,
                // but the bonus is still added below.
                if (w->_coinRow >= 0 && w->_coinRow < static_cast<int>(w->_rows.size())) {
                    // The bonus goes on top of what the row shows: 100 coins with a bonus of 150
                    // become 250.
                    w->_rows[w->_coinRow].count += bonus;
                    if (engine::GameObject* row = w->_rowObjects[w->_coinRow].Get())
                        if (engine::GameObject* t = row->Find("Count"))
                            SetText(t->GetComponent<engine::Text>(),
                                    std::to_string(w->_rows[w->_coinRow].count));
                }
            }
            if (SceneController::instance != nullptr) {
                const SceneController::RewardMap bonusMap{{kCoins, bonus}};
                SceneController::instance->AddToEarnedRewards(&bonusMap);
            }
        },
        this);
}

void ResultWindowCtrl::Close() {
    if (MediationController* m = MediationController::instance) {
        engine::Log::Info("sha4");
        m->CreateBanner(engine::BannerPosition::TopCenter);
        m->HideBannerAd();
    }
    ClosableWindowCtrl::Close();
}

// ---- Multiplayer result

void ResultWindowMultiplayerCtrl::Bind(WindowBindings& b, ResultWindowMultiplayerCtrl* self) {
    ResultWindowMultiplayerCtrl dummy;
    ResultWindowMultiplayerCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/Stats/Spent/Value", s.SpentText);
    b.Ref("Panel/Stats/Deaths/Value", s.DeathsText);
    b.Ref("Panel/X3Panel/CoinCountText", s.CoinCountText);
    b.Obj("Panel/X3Panel", s.X3Panel);
    b.Obj("Panel/Buttons/TryAgainButton", s.TryAgainButton);
    b.Ref("Panel/User/Name", s.UserName);
    b.Ref("Panel/Opponent/Name", s.OpponentName);
    b.Obj("Panel/User/Winner", s.UserWinner);
    b.Obj("Panel/Opponent/Winner", s.OpponentWinner);
    b.On("OnClickMainMenuButton", [self] { self->OnClickMainMenuButton(); });
    b.On("OnClickTryAgainButton", [self] { self->OnClickTryAgainButton(); });
    b.On("OnClickGainResourcesPanel", [self] { self->OnClickGainResourcesPanel(); });
}

void ResultWindowMultiplayerCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ResultWindowMultiplayerCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const auto* o = OptionsAs<ResultWindowMultiplayerOptions>();
    const bool v = o != nullptr && o->victory;
    // Reset at each opening, so a reused window can make the offer again.
    _isUsedX3Reward = false;
    UIController* ui = UIController::instance;
    const bool localWifi = ui != nullptr && ui->IsLocalWifiGame();
    // The triple reward and the try-again button exclude each other: a local Wi-Fi game gets the
    // button, any other game gets the panel.
    Show(X3Panel, !localWifi);
    if (SceneController* sc = SceneController::instance) {
        SetText(SpentText, std::to_string(sc->War().totalExpense));
        SetText(DeathsText, std::to_string(sc->War().deathCount));
    }
    if (GameOverlayWindowCtrl::instance != nullptr)
        GameOverlayWindowCtrl::instance->DeactivateAllItemButtons(nullptr);
    if (ui != nullptr) {
        // The names come from callbacks that may be unset; the text already in the label then
        // stays.
        if (UIController::quickGame.playerName) SetText(UserName, UIController::quickGame.playerName());
        if (UIController::quickGame.opponentName)
            SetText(OpponentName, UIController::quickGame.opponentName());
    }
    Show(UserWinner, v);
    Show(OpponentWinner, !v);
    Show(TryAgainButton, localWifi);
    SetText(CoinCountText, std::to_string(_gainedCoinCount));
}

void ResultWindowMultiplayerCtrl::OnClickMainMenuButton() {
    if (SceneController::instance != nullptr) SceneController::instance->UnloadMission();
    if (UIController::instance != nullptr) {
        if (UIController::quickGame.destroy) UIController::quickGame.destroy();
        UIController::instance->ShowMainMenuWindow();
    }
    Close();
    // The ad comes last, after the menu has been requested and this window told to close.
    if (AdController::instance != nullptr) AdController::instance->ShowNonRewardAd();
}

void ResultWindowMultiplayerCtrl::OnClickTryAgainButton() {
    UIController* ui = UIController::instance;
    if (ui == nullptr) return;
    // A rematch needs both players, so a lost opponent leads to a message for 3 seconds and the
    // restart is not called.
    if (!ui->IsOpponentConnected()) {
        ui->ShowMessageWindow("Opponent disconnected!", 3.0f);
        return;
    }
    if (UIController::quickGame.restart) UIController::quickGame.restart();
}

void ResultWindowMultiplayerCtrl::OnClickGainResourcesPanel() {
    UIController* ui = UIController::instance;
    // No ad is offered in a local Wi-Fi game, with nothing gained, or after the reward was used.
    if ((ui != nullptr && ui->IsLocalWifiGame()) || _gainedCoinCount <= 0 || _isUsedX3Reward) return;
    if (AdController::instance == nullptr) return;
    engine::Ref<ResultWindowMultiplayerCtrl> self(this);
    AdController::instance->ShowRewardAd(
        [self] {
            AnalyticsController::Track("reward_ad_finished");
            if (ResultWindowMultiplayerCtrl* w = self.Get()) {
                // The shown gain triples, so 40 becomes 120. The flag is set here and not at the
                // click, so an ad that never reaches this callback leaves the offer open.
                w->_gainedCoinCount *= 3;
                SetText(w->CoinCountText, std::to_string(w->_gainedCoinCount));
                w->_isUsedX3Reward = true;
                Show(w->X3Panel, false);
            }
        },
        this);
}

// ---- Rank-up

void NewRankWindowCtrl::Bind(WindowBindings& b, NewRankWindowCtrl* self) {
    NewRankWindowCtrl dummy;
    NewRankWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/Badge/RankText", s.RankText);
    b.Obj("Panel/UnlockedUnitsPanel", s.UnlockedUnitsPanel);
    b.On("OnClickOKButton", [self] { self->OnClickOKButton(); });
}

void NewRankWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void NewRankWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    instance = this;
    const auto* o = OptionsAs<NewLevelWindowOptions>();
    const int level = o != nullptr ? o->level : 0;
    SetText(RankText, std::to_string(level));
    _listed.clear();
    if (Items::instance == nullptr) return;
    // Collects the ids of a market list whose unlockRank equals the new level exactly, in list
    // order: level 4 picks units of rank 4, not those of 3 or 5. A missing list gives an empty
    // result, and ids without a scene item are skipped.
    auto unitsAt = [level](int listId) {
        std::vector<int> out;
        const Data::MarketItemData* list = Items::instance->GetMarketItem(listId);
        if (list == nullptr) return out;
        for (const auto& [id, slot] : list->items) {
            const Data::SceneItemData* unit = Items::instance->GetSceneItemById(id);
            if (unit != nullptr && unit->unlockRank == level) out.push_back(id);
        }
        return out;
    };
    const std::vector<int> ground = unitsAt(kGroundUnitsList);
    if (!ground.empty()) {
        DestroyChildren(UnlockedUnitsPanel);
        for (int id : ground) {
            // Used below without a null check, which holds because unitsAt kept only ids that this
            // same lookup had found.
            const Data::SceneItemData* unit = Items::instance->GetSceneItemById(id);
            if (UnlockedUnitsPanel != nullptr) {
                engine::GameObject* row = engine::UITemplate::Load(UnlockedUnitItem, UnlockedUnitsPanel).root;
                if (row != nullptr) {
                    if (engine::GameObject* t = row->Find("Thumb"))
                        if (auto* image = t->GetComponent<engine::Image>())
                            if (const engine::Sprite* s = engine::UISprites::Find(unit->renderData.thumbName))
                                image->sprite = *s;
                    if (engine::GameObject* n = row->Find("NameText"))
                        SetText(n->GetComponent<engine::Text>(), unit->name);
                }
            }
            // Done outside the panel check, so a unit joins the deck even when its row cannot be
            // shown.
            Utils::AddToDeck(id);
            _listed.push_back(id);
        }
    }
    // Air units join the deck silently: they get no row and are not entered in _listed.
    for (int id : unitsAt(kAirUnitsList))
        Utils::AddToDeck(id);
}

void NewRankWindowCtrl::OnClickOKButton() {
    // The follow-up to the rank-up is called before this window closes, and without a UIController
    // the button just closes it.
    if (UIController* ui = UIController::instance) ui->AfterRankUp();
    Close();
}

// ---- Message

void MessageWindowCtrl::Bind(WindowBindings& b, MessageWindowCtrl* self) {
    MessageWindowCtrl dummy;
    MessageWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/MessageText", s.MessageText);
    b.On("OnClickCloseButton", [self] { self->OnClickCloseButton(); });
}

void MessageWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MessageWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const auto* o = OptionsAs<MessageWindowOptions>();
    if (o == nullptr) return;
    SetText(MessageText, o->message);
    // Ends the countdown of an earlier message first; otherwise it would close a reused window
    // before the new message had its time.
    StopCoroutine(_closeRoutine);
    // A time of 0 or less starts no countdown, so the message stays until it is closed in another
    // way.
    if (o->time > 0.0f) _closeRoutine = StartCoroutine(_CloseAfter(o->time));
}

engine::Routine MessageWindowCtrl::_CloseAfter(float seconds) {
    co_await Utils::WaitForRealTime(seconds);
    Close();
}

void MessageWindowCtrl::OnClickCloseButton() {
    // Without this the countdown would go on and call Close again on a window that was already
    // closed by hand.
    StopCoroutine(_closeRoutine);
    Close();
}

// ---- Overlay message

void OverlayMessageWindowCtrl::Bind(WindowBindings& b, OverlayMessageWindowCtrl* self) {
    OverlayMessageWindowCtrl dummy;
    OverlayMessageWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/MessageText", s.MessageText);
}

void OverlayMessageWindowCtrl::OnDestroy() {
    // The timer's callback closes whatever instance points at, not this object, so a timer left
    // running could close a newer overlay message.
    engine::Timers::Cancel(_closeTimer);
    if (instance == this) instance = nullptr;
}

void OverlayMessageWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    instance = this;
    const auto* o = OptionsAs<OverlayMessageWindowOptions>();
    if (o != nullptr) SetText(MessageText, o->message);
    // A reused window may still have the timer of its last message, which would cut the new one
    // short.
    engine::Timers::Cancel(_closeTimer);
    _closeTimer = {};
    // A value of -1 or less means no automatic closing. Anything above starts a timer, and that
    // includes 0, which registers one with no delay.
    if (o != nullptr && o->autoCloseTime > -1.0f)
        _closeTimer = engine::Timers::Register(o->autoCloseTime, [] {
            if (OverlayMessageWindowCtrl::instance != nullptr) OverlayMessageWindowCtrl::instance->Close();
        });
    // A reused window may lie beneath others that were opened since it was first shown.
    MoveToTop();
}

void OverlayMessageWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
    // After a close by hand the old timer must not fire into a later opening; the empty handle
    // marks that none is pending.
    engine::Timers::Cancel(_closeTimer);
    _closeTimer = {};
}

// ---- Alert

void AlertWindowCtrl::Bind(WindowBindings& b, AlertWindowCtrl* self) {
    AlertWindowCtrl dummy;
    AlertWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/TitleText", s.TitleText);
    b.Ref("Panel/MessageText", s.MessageText);
    b.Ref("Panel/Button1/Text", s.Button1Text);
    b.Ref("Panel/Button2/Text", s.Button2Text);
    b.Obj("Panel/CloseButton", s.CloseButton);
    b.On("OnClickButton1", [self] { self->OnClickButton1(); });
    b.On("OnClickButton2", [self] { self->OnClickButton2(); });
    b.On("OnClickCloseButton", [self] { self->OnClickCloseButton(); });
}

void AlertWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AlertWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    // Passed on as a copy and not moved, because the cast on the next line still needs opts.
    ClosableWindowCtrl::SetOptions(opts);
    // Shares ownership of the options, which keeps the button callbacks alive for the clicks. It
    // is null for options of another type, and the buttons then only close the window.
    _options = std::dynamic_pointer_cast<AlertWindowOptions>(opts);
    if (_options == nullptr) return;
    SetText(TitleText, _options->alerttitle);
    SetText(MessageText, _options->message);
    SetText(Button1Text, _options->button1String);
    SetText(Button2Text, _options->button2String);
    Show(CloseButton, _options->enableCloseButton);
}

void AlertWindowCtrl::OnClickButton1() {
    // The callback runs while the window is still open, and Close follows whether or not one was
    // set.
    if (_options != nullptr && _options->button1Callback) _options->button1Callback();
    Close();
}

void AlertWindowCtrl::OnClickButton2() {
    if (_options != nullptr && _options->button2Callback) _options->button2Callback();
    Close();
}

void AlertWindowCtrl::OnClickCloseButton() {
    Close();
}

// ---- Tutorial card

void TutorialWindowCtrl::Bind(WindowBindings& b, TutorialWindowCtrl* self) {
    TutorialWindowCtrl dummy;
    TutorialWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Panel/Ribbon/Title", s.Title);
    b.Ref("Panel/Description", s.Description);
    b.Obj("Panel/Pictures/MoneyResourceThumb", s.MoneyResourceThumb);
    b.Obj("Panel/Pictures/DragNDropThumb", s.DragNDropThumb);
    b.Obj("Panel/Pictures/RagePointsResourceThumb", s.RagePointsResourceThumb);
    b.Obj("Panel/Pictures/SwipeThumb", s.SwipeThumb);
    b.On("Close", [self] { self->Close(); });
}

void TutorialWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    instance = this;
    const auto* o = OptionsAs<TutorialWindowOptions>();
    // Returns before the pause below, so a card without its options does not stop the battle on
    // opening.
    if (o == nullptr) return;
    SetText(Title, o->caption);
    SetText(Description, o->description);
    // imageName selects one of the four pictures by exact match; an unknown or empty name hides
    // all four.
    Show(MoneyResourceThumb, o->imageName == "courage_resource_thumb");
    Show(DragNDropThumb, o->imageName == "drag_n_drop_thumb");
    Show(RagePointsResourceThumb, o->imageName == "rage_points_resource_thumb");
    Show(SwipeThumb, o->imageName == "swipe_thumb");
    // Without a picture the text takes its place.
    const bool picture = o->imageName == "courage_resource_thumb" || o->imageName == "drag_n_drop_thumb" ||
                         o->imageName == "rage_points_resource_thumb" || o->imageName == "swipe_thumb";
    if (Description != nullptr)
        if (auto* rt = Description->GetComponent<engine::RectTransform>())
            rt->sizeDelta.y = picture ? 100.0f : 200.0f;
    // Paired with the Pause(false) in Close, so this card must be closed through that method for
    // the battle to go on.
    if (SceneController::instance != nullptr) SceneController::instance->Pause(true);
}

void TutorialWindowCtrl::Close() {
    // A second call during the closing must not lift a pause again that something else may have
    // set meanwhile.
    if (isClosing) return;
    if (SceneController::instance != nullptr) SceneController::instance->Pause(false);
    // The card is reused: a callback runs for the opening that set it, once.
    std::function<void()> onClose = std::move(OnClose);
    // Cleared before the call, so a callback that sets OnClose for a next card does not have it
    // wiped afterwards. The explicit null is needed because a moved-from std::function has no
    // guaranteed content.
    OnClose = nullptr;
    if (onClose) onClose();
    ClosableWindowCtrl::Close();
}

// ---- Tutorial bubble

void TutorialMessageWindowCtrl::Bind(WindowBindings& b, TutorialMessageWindowCtrl* self) {
    TutorialMessageWindowCtrl dummy;
    TutorialMessageWindowCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("Bubble/MessageText", s.MessageText);
}

void TutorialMessageWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialMessageWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    instance = this;
    // Stops a fade still in progress, so a bubble shown again in the middle of it is not closed by
    // the old countdown. The alpha lowered by that fade is restored next.
    _hiding = false;
    if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = 1.0f;
    if (const auto* o = OptionsAs<TutorialMessageWindowOptions>()) SetText(MessageText, o->message);
}

// Starts a fade of 0.2 seconds and leaves the window open; Update counts it down and reaches the
// base Close through OnAnimationEndEvent. Another call during the fade starts the 0.2 seconds
// afresh.
void TutorialMessageWindowCtrl::Close() {
    // The "hide" animation runs; its end closes the window.
    _hiding = true;
    _hideLeft = 0.2f;
}

void TutorialMessageWindowCtrl::Update() {
    if (!_hiding) return;
    // Unscaled time keeps the fade at the same length whatever the game's time scale is.
    _hideLeft -= engine::Time::unscaledDeltaTime;
    // Alpha follows the time left: 0.1 of 0.2 seconds gives 0.5. The last step can fall below
    // zero, so it is held at 0.
    if (auto* g = GetComponent<engine::CanvasGroup>()) g->alpha = std::max(0.0f, _hideLeft / 0.2f);
    if (_hideLeft <= 0.0f) {
        // Cleared before the event, so the end of the fade is handled once and not again in the
        // next frame.
        _hiding = false;
        OnAnimationEndEvent();
    }
}

void TutorialMessageWindowCtrl::OnAnimationEndEvent() {
    ClosableWindowCtrl::Close();
}

// ---- Tutorial arrow

void TutorialArrowCtrl::Bind(WindowBindings& b, TutorialArrowCtrl* self) {
    TutorialArrowCtrl dummy;
    TutorialArrowCtrl& s = self != nullptr ? *self : dummy;
    // Kept for LateUpdate, which positions the arrow through it and gives up when the object has
    // none.
    if (self != nullptr) self->RectTransform = self->GetComponent<engine::RectTransform>();
    b.Obj("Arrow", s.Arrow);
    b.Ref("Arrow/ToolTipImage", s.ToolTipImage);
}

void TutorialArrowCtrl::SetTarget(engine::GameObject* target) {
    // Hidden until LateUpdate has worked out the new place, so the arrow is not seen at the old
    // target. With a null target it stays hidden.
    Show(Arrow, false);
    _target = target;
}

// Follows the target frame by frame: the target's point is brought into the coordinates of the
// arrow's canvas, then made relative to the parent's centre. The arrow appears only after the
// whole calculation has succeeded.
void TutorialArrowCtrl::LateUpdate() {
    engine::GameObject* target = _target.Get();
    if (target == nullptr || Arrow == nullptr) return;
    engine::Vector3 offset{0, 0, 0};
    // The offset moves the point from the target's centre to one side: 0 to positive y, 90 to
    // negative x, 180 to negative y, -90 to positive x. The comparison is exact, and any other
    // angle leaves the point at the centre.
    if (angle == 0.0f)
        offset = {0, 0.5f, 0};
    else if (angle == 90.0f)
        offset = {-0.5f, 0, 0};
    else if (angle == 180.0f)
        offset = {0, -0.5f, 0};
    else if (angle == -90.0f)
        offset = {0.5f, 0, 0};
    engine::GameObject* parent = GetGameObject()->Parent();
    engine::GameObject* grand = parent != nullptr ? parent->Parent() : nullptr;
    // The arrow may be nested two levels below a button; its tooltip is then dimmed to half while
    // that button cannot be pressed.
    if (ToolTipImage != nullptr && grand != nullptr)
        if (auto* button = grand->GetComponent<engine::Button>())
            ToolTipImage->color.a = button->IsInteractable() ? 1.0f : 0.5f;
    auto* arrowRect = Arrow->GetComponent<engine::RectTransform>();
    if (arrowRect != nullptr) arrowRect->rotation = angle;
    auto* parentRect = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (RectTransform == nullptr || parentRect == nullptr || parentRect->GetCanvas() == nullptr) return;
    engine::Canvas* canvas = parentRect->GetCanvas();
    engine::Vector2 canvasPoint;
    if (auto* targetRect = target->GetComponent<engine::RectTransform>()) {
        // A UI element: its centre, the offset taken as a fraction of its height.
        const engine::Rect r = targetRect->CanvasRect();
        // For a rect at x 100, y 50, 200 wide and 40 high, angle 0 gives x = 100 + 200 * 0.5 = 200
        // and y = 50 + 40 * 1.0 = 90, the middle of one edge. Angle 90 gives x = 100 and y = 70.
        canvasPoint = {r.x + r.width * (0.5f + offset.x), r.y + r.height * (0.5f + offset.y)};
        // A point on another canvas goes through screen coordinates, since two canvases need not
        // share a scale or origin.
        if (targetRect->GetCanvas() != nullptr && targetRect->GetCanvas() != canvas)
            canvasPoint = canvas->ScreenToCanvas(targetRect->GetCanvas()->CanvasToScreen(canvasPoint));
    } else {
        engine::Camera* camera = engine::Camera::Main();
        // Without a main camera the position cannot be computed; an arrow already shown stays
        // where it was, and one with a new target stays hidden.
        if (camera == nullptr) return;
        const engine::Vector3 world = target->transform.Position();
        // For an object in the scene the offset is half a world unit, added before the projection,
        // so its size on screen varies with the camera.
        const engine::Vector3 screen =
            camera->WorldToScreenPoint({world.x + offset.x, world.y + offset.y, world.z + offset.z});
        canvasPoint = canvas->ScreenToCanvas({screen.x, screen.y});
    }
    const engine::Rect pr = parentRect->CanvasRect();
    // Taking away the parent's centre makes the point relative to it: with a parent at x 0 and 800
    // wide, canvas x 500 becomes 100. This fits an arrow anchored at its parent's centre.
    RectTransform->anchoredPosition = {canvasPoint.x - (pr.x + pr.width * 0.5f),
                                       canvasPoint.y - (pr.y + pr.height * 0.5f)};
    Show(Arrow, true);
}

// ---- Booster-pack purchase shell

void BoosterPackPurchaseWindowCtrl::Bind(WindowBindings& b, BoosterPackPurchaseWindowCtrl* self) {
    // No member is bound, so no dummy is needed; as elsewhere, the action must not run when self
    // is null.
    b.On("Close", [self] { self->Close(); });
}

// ---- Registration

void RegisterBattleWindowClasses() {
    // The strings are the names by which templates refer to these classes, so a rename has to be
    // carried into the documents as well.
    RegisterWindowClass<GameOverlayWindowCtrl>("GameOverlayWindowCtrl");
    RegisterWindowClass<MessageLogItemCtrl>("MessageLogItemCtrl");
    RegisterWindowClass<ItemButtonCtrl>("ItemButtonCtrl");
    RegisterWindowClass<TrenchActionButtonCtrl>("TrenchActionButtonCtrl");
    RegisterWindowClass<TrenchActionGroupItemButtonCtrl>("TrenchActionGroupItemButtonCtrl");
    RegisterWindowClass<BoosterPackItemCtrl>("BoosterPackItemCtrl");
    RegisterWindowClass<BossHealthComponentCtrl>("BossHealthComponentCtrl");
    RegisterWindowClass<DialogueComponentCtrl>("DialogueComponentCtrl");
    RegisterWindowClass<MoneyBonusItemTapPointCtrl>("MoneyBonusItemTapPointCtrl");
    RegisterWindowClass<StageItemDragComponentCtrl>("StageItemDragComponentCtrl");
    RegisterWindowClass<JoinedUserComponentCtrl>("JoinedUserComponentCtrl");
    RegisterWindowClass<BoosterPackItemButtonCtrl>("BoosterPackItemButtonCtrl");
    RegisterWindowClass<PauseWindowCtrl>("PauseWindowCtrl");
    RegisterWindowClass<ResultWindowCtrl>("ResultWindowCtrl");
    RegisterWindowClass<ResultWindowMultiplayerCtrl>("ResultWindowMultiplayerCtrl");
    RegisterWindowClass<NewRankWindowCtrl>("NewRankWindowCtrl");
    RegisterWindowClass<MessageWindowCtrl>("MessageWindowCtrl");
    RegisterWindowClass<OverlayMessageWindowCtrl>("OverlayMessageWindowCtrl");
    RegisterWindowClass<AlertWindowCtrl>("AlertWindowCtrl");
    RegisterWindowClass<TutorialWindowCtrl>("TutorialWindowCtrl");
    RegisterWindowClass<TutorialMessageWindowCtrl>("TutorialMessageWindowCtrl");
    RegisterWindowClass<TutorialArrowCtrl>("TutorialArrowCtrl");
    RegisterWindowClass<CompanyLogoWindowCtrl>("CompanyLogoWindowCtrl");
    RegisterWindowClass<EditWindowCtrl>("EditWindowCtrl");
    RegisterWindowClass<BoosterPackPurchaseWindowCtrl>("BoosterPackPurchaseWindowCtrl");
}
