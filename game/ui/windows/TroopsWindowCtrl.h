/*
 * Declares the troops and truck windows, the booster view and the colour entry used by the truck's
 * skin popup. Their widget pointers start out null, are filled by the static Bindings and may stay
 * null, so code using them has to check. In the windows and the booster view the public Init
 * starts a private coroutine, which means the stats are not ready when Init returns.
 */
#pragma once

#include <memory>
#include <string>

#include "data/Enums.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine
class UnitsStatsComponentCtrl;

struct TroopsWindowOptions : ClosableWindowOptions {
    // The default -1 opens the window without selecting a unit.
    int selectedItemId = -1;
    // "missions_window" changes what the back button does; other values leave it to the base
    // class.
    std::string fromWindow;
    bool isMiniWindow = false;
};

// Where units are inspected, hired and upgraded; its second tab holds the deck.
class TroopsWindowCtrl : public ClosableWindowCtrl {
public:
    enum class Tab { TROOPS = 0, DECK = 1 };
    // The full window initialised last; mini windows are left out, so this can be null while one
    // is open.
    static inline TroopsWindowCtrl* instance = nullptr;

    bool isMiniWindow = false;
    // Derived from the toggles in OnSelectTab; writing it directly does not switch the contents.
    Tab selectedTab = Tab::TROOPS;
    int _selectedItemId = -1;
    std::string _fromWindow;

    engine::Toggle* TroopsTab = nullptr;
    engine::Toggle* DeckTab = nullptr;
    engine::GameObject* DeckContents = nullptr;
    engine::GameObject* TroopsContents = nullptr;
    UnitsStatsComponentCtrl* UnitsStatsComponent = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Init();
    void OnSelectTab();
    void OnClickBackButton() override;
    void CloseUpgradeTroops();

    static engine::UIBindings Bindings(TroopsWindowCtrl* self);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine _Init();
};

// The booster view of the stats component.
class BoosterContentsCtrl : public UIBehaviour {
public:
    UnitsStatsComponentCtrl* BoostersStatsComponent = nullptr;
    // Set by Init and by the first successful OnEnable. Nothing here resets it, so enabling the
    // view again does not refill it.
    bool isInited = false;

    void Init();

    static engine::UIBindings Bindings(BoosterContentsCtrl* self);

protected:
    void OnEnable() override;

private:
    engine::Routine _Init();
};

// One colour entry of the truck's skin popup.
class ColorPickerComponentCtrl : public UIBehaviour {
public:
    engine::Image* ColorImage = nullptr;
    engine::Text* ColorText = nullptr;
    // Indexed by the numeric value of SkinColor. The size 4 is repeated in the range checks of
    // GetSkinBucket and SetData, so a new colour needs all of them changed, along with the display
    // names.
    std::string bucketSprites[4] = {"truck_bucket_default", "truck_bucket_yellow", "truck_bucket_red",
                                    "truck_bucket_blue"};
    Data::SkinColor skin = Data::SkinColor::DEFAULT;

    void SetData(Data::SkinColor skinColor);
    std::string GetSkinBucket(Data::SkinColor color) const;
    void OnClickThis();

    static engine::UIBindings Bindings(ColorPickerComponentCtrl* self);
};

// The trucks, listed, hired and upgraded like units.
class TruckWindowCtrl : public ClosableWindowCtrl {
public:
    static inline TruckWindowCtrl* instance = nullptr;
    // Name of the template that OnClickSkinButton loads into the popup.
    static constexpr const char* ColorPicker = "ColorPickerComponent";

    UnitsStatsComponentCtrl* UnitsStatsComponent = nullptr;
    engine::GameObject* SkinButton = nullptr;
    // Bound as a child of SkinButton, so it is also hidden whenever the button is inactive.
    engine::GameObject* SkinPopup = nullptr;
    int selectedTruck = -1;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void Init();
    void OnClickSkinButton();
    void HideSkinPopup();
    void OnSelectTruck(int) {}
    void OnSelectSkinColor(Data::SkinColor) {}
    void RefreshSkin() {}

    static engine::UIBindings Bindings(TruckWindowCtrl* self);

protected:
    void OnDestroy() override;

private:
    engine::Routine _Init();
};
