#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UITemplate.h"
#include "ui/DataListComponentCtrl.h"

namespace engine {
class Image;
}

class TabComponentCtrl;

struct TabItemButtonOptions : UIBehaviourOptions {
    int tabIndex = 0;
    bool selected = false;
};

// One button of a tab bar; it asks the bar above it to select its tab.
class TabItemButtonCtrl : public UIBehaviour {
public:
    engine::Image* ToggleGraphic = nullptr;
    int tabIndex = 0;
    bool isSelected = false;

    void SetData(const UIBehaviourOptions* data) override;
    // Full opacity when selected, half otherwise (colours kept).
    void SetSelected(bool isTrue);
    virtual void OnClickThis();

    static engine::UIBindings Bindings(TabItemButtonCtrl* self);
};

struct TabComponentOptions : UIBehaviourOptions {
    std::vector<std::shared_ptr<UIBehaviourOptions>> list;
};

// A row of tab buttons made from `TabItem`, each showing one of `tabContents`.
class TabComponentCtrl : public UIBehaviour {
public:
    std::string TabItem = "TabItemButton";
    DataListComponentCtrl* DataList = nullptr;
    std::vector<TabItemButtonCtrl*> tabs;
    std::vector<engine::GameObject*> tabContents;
    int selectedTabIndex = 0;
    engine::Event<int> onSelectTab;
    engine::GameObject* getCoins = nullptr;
    engine::GameObject* getMaps = nullptr;
    engine::GameObject* getSubscrition = nullptr;

    void SetData(const UIBehaviourOptions* data) override;
    virtual void SelectTab(int tabIndex);

    // Numbers the tab buttons already placed in `tabs` by their position.
    void NumberTabs();

    static engine::UIBindings Bindings(TabComponentCtrl* self);
};
