#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

// Base of everything drawn in the world. A renderer draws while it is enabled and its object is
// active in the hierarchy. Its place in the draw order is its sorting layer, its order in that
// layer, its world z and its place in the hierarchy.
class Renderer : public Component {
public:
    // Null draws untextured in white with alpha blending.
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    // A layer of Graphics::SetSortingLayers; an unknown name is logged and counts as "Default".
    void SetSortingLayerName(std::string_view name);
    const std::string& SortingLayerName() const { return _sortingLayerName; }
    int SortingLayerValue() const;

    // Whether the last screen frame drew it, and the event raised when that changes.
    bool IsVisible() const { return _visible; }
    Event<bool>& VisibilityChanged() { return _visibilityChanged; }

    // The texture its triangles sample (null: untextured); the material's by default.
    virtual const Texture* _DrawTexture() const;
    // Emits its triangles (`toWorld`: its object's local-to-world map); nothing when it has
    // nothing to draw.
    virtual void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const = 0;
    void _SetVisible(bool visible);
    std::size_t _registryIndex = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sortingLayerName = "Default";
    mutable int _layerValue = 0;
    mutable int _layerEpoch = -1;
    bool _visible = false;
    Event<bool> _visibilityChanged;
};

}  // namespace engine
