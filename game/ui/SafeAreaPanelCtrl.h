#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {
class RectTransform;
}

// Watches the screen's safe area and tells the panels when it changes.
class SafeAreaDetection : public engine::Component {
public:
    static inline engine::Event<engine::Rect> OnSafeAreaChanged;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Rect _safeArea;
};

// A panel whose anchors cover the safe area of the screen (nothing of it under a notch or a bar).
class SafeAreaPanelCtrl : public engine::Component {
public:
    // Area in screen pixels.
    void RefreshPanel(engine::Rect area);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RectTransform* _rectTransform = nullptr;
    engine::EventHandle _handle = 0;
};
