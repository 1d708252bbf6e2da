/*
 * Keeps a renderer's registration, visibility and sorting rank in step with Graphics. The rank is
 * looked up lazily and cached against the layer list's epoch.
 */
#include "engine/render/Renderer.h"

#include "engine/log/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

void Renderer::SetSortingLayerName(std::string_view name) {
    if (Graphics::SortingLayerValue(name) < 0) {
        Log::Warning("Renderer: no sorting layer \"" + std::string(name) + "\"; using \"Default\"");
        _sortingLayerName = "Default";
    } else {
        _sortingLayerName = std::string(name);
    }
    // Marks the cached rank stale; otherwise the old layer's rank would last until the layer list
    // changes.
    _layerEpoch = -1;
}

int Renderer::SortingLayerValue() const {
    if (_layerEpoch != Graphics::SortingLayerEpoch()) {
        int v = Graphics::SortingLayerValue(_sortingLayerName);
        // The list may have lost this layer since the name was set; the name is kept, so the rank
        // returns if the layer does.
        if (v < 0) v = Graphics::SortingLayerValue("Default");
        _layerValue = v;
        _layerEpoch = Graphics::SortingLayerEpoch();
    }
    return _layerValue;
}

const Texture* Renderer::_DrawTexture() const {
    return material != nullptr ? material->mainTexture.get() : nullptr;
}

void Renderer::_SetVisible(bool visible) {
    // Raises the event on changes only, not on every call.
    if (visible == _visible) return;
    _visible = visible;
    _visibilityChanged.Raise(visible);
}

void Renderer::OnEnable() {
    Graphics::_Register(this);
}

void Renderer::OnDisable() {
    Graphics::_Unregister(this);
    _SetVisible(false);
}

}  // namespace engine
