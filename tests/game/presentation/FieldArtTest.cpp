/*
 * Checks how the battlefield is dressed: layered backgrounds that shift with the camera, ambient
 * objects, pooled effects and projectile trails. The fixture points storage at the real and
 * generated assets, registers the dressed templates and builds a camera rig before any mission
 * loads. Tests then load a mission, move the camera and raise its pan event by hand, and inspect
 * the objects found under the stage or in the active background. Other tests read the layer tables
 * directly and compare them with the picture files. The last test writes contact sheets through an
 * offscreen renderer when an environment variable names a folder, and is skipped otherwise.
 */
#include "presentation/FieldArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "battle/ProjectileCtrl.h"
#include "engine/backend/sdl/SdlVideo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAssets.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/Storage.h"
#include "game/battle/BattleFixture.h"
#include "presentation/BirdItemCtrl.h"
#include "presentation/CameraController.h"
#include "presentation/DynamicsHelperCtrl.h"
#include "presentation/ParallaxLayerCtrl.h"
#include "presentation/ParticleItemCtrl.h"
#include "presentation/RainItemCtrl.h"
#include "presentation/StageItemBgPrefabCtrl.h"
#include "support/DriverLeaks.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The battle holds its background through the battle's interface; these tests look at the art's.
StageItemBgPrefabCtrl* ActiveBackground(const SceneController& manager) {
    // The result is null both when no background is active and when the active one is of another
    // type, so callers check it or know that the mission has one.
    return dynamic_cast<StageItemBgPrefabCtrl*>(manager.GetActivatedStageItemBg());
}

// The battle with the dressed templates and a camera rig, as a window run has them.
class FieldTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The drawings come from the build's generated assets.
        engine::Storage::SetFolders(folder.Path(), std::string(MUDFRONT_SOURCE_DIR) + "/assets");
        engine::Storage::SetGeneratedAssetsDir(MUDFRONT_GENERATED_DIR);
        // The templates have to be registered before a test loads a mission, because objects
        // instantiated earlier would lack the dressing.
        FieldArt::Register();
        GameObject* rig = GameObject::Create("CameraRig");
        camera = rig->AddComponent<CameraController>();
        // The camera hangs under a rig that stays at the origin, so its local x, which MoveCamera
        // sets, is also its world x.
        GameObject* eye = GameObject::Create("MainCamera", rig);
        eye->tag = "MainCamera";
        eye->transform.localPosition = {0.0f, 1.5f, -10.0f};
        camera->MainCamera = eye->AddComponent<engine::Camera>();
    }

    // The battle goes first, while the textures and folders its objects use still exist. The
    // texture cache and storage are global, so they are emptied here to keep this set-up out of
    // later tests.
    void TearDown() override {
        BattleTest::TearDown();
        engine::TextureAssets::Clear();
        engine::Storage::Reset();
    }

    // Setting the position alone tells nobody, so the pan event is raised as well; the layers and
    // the rain move in response to it. The camera's limits are not applied here.
    void MoveCamera(float x) {
        camera->MainCamera->GetTransform().localPosition.x = x;
        camera->OnUpdateScenePan.Raise();
    }

    // Objects of that name anywhere under the stage.
    int CountUnderStage(const std::string& name) const {
        // The lambda is held in a std::function so that it can call itself by name. It counts the
        // object it is given and then its children, so the stage's root is included in the total.
        std::function<int(const GameObject*)> count = [&](const GameObject* o) {
            int n = o->name == name ? 1 : 0;
            for (const GameObject* child : o->Children())
                n += count(child);
            return n;
        };
        return count(Stage()->GetGameObject());
    }

    CameraController* camera = nullptr;
};

TEST(ParallaxTest, ALayerMovesByItsShareOfTheCameraMove) {
    struct Case {
        float factor, expected;
    };
    // The camera moved from 0 to 10; the layers started at x = 2.
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.5f, 7.0f}, Case{0.0f, 12.0f}, Case{0.25f, 9.5f}})
        EXPECT_FLOAT_EQ(StageItemBgPrefabCtrl::ParallaxX(2.0f, 10.0f, c.factor), c.expected) << c.factor;
}

TEST_F(FieldTest, TheActiveBackgroundsLayersFollowTheCameraByTheirFactors) {
    InitReturningPlayer();
    manager->LoadCampaign(10);
    manager->OnMissionLoaded();
    Step(1);
    StageItemBgPrefabCtrl* bg = ActiveBackground(*manager);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetGameObject()->name, "BG_2");
    ASSERT_GE(bg->ParallaxLayers.size(), 3u);
    // Positions are recorded after loading and compared as differences, so the check does not
    // depend on where loading left the camera or the layers.
    std::vector<float> before;
    for (const ParallaxLayerCtrl* layer : bg->ParallaxLayers)
        before.push_back(layer->GetTransform().Position().x);
    const float from = camera->MainCamera->GetTransform().Position().x;
    MoveCamera(from + 8.0f);
    for (std::size_t i = 0; i < bg->ParallaxLayers.size(); ++i) {
        const ParallaxLayerCtrl* layer = bg->ParallaxLayers[i];
        // For a camera move of 8, a layer with factor 0.25 has to shift by 6 and one with factor 1
        // not at all.
        EXPECT_NEAR(layer->GetTransform().Position().x - before[i], 8.0f * (1.0f - layer->relativeVelocity),
                    1e-4f)
            << layer->GetGameObject()->name;
    }
    // The layers of the hidden backgrounds stay where they were, and their pictures are not loaded.
    for (GameObject* other : manager->StageItemBGContainer->Children()) {
        const bool shown = other == bg->GetGameObject();
        // The true argument includes inactive objects; without it the renderers of the hidden
        // backgrounds would be passed over and the check for unloaded pictures would be empty.
        for (const engine::SpriteRenderer* r : other->GetComponentsInChildren<engine::SpriteRenderer>(true))
            EXPECT_EQ(r->sprite.has_value(), shown) << other->name;
        if (shown) continue;
        for (const ParallaxLayerCtrl* layer : other->GetComponent<StageItemBgPrefabCtrl>()->ParallaxLayers)
            EXPECT_FLOAT_EQ(layer->GetTransform().Position().x, 0.0f);
    }
}

TEST_F(FieldTest, ACampaignBattleHasNoAmbienceWhileACustomBattlesRainFollowsTheCamera) {
    InitReturningPlayer();
    manager->LoadCampaign(10);
    manager->OnMissionLoaded();
    // A minute of battle: no birds, rain, leaves or smoke ever start.
    Step(600, 0.1f);
    ASSERT_NE(Stage(), nullptr);
    for (const char* name : {"RainItem", "BirdItem", "LeafItem", "SmokeItem"})
        EXPECT_EQ(CountUnderStage(name), 0) << name;
    // The ambience's own list is checked too, which catches an instance created somewhere other
    // than under the stage.
    EXPECT_TRUE(ActiveBackground(*manager)->dynamicsHelper->instances.empty());
    manager->UnloadMission();

    manager->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::LONG, Data::AISetting::BALANCED, 3,
                                {56}, false, false, 150, "BG_SOMME_2", "");
    manager->OnMissionLoaded();
    EXPECT_EQ(manager->GetActivatedStageItemBg()->GetGameObject()->name, "BG_SOMME_2");
    // Rain is started by hand, so the test does not depend on chance or on waiting for weather.
    Stage()->StartRain();
    Step(1, 0.1f);
    ASSERT_EQ(CountUnderStage("RainItem"), 1);
    auto* rain = Stage()->GetGameObject()->GetComponentInChildren<RainItemCtrl>();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->IsInitialised());
    // The expected position is measured from the rain's stored initial x, not from where it
    // happens to be: with the camera at 23 it must stand at that x plus 23.
    const float start = rain->initialPositionX;
    MoveCamera(23.0f);
    EXPECT_FLOAT_EQ(rain->GetTransform().Position().x, start + 23.0f);
    // The drops fall: some are in the air after a second.
    Step(10, 0.1f);
    int drops = 0;
    for (const engine::ParticleSystem* s :
         rain->GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>())
        drops += s->ParticleCount();
    EXPECT_GT(drops, 0);
    // Unloading the stage takes the rain with it and the camera's pan no longer reaches it.
    manager->UnloadMission();
    Step(1, 0.1f);
    // Nothing is asserted after this call. It raises the pan event once more, when a handler still
    // registered would act on rain that has been destroyed.
    MoveCamera(5.0f);
}

TEST_F(FieldTest, EveryNamedBackgroundHasItsOwnLayersAndEveryPictureExists) {
    std::set<std::string> looks;
    for (const std::string& name : FieldArt::BackgroundNames()) {
        const std::vector<FieldArt::BackgroundLayer>& layers = FieldArt::LayersOf(name);
        // Four layers is the minimum because the look is read from index 3 below.
        ASSERT_GE(layers.size(), 4u) << name;
        bool hasFixed = false, hasCamera = false;
        for (const FieldArt::BackgroundLayer& layer : layers) {
            EXPECT_TRUE(engine::Storage::AssetExists("art/field/" + layer.image + ".png")) << layer.image;
            // Exact comparison is sound here, as 1 and 0 are represented exactly in a float. Every
            // background needs a layer fixed to the world, which serves as the ground, and one
            // that moves with the camera.
            hasFixed |= layer.relativeVelocity == 1.0f;
            hasCamera |= layer.relativeVelocity == 0.0f;
        }
        EXPECT_TRUE(hasFixed && hasCamera) << name;
        // The middle layer carries the place's look; no two backgrounds share one.
        looks.insert(layers[3].image);
    }
    // A set drops duplicates, so two backgrounds sharing a middle picture would make it smaller
    // than the list of names.
    EXPECT_EQ(looks.size(), FieldArt::BackgroundNames().size());
}

// Units are drawn from 1 under the walking line to 2 over it: the field's own ground must cover
// that band and the bottom of the view, and every distant layer must start behind the ground's
// top so no sky shows through under it.
TEST_F(FieldTest, TheGroundCoversTheUnitsBandAndTheDistantLayersStandBehindIt) {
    for (const std::string& name : FieldArt::BackgroundNames()) {
        const std::vector<FieldArt::BackgroundLayer>& layers = FieldArt::LayersOf(name);
        // The ground is by convention the last entry in the table. Code that adds a layer must
        // keep it there, or this test measures the wrong picture.
        const FieldArt::BackgroundLayer& ground = layers.back();
        ASSERT_EQ(ground.relativeVelocity, 1.0f) << name;
        auto picture = engine::TextureAssets::Load("art/field/" + ground.image + ".png");
        ASSERT_TRUE(picture != nullptr && !picture->IsEmpty()) << ground.image;
        // A layer's y is its bottom edge, and 64 pixels make one unit. A ground 448 pixels high
        // placed at -4.5 reaches -4.5 + 7 = 2.5, enough for the 2.4 demanded below.
        const float top = ground.y + picture->Height() / 64.0f;
        EXPECT_GE(top, 2.4f) << name;
        // Well under the bottom of any view.
        EXPECT_LE(ground.y, -4.0f) << name;
        for (size_t i = 0; i + 1 < layers.size(); ++i) {
            const FieldArt::BackgroundLayer& layer = layers[i];
            // The prefix test leaves out the clouds, which may float above the ground's top
            // without touching it.
            if (layer.image.rfind("clouds_", 0) == 0) continue;
            EXPECT_LT(layer.y, top) << layer.image << ": sky shows under it";
            // Repeating layers also have a lower limit. With the ground's top at 2.5 they must
            // start above 1.5 and below 2.5: higher shows a gap, lower hides their picture behind
            // the ground.
            if (layer.tileWidth > 0.0f) {
                EXPECT_GT(layer.y, top - 1.0f) << layer.image << ": hidden under the band";
            }
        }
    }
}

TEST_F(FieldTest, AnUnknownBackgroundIsLoggedOnceAndDrawsNothing) {
    // The capture must exist before the first lookup, because only that one writes a line and the
    // second has to stay silent.
    engine::LogCapture log;
    EXPECT_TRUE(FieldArt::LayersOf("BG_NOWHERE").empty());
    EXPECT_TRUE(FieldArt::LayersOf("BG_NOWHERE").empty());
    int lines = 0;
    for (const auto& line : log.Entries())
        if (line.text.find("BG_NOWHERE") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    // A custom battle naming it shows no background and goes on.
    InitReturningPlayer();
    manager->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::SHORT, Data::AISetting::BALANCED, 3,
                                {56}, false, false, 150, "BG_NOWHERE", "");
    manager->OnMissionLoaded();
    EXPECT_EQ(manager->GetActivatedStageItemBg(), nullptr);
    Step(10, 0.1f);
}

TEST_F(FieldTest, EveryEffectDrawsWhenShownAndAgainWhenShownFromThePool) {
    InitReturningPlayer();
    manager->LoadCampaign(1);
    manager->OnMissionLoaded();
    for (const std::string& name : FieldArt::EffectNames()) {
        // The first showing may create the effect and the second takes it from the pool. An effect
        // that does not restart its particles or restore its sprites' alpha would draw only once.
        for (int showing = 0; showing < 2; ++showing) {
            PooledEffect* fx = manager->ShowParticle(name, {3.0f, -1.0f, 0.0f}, 0.0f, 0.5f);
            ASSERT_NE(fx, nullptr) << name;
            Step(2, 1.0f / 60.0f);
            int drawn = 0;
            for (const engine::ParticleSystem* s :
                 fx->GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>())
                drawn += s->ParticleCount();
            // Effects may consist of sprites instead of particles, so both are counted. A fully
            // transparent sprite or one with the placeholder texture draws nothing useful and is
            // left out.
            for (const engine::SpriteRenderer* r :
                 fx->GetGameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
                if (r->color.a > 0.0f && !engine::TextureAssets::IsPlaceholder(r->sprite->texture.get()))
                    ++drawn;
            EXPECT_GT(drawn, 0) << name << " showing " << showing;
            // Back to the pool before the next showing.
            Step(60, 1.0f / 60.0f);
            EXPECT_FALSE(fx->GetGameObject()->ActiveSelf()) << name;
        }
    }
}

TEST_F(FieldTest, AShotInFlightLeavesASmokeTrailOnlyOnceItFlies) {
    InitReturningPlayer();
    manager->LoadCampaign(1);
    int projectileId = 0;
    // The first item that names a linked projectile supplies the id, so the test does not rely on
    // a particular weapon. The search ends at id 999, and a result of 0 means none was found.
    for (int id = 1; id < 1000 && projectileId == 0; ++id)
        if (const Data::SceneItemData* r = items->GetSceneItemById(id);
            r != nullptr && r->linkedProjectile > 0)
            projectileId = r->linkedProjectile;
    ASSERT_NE(projectileId, 0);
    ProjectileCtrl* shot = manager->DropProjectile(projectileId, {-4.0f, 0.0f, 0.0f}, {8.0f, -1.0f, 0.0f});
    ASSERT_NE(shot, nullptr);
    auto* trail = shot->GetGameObject()->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    Step(1);
    EXPECT_FALSE(trail->emitting);
    // The shot may be destroyed during its flight, so a Ref watches its object. The loop condition
    // tests the Ref before it reads arrived; the reverse order would touch a deleted component.
    const engine::Ref<GameObject> alive = shot->GetGameObject();
    bool emitted = false;
    for (int frame = 0; frame < 600 && alive.Get() != nullptr && !shot->arrived; ++frame) {
        Step(1);
        // More than two recorded positions are required, since a trail that is merely switched on
        // has not yet drawn anything. The result is accumulated because the trail may be off again
        // by the end.
        emitted |= trail->emitting && trail->PositionCount() > 2;
    }
    EXPECT_TRUE(emitted);
}

TEST_F(FieldTest, TheAmbientObjectsComeWhenStartedAndGoWithTheMission) {
    InitReturningPlayer();
    manager->LoadCampaign(1);
    manager->OnMissionLoaded();
    DynamicsHelperCtrl* ambience = ActiveBackground(*manager)->dynamicsHelper;
    ASSERT_NE(ambience, nullptr);
    ambience->StartBirdsFlying(true);
    // The first flock within 3 to 14 s.
    Step(15 * 10, 0.1f);
    EXPECT_GE(CountUnderStage("BirdItem"), 1);
    ambience->StartWind();
    ambience->StartDistantSmoke();
    EXPECT_EQ(CountUnderStage("LeafItem"), 1);
    ASSERT_EQ(CountUnderStage("SmokeItem"), 1);
    bool atAPoint = false;
    // The smoke is the newest instance only because StartDistantSmoke was the last call above.
    // Starting anything else after it would make back() return another object.
    const Vector3 smoke = ambience->instances.back().Get()->transform.Position();
    for (std::size_t i = 0; i + 1 < ambience->smokePoints.size(); ++i)
        atAPoint |= (smoke - ambience->smokePoints[i]->transform.Position()).Magnitude() < 1e-4f;
    EXPECT_TRUE(atAPoint) << "the smoke stands on one of the points but the last";
    // Removal goes through the battle's background interface, the same route the battle has, and
    // the objects are counted one frame later.
    manager->GetActivatedStageItemBg()->DestroyAmbientObjects();
    Step(1, 0.1f);
    for (const char* name : {"BirdItem", "LeafItem", "SmokeItem"})
        EXPECT_EQ(CountUnderStage(name), 0) << name;
    // The birds' timer went with them.
    Step(60 * 10, 0.1f);
    EXPECT_EQ(CountUnderStage("BirdItem"), 0);
}

TEST_F(FieldTest, ABirdCrossesThePathAndGoesAtTheFarEnd) {
    InitReturningPlayer();
    manager->LoadCampaign(1);
    manager->OnMissionLoaded();
    for (bool fromRight : {false, true}) {
        GameObject* object = engine::Instantiate("BirdItem", Stage()->Art);
        auto* bird = object->GetComponent<BirdItemCtrl>();
        // The supplied function replaces the random draw with the middle of the range it is asked
        // for. That fixes the bird's height at 2.2 above the path's point and makes both
        // directions repeatable.
        bird->SetData(fromRight, [](float lo, float hi) { return (lo + hi) / 2; });
        const Vector3 start = (fromRight ? Path()->EndPoint : Path()->StartPoint)->transform.Position();
        EXPECT_FLOAT_EQ(object->transform.Position().x, start.x);
        EXPECT_FLOAT_EQ(object->transform.Position().y, start.y + 2.2f);
        // A bird from the right is mirrored by a negative x scale on its container, and one from
        // the left keeps a positive scale.
        EXPECT_EQ(bird->Container->transform.localScale.x < 0.0f, fromRight);
        const engine::Ref<GameObject> alive = object;
        // The limit of 20000 frames, about 333 s, only keeps a bird that never leaves from hanging
        // the test. Normally the loop ends when the bird destroys itself and the Ref turns null.
        for (int frame = 0; frame < 20000 && alive.Get() != nullptr; ++frame)
            Step(1, 1.0f / 60.0f);
        EXPECT_EQ(alive.Get(), nullptr) << (fromRight ? "from the right" : "from the left");
    }
}

// Panels side by side, left to right and top to bottom, in one picture.
class Sheet {
public:
    // The row count is rounded up so that an incomplete last row still has space: 10 panels in 4
    // columns give (10 + 3) / 4 = 3 rows.
    Sheet(int columns, int count, int w, int h)
        : _columns(columns),
          _w(w),
          _h(h),
          _rows((count + columns - 1) / columns),
          _image(columns * w, _rows * h) {}
    // Pixel rows count from the bottom while panels are numbered from the top, so the row is
    // flipped. With 4 columns and 3 rows, panel 5 goes to x = 1 * w and y = (3 - 1 - 1) * h. The
    // frame must be at least one panel in size.
    void Put(int index, const engine::Texture& frame) {
        const int x = (index % _columns) * _w;
        const int y = (_rows - 1 - index / _columns) * _h;
        _image.SetPixels(x, y, _w, _h, frame.GetPixels(0, 0, _w, _h));
    }
    // False covers both an encoder that returned nothing and a file that could not be opened or
    // written, for example when the folder does not exist.
    bool Write(const std::string& file) const {
        const auto png = engine::ImageCodec::EncodePng(_image);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return !png.empty() && static_cast<bool>(out);
    }

private:
    // Members are initialised in the order declared here, and the image's height is computed from
    // _rows. Moving _image ahead of it would size the picture from an uninitialised value.
    int _columns, _w, _h, _rows;
    engine::Texture _image;
};

// The graphics backend only borrows the renderer, which belongs to the returned object. The caller
// must set the backend to null before that object is destroyed. On failure null is returned and
// the backend is left as it was.
std::unique_ptr<engine::SdlVideo> OpenOffscreen(int w, int h) {
    engine::VideoOptions options;
    options.offscreen = true;
    options.keepLastFrame = true;
    options.width = w;
    options.height = h;
    auto video = engine::SdlVideo::Open(options);
    if (video != nullptr) engine::Graphics::SetBackend(&video->Renderer(), false);
    return video;
}

// A failed read is reported without ending the test, and the frame is then returned as it stands.
engine::Texture Shot() {
    engine::Graphics::RenderFrame();
    engine::Texture frame;
    EXPECT_TRUE(engine::Graphics::ReadScreen(frame));
    return frame;
}

// `make screens`: every background at the field's left end and further in (backgrounds.png, in the
// order of the content's list, two panels a background), and every effect early and late in its
// life over the first background (effects.png, in the order of the battle's effect list).
TEST_F(FieldTest, BackgroundAndEffectPicturesForScreens) {
    const char* dir = std::getenv("MUDFRONT_SCREENS");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "MUDFRONT_SCREENS not set";
    // Declared ahead of the video objects, so it is destroyed after them and spans their whole
    // life.
    const DriverLeakPass driverLeaks;
    InitReturningPlayer();
    // Each load is followed by one frame, so the new stage has been updated once before it is
    // drawn.
    auto load = [&](const std::string& bg) {
        manager->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::LONG, Data::AISetting::BALANCED,
                                    3, {56}, true, true, 150, bg, "");
        Step(1);
    };
    {
        // The offscreen window has exactly the size of a panel, so a frame is copied into the
        // sheet without scaling.
        constexpr int kW = 480, kH = 270;
        auto video = OpenOffscreen(kW, kH);
        ASSERT_NE(video, nullptr);
        const std::vector<std::string>& names = FieldArt::BackgroundNames();
        // Each background takes two panels, so four columns place two backgrounds on each row.
        Sheet sheet(4, static_cast<int>(names.size()) * 2, kW, kH);
        int index = 0;
        for (const std::string& name : names) {
            load(name);
            for (float x : {1.0f, 34.0f}) {
                MoveCamera(x);
                sheet.Put(index++, Shot());
            }
            manager->UnloadMission();
            Step(1);
        }
        EXPECT_TRUE(sheet.Write(std::string(dir) + "/backgrounds.png"));
        // Detached while the video object is still alive; it closes at the end of this block, and
        // the second sheet opens another of a different size.
        engine::Graphics::SetBackend(nullptr);
    }
    {
        constexpr int kW = 320, kH = 180;
        auto video = OpenOffscreen(kW, kH);
        ASSERT_NE(video, nullptr);
        load("BG_1");
        // Close up, away from the units.
        camera->MainCamera->orthographicSize = 1.2f;
        camera->MainCamera->GetTransform().localPosition.y = -0.2f;
        // The height is set first, then this call sets x and raises the pan event, so the
        // background's layers line up with the close-up view.
        MoveCamera(-3.0f);
        const std::vector<std::string>& names = FieldArt::EffectNames();
        Sheet sheet(6, static_cast<int>(names.size()) * 2, kW, kH);
        int index = 0;
        for (const std::string& name : names) {
            ASSERT_NE(manager->ShowParticle(name, {-3.8f, -0.7f, 0.0f}, 20.0f, 1.5f), nullptr) << name;
            // The first picture is taken 4 frames after the effect appears and the second at 28.
            // The 90 frames that follow let it fade, so that it does not show in the next effect's
            // panels.
            Step(4);
            sheet.Put(index++, Shot());
            Step(24);
            sheet.Put(index++, Shot());
            Step(90);
        }
        EXPECT_TRUE(sheet.Write(std::string(dir) + "/effects.png"));
        engine::Graphics::SetBackend(nullptr);
    }
}

}  // namespace
