/*
 * Draws the daily reward window from a reading of DailyRewardsCalendar and passes claims back to
 * it. SetOptions starts _LoadRewardItems, which copies the reading into the window's fields,
 * builds one cell per day from them and then updates the claim panel. A claim runs through the
 * calendar first and the same load again, so cells, button and panel follow the stored position.
 * Cells and panel show a single entry of a record, scaled for the cycle, although a claim credits
 * all of its entries.
 */
#include "ui/windows/DailyRewardsWindowCtrl.h"

#include <algorithm>

#include "data/ItemIds.h"
#include "data/Items.h"
#include "data/UtilsParse.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/UIController.h"
#include "ui/windows/DailyRewardsCalendar.h"
#include "ui/windows/RewardGrant.h"
#include "ui/windows/WindowBindings.h"
#include "ui/windows/WindowWidgets.h"

namespace {

// Scene item that supplies the name and thumbnail shown for the linked reward BOMBER_REWARD.
constexpr int kBomber = 411;

const Data::DailyRewardItemData* Record(int id) {
    return Items::instance != nullptr ? Items::instance->GetDailyRewardItem(id) : nullptr;
}

// The entry a day shows: the last reward, or the last gift when it has gifts.
std::optional<std::pair<int, int>> ShownEntry(const Data::DailyRewardItemData& r) {
    if (!r.gifts.empty()) return r.gifts.Entries().back();
    if (!r.rewards.empty()) return r.rewards.Entries().back();
    return std::nullopt;
}

std::string BomberName() {
    const Data::SceneItemData* u =
        Items::instance != nullptr ? Items::instance->GetSceneItemById(kBomber) : nullptr;
    return u != nullptr ? u->name : std::string();
}

// Both parts are looked up below the view's own path, so the day cell and the claim panel can
// share this routine.
void Bind(WindowBindings& b, const std::string& path, RewardItemView& v) {
    b.Obj(path.c_str(), v.root);
    b.Get((path + "/Icon").c_str(), v.Icon).Get((path + "/Count").c_str(), v.Count);
}

}  // namespace

// Switches the root on because callers hide it beforehand. The text puts the amount before the
// name, so 5 of an item called Coins reads "5 Coins".
void RewardItemView::Show(int itemId, int amount) {
    if (root != nullptr) root->SetActive(true);
    WindowWidgets::ShowSprite(Icon, RewardGrant::IconOf(itemId));
    if (Count != nullptr) Count->SetText(std::to_string(amount) + " " + RewardGrant::NameOf(itemId));
}

// ---------------------------------------------------------------- day cell

void SevenDaysRewardItemCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* o = dynamic_cast<const SevenDaysRewardItemOptions*>(data);
    // Options of another type, or none, leave the cell as it was.
    if (o == nullptr) return;
    rewardId = o->id;
    index = o->index;
    cycle = o->cycle;
    const std::vector<int> days =
        Items::instance != nullptr ? Items::instance->GetSevenDaysRewards() : std::vector<int>{};
    const Data::DailyRewardItemData* r = Record(rewardId);
    if (BG != nullptr) {
        // The first test wins, so a list with a single day gets the first-day art. If the sprite
        // is not found, the background keeps the one it has.
        const std::string& art = index == 0                                   ? RewardPanelArrowRight
                                 : index == static_cast<int>(days.size()) - 1 ? RewardPanelArrowLeft
                                                                              : RewardPanelArrowBoth;
        if (const engine::Sprite* s = engine::UISprites::Find(art)) BG->sprite = *s;
    }
    // Days count on across cycles: the second calendar starts at day 8.
    int day = index + 7 * cycle + 1;
    // In the first cycle a numeric record name replaces the computed day; any other name leaves
    // it. Later cycles have to count on, so they ignore the name: index 2 in cycle 1 shows 2 + 7 +
    // 1 = 10.
    if (cycle == 0 && r != nullptr) {
        int named = 0;
        if (Utils::TryParseInt(r->name, named)) day = named;
    }
    if (DayText != nullptr) DayText->SetText("DAY " + std::to_string(day));
    // Hidden first, since only Show turns it on: without a record or an entry, the cell must not
    // display leftover contents.
    if (ResourceItem.root != nullptr) ResourceItem.root->SetActive(false);
    if (r != nullptr)
        if (auto e = ShownEntry(*r))
            ResourceItem.Show(e->first, DailyRewardsCalendar::CycleAmount(e->second, cycle));
    // A collected day drops its amount again and carries the tick mark set at the end instead.
    if (o->status == status::COLLECTED && ResourceItem.root != nullptr) ResourceItem.root->SetActive(false);
    const bool linked = r != nullptr && !r->linkedRewards.empty();
    if (LinkedRewardPanel != nullptr) LinkedRewardPanel->SetActive(linked);
    // Testing linked first also guarantees that r is not null here. Other linked rewards show the
    // panel with the text it already has.
    if (linked && r->linkedRewards.front() == Data::Ids::BOMBER_REWARD && LinkedRewardText != nullptr)
        LinkedRewardText->SetText(BomberName());
    if (BG != nullptr)
        BG->color = o->status == status::COLLECTED   ? FinishedColor
                    : o->status == status::AVAILABLE ? engine::Color::White()
                                                     : ActiveColor;
    if (TickMark != nullptr) TickMark->SetActive(o->status == status::COLLECTED);
}

// Fills the part pointers that SetData draws into, so it has to run before the cell gets its data.
engine::UIBindings SevenDaysRewardItemCtrl::Bindings(SevenDaysRewardItemCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject());
    b.Get("BG", self->BG).Get("BG/DayText", self->DayText);
    Bind(b, "BG/ResourceItem", self->ResourceItem);
    b.Obj("BG/LinkedRewardPanel", self->LinkedRewardPanel)
        .Get("BG/LinkedRewardPanel/LinkedRewardText", self->LinkedRewardText)
        .Obj("BG/TickMark", self->TickMark);
    return b.Done();
}

// ---------------------------------------------------------------- window

void DailyRewardsWindowCtrl::Awake() {
    instance = this;
}

void DailyRewardsWindowCtrl::OnDestroy() {
    // Clears the pointer only if it still refers to this window, so a newer window that has taken
    // it over stays reachable.
    if (instance == this) instance = nullptr;
}

void DailyRewardsWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    // The base class receives the options here and opts is empty afterwards; loading needs nothing
    // from them.
    ClosableWindowCtrl::SetOptions(std::move(opts));
    _LoadRewardItems();
}

void DailyRewardsWindowCtrl::_Read() {
    const DailyRewardsCalendar::State s = DailyRewardsCalendar::Read();
    collectedDailyRewards = s.collected;
    dailyRewardReadyForCollect = s.ready;
    tomorrowsReward = s.tomorrow;
    cycle = s.cycle;
    // Written on each reading, so an empty message also wipes the text of an earlier claim.
    if (MessageText != nullptr) MessageText->SetText(s.message);
}

void DailyRewardsWindowCtrl::_LoadRewardItems() {
    // Has to come first: the cells' statuses, their cycle and the claim button are all worked out
    // from the fields it fills.
    _Read();
    if (DailyRewardsDataListComponent != nullptr) {
        // This method runs again after a claim, so the old cells must go or a second set would be
        // added beside them.
        WindowWidgets::DestroyChildren(DailyRewardsDataListComponent);
        const std::vector<int> days =
            Items::instance != nullptr ? Items::instance->GetSevenDaysRewards() : std::vector<int>{};
        for (std::size_t i = 0; i < days.size(); ++i) {
            engine::UITemplate::Result r =
                engine::UITemplate::Load(DailyRewardItem, DailyRewardsDataListComponent);
            // The cells share one template, so a failed load ends the loop rather than being
            // repeated for the remaining days.
            if (!r.Ok()) break;
            // The options live for one pass of the loop; SetData copies what the cell keeps and
            // holds no pointer to them.
            SevenDaysRewardItemOptions o;
            o.id = days[i];
            o.index = static_cast<int>(i);
            o.cycle = cycle;
            o.status = GetStatusOfReward(days[i]);
            if (auto* cell = r.root->GetComponent<SevenDaysRewardItemCtrl>()) cell->SetData(&o);
        }
    }
    _RefreshClaimButton();
}

// Matches by reward id and not by position, so it relies on an id standing only once in the day
// list. The collected test comes first and would win if an id were both.
SevenDaysRewardItemCtrl::status DailyRewardsWindowCtrl::GetStatusOfReward(int rewardId) const {
    if (std::find(collectedDailyRewards.begin(), collectedDailyRewards.end(), rewardId) !=
        collectedDailyRewards.end())
        return SevenDaysRewardItemCtrl::status::COLLECTED;
    if (rewardId == dailyRewardReadyForCollect) return SevenDaysRewardItemCtrl::status::AVAILABLE;
    return SevenDaysRewardItemCtrl::status::NOT_AVAILABLE;
}

Data::OrderedIntMap DailyRewardsWindowCtrl::GetConvertedReward(const Data::OrderedIntMap& map) const {
    Data::OrderedIntMap out = map;
    if (!out.empty()) {
        // The pair is copied out before Set changes the map. With entries of 10 and 4, only the 4
        // is scaled; an empty map is returned as it is.
        const auto [id, n] = out.Entries().back();
        out.Set(id, DailyRewardsCalendar::CycleAmount(n, cycle));
    }
    return out;
}

void DailyRewardsWindowCtrl::_RefreshClaimButton() {
    const bool ready = dailyRewardReadyForCollect >= 0;
    if (ClaimButton != nullptr) ClaimButton->interactable = ready;
    // A reading sets either the ready reward or tomorrow's. With an empty day list both are -1,
    // which hides the panel and disables the button.
    const int shown = ready ? dailyRewardReadyForCollect : tomorrowsReward;
    if (TodaysAndTomorrowsRewardPanel != nullptr) TodaysAndTomorrowsRewardPanel->SetActive(shown >= 0);
    if (TodaysAndTomorrowsRewardPanelText != nullptr)
        TodaysAndTomorrowsRewardPanelText->SetText(ready ? "TODAY'S REWARD" : "TOMORROW'S REWARD");
    const Data::DailyRewardItemData* r = Record(shown);
    if (TodaysAndTomorrowsRewardPanelResourceItem.root != nullptr)
        TodaysAndTomorrowsRewardPanelResourceItem.root->SetActive(false);
    if (r != nullptr)
        if (auto e = ShownEntry(*r))
            TodaysAndTomorrowsRewardPanelResourceItem.Show(
                e->first, DailyRewardsCalendar::CycleAmount(e->second, cycle));
    const bool linked = r != nullptr && !r->linkedRewards.empty();
    if (TodaysAndTomorrowsRewardPanelLinkedRewardItem != nullptr)
        TodaysAndTomorrowsRewardPanelLinkedRewardItem->SetActive(linked);
    if (linked && r->linkedRewards.back() == Data::Ids::BOMBER_REWARD) {
        // Items::instance needs no null test here: linked is true only when Record found r through
        // that same instance.
        const Data::SceneItemData* u = Items::instance->GetSceneItemById(kBomber);
        WindowWidgets::ShowSprite(TodaysAndTomorrowsRewardPanelLinkedRewardIcon,
                                  u != nullptr ? u->renderData.thumbName : std::string());
        if (TodaysAndTomorrowsRewardPanelLinkedRewardText != nullptr)
            TodaysAndTomorrowsRewardPanelLinkedRewardText->SetText(BomberName());
    }
}

// The order matters. The claim moves the calendar, the reload then reads the new position and
// overwrites MessageText, and only after that can the credited line be set without being lost. A
// refused claim still reloads, so the window catches up with the calendar.
void DailyRewardsWindowCtrl::ClaimDailyReward(int rewardId) {
    const std::string said = DailyRewardsCalendar::Claim(rewardId);
    _LoadRewardItems();
    if (said.empty()) return;
    if (MessageText != nullptr) MessageText->SetText(said);
    if (UIController::instance != nullptr) UIController::instance->ShowMessageWindow(said, 2.0f);
}

void DailyRewardsWindowCtrl::OnClickClaimButton() {
    // The stored id may come from an older reading; the calendar checks it again before crediting.
    if (dailyRewardReadyForCollect >= 0) ClaimDailyReward(dailyRewardReadyForCollect);
}

engine::UIBindings DailyRewardsWindowCtrl::Bindings(DailyRewardsWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Obj("DailyRewardsDataListComponent", self->DailyRewardsDataListComponent)
        .Get("ClaimButton", self->ClaimButton)
        .Get("MessageText", self->MessageText)
        .Obj("TodaysAndTomorrowsRewardPanel", self->TodaysAndTomorrowsRewardPanel)
        .Get("TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelText",
             self->TodaysAndTomorrowsRewardPanelText);
    Bind(b, "TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelResourceItem",
         self->TodaysAndTomorrowsRewardPanelResourceItem);
    b.Obj("TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelLinkedRewardItem",
          self->TodaysAndTomorrowsRewardPanelLinkedRewardItem)
        .Get(
            "TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelLinkedRewardItem/"
            "TodaysAndTomorrowsRewardPanelLinkedRewardIcon",
            self->TodaysAndTomorrowsRewardPanelLinkedRewardIcon)
        .Get(
            "TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelLinkedRewardItem/"
            "TodaysAndTomorrowsRewardPanelLinkedRewardText",
            self->TodaysAndTomorrowsRewardPanelLinkedRewardText);
    // The handler holds a bare pointer, so it must not be called once the window is gone.
    b.On("OnClickClaimButton", [self] { self->OnClickClaimButton(); });
    return b.Done();
}
