/*
 * Feeds a mesh's vertices and triangles to the draw emitter, and hands out a mesh that can be
 * changed without altering other renderers' pictures. Drawing reads whatever sharedMesh points at,
 * so changes made through GetMesh show at the next emit.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

Mesh& MeshRenderer::GetMesh() {
    if (sharedMesh == nullptr) {
        sharedMesh = std::make_shared<Mesh>();
    } else if (!_ownMesh && sharedMesh.use_count() > 1) {
        // Copied only while somebody else also holds the mesh; a sole holder changes it in place.
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
    }
    _ownMesh = true;
    return *sharedMesh;
}

void MeshRenderer::_Emit(DrawEmitter& e, const Matrix2D& m) const {
    const Mesh* mesh = sharedMesh.get();
    if (mesh == nullptr || mesh->triangles.empty()) return;
    if (const std::string problem = mesh->Problem(); !problem.empty()) {
        // Remembers the last mesh complained about, so a broken one does not log at every draw.
        if (_reported != mesh) {
            _reported = mesh;
            Log::Error("MeshRenderer on \"" + GetGameObject()->name + "\": " + problem + "; not drawn");
        }
        return;
    }
    const bool hasColors = !mesh->colors.empty();
    const bool hasUv = !mesh->uv.empty();
    // Vertices go out in mesh order because the triangle indices below refer to that order.
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vector3& p = mesh->vertices[i];
        e.Vertex(m, {p.x, p.y}, hasColors ? mesh->colors[i] : Color::White(),
                 hasUv ? mesh->uv[i] : Vector2{});
    }
    for (std::size_t t = 0; t + 2 < mesh->triangles.size(); t += 3)
        e.Triangle(static_cast<std::uint32_t>(mesh->triangles[t]),
                   static_cast<std::uint32_t>(mesh->triangles[t + 1]),
                   static_cast<std::uint32_t>(mesh->triangles[t + 2]));
}

}  // namespace engine
