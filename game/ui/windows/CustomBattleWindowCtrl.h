#pragma once

#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Object.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"
#include "ui/EventSubscriptions.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine
namespace Data {
struct SceneItemData;
}

// One unit toggle of the custom battle window.
class CustomBattleWindowItemButtonCtrl : public UIBehaviour {
public:
    int itemId = 0;
    bool isAirUnit = false;
    bool isLocked = false;
    const Data::SceneItemData* _itemData = nullptr;

    engine::Toggle* Toggle = nullptr;
    engine::Image* Thumb = nullptr;
    engine::GameObject* LockImage = nullptr;

    void Init();
    void SetData(int id);
    void OnChangeToggle();

    static engine::UIBindings Bindings(CustomBattleWindowItemButtonCtrl* self);
};

// The custom battle set-up: difficulty, map length, the opponent's behaviour, bunkers, wires, rain,
// the background, the trench count, the units that may be sent and an optional layout code.
class CustomBattleWindowCtrl : public ClosableWindowCtrl {
public:
    static inline CustomBattleWindowCtrl* instance = nullptr;
    // The unit toggle template.
    static constexpr const char* ItemButton = "CustomBattleWindowItemButton";
    // Longest layout code kept, and the characters the layout line knows.
    static constexpr std::size_t kMaxCodeLength = 256;
    static constexpr std::string_view kCodeCharacters = "-BTx";

    Data::Difficulty difficulty = Data::Difficulty::MEDIUM;
    Data::MapLength mapLength = Data::MapLength::MEDIUM;
    Data::AISetting aiSetting = Data::AISetting::GROUPED_AGGRESSIVE;
    std::string selectedBG;
    bool codeEditAvailable = true;

    std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>> _itemButtons;
    std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>> _airUnitsItemButtons;
    std::vector<int> _selectedUnits;
    std::vector<int> _selectedAirUnits;

    // Template parts.
    engine::Toggle* EasyToggle = nullptr;
    engine::Toggle* MediumToggle = nullptr;
    engine::Toggle* HardToggle = nullptr;
    engine::Toggle* ShortMapToggle = nullptr;
    engine::Toggle* MediumMapToggle = nullptr;
    engine::Toggle* LongMapToggle = nullptr;
    engine::Toggle* AggressiveToggle = nullptr;
    engine::Toggle* DefensiveToggle = nullptr;
    engine::Toggle* BalancedToggle = nullptr;
    engine::Toggle* BG[5] = {};
    engine::Toggle* BunkersToggle = nullptr;
    engine::Toggle* WiresToggle = nullptr;
    engine::Toggle* RainToggle = nullptr;
    engine::InputField* TrenchesInputField = nullptr;
    engine::InputField* CodeInputField = nullptr;
    engine::GameObject* CodeLabel = nullptr;
    engine::Text* CodeMessageText = nullptr;
    engine::GameObject* UnitsAvailablePanel = nullptr;
    engine::GameObject* AirUnitsAvailablePanel = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Refresh();
    void LoadItemButtons();
    void LoadAirUnitsItemButtons();

    void OnChangeDifficultyToggle();
    void OnChangeMapLengthToggle();
    void OnChangeAISettingToggle();
    void OnChangeBGSelectionToggle();
    void OnValueChengedTrenchesInputField();
    void OnValueChangedCodeInputField();
    void OnChangeItemButtonToggle();
    void OnClickPlay();
    void OnClickBackButton() override;

    // The layout code as the layout line may read it: known characters only, at most
    // kMaxCodeLength of them. `changed` tells whether anything was dropped.
    static std::string CleanLayoutCode(std::string_view code, bool* changed = nullptr);
    // Morale both sides start with at a difficulty.
    static int MoraleOf(Data::Difficulty difficulty);

    static engine::UIBindings Bindings(CustomBattleWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void _LoadButtons(int rosterId, engine::GameObject* panel,
                      std::vector<engine::Ref<CustomBattleWindowItemButtonCtrl>>& buttons,
                      const std::vector<int>& excluded);
    // Reads every toggle group and unit toggle as they stand.
    void _ReadToggles();

    EventSubscriptions _events;
    bool _setUp = false;
    bool _codeWarned = false;
};
