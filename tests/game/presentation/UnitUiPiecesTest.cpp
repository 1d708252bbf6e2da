/*
 * Runs presentation components inside a test engine and compares what they draw or fire with
 * values worked out by hand or read from the unit's record. Each engine-backed test builds a small
 * object tree, hands the component its settings, advances time with Step and then reads public
 * state such as texture coordinates, bar scale, played sounds or child objects. The preview tests
 * share one battle setup and pick their unit by what its record contains, so they depend on game
 * data being loaded first. The choice of a sheet name is checked separately as a plain function of
 * a render record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/BattleWork.h"
#include "battle/ProjectileCtrl.h"
#include "battle/SceneItemUIHelperCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Graphic.h"
#include "game/battle/BattleFixture.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SceneItemPixelUIPrefabCtrl.h"
#include "presentation/SpriteSheetAnimationComponentCtrl.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class TileAnimationTest : public EngineTest {};

// The grid has 4 columns and 2 rows, so one cell covers 0.25 by 0.5 of the texture. Frames run
// left to right from the top row, while v counts from the bottom: frame 3 is the last cell of the
// top row at (0.75, 0.5), and frame 4 is the first of the lower row at (0, 0).
TEST_F(TileAnimationTest, FramesStepThroughTheGridFromTheTopRowAndLoop) {
    auto* anim = GameObject::Create("Tiles")->AddComponent<SpriteSheetAnimationComponentCtrl>();
    anim->BuildQuad();
    ASSERT_NE(anim->meshHolder, nullptr);
    EXPECT_EQ(anim->renderPlane->name, "RenderPlane");
    // 4 x 2 cells, 6 frames at 10 per second.
    anim->SetTextureSheetData(4, 2, 6, 10.0f);
    EXPECT_EQ(anim->CurrentFrame(), 0);
    struct Case {
        int frames;  // 1/20 s frames since the start
        int frame;
        Vector2 uv0;  // texture coordinate of the quad's lower-left corner
    };
    // Step counts add up over the cases: 7 steps make 0.35 s, which is frame 3, then each 2 steps
    // add one frame. The odd start keeps every check in the middle of a 0.1 s frame, so rounding
    // in the summed time cannot tip it into a neighbour. The last case reaches 0.65 s, where frame
    // 6 wraps to 0.
    for (const Case c : {Case{7, 3, {0.75f, 0.5f}}, Case{2, 4, {0.0f, 0.0f}}, Case{2, 5, {0.25f, 0.0f}},
                         Case{2, 0, {0.0f, 0.5f}}}) {
        Step(c.frames, 0.05f);
        EXPECT_EQ(anim->CurrentFrame(), c.frame);
        const engine::Mesh& mesh = anim->meshHolder->GetMesh();
        ASSERT_EQ(mesh.uv.size(), 4u);
        EXPECT_FLOAT_EQ(mesh.uv[0].x, c.uv0.x) << c.frame;
        EXPECT_FLOAT_EQ(mesh.uv[0].y, c.uv0.y) << c.frame;
        // Corner 1 lies diagonally opposite corner 0, so the two together pin the whole cell.
        EXPECT_FLOAT_EQ(mesh.uv[1].x, c.uv0.x + 0.25f);
        EXPECT_FLOAT_EQ(mesh.uv[1].y, c.uv0.y + 0.5f);
    }
    EXPECT_TRUE(anim->meshHolder->GetMesh().Problem().empty());
    // A single frame never moves.
    anim->SetTextureSheetData(4, 2, 1, 10.0f);
    // 1.5 s would be 15 frame changes at this rate.
    Step(30, 0.05f);
    EXPECT_EQ(anim->CurrentFrame(), 0);
}

class HealthBarTest : public battletest::BattleTest {};

TEST_F(HealthBarTest, TheFillerShowsTheShareOfHealthInTheSidesColour) {
    InitReturningPlayer();
    manager->LoadCampaign(3);
    GameObject* bar = GameObject::Create("HealthBar");
    auto* health = bar->AddComponent<HealthBarPrefabCtrl>();
    health->FillerSpriteRenderer = GameObject::Create("Filler", bar)->AddComponent<engine::SpriteRenderer>();
    health->fillerFullWidth = 0.8f;
    SceneItemBaseCtrl* enemy = PlaceInTrench(56, true, 1, -1);
    const int full = enemy->itemData->healthPoints;
    ASSERT_GT(full, 0);
    health->SetData(enemy);
    EXPECT_EQ(health->FillerSpriteRenderer->color, health->enemyColor);
    EXPECT_FLOAT_EQ(health->FillerSpriteRenderer->GetTransform().localScale.x,
                    0.8f * enemy->healthPoints / full);
    // Changing the unit alone does not redraw the bar here; the test calls Refresh for that. The
    // integer division is repeated in the expected value, so a full value that does not divide by
    // 4 still matches: 10 gives 2 points and a width of 0.8 * 2 / 10 = 0.16.
    enemy->healthPoints = full / 4;
    health->Refresh();
    EXPECT_NEAR(health->FillerSpriteRenderer->GetTransform().localScale.x, 0.8f * (full / 4) / full, 1e-6f);
    health->SetData(PlaceInTrench(56, false, 0, -1));
    EXPECT_EQ(health->FillerSpriteRenderer->color, health->userColor);
    // A record without health points gives an empty bar, not an endless one.
    SceneItemBaseCtrl* unit = PlaceInTrench(56, false, 0, -1);
    // This zeroes the divisor in the record, not the unit's current points, and must come before
    // SetData, which works out the width.
    battletest::Edit(unit->itemData).healthPoints = 0;
    health->SetData(unit);
    EXPECT_FLOAT_EQ(health->FillerSpriteRenderer->GetTransform().localScale.x, 0.0f);
}

}  // namespace

namespace {

class PreviewTest : public battletest::BattleTest {
protected:
    // A unit record that fires a projectile (or, with `projectile` false, shows effects).
    int FindUnit(bool projectile) const {
        for (int id = 1; id < 1000; ++id) {
            const Data::SceneItemData* r = items->GetSceneItemById(id);
            if (r == nullptr || r->hitSpeed < 0.5f || r->attackSound.empty()) continue;
            if (projectile ? r->linkedProjectile > 0 : (r->linkedProjectile == -1 && !r->attackFXs.empty()))
                return id;
        }
        return 0;
    }

    // The root is inactive while the component is added and filled in, so the preview first
    // becomes active with its id, animations and gun point in place. The gun point sits off the
    // root's origin, which lets a test tell the two positions apart.
    SceneItemPixelUIPrefabCtrl* MakePreview(int id, std::vector<std::string> animations) {
        GameObject* root = GameObject::Create("Preview");
        root->SetActive(false);
        auto* preview = root->AddComponent<SceneItemPixelUIPrefabCtrl>();
        preview->itemId = id;
        preview->animations = std::move(animations);
        preview->GunPoint = GameObject::Create("GunPoint", root);
        preview->GunPoint->transform.localPosition = {1.0f, 0.5f, 0.0f};
        root->SetActive(true);
        return preview;
    }
};

TEST_F(PreviewTest, AttackFiresAtTheHitSpeedIdleNeverAndAHiddenPreviewStops) {
    InitReturningPlayer();
    manager->LoadCampaign(3);
    const int id = FindUnit(false);
    ASSERT_NE(id, 0);
    const Data::SceneItemData* record = items->GetSceneItemById(id);
    SceneItemPixelUIPrefabCtrl* idle = MakePreview(id, {"Idle"});
    // Ten seconds at 60 steps per second, far longer than any delay before a first shot would need
    // to be.
    Step(600);
    EXPECT_EQ(idle->CurrentPick(), "Idle");
    EXPECT_EQ(idle->AttackEffectsFired(), 0);
    EXPECT_TRUE(sound->played.empty());
    // The sound list is shared by all previews, so the idle one is switched off before the
    // attacking one is counted.
    idle->GetGameObject()->SetActive(false);

    SceneItemPixelUIPrefabCtrl* attack = MakePreview(id, {"Attack"});
    Step(1);
    // Within the first pick (at least 3 s): one shot at once, then one per hit interval.
    const float seconds = 2.5f;
    Step(static_cast<int>(seconds * 60));
    // With a hit interval of 1 s this gives 1 + 2 = 3 shots in 2.5 s. The check allows one shot
    // either way, since a shot due close to the end may land on either side of the last step.
    const int expected = 1 + static_cast<int>(seconds / record->hitSpeed);
    EXPECT_NEAR(attack->AttackEffectsFired(), expected, 1);
    EXPECT_EQ(static_cast<int>(sound->played.size()), attack->AttackEffectsFired());
    EXPECT_EQ(sound->played.front(), record->attackSound);
    attack->GetGameObject()->SetActive(false);
    const int fired = attack->AttackEffectsFired();
    Step(600);
    EXPECT_EQ(attack->AttackEffectsFired(), fired);

    // Without a hit speed: the attack animation, no effects, no sound.
    battletest::Edit(record).hitSpeed = 0.0f;
    // Sounds of the earlier attack are still in the list and would hide the result.
    sound->played.clear();
    SceneItemPixelUIPrefabCtrl* still = MakePreview(id, {"Attack"});
    Step(120);
    EXPECT_EQ(still->AttackEffectsFired(), 0);
    EXPECT_TRUE(sound->played.empty());
}

TEST_F(PreviewTest, AProjectileUnitFiresTwoRightAndOneDownFromItsGunPoint) {
    InitReturningPlayer();
    manager->LoadCampaign(3);
    const int id = FindUnit(true);
    ASSERT_NE(id, 0);
    int dropped = 0;
    SceneItemPixelUIPrefabCtrl* preview = MakePreview(id, {"Attack"});
    // Two steps are about 0.03 s, well under the shortest interval FindUnit accepts, so only the
    // opening shot can exist.
    Step(2);
    // Shots are looked for below the battle work object, not below the preview. Their targets are
    // compared in world coordinates, so the gun point's own offset counts.
    for (GameObject* child : manager->GetBattleWork()->GetGameObject()->Children())
        if (auto* shot = child->GetComponent<ProjectileCtrl>()) {
            ++dropped;
            EXPECT_NEAR(shot->target.x, preview->GunPoint->transform.Position().x + 2.0f, 1e-4f);
            EXPECT_NEAR(shot->target.y, preview->GunPoint->transform.Position().y - 1.0f, 1e-4f);
        }
    EXPECT_EQ(dropped, 1);
}

TEST(PreviewSheetTest, APreviewPlaysItsOwnFrameSheetElseOneNamedForItsDrawing) {
    struct Case {
        const char *frames, *armature, *sprite, *expected;
    };
    // A sheet named in the record is taken as it is. Otherwise the part after the prefix of the
    // armature or sprite name is put behind "Frames_", so "Sprite_Mine" gives "Frames_Mine". A
    // prefix with nothing after it gives no name.
    for (const Case c :
         {Case{"Frames_Ghost", "Armature_Ghost", "", "Frames_Ghost"},
          Case{"", "Armature_Soldier", "Sheet_Soldier", "Frames_Soldier"},
          Case{"", "", "Sprite_Mine", "Frames_Mine"}, Case{"", "", "", ""}, Case{"", "Armature_", "", ""}}) {
        Data::RenderData render;
        render.prefabPixelSpriteName = c.frames;
        render.armaturePrefabName = c.armature;
        render.prefabSpriteName = c.sprite;
        EXPECT_EQ(SceneItemPixelUIPrefabCtrl::PreviewSheetFor(render), c.expected) << c.armature << c.sprite;
    }
}

TEST_F(PreviewTest, ThePreviewsImageShowsTheFrameItsFrameArrayRendererPlays) {
    // The frame sheets are read from the generated assets, so the folder has to be set before
    // BuildPreview looks for one. Storage is global, hence the Reset at the end of the test.
    engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
    InitReturningPlayer();
    GameObject* box = GameObject::Create("Box");
    GameObject* root = SceneItemPixelUIPrefabCtrl::BuildPreview(56, "Frames_Soldier", box);
    auto* preview = root->GetComponent<SceneItemPixelUIPrefabCtrl>();
    const auto* image = root->GetComponent<engine::Image>();
    ASSERT_NE(preview->Armature, nullptr);
    // The renderer's own quad stays out of the world.
    EXPECT_FALSE(preview->Armature->meshHolder->IsEnabled());
    // Set before activation, so that "Run" is the only animation the preview can pick.
    preview->animations = {"Run"};
    root->SetActive(true);
    Step(30);
    EXPECT_EQ(preview->Armature->CurrentAnimation(), "Run");
    ASSERT_TRUE(image->sprite.has_value());
    EXPECT_EQ(image->sprite->texture, preview->Armature->material->mainTexture);
    const SceneItemPixelSpriteCtrl::FrameData& frame =
        preview->Armature->frames[static_cast<std::size_t>(preview->Armature->CurrentFrame())];
    // The picture is cut from the frame being played, no larger than it.
    const float frameBottom = static_cast<float>(preview->Armature->height - frame.y - frame.h);
    EXPECT_GE(image->sprite->rect.x, static_cast<float>(frame.x));
    EXPECT_LE(image->sprite->rect.x + image->sprite->rect.width, static_cast<float>(frame.x + frame.w));
    EXPECT_GE(image->sprite->rect.y, frameBottom);
    EXPECT_LE(image->sprite->rect.y + image->sprite->rect.height, frameBottom + static_cast<float>(frame.h));
    EXPECT_GT(image->sprite->rect.width, 0.0f);

    // A sheet that is not there leaves the caller's picture and plays nothing.
    GameObject* missing = SceneItemPixelUIPrefabCtrl::BuildPreview(56, "Frames_Nothing", box);
    EXPECT_EQ(missing->GetComponent<SceneItemPixelUIPrefabCtrl>()->Armature, nullptr);
    missing->SetActive(true);
    Step(30);
    EXPECT_FALSE(missing->GetComponent<engine::Image>()->sprite.has_value());
    engine::Storage::Reset();
}

}  // namespace
