/*
 * Runs a tab bar in which one tab at a time is selected. A click goes from a button up to the
 * TabComponentCtrl above it, whose SelectTab updates the buttons' opacity, the active content and
 * the listeners of onSelectTab. The tabs come from the template, collected and numbered by
 * Bindings, or from SetData, which rebuilds them through DataList. Tabs and contents belong
 * together by their position in the two vectors.
 */
#include "ui/TabComponentCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Graphic.h"

namespace {

void SetAlpha(engine::Image* image, float alpha) {
    if (image != nullptr) image->color.a = alpha;
}

}  // namespace

void TabItemButtonCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* options = dynamic_cast<const TabItemButtonOptions*>(data);
    if (options == nullptr) return;
    tabIndex = options->tabIndex;
    SetSelected(options->selected);
}

void TabItemButtonCtrl::SetSelected(bool isTrue) {
    isSelected = isTrue;
    const float alpha = isTrue ? 1.0f : 0.5f;
    SetAlpha(GetComponent<engine::Image>(), alpha);
    SetAlpha(ToggleGraphic, alpha);
}

void TabItemButtonCtrl::OnClickThis() {
    // The search starts at the parent, and a button with no bar above it ignores the click.
    engine::GameObject* parent = GetGameObject()->Parent();
    if (auto* bar = parent != nullptr ? parent->GetComponentInParent<TabComponentCtrl>() : nullptr)
        bar->SelectTab(tabIndex);
}

engine::UIBindings TabItemButtonCtrl::Bindings(TabItemButtonCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Toggle"};
    if (self == nullptr) return b;
    b.handlers["OnClickThis"] = [self] { self->OnClickThis(); };
    if (engine::GameObject* t = self->GetGameObject()->Find("Toggle"))
        self->ToggleGraphic = t->GetComponent<engine::Image>();
    return b;
}

void TabComponentCtrl::NumberTabs() {
    // SelectTab compares the index with the position in `tabs`, so the two must agree for a click
    // to highlight the clicked button. Null entries still use up a number.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] != nullptr) tabs[i]->tabIndex = static_cast<int>(i);
}

void TabComponentCtrl::SetData(const UIBehaviourOptions* data) {
    const auto* options = dynamic_cast<const TabComponentOptions*>(data);
    if (options == nullptr || DataList == nullptr) return;
    DataList->Clear();
    DataListComponentOptions list;
    list.prefab = TabItem;
    list.list = options->list;
    DataList->SetData(&list);
    // The old entries are dropped before the row is collected again, so no button is listed twice.
    tabs.clear();
    // Inactive children take no position: with A, a hidden B and C, C is tab 1. NumberTabs isn't
    // run here, so each button's own tabIndex has to match its place in the row.
    for (engine::GameObject* child : DataList->GetGameObject()->Children())
        if (child->ActiveSelf())
            if (auto* tab = child->GetComponent<TabItemButtonCtrl>()) tabs.push_back(tab);
}

void TabComponentCtrl::SelectTab(int tabIndex) {
    selectedTabIndex = tabIndex;
    // An index that fits no tab, such as -1, deselects them all and hides all contents; the event
    // is still raised with it.
    for (std::size_t p = 0; p < tabs.size(); ++p)
        if (tabs[p] != nullptr) tabs[p]->SetSelected(static_cast<int>(p) == tabIndex);
    if (!tabContents.empty()) {
        engine::Log::Info("SelectTab " + std::to_string(tabIndex) + " of " + std::to_string(tabs.size()) +
                          " tabs, " + std::to_string(tabContents.size()) + " contents");
        for (std::size_t p = 0; p < tabContents.size(); ++p)
            if (tabContents[p] != nullptr) tabContents[p]->SetActive(static_cast<int>(p) == tabIndex);
    }
    // Raised last, so listeners find the buttons, contents and selectedTabIndex already updated.
    if (onSelectTab.HasListeners()) onSelectTab.Raise(tabIndex);
}

engine::UIBindings TabComponentCtrl::Bindings(TabComponentCtrl* self) {
    engine::UIBindings b;
    b.refs = {"Tabs"};
    if (self == nullptr) return b;
    engine::GameObject* root = self->GetGameObject();
    if (engine::GameObject* list = root->Find("Tabs")) {
        self->DataList = list->GetComponent<DataListComponentCtrl>();
        if (self->DataList == nullptr) self->DataList = list->AddComponent<DataListComponentCtrl>();
        // Buttons placed in the template are the bar's first tabs.
        for (engine::GameObject* child : list->Children())
            if (auto* tab = child->GetComponent<TabItemButtonCtrl>()) self->tabs.push_back(tab);
    }
    // Child order decides the pairing: the first child belongs to tab 0.
    if (engine::GameObject* contents = root->Find("Contents"))
        for (engine::GameObject* child : contents->Children())
            self->tabContents.push_back(child);
    self->getCoins = root->Find("GetCoins");
    self->getMaps = root->Find("GetMaps");
    self->getSubscrition = root->Find("GetSubscription");
    // Has to follow the collection above, since it numbers what is in `tabs`.
    self->NumberTabs();
    return b;
}
