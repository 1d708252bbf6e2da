#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// Opens every window: creates or reuses its instance on one of the two layers, sets the shared
// chrome from its options, and keeps the stack of windows that show a back or home button.
// A window template is named: a registered template, else the JSON document "ui/<name>.json".
class WindowController : public engine::Component {
public:
    static inline WindowController* instance = nullptr;

    struct WindowControllerCacheItem {
        std::string windowPrefab;
        std::shared_ptr<ClosableWindowOptions> options;
    };

    engine::GameObject* Overlay = nullptr;
    engine::GameObject* PopupOverlay = nullptr;
    engine::GameObject* BG = nullptr;
    engine::GameObject* BackButton = nullptr;
    engine::GameObject* HomeButton = nullptr;
    engine::GameObject* showArrowback = nullptr;
    engine::RectTransform* ResourcePanel = nullptr;
    engine::GameObject* CashResourcePanel = nullptr;
    engine::GameObject* CoinResourcePanel = nullptr;
    engine::GameObject* FuelResourcePanel = nullptr;
    engine::Text* TitleText = nullptr;

    // The window shown (null, logged, when the template is missing or does not build; nothing
    // else changes then).
    ClosableWindowCtrl* ShowWindow(const std::string& windowPrefab,
                                   std::shared_ptr<ClosableWindowOptions> options);
    void CloseWindow(ClosableWindowCtrl* window);
    void CloseWindowActions(ClosableWindowCtrl* window);
    void CloseWindowEvent(ClosableWindowCtrl* window);
    void OnClickBackButton();
    void OnClickHomeButton();
    // Closes every open window, those without a back or home button too.
    void CloseAllWindows();
    void ShowCoinResourcePanel(bool isTrue);
    void ShowTruckContainer(bool, int) {}
    void SetBGActive(bool active);

    // Development builds: F5 rebuilds every open window from its template document, opened again
    // with the same options, so a layout can be tuned without rebuilding the game.
    void ReloadTemplates();

    // Set up chrome (tests and the scene builder call it after placing the fields).
    void Init();

    const std::vector<engine::Ref<ClosableWindowCtrl>>& ActivedWindows() const { return _activedWindows; }
    // Every window open now (shown and not yet closed), in opening order.
    std::vector<ClosableWindowCtrl*> OpenWindows() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ClosableWindowCtrl* _ShowWindow(const std::string& windowPrefab,
                                    std::shared_ptr<ClosableWindowOptions> options);
    ClosableWindowCtrl* _GetWindowInstance(const std::string& windowPrefab,
                                           const ClosableWindowOptions& options);
    void _RemoveObject(ClosableWindowCtrl* window);

    std::map<std::string, engine::Ref<engine::GameObject>> _singletons;
    std::vector<WindowControllerCacheItem> _windows;
    std::vector<engine::Ref<ClosableWindowCtrl>> _activedWindows;
    std::vector<engine::Ref<ClosableWindowCtrl>> _open;
    std::map<const ClosableWindowCtrl*, std::string> _templateOf;
};
