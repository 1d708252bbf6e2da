/*
 * Checks how cameras, sprites, meshes, particles and trails turn into ordered draw batches, with
 * no graphics backend attached. The scene tests create objects with the RenderTest helpers, call
 * DrawList::Build for a 1280 x 720 target and read back the drawn renderers, batches, vertices or
 * indices. Particles and trails are first advanced with Simulate or Step. Building the same list
 * again replaces its earlier content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "RenderFixtures.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureAssets.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/Storage.h"

using namespace engine;

namespace {
constexpr Color32 kRed{255, 0, 0, 255};
}

TEST_F(RenderTest, CameraMapsWorldToScreenAndBack) {
    Camera* camera = MakeCamera(2.0f, 3.0f, 1.0f);  // 1280 x 720 headless: 180 px a unit
    // The point lies on the camera's axis, so it lands in the middle of the screen. The camera
    // stands at z -10, yet the expected z is 0.5: world z passes through and is not a distance
    // from the camera.
    const Vector3 screen = camera->WorldToScreenPoint({3.0f, 1.0f, 0.5f});
    EXPECT_FLOAT_EQ(screen.x, 640.0f);
    EXPECT_FLOAT_EQ(screen.y, 360.0f);
    EXPECT_FLOAT_EQ(screen.z, 0.5f);
    // Half the view is 2 units high and 2 * 16 / 9 wide, so this is the lower-left corner of the
    // view and screen (0, 0).
    const Vector3 corner = camera->WorldToScreenPoint({3.0f - 2.0f * 16.0f / 9.0f, -1.0f, 0.0f});
    EXPECT_NEAR(corner.x, 0.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
    const Vector3 back = camera->ScreenToWorldPoint({100.0f, 650.0f, 0.0f});
    const Vector3 again = camera->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 100.0f, 1e-3f);
    EXPECT_NEAR(again.y, 650.0f, 1e-3f);
}

TEST_F(RenderTest, SpritesOfOneAtlasBatchIntoOneDrawAndOffScreenOnesAreCulled) {
    Camera* camera = MakeCamera(5.0f);
    auto atlas = Solid(64, 64, kRed);
    auto other = Solid(8, 8, kRed);
    // The sprites run from x = -2 to 2.5, well within the half width of about 8.9 units.
    for (int i = 0; i < 10; ++i)
        MakeSprite(atlas, 100.0f, {0.5f, 0.5f}, {static_cast<float>(i) * 0.5f - 2.0f, 0.0f, 0.0f});
    MakeSprite(atlas, 100.0f, {0.5f, 0.5f}, {50.0f, 0.0f, 0.0f});  // far to the right
    DrawList list;
    list.Build(*camera, 1280, 720);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Drawn().size(), 10u);
    // Ten quads of two triangles each: 10 * 6 indices.
    EXPECT_EQ(list.Batches()[0].indexCount, 60u);
    EXPECT_EQ(list.Batches()[0].texture, atlas.get());

    // Another texture drawn between them in the order splits the run.
    SpriteRenderer* middle = MakeSprite(other, 100.0f, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f});
    middle->sortingOrder = 1;
    // The order is now atlas, other, atlas. Joining the two atlas runs would draw this sprite
    // below the middle one, so they stay separate batches.
    MakeSprite(atlas, 100.0f, {0.5f, 0.5f}, {0.0f, 0.0f, 0.0f})->sortingOrder = 2;
    list.Build(*camera, 1280, 720);
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[1].texture, other.get());
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenZThenHierarchy) {
    Graphics::SetSortingLayers({"Back", "Default", "Front"});
    Camera* camera = MakeCamera(5.0f);
    auto t = Solid(4, 4, kRed);
    GameObject* parent = GameObject::Create("Parent");
    auto* child2 = MakeSprite(t, 100, {0.5f, 0.5f}, {}, parent);
    auto* child1 = MakeSprite(t, 100, {0.5f, 0.5f}, {}, parent);
    // child1 was created second but becomes the first sibling, so the test tells hierarchy order
    // from creation order.
    child1->GetGameObject()->SetSiblingIndex(0);
    auto* nearer = MakeSprite(t, 100, {0.5f, 0.5f}, {0.0f, 0.0f, -1.0f});
    auto* ordered = MakeSprite(t, 100, {0.5f, 0.5f}, {0.0f, 0.0f, -5.0f});
    ordered->sortingOrder = -1;  // lower order draws first whatever its z
    auto* front = MakeSprite(t, 100, {0.5f, 0.5f}, {0.0f, 0.0f, 5.0f});
    front->SetSortingLayerName("Front");
    // Its order and its far z would both put it below the others, so only the layer can bring it
    // last. The "Back" sprite is set up the opposite way.
    front->sortingOrder = -100;
    auto* back = MakeSprite(t, 100, {0.5f, 0.5f}, {0.0f, 0.0f, -9.0f});
    back->SetSortingLayerName("Back");
    back->sortingOrder = 100;
    DrawList list;
    list.Build(*camera, 1280, 720);
    const std::vector<const Renderer*> expected{back, ordered, child1, child2, nearer, front};
    EXPECT_EQ(list.Drawn(), expected);
}

TEST_F(RenderTest, InvalidMeshIsLoggedOnceAndSkipped) {
    Camera* camera = MakeCamera(5.0f);
    GameObject* o = GameObject::Create("Bad");
    auto* r = o->AddComponent<MeshRenderer>();
    Mesh& mesh = r->GetMesh();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 3 is one past the last of the three vertices.
    mesh.triangles = {0, 1, 3};
    LogCapture log;
    DrawList list;
    list.Build(*camera, 1280, 720);
    // Built twice so that an error logged on each build would show as a count of 2.
    list.Build(*camera, 1280, 720);
    EXPECT_TRUE(list.Drawn().empty());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("\"Bad\""));
    // The mesh is mended in place and must draw again, so a rejected mesh may not stay rejected
    // for good.
    mesh.triangles = {0, 1, 2};
    list.Build(*camera, 1280, 720);
    EXPECT_EQ(list.Drawn().size(), 1u);
}

TEST_F(RenderTest, MissingOrBrokenTextureFileDrawsThePlaceholderAndIsLoggedOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "mudfront-render-test";
    std::filesystem::create_directories(dir / "art");
    { std::ofstream(dir / "art" / "broken.png") << "not a png"; }
    Storage::SetFolders({}, dir);
    // Textures cached by an earlier test would keep these loads from reaching the folder just set.
    TextureAssets::Clear();
    LogCapture log;
    auto missing = TextureAssets::Load("art/missing.png");
    auto broken = TextureAssets::Load("art/broken.png");
    // Repeats a path that has already failed; the error count must stay at one for each file.
    TextureAssets::Load("art/missing.png");
    EXPECT_TRUE(TextureAssets::IsPlaceholder(missing.get()));
    EXPECT_TRUE(TextureAssets::IsPlaceholder(broken.get()));
    EXPECT_EQ(missing->GetPixel(3, 3), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(log.Contains("art/missing.png"));
    EXPECT_TRUE(log.Contains("art/broken.png"));

    // An empty texture in a material is drawn with the placeholder too.
    Camera* camera = MakeCamera(5.0f);
    auto* r = MakeSprite(std::make_shared<Texture>(), 100, {0.5f, 0.5f}, {});
    // The empty texture has no size to offer, so the rect is set by hand: 50 pixels at 100 a unit
    // make a sprite 0.5 units wide.
    r->sprite->rect = {0, 0, 50, 50};
    DrawList list;
    list.Build(*camera, 1280, 720);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_TRUE(TextureAssets::IsPlaceholder(list.Batches()[0].texture));
    // The storage folders and the texture cache are static, so both are put back before the folder
    // is deleted.
    Storage::Reset();
    TextureAssets::Clear();
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, ParticlesFollowRateBurstsLifetimeAndGravity) {
    GameObject* o = GameObject::Create("Fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 10.0f;
    ps->bursts = {{0.5f, 7}};
    ps->startLifetime = 1.0f;
    ps->duration = 2.0f;
    ps->looping = false;
    ps->Play();
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 2);  // 2.5 due, the half carried over
    // The carried half completes a particle: 2.5 + 2.5 makes 5 in all.
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Simulate(0.25f);  // the burst at 0.5 s
    // At 0.75 s the rate has given 7 whole particles of 7.5 due, and the burst adds its 7.
    EXPECT_EQ(ps->ParticleCount(), 7 + 7);
    ps->Simulate(0.8f);  // the first ones have lived their second
    // At 1.55 s the rate has made 15 particles, 8 more than before. With no deaths there would be
    // 22, so a lower count shows that the old ones expired.
    EXPECT_LT(ps->ParticleCount(), 7 + 7 + 8);
    ps->Simulate(1.0f);  // past the cycle: emission stops
    EXPECT_FALSE(ps->IsEmitting());
    // The time is now 3.65 s. The last particle was born by 2 s and lived one second, so none is
    // left and playing ends.
    ps->Simulate(1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    // Gravity bends a particle launched sideways downwards; world space leaves it behind.
    auto* falling = GameObject::Create("Fall")->AddComponent<ParticleSystem>();
    falling->playOnAwake = false;
    falling->rateOverTime = 0.0f;
    falling->spreadAngle = 0.0f;
    // With no start speed, gravity alone moves the particle.
    falling->startSpeed = 0.0f;
    falling->gravityModifier = 1.0f;
    falling->simulationSpace = ParticleSystem::SimulationSpace::World;
    falling->GetGameObject()->transform.localPosition = {4.0f, 0.0f, 0.0f};
    falling->Play();
    falling->Emit(1);
    falling->Simulate(1.0f);
    // The emitter moves only after the simulation; a particle in world space must not follow it.
    falling->GetGameObject()->transform.localPosition = {100.0f, 0.0f, 0.0f};
    Camera* camera = MakeCamera(20.0f, 4.0f, 0.0f);
    DrawList list;
    list.Build(*camera, 1280, 720);
    ASSERT_EQ(list.Drawn().size(), 1u);
    // The quad's centre: x stays at 4 (the camera's centre), y fell 9.81 units.
    const auto& v = list.Vertices();
    // Vertices 0 and 2 are opposite corners of the quad, so their average is its centre.
    const float cx = (v[0].x + v[2].x) / 2.0f, cy = (v[0].y + v[2].y) / 2.0f;
    EXPECT_NEAR(cx, 640.0f, 0.5f);
    // The view is 40 units high, which gives 18 pixels a unit. The fall is added to 360 because
    // vertex y grows downwards, unlike WorldToScreenPoint. One step of 1 s that updates speed
    // before position falls 9.81 units, not the 4.905 of continuous motion.
    EXPECT_NEAR(cy, 360.0f + 9.81f * 18.0f, 0.5f);

    falling->Stop(true);
    EXPECT_EQ(falling->ParticleCount(), 0);
    EXPECT_FALSE(falling->IsPlaying());
}

TEST_F(RenderTest, TrailLeavesPointsThatAgeAway) {
    GameObject* o = GameObject::Create("Shell");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Each move of 0.2 exceeds the minimum distance of 0.1, so each step leaves one point.
    for (int i = 0; i < 10; ++i) {
        o->transform.localPosition = {static_cast<float>(i) * 0.2f, 0.0f, 0.0f};
        Step();
    }
    EXPECT_EQ(trail->PositionCount(), 10);
    o->transform.localPosition.x += 0.05f;  // under the minimum distance
    Step();
    EXPECT_EQ(trail->PositionCount(), 10);
    trail->emitting = false;
    // Thirty steps outlast the 0.5 s life of a point, and no new ones are added while emitting is
    // off.
    Step(30);
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->emitting = true;
    Step();
    o->transform.localPosition.x = 5.0f;
    Step();
    // One point from each of the two steps; nothing links back to the trail that aged away.
    EXPECT_EQ(trail->PositionCount(), 2);
    Camera* camera = MakeCamera(5.0f);
    DrawList list;
    list.Build(*camera, 1280, 720);
    EXPECT_EQ(list.Indices().size(), 6u);  // one segment: two triangles
}
