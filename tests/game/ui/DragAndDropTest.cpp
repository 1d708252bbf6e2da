#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/BattleBoxView.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/SceneItemData.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "game/ui/HudFixture.h"
#include "presentation/CameraController.h"
#include "support/SizedScreen.h"

namespace {

constexpr int kMortar = 644;

using SizedScreen = testsupport::SizedScreen;

// In the window's rig (camera controller, aspect fit, the field's ray-cast ground), a drag that
// starts on a drag-and-drop unit's button and is let go over the field places the unit under the
// pointer, at any pan of the camera and any size of the window.
class DragAndDropTest : public hudtest::HudTest {
protected:
    void TearDown() override {
        HudTest::TearDown();
        engine::Graphics::SetBackend(nullptr);
    }
    SizedScreen screen;
};

TEST_F(DragAndDropTest, ADragFromTheButtonPlacesTheUnitWhereItIsLetGo) {
    BattleBoxView::Create();
    GameOverlayWindowCtrl* hud = OpenWith(3, {kMortar});
    ASSERT_NE(hud, nullptr);
    ItemButtonCtrl* mortar = hud->GetItemButton(kMortar);
    ASSERT_NE(mortar, nullptr);
    ASSERT_TRUE(mortar->ItemData()->dragAndDrop);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The mission's opening glide would move the field under a held pointer.
    CameraController::instance->StopMoveCameraToMission();

    engine::Graphics::SetBackend(&screen, false);
    struct Case {
        int width, height;
        float pan;  // world units the camera moved right before the drag
        engine::Vector2 release;
    };
    for (const Case& c : {Case{1280, 720, 0.0f, {900.0f, 330.0f}}, Case{1280, 720, 6.0f, {500.0f, 360.0f}},
                          Case{1600, 900, 0.0f, {1200.0f, 420.0f}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " pan " + std::to_string(c.pan));
        screen.width = c.width;
        screen.height = c.height;
        engine::UIScreen::SetSize(c.width, c.height);
        camera->GetTransform().localPosition.x += c.pan;
        Step(2);  // the camera fits the new aspect on the next frame
        manager->SetCurrentRagePoints(1000);
        manager->SetCurrentCouragePoints(1000);
        ASSERT_TRUE(RunUntil([&] { return !mortar->IsProgressStarted(); }, 30.0f));
        Step();
        const int rage = manager->GetCurrentRagePoints();
        const float expectedX = camera->ScreenToWorldPoint({c.release.x, c.release.y, 0.0f}).x;
        Drag(ScreenPointOf(mortar->GetGameObject()), c.release, 8);
        SceneItemBaseCtrl* placed = manager->Drops().lastDroppedUnit.Get();
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(manager->GetCurrentRagePoints(), rage - mortar->ItemData()->cost.cost);
        EXPECT_NEAR(placed->GetGameObject()->transform.Position().x, expectedX, 0.05f);
        EXPECT_FALSE(placed->isEnemy);
        EXPECT_EQ(manager->GetReadyDropUnit(), -1);
        EXPECT_TRUE(mortar->IsProgressStarted());
    }
}

}  // namespace
