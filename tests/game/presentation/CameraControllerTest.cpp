#include "presentation/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/BattleBoxView.h"
#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "presentation/ScaleWidthCamera.h"
#include "support/EngineTest.h"
#include "support/SizedScreen.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

using FakeScreen = testsupport::SizedScreen;

// A 1280 x 720 screen showing 10 world units vertically: 72 pixels to the unit, 17.8 units across.
// The ground covers the field; its ends are at -30 and 30.
class CameraTest : public EngineTest {
protected:
    static constexpr float kPixelsPerUnit = 72.0f;
    static constexpr Vector2 kCentre{640.0f, 360.0f};

    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        engine::Graphics::SetBackend(&screen, false);
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->layer = engine::LayerMask::NameToLayer("RaycastCollider");
        ground->transform.SetPosition({0.0f, 0.0f, 5.0f});
        ground->AddComponent<engine::BoxCollider2D>()->size = {200.0f, 40.0f};

        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        engine::GameObject* view = engine::GameObject::Create("MainCamera", rig);
        view->tag = "MainCamera";
        view->transform.localPosition = {0.0f, 0.0f, -10.0f};
        mainCamera = view->AddComponent<engine::Camera>();
        mainCamera->orthographicSize = 5.0f;
        camera = rig->AddComponent<CameraController>();
        camera->MainCamera = mainCamera;
        camera->SetClamps(-30.0f, 30.0f);
        camera->OnTapGround.Add([this](CameraController::CameraEvent e) { taps.push_back(e.point); });
        camera->OnUpdateScenePan.Add([this] { ++pans; });
        camera->OnCameraReachedRight.Add([this] { ++reachedRight; });
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
        engine::Graphics::SetBackend(nullptr);
    }

    float CameraX() const { return mainCamera->GetTransform().Position().x; }
    void PlaceCamera(float x) { mainCamera->GetTransform().localPosition.x = x; }
    float ScreenX(float worldX) const { return mainCamera->WorldToScreenPoint({worldX, 0.0f, 0.0f}).x; }

    static void Down(Vector2 at) { Input::QueueMouseButton(0, true, at); }
    static void MoveTo(Vector2 at) { Input::QueueMouseMove(at); }
    static void Up(Vector2 at) { Input::QueueMouseButton(0, false, at); }

    // Presses, moves in `steps` equal frames by `dx` pixels in all, releases.
    static void Drag(Vector2 from, float dx, int steps = 1) {
        Down(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            MoveTo({from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y});
            Step();
        }
        Up({from.x + dx, from.y});
        Step();
    }

    FakeScreen screen;
    engine::Camera* mainCamera = nullptr;
    CameraController* camera = nullptr;
    std::vector<Vector3> taps;
    int pans = 0;
    int reachedRight = 0;
};

TEST_F(CameraTest, ATouchIsATapUntilItMovesAFifthOfAUnitThenItPans) {
    struct Case {
        float units;     // how far the pointer moves before release
        int holdFrames;  // frames held still before it moves
        bool tap;
    };
    const Case cases[] = {
        {0.0f, 0, true},   {0.19f, 0, true},
        {0.0f, 300, true},  // a long still press is still a tap: only movement makes a pan
        {0.2f, 0, false},  {0.5f, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units after " << c.holdFrames << " frames");
        taps.clear();
        PlaceCamera(0.0f);
        Down(kCentre);
        Step(1 + c.holdFrames);
        MoveTo({kCentre.x - c.units * kPixelsPerUnit, kCentre.y});
        Step();
        Up({kCentre.x - c.units * kPixelsPerUnit, kCentre.y});
        Step();
        if (c.tap) {
            ASSERT_EQ(taps.size(), 1u);
            EXPECT_NEAR(taps[0].x, -c.units, 1e-3f);  // the ground point under the release
            EXPECT_FLOAT_EQ(taps[0].z, 5.0f);
            EXPECT_FLOAT_EQ(CameraX(), 0.0f);
        } else {
            EXPECT_TRUE(taps.empty());
        }
        Step(120);  // any inertia dies out
    }
}

TEST_F(CameraTest, APanKeepsTheGrabbedGroundPointUnderTheFinger) {
    Down(kCentre);
    Step();
    MoveTo({kCentre.x - 36.0f, kCentre.y});  // crosses the threshold: the grab point is taken here
    Step();
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    const int pansBefore = pans;
    MoveTo({kCentre.x - 36.0f - 144.0f, kCentre.y});
    Step();
    EXPECT_NEAR(CameraX(), 2.0f, 1e-4f);
    EXPECT_GT(pans, pansBefore);
    EXPECT_TRUE(camera->IsPanningScene());

    // Three fingers never pan.
    Up({0, 0});
    Step(200);
    const float x = CameraX();
    for (int f = 0; f < 3; ++f)
        Input::QueueTouch(10 + f, engine::PointerEventType::Down, {400.0f + 100.0f * f, 360.0f});
    Step();
    for (int f = 0; f < 3; ++f)
        Input::QueueTouch(10 + f, engine::PointerEventType::Move, {100.0f + 100.0f * f, 360.0f});
    Step(2);
    EXPECT_FLOAT_EQ(CameraX(), x);
}

TEST_F(CameraTest, InertiaDecaysFrameByFrameAndStopsBelowTheMinimumStep) {
    camera->SetClamps(-100.0f, 100.0f);  // room for the whole slide
    Down(kCentre);
    Step();
    MoveTo({kCentre.x - 36.0f, kCentre.y});
    Step();
    MoveTo({kCentre.x - 36.0f - kPixelsPerUnit, kCentre.y});  // a last step of one unit
    Step();
    ASSERT_NEAR(camera->PanVelocity().x, 1.0f, 1e-4f);

    Up({kCentre.x - 36.0f - kPixelsPerUnit, kCentre.y});
    float expected = 1.0f;
    float x = CameraX();
    int frames = 0;
    while (expected >= CameraController::kMinPanVelocity) {
        expected *= 1.0f - 2.0f * kFrame;
        Step();
        ++frames;
        EXPECT_NEAR(CameraX() - x, expected, 1e-4f) << "frame " << frames;
        x = CameraX();
    }
    EXPECT_EQ(frames, 89);  // (29/30)^89 < 0.05 <= (29/30)^88
    Step(10);
    EXPECT_FLOAT_EQ(CameraX(), x);
    EXPECT_FLOAT_EQ(camera->PanVelocity().x, 0.0f);

    // A frame of several seconds stops the slide instead of throwing the view.
    Drag(kCentre, -3.0f * kPixelsPerUnit, 3);
    x = CameraX();
    Step(1, 4.0f);
    EXPECT_FLOAT_EQ(CameraX(), x);
}

TEST_F(CameraTest, ThePanIsHeldAtBothEndsAndEasedOutOfTheBands) {
    // Dragging far to the right brings the left end in: it is snapped to the band's edge...
    Down(kCentre);
    Step();
    MoveTo({kCentre.x + 30.0f, kCentre.y});
    Step();
    MoveTo({kCentre.x + 30.0f + 40.0f * kPixelsPerUnit, kCentre.y});
    Step();
    EXPECT_NEAR(ScreenX(-30.0f), 100.0f, 0.01f);
    EXPECT_TRUE(camera->OutOfLeftBoundary());
    // ...held there while the finger stays down...
    Step(5);
    EXPECT_NEAR(ScreenX(-30.0f), 100.0f, 0.01f);
    // ...and eased out at 10 units a second once it lifts, never beyond the screen's edge.
    Up({0, 0});
    Step();
    float previous = CameraX();
    Step();
    EXPECT_NEAR(CameraX() - previous, 10.0f * kFrame, 1e-4f);
    Step(1, 5.0f);  // a long frame stops at the edge
    EXPECT_NEAR(ScreenX(-30.0f), 0.0f, 0.01f);
    Step(3);
    EXPECT_FALSE(camera->OutOfLeftBoundary());
    previous = CameraX();
    Step(30);
    EXPECT_FLOAT_EQ(CameraX(), previous);

    // The right end, reached by a pan: snapped to the band and reported.
    PlaceCamera(30.0f - 8.0f);
    Drag(kCentre, -2.0f * kPixelsPerUnit, 2);
    EXPECT_GE(reachedRight, 1);
    EXPECT_GE(ScreenX(30.0f), 1280.0f - 100.0f - 0.01f);
    Step(1, 5.0f);
    EXPECT_NEAR(ScreenX(30.0f), 1280.0f, 0.01f);
    Step(3);
    EXPECT_FALSE(camera->OutOfRightBoundary());
}

TEST_F(CameraTest, AFieldNarrowerThanTheViewIsCentredAndStaysStill) {
    camera->SetClamps(-2.0f, 6.0f);
    PlaceCamera(5.0f);
    camera->ClampCamera();
    EXPECT_NEAR(CameraX(), 2.0f, 1e-4f);
    Drag(kCentre, 3.0f * kPixelsPerUnit, 3);
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_NEAR(CameraX(), 2.0f, 1e-4f);
    }
    EXPECT_FALSE(camera->OutOfLeftBoundary());
    EXPECT_FALSE(camera->OutOfRightBoundary());
}

TEST_F(CameraTest, AMissionStartsAtTheLeftEndAndGlidesRightSlowly) {
    PlaceCamera(10.0f);
    camera->OnMissionLoaded();
    EXPECT_NEAR(ScreenX(-30.0f), 100.0f, 0.01f);
    const float start = CameraX();
    Step(60);
    EXPECT_NEAR(CameraX() - start, 1.0f, 1e-3f);  // 1 unit a second
    Step(120);
    EXPECT_FALSE(camera->OutOfLeftBoundary());
    EXPECT_NEAR(ScreenX(-30.0f), 0.0f, 0.01f);
}

TEST_F(CameraTest, ADragThatStartsOverTheUIPansNothingAndTapsNothing) {
    camera->SetClamps(-100.0f, 100.0f);                           // room for the slides
    Input::SetUIHitTest([](Vector2 p) { return p.y < 120.0f; });  // the HUD's bottom bar
    Down({640.0f, 60.0f});
    Step();
    for (int i = 1; i <= 5; ++i) {
        MoveTo({640.0f - 100.0f * i, 60.0f + 60.0f * i});  // leaves the bar on the way
        Step();
    }
    Up({140.0f, 360.0f});
    Step();
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    EXPECT_TRUE(taps.empty());
    Input::QueueMouseWheel({0.0f, -1.0f});  // over the field again: the wheel pans
    Step();
    EXPECT_NEAR(CameraX(), CameraController::kWheelPanStep, 1e-5f);
    Step();  // the notch is spent
    EXPECT_NEAR(CameraX(), CameraController::kWheelPanStep, 1e-5f);

    // The same drag from the field pans.
    Drag({640.0f, 360.0f}, -300.0f, 5);
    EXPECT_GT(CameraX(), 3.0f);

    // A widget reporting drag steps blocks the pan for a second of game time after the last.
    Step(200);
    const float x = CameraX();
    camera->OnBeginDragUIBehaviour();
    Drag(kCentre, -200.0f, 4);
    EXPECT_FLOAT_EQ(CameraX(), x);
    Step(60);
    Drag(kCentre, -200.0f, 4);
    EXPECT_GT(CameraX(), x + 2.0f);
}

TEST_F(CameraTest, ShakingMovesTheRigAloneAndDrawsNoBattleRandomNumbers) {
    engine::Random::Seed(7);
    const int expected = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(7);
    engine::Transform& rig = camera->GetTransform();
    camera->ShakeCamera();
    camera->ShakeCamera(0.05f, 0.2f, 0.0f);  // during a shake: only changes it
    Step();
    EXPECT_TRUE(camera->isShaking);
    EXPECT_GT(rig.localPosition.SqrMagnitude(), 0.0f);
    EXPECT_LE(rig.localPosition.Magnitude(), 0.05f + 1e-6f);
    Step(20);
    EXPECT_FALSE(camera->isShaking);
    EXPECT_EQ(rig.localPosition, Vector3());
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected);
}

TEST_F(CameraTest, TheAspectPicksTheReferenceResolutionAndTheCameraHeightOnTheNextFrame) {
    auto* scaler = camera->GetGameObject()->AddComponent<ScaleWidthCamera>();
    scaler->MainCamera = mainCamera;
    struct Case {
        int width, height;
        Vector2 reference;
        float y;
    };
    const Case cases[] = {
        {1920, 1080, {850, 600}, 1.5f},                                  // 16:9
        {1024, 768, {1000, 750}, 1.9f},                                  // 4:3
        {2340, 1080, {950, 600}, 1.5f}, {5120, 1080, {950, 600}, 1.5f},  // a very wide window
        {1500, 1000, {850, 600}, 1.5f},                                  // 1.5 exactly
        {2000, 1000, {950, 600}, 1.5f},                                  // 2 exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        screen.width = c.width;
        screen.height = c.height;
        Step();
        EXPECT_EQ(scaler->referenceResolution, c.reference);
        EXPECT_FLOAT_EQ(mainCamera->GetTransform().Position().y, c.y);
        EXPECT_FLOAT_EQ(mainCamera->Aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
    }
    // A window widened past the field's end brings the end back in on the next frame.
    screen.width = 1280;
    screen.height = 720;
    Step();
    PlaceCamera(-30.0f + 8.0f);
    Step();
    screen.width = 2560;
    Step();
    EXPECT_NEAR(ScreenX(-30.0f), 100.0f, 0.01f);
    // No height (a minimised window) keeps the last fit.
    screen.height = 0;
    Step();
    EXPECT_EQ(scaler->referenceResolution, Vector2(950, 600));
}

// The window's rig: the battle's camera limits reach it, a drag over the field pans the main camera
// through the rig's own ground box, and a resized window refits the camera on the next frame.
class WindowCameraTest : public EngineTest {};

TEST_F(WindowCameraTest, TheWindowsRigPansWithTheMouseAndFollowsAResize) {
    Input::Reset();
    FakeScreen screen;
    engine::Graphics::SetBackend(&screen, false);
    BattleBoxView::Create();
    CameraController* camera = CameraController::instance;
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(engine::Camera::Main(), camera->MainCamera);
    BattleEvents::OnCameraClamps.Raise(-50.0f, 50.0f);
    Step();
    const float x0 = camera->MainCamera->GetTransform().Position().x;
    EXPECT_FLOAT_EQ(camera->MainCamera->GetTransform().Position().y, 1.5f);
    Input::QueueMouseButton(0, true, {640.0f, 360.0f});
    Step();
    for (int i = 1; i <= 4; ++i) {
        Input::QueueMouseMove({640.0f - 60.0f * i, 360.0f});
        Step();
    }
    Input::QueueMouseButton(0, false, {400.0f, 360.0f});
    Step();
    EXPECT_GT(camera->MainCamera->GetTransform().Position().x, x0 + 2.0f);

    screen.width = 1024;
    screen.height = 768;
    Step();
    EXPECT_FLOAT_EQ(camera->MainCamera->GetTransform().Position().y, 1.9f);
    Input::Reset();
    ResetEngine();
    engine::Graphics::SetBackend(nullptr);
}

}  // namespace
