/*
 * Fills the engine's UI class registry with the widget types, each under its own class name.
 * Register turns a type into a registry entry: a function that adds the component, plus binding
 * and configuring hooks for types that declare them.
 */
#include "ui/WidgetClasses.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UITemplate.h"
#include "ui/ButtonLooksCtrl.h"
#include "ui/PopupComponentCtrl.h"
#include "ui/ResourceItemCtrl.h"
#include "ui/RewardIconsCtrl.h"
#include "ui/SafeAreaPanelCtrl.h"
#include "ui/TabComponentCtrl.h"
#include "ui/TimedWidgets.h"
#include "ui/TutorialTooltipCtrl.h"

namespace {

// T needs no common base for its hooks: the requires checks test at compile time whether T has a
// static Bindings or Configure taking these arguments, so a widget with neither still registers.
template <class T>
void Register(const std::string& name) {
    engine::UIClasses::Entry e;
    e.add = [](engine::GameObject* o) -> engine::Component* { return o->AddComponent<T>(); };
    // The dynamic_cast hands T::Bindings a null pointer when the component is null or not a T.
    if constexpr (requires(T * t) { T::Bindings(t); })
        e.bindings = [](engine::Component* c) { return T::Bindings(dynamic_cast<T*>(c)); };
    engine::UIClasses::Register(name, std::move(e));
    if constexpr (requires(T * t, const engine::json::Value& v) { T::Configure(t, v); })
        engine::UIClasses::RegisterConfigure(name, [](engine::Component* c, const engine::json::Value& v) {
            return T::Configure(dynamic_cast<T*>(c), v);
        });
}

}  // namespace

void RegisterWidgetClasses() {
    Register<PopupComponentCtrl>("PopupComponentCtrl");
    Register<TabComponentCtrl>("TabComponentCtrl");
    Register<TabItemButtonCtrl>("TabItemButtonCtrl");
    Register<ResourceItemCtrl>("ResourceItemCtrl");
    Register<StateChangerCtrl>("StateChangerCtrl");
    Register<DefaultButtonCtrl>("DefaultButtonCtrl");
    Register<NotifyButtonCtrl>("NotifyButtonCtrl");
    Register<TutorialTooltipCtrl>("TutorialTooltipCtrl");
    Register<SafeAreaPanelCtrl>("SafeAreaPanelCtrl");
    Register<SafeAreaDetection>("SafeAreaDetection");
    Register<UISpriteAnimationCtrl>("UISpriteAnimationCtrl");
    Register<EnableObjectAfterDelay>("EnableObjectAfterDelay");
    Register<RewardItemCtrl>("RewardItemCtrl");
    Register<GiftItemCtrl>("GiftItemCtrl");
}
