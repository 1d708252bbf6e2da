/*
 * Fits panels to the screen's safe area through their anchors. SafeAreaDetection compares the area
 * with the last one it saw on each Update and raises a static event when it differs; enabled
 * panels listen and recompute. A panel also fits itself in Awake, so its first layout needs no
 * event.
 */
#include "ui/SafeAreaPanelCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void SafeAreaDetection::Awake() {
    _safeArea = engine::UIScreen::SafeArea();
}

void SafeAreaDetection::Update() {
    const engine::Rect area = engine::UIScreen::SafeArea();
    if (area == _safeArea) return;
    _safeArea = area;
    if (OnSafeAreaChanged.HasListeners()) OnSafeAreaChanged.Raise(area);
}

void SafeAreaPanelCtrl::Awake() {
    _rectTransform = GetComponent<engine::RectTransform>();
    RefreshPanel(engine::UIScreen::SafeArea());
}

void SafeAreaPanelCtrl::OnEnable() {
    _handle =
        SafeAreaDetection::OnSafeAreaChanged.Add([this](engine::Rect area) { RefreshPanel(area); }, this);
}

void SafeAreaPanelCtrl::OnDisable() {
    SafeAreaDetection::OnSafeAreaChanged.Remove(_handle);
    _handle = 0;
}

void SafeAreaPanelCtrl::RefreshPanel(engine::Rect area) {
    const float w = static_cast<float>(engine::UIScreen::Width()),
                h = static_cast<float>(engine::UIScreen::Height());
    if (_rectTransform == nullptr || !(w > 0.0f) || !(h > 0.0f)) return;
    // Anchors are fractions of the screen: with a height of 2000, an area from y 100 and 1800 high
    // spans 0.05 to 0.95.
    _rectTransform->anchorMin = {area.x / w, area.y / h};
    _rectTransform->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}
