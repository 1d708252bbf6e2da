#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh through its object's world placement with its material. A mesh that cannot be
// drawn is logged once and skipped.
class MeshRenderer : public Renderer {
public:
    // May be shared between renderers.
    std::shared_ptr<Mesh> sharedMesh;

    // This renderer's own mesh to change: a copy of the shared one the first time it is shared.
    Mesh& GetMesh();

    void _Emit(DrawEmitter& emitter, const Matrix2D& toWorld) const override;

private:
    bool _ownMesh = false;
    mutable const Mesh* _reported = nullptr;
};

}  // namespace engine
