#pragma once

#include "engine/core/Vector.h"

namespace engine {

// World placement as a 2D affine map in x/y (rotation and scale folded into a 2x2 matrix) with z
// carried apart: z' = sz * z + tz.
struct Matrix2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;  // [a c; b d]
    float tx = 0.0f, ty = 0.0f;
    float sz = 1.0f, tz = 0.0f;

    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }

    Matrix2D Then(const Matrix2D& local) const {  // this * local
        Matrix2D r;
        r.a = a * local.a + c * local.b;
        r.b = b * local.a + d * local.b;
        r.c = a * local.c + c * local.d;
        r.d = b * local.c + d * local.d;
        r.tx = a * local.tx + c * local.ty + tx;
        r.ty = b * local.tx + d * local.ty + ty;
        r.sz = sz * local.sz;
        r.tz = sz * local.tz + tz;
        return r;
    }

    // Inverse applied to a point; a degenerate (zero scale) axis maps to 0.
    Vector3 ApplyInverse(Vector3 p) const {
        float det = a * d - b * c;
        float x = p.x - tx, y = p.y - ty;
        Vector3 r;
        if (det != 0.0f) {
            r.x = (d * x - c * y) / det;
            r.y = (-b * x + a * y) / det;
        }
        r.z = sz != 0.0f ? (p.z - tz) / sz : 0.0f;
        return r;
    }
};

}  // namespace engine
