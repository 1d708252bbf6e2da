/*
 * Checks how units, sprite quads and props are drawn, by reading transforms, mesh data and
 * animation names instead of pixels. The first half spawns units through the battle fixture and
 * follows their render helper: random offset, depth order, mirroring, the borrowed skeletal
 * renderer and its gun. The second half puts the quad renderers on bare objects and steps time by
 * hand to test frame choice, texture coordinates, blinking and fading. The last test does the same
 * for the placing of props.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../battle/UnitFixture.h"
#include "battle/SceneItemBaseCtrl.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Storage.h"
#include "presentation/PropsItemBaseCtrl.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"

namespace {

using battletest::UnitTest;

// Vertices 0 and 1 are opposite corners, lower left and upper right, so these two are enough to
// describe the cell being drawn.
engine::Vector2 Uv(const SceneItemQuadCtrl& quad, int vertex) {
    return quad.meshHolder->GetMesh().uv[static_cast<std::size_t>(vertex)];
}

// Reads the first vertex only, and needs a mesh that already has colours.
float AlphaOf(const SceneItemQuadCtrl& quad) {
    return quad.meshHolder->GetMesh().colors.front().a;
}

class UnitRenderersTest : public UnitTest {
protected:
    void SetUp() override {
        // The folders are set before the base set-up, and the probe items are added before the
        // line is started.
        engine::Storage::SetFolders(std::filesystem::temp_directory_path(), MUDFRONT_SOURCE_ASSETS_DIR);
        UnitTest::SetUp();
        AddUnit(kProbe).renderData.armaturePrefabName = "Armature_Soldier";
        Data::SceneItemData& fixed = AddUnit(kProbe + 1);
        fixed.renderData.armaturePrefabName = "Armature_Soldier";
        StartOnLine("-T-T-");
    }
    // Changes the item's data, which a unit takes up at its next Spawn or SetData; a unit already
    // standing keeps its offset.
    void Randomize(int itemId, bool on) { Edit(itemId).renderData.randomizePosition = on; }
};

// The order is 420 - 1000 * y: 0.4 gives 20, and the edges -1 and 2 of the random range give 1420
// and -1580. A unit standing lower gets the higher order.
TEST_F(UnitRenderersTest, DepthOrderFollowsTheOffsetAtItsEdges) {
    struct Case {
        float y;
        int order;
    };
    for (const Case c : {Case{0.0f, 420}, Case{0.4f, 20}, Case{-1.0f, 1420}, Case{2.0f, -1580}})
        EXPECT_EQ(SceneItemRenderHelperCtrl::SortingOrderFor(c.y), c.order) << c.y;

    Randomize(kProbe, true);
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, 0.0f);
    SceneItemRenderHelperCtrl* helper = SceneItemRenderHelperCtrl::Of(unit);
    ASSERT_NE(helper->prefabInstance, nullptr);
    EXPECT_GE(helper->randomPosX, -0.25f);
    EXPECT_LE(helper->randomPosX, 0.25f);
    EXPECT_GE(helper->randomPosY, -1.0f);
    EXPECT_LE(helper->randomPosY, 2.0f);
    EXPECT_EQ(helper->sortingOrder, SceneItemRenderHelperCtrl::SortingOrderFor(helper->randomPosY));
    // Depth is derived from the order: 420 puts the renderer at z = -0.42.
    EXPECT_FLOAT_EQ(helper->prefabInstance->GetTransform().localPosition.z, -helper->sortingOrder / 1000.0f);

    // A peer's offset takes the same formula as a drawn one, wherever the unit stands.
    helper->SetRandomizedPosition(0.1f, 0.5f);
    EXPECT_EQ(helper->sortingOrder, SceneItemRenderHelperCtrl::SortingOrderFor(0.5f));
}

TEST_F(UnitRenderersTest, EnemiesMirrorAndAReturnedUnitGivesItsRendererBack) {
    Randomize(kProbe, true);
    SceneItemBaseCtrl* enemy = Spawn(kProbe, true, 2.0f);
    EXPECT_FLOAT_EQ(enemy->GetTransform().localScale.x, -1.0f);
    // Kept in a local because Unload clears the helper's pointer, while the renderer itself lives
    // on and is examined afterwards.
    SceneItemPrefabCtrl* renderer = SceneItemRenderHelperCtrl::Of(enemy)->prefabInstance;
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->GetGameObject()->ActiveInHierarchy());
    SceneItemBaseCtrl* friendUnit = Spawn(kProbe, false, 0.0f);
    EXPECT_FLOAT_EQ(friendUnit->GetTransform().localScale.x, 1.0f);

    enemy->RenderHelper->Unload();
    EXPECT_EQ(SceneItemRenderHelperCtrl::Of(enemy)->prefabInstance, nullptr);
    EXPECT_FALSE(enemy->RenderHelper->hasRenderer);
    EXPECT_FALSE(renderer->GetGameObject()->ActiveSelf());
    // The renderer must also leave the unit's container, or it would go on following a unit it no
    // longer belongs to.
    EXPECT_NE(renderer->GetTransform().Parent(),
              &SceneItemRenderHelperCtrl::Of(enemy)->RenderContainer->transform);
}

TEST_F(UnitRenderersTest, AnUnrandomisedLifeDropsTheOffsetOfAnEarlierOne) {
    Randomize(kProbe, true);
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, 0.0f);
    unit->RenderHelper->SetRandomizedPosition(0.2f, 1.5f);
    const float x = unit->GetPosition().x;
    EXPECT_FLOAT_EQ(unit->GetActualPosition().x, x + 0.2f);
    Randomize(kProbe, false);
    // Starts a new life on the same object without unloading it first, so the old offset is still
    // stored when the new data says not to use it.
    unit->SetData(kProbe, "", false, unit->GetPosition());
    EXPECT_FLOAT_EQ(unit->GetActualPosition().x, x);
    EXPECT_FLOAT_EQ(unit->GetActualPosition().y, unit->GetPosition().y);
    // 420 is the order for an offset of 0, although the stored y is still 1.5.
    EXPECT_EQ(SceneItemRenderHelperCtrl::Of(unit)->sortingOrder, 420);
    // The stored offsets stay (a peer still reads the last ones).
    EXPECT_FLOAT_EQ(unit->RenderHelper->randomPosX, 0.2f);
}

TEST_F(UnitRenderersTest, SkeletalDeathFallsOrLoopsDestroyAndRelaodKeepsTheAnimation) {
    SceneItemBaseCtrl* unit = Spawn(kProbe, false, 0.0f);
    SceneItemPrefabCtrl* renderer = SceneItemRenderHelperCtrl::Of(unit)->prefabInstance;
    ASSERT_NE(renderer, nullptr);
    engine::anim::Armature* armature = renderer->Armature->GetArmature();
    unit->RenderHelper->SetState(Data::State::WALK);
    EXPECT_EQ(armature->CurrentAnimation(), "Run");
    unit->RenderHelper->SetState(Data::State::RELOAD);
    // Reloading has no effect on the skeleton's animation here, so the one set by WALK goes on.
    EXPECT_EQ(armature->CurrentAnimation(), "Run");
    unit->RenderHelper->SetState(Data::State::DESTROYED);
    // Either fall may be chosen, so the test accepts both.
    const std::string fall = armature->CurrentAnimation();
    EXPECT_TRUE(fall == "FallBack" || fall == "FallFront") << fall;
    EXPECT_EQ(unit->DeadStateParticleInstantiatePosition, renderer->DeadStateParticleInstantiatePosition);
    // The gun point follows its bone: in front of the unit, above its feet.
    renderer->_FollowBones();
    EXPECT_GT(renderer->GunPoint->transform.localPosition.x, 0.1f);
    EXPECT_GT(renderer->GunPoint->transform.localPosition.y, 0.3f);
}

TEST_F(UnitRenderersTest, ATowerTurnsItsGunToItsTargetOnEitherSide) {
    // Must come before Spawn, which takes the renderer from this name.
    Edit(kProbe + 1).renderData.armaturePrefabName = "Armature_GunTower";
    for (bool enemy : {false, true}) {
        SceneItemBaseCtrl* tower = Spawn(kProbe + 1, enemy, enemy ? 4.0f : -4.0f);
        SceneItemPrefabCtrl* renderer = SceneItemRenderHelperCtrl::Of(tower)->prefabInstance;
        ASSERT_NE(renderer, nullptr);
        ASSERT_GE(renderer->gunBone, 0);
        const engine::anim::Affine2 gun = renderer->Armature->BoneLocal(renderer->gunBone);
        // Taking the bone through the armature's transform gives its place in the world, with the
        // mirroring of an enemy tower included.
        const engine::Vector3 pivot =
            renderer->Armature->GetTransform().TransformPoint({gun.tx, gun.ty, 0.0f});
        // A target straight below the gun: the muzzle ends up below the pivot.
        tower->RenderHelper->SetGunTarget({pivot.x, pivot.y - 5.0f, 0.0f});
        // Read with no step in between, so the gun has to turn at once. Aiming straight down lets
        // the same checks serve both sides.
        const engine::Vector3 muzzle = tower->RenderHelper->GetGunPointPosition();
        EXPECT_NEAR(muzzle.x, pivot.x, 0.05f) << enemy;
        EXPECT_LT(muzzle.y, pivot.y - 0.1f) << enemy;
    }
}

// ---- The quad renderers on their own

class QuadRenderersTest : public UnitTest {};

TEST_F(QuadRenderersTest, SheetCellsAndPlaybackHoldTheLastFrame) {
    engine::GameObject* object = engine::GameObject::Create("Sheet");
    auto* sheet = object->AddComponent<SceneItemSpriteCtrl>();
    // An 8-frame attack in a grid of 5 cells a row (2 rows) in the atlas's right half.
    const char* text =
        R"({"name":"Sheet","spriteGroup":{"name":"Sheet","spriteSets":[)"
        R"({"name":"Attack","originalWidth":200,"originalHeight":200,"posX":10,"posY":0,"width":99,)"
        R"("height":49,"frames":8,"rows":5,"columns":2,"fps":12,"parameters":[]}]},)"
        R"("packedRects":[0.5,0,0.5,0.5]})";
    sheet->SetData(engine::json::Parse(text).value);
    EXPECT_EQ(sheet->itemName, "Sheet");
    sheet->Play("Attack", 1, false);
    // 100 pixels make one unit, so a width of 99 gives 0.99.
    EXPECT_FLOAT_EQ(sheet->RenderPlane->transform.localScale.x, 0.99f);
    // The centre of the trimmed cell relative to the centre of the 200-pixel original: 10 + 49.5 -
    // 100 = -40.5 pixels, or -0.405.
    EXPECT_FLOAT_EQ(sheet->RenderPlane->transform.localPosition.x, (49.5f + 10.0f - 100.0f) / 100.0f);
    // Frame 0: top-left cell.
    EXPECT_FLOAT_EQ(Uv(*sheet, 0).x, 0.5f);
    // The packed area is 0.5 by 0.5, so a cell is 0.1 wide and 0.25 high. Texture y grows upwards,
    // which puts the top row at 0.25.
    EXPECT_FLOAT_EQ(Uv(*sheet, 0).y, 0.25f);
    sheet->SetFrame(6);  // second row, second cell
    EXPECT_FLOAT_EQ(Uv(*sheet, 0).x, 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(Uv(*sheet, 0).y, 0.0f);
    EXPECT_FLOAT_EQ(Uv(*sheet, 1).x, 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(Uv(*sheet, 1).y, 0.25f);
    // Played once: after 2/3 s it holds frame 7.
    sheet->SetFrame(-1);
    // Eight frames at 12 a second last 0.67 s; twenty steps make 0.83 s, already past the end.
    Step(20, 1.0f / 24.0f);
    EXPECT_EQ(sheet->CurrentFrame(), 7);
    Step(30, 1.0f / 24.0f);
    EXPECT_EQ(sheet->CurrentFrame(), 7);
    // A name no set has keeps the animation; FallFront falls back on FallBack only when present.
    sheet->Play("FallFront", 1, false);
    EXPECT_EQ(sheet->CurrentAnimation(), "Attack");
}

TEST_F(QuadRenderersTest, FrameArrayRangesTexelsAndBadTags) {
    engine::GameObject* object = engine::GameObject::Create("Frames");
    auto* frames = object->AddComponent<SceneItemPixelSpriteCtrl>();
    std::string text = R"({"frames":[)";
    // The x position repeats after four frames, and frames from 4 on share the second row, as only
    // the ranges matter for them.
    for (int i = 0; i < 16; ++i)
        text += std::string(i ? "," : "") + R"({"frame":{"x":)" + std::to_string(32 * (i % 4)) + R"(,"y":)" +
                std::to_string(i < 4 ? 0 : 32) + R"(,"w":32,"h":32}})";
    text += R"(],"meta":{"size":{"w":128,"h":64},"frameTags":[{"name":"Idle","from":0,"to":3},)"
            R"({"name":"Attack","from":10,"to":15},{"name":"Broken","from":12,"to":40}]}})";
    // The tag "Broken" ends at 40 with only 16 frames, so SetData answers false, but the two valid
    // animations are kept.
    EXPECT_FALSE(frames->SetData(engine::json::Parse(text).value, "frames.json"));
    ASSERT_EQ(frames->animations.size(), 2u);
    frames->fps = 10;
    frames->Play("Idle", 0, false);
    // Frame 0 at (0, 0) of a 128 x 64 sheet: the upper-left quarter of the top half.
    EXPECT_FLOAT_EQ(Uv(*frames, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(Uv(*frames, 0).y, 0.5f);
    // Frame x and y count texels from the top left: 32 / 128 = 0.25, and rows 0 to 32 of 64 become
    // 0.5 to 1 once y is turned over.
    EXPECT_FLOAT_EQ(Uv(*frames, 1).x, 0.25f);
    EXPECT_FLOAT_EQ(Uv(*frames, 1).y, 1.0f);
    frames->Play("Attack", 1, false);
    // Half a frame first, so the later steps of a whole frame land mid-frame and rounding cannot
    // tip the result.
    Step(1, 0.05f);
    EXPECT_EQ(frames->CurrentFrame(), 10);
    Step(6, 0.1f);
    EXPECT_EQ(frames->CurrentFrame(), 15);
    Step(10, 0.1f);
    EXPECT_EQ(frames->CurrentFrame(), 15);
}

TEST_F(QuadRenderersTest, RandomPhaseStartsAnywhereInTheRange) {
    engine::GameObject* object = engine::GameObject::Create("Frames");
    auto* frames = object->AddComponent<SceneItemPixelSpriteCtrl>();
    frames->width = 192;
    frames->height = 32;
    for (int i = 0; i < 6; ++i)
        frames->frames.push_back({32 * i, 0, 32, 32});
    frames->animations = {{"Run", 0, 5}, {"Idle", 0, 0}};
    frames->fps = 12;
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        // Going to Idle first makes each Run a change of animation and not a repeat of the current
        // one.
        frames->Play("Idle", 0, false);
        frames->Play("Run", 0, true);
        // Far shorter than the 1/12 s of a frame, so the frame read is in effect the one the
        // random phase chose.
        Step(1, 0.001f);
        seen.insert(frames->CurrentFrame());
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(QuadRenderersTest, FadeAndBlinkStepInTime) {
    engine::GameObject* object = engine::GameObject::Create("Frames");
    auto* quad = object->AddComponent<SceneItemPixelSpriteCtrl>();
    quad->StartBlink();
    // Alpha moves by 0.2 per 0.05 s, turning round at 0.2 and at 1, so a full blink takes 0.4 s.
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.8f};
    for (float alpha : expected) {
        Step(1, 0.05f);
        EXPECT_NEAR(AlphaOf(*quad), alpha, 1e-5f);
    }
    quad->StopBlink();
    EXPECT_FALSE(quad->BlinkStarted());
    // Puts alpha at 1 whatever the blink left behind, so half of the 2 s fade ends at 0.5.
    quad->SetColor(engine::Color::White());
    quad->FadeOut(2.0f);
    Step(10, 0.1f);
    EXPECT_NEAR(AlphaOf(*quad), 0.5f, 1e-4f);
    // Hidden halfway, the fade still reaches the quad.
    object->SetActive(false);
    Step(10, 0.1f);
    object->SetActive(true);
    // Read right after the object is shown again, without a step, so the fade must have gone on
    // while it was hidden.
    EXPECT_LE(AlphaOf(*quad), 1e-4f);
}

TEST_F(QuadRenderersTest, PropsStandByTheirKind) {
    struct Case {
        const char* sprite;
        float low, high;
    };
    // Equal bounds mean a fixed height; a pit may land anywhere between its two.
    for (const Case c : {Case{"barrel", 2.5f, 2.5f}, Case{"pit_2", -0.6f, 1.2f}, Case{"crate", 0.0f, 0.0f}}) {
        engine::GameObject* object = engine::GameObject::Create("Prop");
        // Starts outside all the expected ranges, so a prop that was never placed fails the
        // checks.
        object->transform.localPosition = {3.0f, 3.0f, 3.0f};
        auto* prop = object->AddComponent<PropsItemBaseCtrl>();
        prop->Sprite = object->AddComponent<engine::SpriteRenderer>();
        engine::Sprite sprite;
        sprite.name = c.sprite;
        // With a single sprite in the set, the choice is certain.
        prop->propsSet1 = {sprite};
        Step(1);
        EXPECT_EQ(prop->Sprite->sprite->name, c.sprite);
        EXPECT_GE(object->transform.localPosition.y, c.low) << c.sprite;
        EXPECT_LE(object->transform.localPosition.y, c.high) << c.sprite;
        EXPECT_FLOAT_EQ(object->transform.localPosition.x, 0.0f);
    }
}

}  // namespace
