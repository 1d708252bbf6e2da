#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

struct MissionsWindowOptions : ClosableWindowOptions {
    bool isLocationsMode = false;
};

struct CampaignItemOptions : UIBehaviourOptions {
    Data::LocationType locationType = Data::LocationType::LOCATION_1;
};

class MissionsWindowCtrl;

// One numbered mission button on a map page.
class CampaignItemCtrl : public UIBehaviour {
public:
    int mission = 0;
    Data::LocationType locationType = Data::LocationType::LOCATION_1;
    engine::Color NormalColor{0.55f, 0.50f, 0.40f, 1.0f};
    engine::Color FinishedColor{0.42f, 0.58f, 0.30f, 1.0f};

    void SetData(const UIBehaviourOptions* data) override;
    void Refresh();
    void SetActive(bool finished);
    void SetSelected(bool selected);
    void OnClickThis();
    bool IsReachableLook() const { return _reachable; }

    static engine::UIBindings Bindings(CampaignItemCtrl* self);

private:
    bool _reachable = false;
};

// The campaign map: a row of map pages of eight missions each, the selected mission's rewards and
// the battle button.
class MissionsWindowCtrl : public ClosableWindowCtrl {
public:
    static inline MissionsWindowCtrl* instance = nullptr;
    static constexpr int countsPerPage = 8;
    static constexpr int gallipoliMapCount = 4;
    static constexpr int sommeMapCount = 5;

    Data::MissionType selectedMissionType = Data::MissionType::CAMPAIGN;
    bool onLocationsMode = false;
    // The selected mission by number (-1: none): its button is rebuilt with every page.
    int selectedMission = -1;
    int currentPage = 0;
    bool lastPageReached = false;
    bool lastPageBeyondReached = false;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Refresh();
    void RenderCampaign(int page);
    static int _MissionToPage(int mission) { return (mission - 1) / countsPerPage; }
    static int _GetTotalPageCount();
    // The name of a map page, empty past the last.
    static std::string MapName(int page);

    void OnClickMissionItem(CampaignItemCtrl* item);
    void LoadMissionDetails();
    void OnClickNextButton();
    void OnClickPreviousButton();
    void OnClickBattleButton();
    void OnClickFinishButton();
    void OnClickUpgradeTroopsButton();
    void OnClickPreregisterNowButton();
    void CloseMissionWindow();
    void SelectMissionType(int type);

    // The buttons of the page on show, in creation order.
    std::vector<CampaignItemCtrl*> Items() const;
    CampaignItemCtrl* ItemOf(int mission) const;

    static engine::UIBindings Bindings(MissionsWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    CampaignItemCtrl* _CreateCampaignItem(int mission, engine::GameObject* parent);

    std::vector<engine::Ref<CampaignItemCtrl>> _campaignItems;
};

struct MissionLoadingWindowOptions : ClosableWindowOptions {
    int mission = 0;
};

// Covers the screen while a mission's stage is built, then hands the battle over.
class MissionLoadingWindowCtrl : public ClosableWindowCtrl {
public:
    static inline MissionLoadingWindowCtrl* instance = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Init();

    static engine::UIBindings Bindings(MissionLoadingWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine _StartLoading();
    int _mission = 0;
};
