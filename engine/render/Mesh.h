#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Color.h"

namespace engine {

// Triangles built in code: positions, optional per-vertex colours and texture coordinates (when
// given, one per vertex), and three vertex indices per triangle.
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<std::int32_t> triangles;

    void Clear();
    // Why the mesh cannot be drawn (colours or uvs of the wrong count, an index out of range, a
    // triangle list that is not a multiple of three), or empty when it can.
    std::string Problem() const;
};

}  // namespace engine
