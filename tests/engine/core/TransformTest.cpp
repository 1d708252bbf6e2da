/*
 * Checks the arithmetic of nested placement: a child's local position is scaled, then rotated
 * about z, then offset by its parent to give the world position. The tests set local values, read
 * world values back and compare most of them within a small tolerance, because rotated results are
 * not exact in floating point.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPositionComposesParentPlacement) {
    struct Case {
        const char* what;
        Vector3 parentPos;
        Vector3 parentScale;
        float parentRot;
        Vector3 childLocal;
        Vector3 expected;
    };
    // The combined case shows the order of the steps: local (1, 0) scaled by (-2, 1) is (-2, 0),
    // turned by 90 degrees it is (0, -2), and moved by (1, 1) it is (1, -1).
    const Case cases[] = {
        {"offset", {1, 2, 3}, {1, 1, 1}, 0, {1, 1, 1}, {2, 3, 4}},
        {"scaled", {0, 0, 0}, {2, 3, 1}, 0, {1, 1, 0}, {2, 3, 0}},
        {"mirrored", {10, 0, 0}, {-1, 1, 1}, 0, {2, 1, 0}, {8, 1, 0}},
        {"rotated", {0, 0, 0}, {1, 1, 1}, 90, {1, 0, 0}, {0, 1, 0}},
        {"rotated and mirrored", {1, 1, 0}, {-2, 1, 1}, 90, {1, 0, 0}, {1, -1, 0}},
        {"z uses the z scale", {0, 0, 1}, {1, 1, 2}, 0, {0, 0, -0.5f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("parent");
        parent->transform.localPosition = c.parentPos;
        parent->transform.localScale = c.parentScale;
        parent->transform.localRotationZ = c.parentRot;
        GameObject* child = GameObject::Create("child", parent);
        child->transform.localPosition = c.childLocal;
        ExpectNear(child->transform.Position(), c.expected);
        // Setting the world position back lands on the same local one.
        child->transform.SetPosition(c.expected);
        ExpectNear(child->transform.localPosition, c.childLocal);
        ExpectNear(child->transform.InverseTransformPoint(child->transform.Position()), {0, 0, 0});
        Destroy(parent);
    }
}

TEST_F(TransformTest, RightAxisFollowsRotationButNotTheMirror) {
    GameObject* o = GameObject::Create("o");
    o->transform.localScale = {-1, 1, 1};
    ExpectNear(o->transform.Right(), {1, 0, 0});
    o->transform.localRotationZ = 90;
    ExpectNear(o->transform.Right(), {0, 1, 0});
    ExpectNear(o->transform.Up(), {-1, 0, 0});
    GameObject* child = GameObject::Create("child", o);
    child->transform.localRotationZ = 90;
    // Rotations add up along the chain, 90 + 90, and the parent's mirror does not flip the sign.
    EXPECT_FLOAT_EQ(child->transform.RotationZ(), 180.0f);
    ExpectNear(child->transform.LossyScale(), {-1, 1, 1});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    GameObject* a = GameObject::Create("a");
    a->transform.localPosition = {5, 0, 0};
    a->transform.localScale = {2, 2, 1};
    GameObject* b = GameObject::Create("b");
    b->transform.localPosition = {1, 1, 0};
    // With true the world placement is kept and the local values are worked out anew: the scale
    // becomes 1 / 2 = 0.5 and the position ((1 - 5) / 2, 1 / 2) = (-2, 0.5).
    b->SetParent(a, true);
    ExpectNear(b->transform.Position(), {1, 1, 0});
    ExpectNear(b->transform.localScale, {0.5f, 0.5f, 1});
    GameObject* c = GameObject::Create("c");
    c->transform.localPosition = {1, 1, 0};
    c->SetParent(a, false);
    ExpectNear(c->transform.localPosition, {1, 1, 0});
    // With false the local values are kept, so the object moves in the world: 5 + 2 * 1 = 7 and 0
    // + 2 * 1 = 2.
    ExpectNear(c->transform.Position(), {7, 2, 0});
}
