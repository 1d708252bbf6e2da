/*
 * Turns the wins stored for a location into a page of mission buttons, a selected mission with its
 * rewards, and the start of a battle. SetOptions clears the selection and calls Refresh, which
 * picks a page for RenderCampaign; the buttons built there call back into OnClickMissionItem, so
 * the next mission selects itself. Wins hold the number of the last mission won, and that number
 * decides colours, stars, selection and what may be played. The loading window at the end works
 * apart from the map: it steps a timed progress bar, then tells the battle controller that the
 * mission is loaded.
 */
#include "ui/windows/MissionsWindowCtrl.h"

#include <algorithm>
#include <array>

#include "battle/SceneController.h"
#include "data/CampaignRecords.h"
#include "data/Config.h"
#include "data/Items.h"
#include "data/MissionItemData.h"
#include "data/Truncate.h"
#include "data/UtilsJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "presentation/SoundController.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "ui/ProgressPanelCtrl.h"
#include "ui/UIController.h"
#include "ui/UIFind.h"
#include "ui/WindowController.h"
#include "ui/windows/CollectRewardsWindowCtrl.h"
#include "ui/windows/RewardItemView.h"

namespace {

// Indexed by map page, counted from 0; MapName checks the range and gives an empty string for a
// page outside the list.
constexpr std::array<const char*, 21> kMapNames = {
    "Forward Front",  "Tower Square",   "Edge Of Alps", "In to the Woods", "No Mans Land",   "Defense Convoy",
    "City Centre",    "Frozen Lands",   "Headgerows",   "The Last Line",   "Dark Jungle",    "Lost Island",
    "Dardanelles",    "Land of Helles", "Lemnos Land",  "Canakkale",       "City of Albert", "River Somme",
    "Bazentin Ridge", "Delville Wood",  "Mametz West"};

// Pages 0, 1, 2, 6, 7 and 8 show their map mirrored.
constexpr int kMirroredPages = 0x1C7;

int WinsOf(Data::LocationType type) {
    return Utils::GetWins(type);
}

// Null without the item data or for a location it does not find. Callers then use -1 as the first
// or last mission, a number no mission button carries.
const Data::LocationItemData* LocationOf(Data::LocationType type) {
    return Items::instance != nullptr ? Items::instance->GetLocationItemFromLocationType(type) : nullptr;
}

// A stored location type that names no location reads as location 1 (logged once).
Data::LocationType LastPlayedLocation() {
    // The stored number is checked against the enum's range before the cast, since an old or
    // damaged save could hold a value that matches no location.
    const int stored = Utils::GetDataInt("last_played_location_type", 0);
    if (stored >= 0 && stored <= static_cast<int>(Data::LocationType::SOMME))
        return static_cast<Data::LocationType>(stored);
    static bool logged = false;
    if (!logged) {
        engine::Log::Warning("Missions: last played location type " + std::to_string(stored) +
                             " names no location; showing location 1");
        logged = true;
    }
    return Data::LocationType::LOCATION_1;
}

bool IsRewardOrRankWindowOpen() {
    return CollectRewardsWindowCtrl::instance != nullptr ||
           engine::GameObject::FindActive("NewRankWindow") != nullptr;
}

}  // namespace

// ---- CampaignItemCtrl ----

void CampaignItemCtrl::SetData(const UIBehaviourOptions* data) {
    // Options of another type leave the button as it was. The values are copied out, so the caller
    // may pass a short-lived options object.
    const auto* o = dynamic_cast<const CampaignItemOptions*>(data);
    if (o == nullptr) return;
    mission = o->id;
    locationType = o->locationType;
    UIFind::SetText(GetGameObject(), "MissionText", std::to_string(mission));
}

// Draws the button from the wins of its own location. With 4 wins, missions 1 to 4 get a star, 1
// to 5 the reachable colour, and 5 selects itself. The first mission of a location also looks
// reachable when nothing there is won: with a start of 33 and 0 wins, 33 is coloured but does not
// select itself, as only mission 1 equals w + 1.
void CampaignItemCtrl::Refresh() {
    const int w = WinsOf(locationType);
    const Data::LocationItemData* location = LocationOf(locationType);
    const int start = location != nullptr ? location->startMisison : -1;
    const int end = location != nullptr ? location->endMission : -1;
    SetActive(mission <= w + 1 || mission == start);
    UIFind::Show(GetGameObject(), "StarIcon", mission <= w);
    MissionsWindowCtrl* window = GetGameObject()->GetComponentInParent<MissionsWindowCtrl>();
    // The arrow has to be restored here because the page's buttons are rebuilt, and
    // OnClickMissionItem returns early for a mission that is already selected.
    SetSelected(window != nullptr && window->selectedMission == mission);
    // The second case covers a location that is won to its end: no mission w + 1 belongs to it, so
    // its last mission is selected instead.
    if (window != nullptr && (mission == w + 1 || (w == end && mission == end)))
        window->OnClickMissionItem(this);
}

// Changes the look only. A button in the normal colour still takes clicks, and OnClickMissionItem
// decides whether to refuse them.
void CampaignItemCtrl::SetActive(bool finished) {
    _reachable = finished;
    if (auto* bg = UIFind::Get<engine::Image>(GetGameObject(), "BG"))
        bg->color = finished ? FinishedColor : NormalColor;
}

void CampaignItemCtrl::SetSelected(bool selected) {
    UIFind::Show(GetGameObject(), "IndicatorArrow", selected);
}

void CampaignItemCtrl::OnClickThis() {
    if (MissionsWindowCtrl* window = GetGameObject()->GetComponentInParent<MissionsWindowCtrl>())
        window->OnClickMissionItem(this);
}

// The handler keeps the bare pointer, so it must not run once the button is destroyed. Building
// the table does not touch self, so a null pointer does no harm until a handler is called.
engine::UIBindings CampaignItemCtrl::Bindings(CampaignItemCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    b.refs = {"BG", "StarIcon", "IndicatorArrow", "MissionText"};
    return b;
}

// ---- MissionsWindowCtrl ----

void MissionsWindowCtrl::OnDestroy() {
    // The check keeps a window that is destroyed late from clearing the pointer of a newer one.
    if (instance == this) instance = nullptr;
}

// Gives the index of the last map page, not the number of pages: 40 missions give 39 / 8 = 4, that
// is pages 0 to 4. With no missions, -1 / 8 is cut to 0, so the result is 0.
int MissionsWindowCtrl::_GetTotalPageCount() {
    const int count = Items::instance != nullptr ? Items::instance->missionsCount : 0;
    return std::max(0, (count - 1) / countsPerPage);
}

std::string MissionsWindowCtrl::MapName(int page) {
    if (page < 0 || page >= static_cast<int>(kMapNames.size())) return {};
    return kMapNames[static_cast<std::size_t>(page)];
}

void MissionsWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    if (Items::instance == nullptr) return;
    const auto* o = OptionsAs<MissionsWindowOptions>();
    const bool locations = o != nullptr && o->isLocationsMode;
    if (locations) selectedMissionType = Data::MissionType::CAMPAIGN;
    onLocationsMode = locations;
    instance = this;
    // Has to be reset before Refresh: OnClickMissionItem ignores a mission that is already
    // selected, so a kept number would leave the rewards of the last visit on show.
    selectedMission = -1;
    Refresh();
}

// Opens the page of the next mission in the last played location. For a location that starts at
// mission 33 and has no wins, next is max(1, 33) = 33, and (33 - 1) / 8 gives page 4.
void MissionsWindowCtrl::Refresh() {
    const Data::LocationType type = LastPlayedLocation();
    const int w = WinsOf(type);
    // A location not yet won opens on its own first page, not on location 1's.
    int next = w + 1;
    if (const Data::LocationItemData* location = LocationOf(type))
        next = std::max(next, location->startMisison);
    const int last = Items::instance != nullptr ? Items::instance->missionsCount : next;
    // One past the last mission is a normal value, reached when all is won: with 40 missions, 41
    // gives page 5, one beyond the last map page 4, where RenderCampaign shows a panel instead of
    // buttons. Only larger numbers are cut back. Without item data, last equals next and nothing
    // is cut.
    if (next > last + 1) {
        static bool logged = false;
        if (!logged)
            engine::Log::Warning("Missions: wins " + std::to_string(w) + " lie past the last mission " +
                                 std::to_string(last) + "; showing the end page");
        logged = true;
        next = last + 1;
    }
    currentPage = _MissionToPage(next);
    RenderCampaign(currentPage);
    if (SoundController::instance != nullptr) SoundController::instance->PlayBGMIfNotExists();
    engine::GameObject* root = GetGameObject();
    UIFind::Show(root, "BottomBar/FinishButton", __Config::IsDevelopment());
    if (WindowController::instance != nullptr && WindowController::instance->BackButton != nullptr)
        WindowController::instance->BackButton->SetActive(true);
    // In production the button appears once the wins of the last played location pass 2. An
    // environment that is neither development nor production does not show it.
    const bool upgrade =
        __Config::IsDevelopment() || (__Config::env == Data::ENVIRONMENT::PRODUCTION && w > 2);
    UIFind::Show(root, "BottomBar/UpgradeTroopsButton", upgrade);
}

// Rebuilds everything that depends on the page: the old buttons go, then either a map with new
// buttons or one of the panels past the end is shown. lastPageReached starts as false and is set
// only past the last map, where OnClickNextButton reads it to allow one more step.
void MissionsWindowCtrl::RenderCampaign(int page) {
    engine::GameObject* root = GetGameObject();
    lastPageReached = false;
    for (auto& item : _campaignItems)
        if (CampaignItemCtrl* c = item.Get()) engine::Destroy(c->GetGameObject());
    _campaignItems.clear();
    const int lastMap = _GetTotalPageCount();
    engine::GameObject* waypoints = UIFind::Child(root, "Waypoints");
    const int n = waypoints != nullptr ? static_cast<int>(waypoints->Children().size()) : 0;
    if (page <= lastMap) {
        // The waypoint layouts repeat when there are more pages than layouts: with 5 layouts, page
        // 7 uses layout 2.
        const int k = n > 0 ? page % n : 0;
        // Layouts with an index above lastMap are left alone. The chosen one is still reached,
        // because k is at most page, and page is at most lastMap here.
        for (int c = 0; c < n && c <= lastMap; ++c)
            waypoints->Children()[static_cast<std::size_t>(c)]->SetActive(c == k);
        engine::GameObject* layout = n > 0 ? waypoints->Children()[static_cast<std::size_t>(k)] : nullptr;
        for (int i = 0; i < countsPerPage && layout != nullptr; ++i) {
            // A layout with fewer than eight points simply gives fewer buttons.
            if (static_cast<std::size_t>(i) >= layout->Children().size()) break;
            // Mission numbers start at 1 and run on across pages: page 2 starts at 2 * 8 + 0 + 1 =
            // 17.
            const int mission = page * countsPerPage + i + 1;
            if (CampaignItemCtrl* item =
                    _CreateCampaignItem(mission, layout->Children()[static_cast<std::size_t>(i)]))
                _campaignItems.push_back(item);
        }
        // Done only after the whole page is in the list, since a button that selects itself makes
        // the window look up the previously selected one to clear its arrow. Coming back to the
        // page with the next mission therefore moves the selection to that mission.
        for (const auto& item : Items())
            item->Refresh();
        UIFind::Show(root, "ComingSoonPanel", false);
        UIFind::Show(root, "PromoPanelZandor", false);
    } else if (!lastPageBeyondReached) {
        lastPageReached = true;
        const bool done = Utils::IsPreregisterDone();
        UIFind::Show(root, "ComingSoonPanel", done);
        UIFind::Show(root, "PromoPanelZandor", !done);
    } else {
        lastPageReached = true;
        UIFind::Show(root, "ComingSoonPanel", true);
        UIFind::Show(root, "PromoPanelZandor", false);
    }
    // The map picture of the page, mirrored on some pages.
    engine::GameObject* bgs = UIFind::Child(root, "MapBGs");
    auto* image = UIFind::Get<engine::Image>(root, "MapImage");
    if (bgs != nullptr && image != nullptr && !bgs->Children().empty()) {
        const auto& pictures = bgs->Children();
        // The pictures wrap round when there are more pages than pictures, so pages past the last
        // map get one as well.
        const engine::Image* picture =
            pictures[static_cast<std::size_t>(page) % pictures.size()]->GetComponent<engine::Image>();
        if (picture != nullptr) {
            image->sprite = picture->sprite;
            image->color = picture->color;
        }
        // The range test comes first because a shift by a negative or too large number is
        // undefined. Page 6 gives 0x1C7 >> 6 = 7, whose low bit is 1, so it is mirrored; page 3
        // gives 56, whose low bit is 0.
        const bool mirrored = page >= 0 && page <= 8 && ((kMirroredPages >> page) & 1) != 0;
        // Written for each page, so an unmirrored page undoes the flip left by the one before.
        image->GetGameObject()->transform.localScale = {mirrored ? -1.0f : 1.0f, 1.0f, 1.0f};
    }
    UIFind::Show(root, "MapNamePanel", page <= lastMap);
    UIFind::SetText(root, "MapNamePanel/MapNameText", MapName(page));
    UIFind::Show(root, "MapLockedPanel", false);
    UIFind::SetText(root, "PageText",
                    page <= lastMap ? std::to_string(page + 1) + " / " + std::to_string(lastMap + 1) : "");
}

// Loads the button under a waypoint. A template that loads without a CampaignItemCtrl is destroyed
// again, so no dead object stays on the map, and the caller skips the null result.
CampaignItemCtrl* MissionsWindowCtrl::_CreateCampaignItem(int mission, engine::GameObject* parent) {
    engine::GameObject* o = engine::UITemplate::Load("CampaignItem", parent).root;
    auto* item = o != nullptr ? o->GetComponent<CampaignItemCtrl>() : nullptr;
    if (item == nullptr) {
        if (o != nullptr) engine::Destroy(o);
        return nullptr;
    }
    CampaignItemOptions options;
    options.id = mission;
    if (Items::instance != nullptr)
        options.locationType = Items::instance->GetLocationTypeFromMission(mission);
    item->SetData(&options);
    item->Recenter();
    return item;
}

// The list holds engine references, and buttons that no longer exist are left out. The result is a
// copy, so callers can loop over it while the selection changes.
std::vector<CampaignItemCtrl*> MissionsWindowCtrl::Items() const {
    std::vector<CampaignItemCtrl*> out;
    for (const auto& item : _campaignItems)
        if (CampaignItemCtrl* c = item.Get()) out.push_back(c);
    return out;
}

// Null when the mission has no button on this page, as for -1 or a selection made on another page.
CampaignItemCtrl* MissionsWindowCtrl::ItemOf(int mission) const {
    for (CampaignItemCtrl* c : Items())
        if (c->mission == mission) return c;
    return nullptr;
}

void MissionsWindowCtrl::OnClickMissionItem(CampaignItemCtrl* item) {
    if (item == nullptr || item->mission == selectedMission) return;
    const int w = WinsOf(item->locationType);
    const Data::LocationItemData* location = LocationOf(item->locationType);
    const int start = location != nullptr ? location->startMisison : -1;
    // Outside development builds a mission may be selected up to w + 1, or up to the first of its
    // location. With 4 wins and a start of 1, mission 5 is accepted and 6 ignored; with 0 wins and
    // a start of 33, 33 is accepted and 34 ignored.
    if (!__Config::IsDevelopment() && item->mission > w + 1 && item->mission > start) return;
    if (CampaignItemCtrl* previous = ItemOf(selectedMission)) previous->SetSelected(false);
    item->SetSelected(true);
    selectedMission = item->mission;
    LoadMissionDetails();
}

void MissionsWindowCtrl::LoadMissionDetails() {
    // Inside the class the plain name Items finds the member function, so the type needs the
    // leading colons here.
    const ::Items* items = ::Items::instance;
    if (items == nullptr || items->GetMissionItem(selectedMission) == nullptr) return;
    engine::GameObject* panel = UIFind::Child(GetGameObject(), "BottomBar/RewardsPanel");
    if (panel == nullptr) return;
    // Loops over a copy of the child list, so that removing children cannot upset the loop.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(panel->Children()))
        engine::Destroy(child);
    if (auto rewards = items->GetRewardsFromMission(selectedMission, Data::MissionType::CAMPAIGN))
        for (const auto& [id, count] : *rewards)
            RewardItemView::Create(panel, id, count, true);
    const Data::LocationType type = items->GetLocationTypeFromMission(selectedMission);
    // Gifts are listed only while the mission is not yet won; the normal rewards above are listed
    // either way.
    if (WinsOf(type) < selectedMission)
        if (const Data::MissionItemData* m = items->GetMissionItem(selectedMission))
            for (const auto& [id, count] : m->gifts)
                RewardItemView::Create(panel, id, count, true);
    UIFind::SetText(GetGameObject(), "BottomBar/SelectedMissionText",
                    "MISSION " + std::to_string(selectedMission));
}

// Steps forward, with up to two pages past the last map. With lastMap 4, Next on page 4 goes to 5
// and rendering sets lastPageReached; the next press raises the limit to 6 and sets
// lastPageBeyondReached; further presses stay at 6. Both flags must be settled before
// RenderCampaign, which picks the panel from them.
void MissionsWindowCtrl::OnClickNextButton() {
    const int lastMap = _GetTotalPageCount();
    lastPageBeyondReached = false;
    ++currentPage;
    int limit = lastMap + 1;
    if (lastPageReached) {
        limit = lastMap + 2;
        lastPageBeyondReached = true;
    }
    if (currentPage > limit) currentPage = limit;
    RenderCampaign(currentPage);
}

void MissionsWindowCtrl::OnClickPreviousButton() {
    // Cleared so that stepping back from the second page past the end shows the first one's panel
    // again.
    lastPageBeyondReached = false;
    currentPage = std::max(0, currentPage - 1);
    RenderCampaign(currentPage);
}

// Makes every check first, then saves the choice, and only then closes the window, so a refused
// click leaves the map and the saved data as they were.
void MissionsWindowCtrl::OnClickBattleButton() {
    if (isClosing || Items::instance == nullptr) return;
    const int m = selectedMission;
    if (m <= 0) return;
    const Data::LocationType type = Items::instance->GetLocationTypeFromMission(m);
    const int w = WinsOf(type);
    const Data::LocationItemData* location = LocationOf(type);
    engine::Log::Info("mission2" + std::to_string(m));
    // Beyond the next mission only a later location's first mission may be played.
    if (m > w + 1 &&
        !(type != Data::LocationType::LOCATION_1 && location != nullptr && m <= location->startMisison))
        return;
    if (IsRewardOrRankWindowOpen()) return;
    if (location == nullptr) return;
    if (!Utils::IsLocationUnlocked(location->itemId)) {
        if (UIController::instance != nullptr)
            UIController::instance->ShowMessageWindow("Location Locked!", 2.0f);
        return;
    }
    // Only a mission that goes ahead is remembered as the one being played: a first mission is
    // paid for first, so one refused for want of fuel changes nothing.
    SceneController* battle = SceneController::instance;
    // The null test also protects the LoadCampaign call at the end, which only missions 1 to 3
    // reach. Later missions skip the payment here and go on to the deck window.
    if (m <= 3 && (battle == nullptr || !battle->UseCost(257, Items::instance->missionCost))) return;
    engine::Prefs::SetInt("PlayingLevel", m);
    if (LocalStore2* store = LocalStore2::instance) {
        store->storeData.selectedLocation = location->itemId;
        store->SaveStoreData();
    }
    UIController* ui = UIController::instance;
    if (m > 3) {
        Close();
        if (WindowController::instance != nullptr && WindowController::instance->showArrowback != nullptr)
            WindowController::instance->showArrowback->SetActive(true);
        if (ui != nullptr) ui->ShowDeckWindow(m);
        // Refresh had switched this button on for the map; it is hidden after the deck window has
        // been asked for.
        if (WindowController::instance != nullptr && WindowController::instance->BackButton != nullptr)
            WindowController::instance->BackButton->SetActive(false);
        return;
    }
    Close();
    battle->LoadCampaign(m);
}

void MissionsWindowCtrl::OnClickFinishButton() {
    // The development shortcut: its button shows only in development builds.
    const ::Items* items = ::Items::instance;
    SceneController* battle = SceneController::instance;
    if (!__Config::IsDevelopment() || items == nullptr || battle == nullptr || selectedMission <= 0) return;
    float multiplier = 1.0f;
    if (auto item = items->GetItemByName("GAME_CONFIGS", "GET_REWARD_BY_AD_MULTIPLYER"))
        multiplier = Utils::GetFloat(item->data.get(), {"data", "C", "v"}, 0.0f);
    const int m = selectedMission;
    const Data::LocationType type = items->GetLocationTypeFromMission(m);
    const int w = WinsOf(type);
    // Does nothing when the battle's current type is not the campaign or the mission is already
    // won, so rewards are not handed out twice.
    if (battle->Mission().currentMissionType != Data::MissionType::CAMPAIGN || w >= m) return;
    for (int k = w + 1; k <= m; ++k) {
        SceneController::RewardMap rewards, gifts;
        // Only the amount of id 148 is scaled and cut to a whole number: with a multiplier of 2,
        // 50 becomes 100. Other ids are added unchanged.
        if (auto r = items->GetRewardsFromMission(k, Data::MissionType::CAMPAIGN))
            for (const auto& [id, n] : *r)
                rewards[id] += id == 148 ? Data::Truncate(static_cast<float>(n) * multiplier) : n;
        if (const Data::OrderedIntMap* g = items->GetGiftsFromMission(k))
            for (const auto& [id, n] : *g)
                gifts[id] += n;
        battle->AddToEarnedRewards(&rewards);
        battle->AddToEarnedGifts(&gifts);
        Utils::SetWins(type, k);
        if (const Data::TutorialItemData* tutorial = items->GetTutorialItem(m))
            Utils::MarkTutorialAsPlayed(tutorial->itemId);
    }
    // Called once after the loop, when the rewards and gifts of all the missions have been added.
    battle->CheckAndUpdateEarnedRewards();
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMissionsWindow();
}

void MissionsWindowCtrl::OnClickUpgradeTroopsButton() {
    if (isClosing) return;
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowTroopsWindow("missions_window");
}

void MissionsWindowCtrl::OnClickPreregisterNowButton() {
    if (LocalStore2* store = LocalStore2::instance) store->DonePreregister();
    // Goes back to the page of the next mission and draws it anew, so the promotion panel is
    // chosen again from the stored state.
    Refresh();
}

void MissionsWindowCtrl::CloseMissionWindow() {
    if (WindowController::instance != nullptr) WindowController::instance->OnClickBackButton();
}

void MissionsWindowCtrl::SelectMissionType(int type) {
    selectedMissionType = static_cast<Data::MissionType>(type);
}

engine::UIBindings MissionsWindowCtrl::Bindings(MissionsWindowCtrl* self) {
    engine::UIBindings b;
    b.handlers["OnClickNextButton"] = [self] { self->OnClickNextButton(); };
    b.handlers["OnClickPreviousButton"] = [self] { self->OnClickPreviousButton(); };
    b.handlers["OnClickBattleButton"] = [self] { self->OnClickBattleButton(); };
    b.handlers["OnClickFinishButton"] = [self] { self->OnClickFinishButton(); };
    b.handlers["OnClickUpgradeTroopsButton"] = [self] { self->OnClickUpgradeTroopsButton(); };
    b.handlers["OnClickPreregisterNowButton"] = [self] { self->OnClickPreregisterNowButton(); };
    b.handlers["CloseMissionWindow"] = [self] { self->CloseMissionWindow(); };
    b.refs = {"Waypoints",
              "MapBGs",
              "MapImage",
              "MapNamePanel",
              "MapNamePanel/MapNameText",
              "ComingSoonPanel",
              "PromoPanelZandor",
              "BottomBar/RewardsPanel",
              "BottomBar/FinishButton",
              "BottomBar/UpgradeTroopsButton",
              "MapLockedPanel"};
    return b;
}

// ---- MissionLoadingWindowCtrl ----

void MissionLoadingWindowCtrl::Awake() {
    // The bar's component is added in code, and the full width is taken from the filler as the
    // template sets it, before any progress is drawn. Without the panel the window still works,
    // because _StartLoading checks for a missing bar.
    engine::GameObject* panel = UIFind::Child(GetGameObject(), "ProgressPanel");
    if (panel == nullptr) return;
    auto* bar = panel->AddComponent<ProgressPanelCtrl>();
    bar->ProgressFiller = UIFind::Get<engine::RectTransform>(panel, "Filler");
    if (bar->ProgressFiller != nullptr) bar->fillerFullWidth = bar->ProgressFiller->sizeDelta.x;
}

void MissionLoadingWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionLoadingWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    const auto* o = OptionsAs<MissionLoadingWindowOptions>();
    _mission = o != nullptr ? o->mission : 0;
    Init();
}

// A mission type that is neither custom nor campaign keeps the texts the window already has.
void MissionLoadingWindowCtrl::Init() {
    const SceneController* battle = SceneController::instance;
    const Data::MissionType type =
        battle != nullptr ? battle->Mission().currentMissionType : Data::MissionType::CAMPAIGN;
    engine::GameObject* root = GetGameObject();
    if (type == Data::MissionType::CUSTOM) {
        UIFind::SetText(root, "MissionLabel", "CUSTOM");
        UIFind::SetText(root, "MissionText", "BATTLE");
    } else if (type == Data::MissionType::CAMPAIGN) {
        UIFind::SetText(root, "MissionLabel", "MISSION");
        UIFind::SetText(root, "MissionText", std::to_string(_mission));
    }
    // Stops a run still in progress when the window is shown again; two runs would each report the
    // mission as loaded.
    StopAllCoroutines();
    StartCoroutine(_StartLoading());
}

// The bar follows a fixed schedule, not real loading progress: four steps of half a second make 2
// seconds, then it jumps to 0.9. The battle is told before Close, so the window still covers the
// screen during the handover.
engine::Routine MissionLoadingWindowCtrl::_StartLoading() {
    auto* bar = UIFind::Get<ProgressPanelCtrl>(GetGameObject(), "ProgressPanel");
    for (float value : {0.0f, 0.2f, 0.5f, 0.8f}) {
        if (bar != nullptr) bar->SetProgress(value);
        co_await engine::WaitForSeconds(0.5f);
    }
    if (bar != nullptr) bar->SetProgress(0.9f);
    if (SceneController::instance != nullptr) SceneController::instance->OnMissionLoaded();
    Close();
}

engine::UIBindings MissionLoadingWindowCtrl::Bindings(MissionLoadingWindowCtrl*) {
    engine::UIBindings b;
    b.refs = {"ProgressPanel", "MissionLabel", "MissionText"};
    return b;
}
