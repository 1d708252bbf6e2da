#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/UIBehaviour.h"

namespace engine {
class GameObject;
}

// How a window is opened: the shared chrome it asks for, its layer, its singleton name.
struct ClosableWindowOptions {
    virtual ~ClosableWindowOptions() = default;
    std::string title;
    bool noQueue = false;
    std::string singleton;
    bool showBG = false;
    bool showBackButton = false;
    bool showHomeButton = false;
    bool showCoinResourcePanel = false;
    bool showCashResourcePanel = false;
    bool showFuelResourcePanel = false;
    bool showTruckContainer = false;
    bool isOverAnotherWindow = false;
    bool popupOverlay = false;
};

// The "show" and "hide" triggers of a window's animation; the end of "hide" calls back.
class WindowAnimation {
public:
    virtual ~WindowAnimation() = default;
    virtual void SetTrigger(const std::string& name) = 0;
    std::function<void()> onHideFinished;
};

// Base of every window. It closes itself through Close; the window manager removes it.
class ClosableWindowCtrl : public UIBehaviour {
public:
    std::shared_ptr<WindowAnimation> WindowAnimator;
    std::shared_ptr<ClosableWindowOptions> options;
    std::function<void()> backButtonAction;
    std::function<void()> homeButtonAction;
    bool isClosing = false;

    virtual void SetOptions(std::shared_ptr<ClosableWindowOptions> opts);
    // Closing twice does nothing the second time.
    virtual void Close();
    // The end of the "hide" animation; only acts while this window is closing, so a stale event
    // cannot close a window that was reopened meanwhile.
    void CloseEvent();
    virtual void Hide();
    virtual void Unhide();
    virtual void OnClickHomeButton();
    virtual void OnClickBackButton();
    bool IsActive() const;
    void MoveToTop();

    // The options as the window's own type (null when they are of another type).
    template <class T>
    T* OptionsAs() const {
        return dynamic_cast<T*>(options.get());
    }
};
