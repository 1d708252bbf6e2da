/*
 * Moves the rewards a battle has gathered into the player's stored counts, then closes the window.
 * SetOptions starts a short timer that ends in OnEndCollection, while the OnFinishRewardCollection
 * event reaches the same step at once through StopImmediate. Credit is the shared table from item
 * id to stored count, and the crate window uses it too.
 */
#include "ui/windows/CollectRewardsWindowCtrl.h"

#include "battle/SceneController.h"
#include "engine/log/Log.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/UIController.h"

void CollectRewardsWindowCtrl::Awake() {
    instance = this;
    // The event's bool is passed by reference, so setting it tells whoever raised the event that a
    // collection was under way.
    _events.AddWhileInstance(BattleEvents::OnFinishRewardCollection, this, [this](bool& collecting) {
        StopImmediate();
        collecting = true;
    });
}

void CollectRewardsWindowCtrl::OnDestroy() {
    _events.Clear();
    collectTimer.Cancel();
    // Cleared only if it still points here, so destroying an old window does not hide a newer one.
    if (instance == this) instance = nullptr;
}

void CollectRewardsWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    // Setting options again restarts the half second instead of leaving two timers running.
    collectTimer.Cancel();
    // Real time: the collection goes on while the game is paused.
    collectTimer = engine::Timers::Register(
        0.5f, [this] { OnEndCollection(); }, false, true, this);
}

bool CollectRewardsWindowCtrl::IsCountedBooster(int itemId) {
    switch (itemId) {
        case 106:
        case 107:
        case 108:
        case 649:
        case 650:
        case 651:
        case 711:
            return true;
        default:
            return false;
    }
}

// Counts are added to the present value, except for 545, which is an unlock and ignores the count.
bool CollectRewardsWindowCtrl::Credit(int itemId, int count) {
    LocalStore2* store = LocalStore2::instance;
    switch (itemId) {
        case 649:
        case 650:
        case 651:
        case 711:
        // The timed boosters are counted too: a crate or a shop item that shows them gives them.
        case 106:
        case 107:
        case 108:
            if (store != nullptr) store->AddBoosterCount(itemId, count);
            return true;
        case 272:
            engine::Log::Info("coin" + std::to_string(count));
            Utils::SetCashCount(Utils::GetCashCount() + count);
            return true;
        case 545:
            if (store != nullptr) store->UnlockBomber();
            return true;
        case 148:
            engine::Log::Info("coin" + std::to_string(count));
            Utils::SetCoinCount(Utils::GetCoinCount() + count);
            return true;
        case 155:
            Utils::SetXP(Utils::GetXP() + count);
            return true;
        case 257:
            Utils::SetFuelCount(Utils::GetFuelCount() + count);
            return true;
        default:
            return false;
    }
}

void CollectRewardsWindowCtrl::OnEndCollection() {
    SceneController* battle = SceneController::instance;
    if (battle != nullptr) {
        // Read before crediting, because an XP reward (id 155) can raise the rank. Going from rank
        // 3 to 5 in one collection shows a single window, for rank 5.
        const int rank = Utils::GetCurrentRank();
        for (const auto& [id, n] : battle->TakeEarnedRewards())
            Credit(id, n);
        const int now = Utils::GetCurrentRank();
        if (now > rank && UIController::instance != nullptr) UIController::instance->ShowNewRankWindow(now);
        // Gifts are boosters only; other kinds are not credited.
        for (const auto& [id, n] : battle->TakeEarnedGifts())
            if (IsCountedBooster(id)) Credit(id, n);
    }
    // Needed when this step is reached other than by the timer, which would otherwise fire again
    // later.
    collectTimer.Cancel();
    if (GetGameObject() != nullptr && GetGameObject()->IsAlive()) Close();
}

void CollectRewardsWindowCtrl::StopImmediate() {
    collectTimer.Cancel();
    OnEndCollection();
}
