/*
 * Empties a mesh and checks that it can be drawn; Problem returns the first fault it meets, and
 * colours or uvs left empty pass.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
}

std::string Mesh::Problem() const {
    if (!colors.empty() && colors.size() != vertices.size()) return "colour count differs from vertex count";
    if (!uv.empty() && uv.size() != vertices.size()) return "uv count differs from vertex count";
    if (triangles.size() % 3 != 0) return "triangle index count is not a multiple of 3";
    // With 3 vertices, indices 0 to 2 pass, while 3 or -1 fails.
    for (std::int32_t i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return "triangle index out of range";
    return {};
}

}  // namespace engine
