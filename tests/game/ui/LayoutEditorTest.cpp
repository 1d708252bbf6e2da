#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/SceneItemBaseCtrl.h"
#include "battle/StageItemBaseCtrl.h"
#include "battle/WaypointsHelperCtrl.h"
#include "engine/render/Camera.h"
#include "game/ui/HudFixture.h"
#include "ui/windows/StageItemDragComponentCtrl.h"

namespace {

constexpr int kBunker = 75;
constexpr int kWire = 643;
// The camera shows 10 world units on 720 pixels.
constexpr float kPixelsPerUnit = 72.0f;

float XOf(const engine::GameObject* o) {
    return o->transform.Position().x;
}

bool SortedByX(const std::vector<engine::GameObject*>& points) {
    return std::is_sorted(
        points.begin(), points.end(),
        [](const engine::GameObject* a, const engine::GameObject* b) { return XOf(a) < XOf(b); });
}

// How far along x a handle travels for a drag between two screen points, in world units: the drag
// begins once the pointer is past the threshold, and the handle moves with it from there.
float Travel(engine::Vector2 from, engine::Vector2 to) {
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    return (to.x - from.x) * (1.0f - engine::Input::dragThreshold / length) / kPixelsPerUnit;
}

// The custom-battle layout editor's handles, dragged through the pointer on a battle's HUD.
class LayoutEditorTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("MainCamera");
        eye->tag = "MainCamera";
        eye->transform.localPosition = {0.0f, 0.0f, -10.0f};
        camera = eye->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        camera->SetAspect(1280.0f / 720.0f);
    }
    void LookAt(float x) { camera->GetTransform().localPosition.x = x; }
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::Camera* camera = nullptr;
};

// A trench handle sits over its trench; dragging it moves the trench along x with its two
// neighbouring waypoints 0.2 either side and the trench art; letting go past the next trench
// re-sorts the path.
TEST_F(LayoutEditorTest, ATrenchHandleDragsItsTrenchAndLettingGoSortsThePath) {
    GameOverlayWindowCtrl* hud = Open(1);
    ASSERT_NE(hud, nullptr);
    ASSERT_GE(Path()->BuiltTrenchCount(), 2);
    engine::GameObject* first = Path()->Trenches[0];
    engine::GameObject* second = Path()->Trenches[1];
    LookAt(XOf(first) + 2.0f);
    StageItemDragComponentCtrl* handle = hud->CreateTrenchDragComponentItem(0);
    ASSERT_NE(handle, nullptr);
    Step();
    EXPECT_EQ(handle->RectTransform->sizeDelta, StageItemDragComponentCtrl::kTrenchSize);
    const engine::Vector2 over = ScreenOf(first->transform.Position());
    EXPECT_NEAR(ScreenPointOf(handle->GetGameObject()).x, over.x, 0.5f);
    const float handleY = handle->RectTransform->anchoredPosition.y;

    const float x0 = XOf(first);
    const engine::Vector2 from = ScreenPointOf(handle->GetGameObject());
    const engine::Vector2 to{over.x + 1.5f * kPixelsPerUnit, over.y + 40.0f};
    Drag(from, to);
    const float x = XOf(first);
    EXPECT_NEAR(x, x0 + Travel(from, to), 0.02f);
    EXPECT_FLOAT_EQ(handle->RectTransform->anchoredPosition.y, handleY);  // along x only
    const int p = Path()->TrenchToPointIndex(0);
    ASSERT_GT(p, 0);
    EXPECT_FLOAT_EQ(XOf(Path()->Points[p - 1]), x - 0.2f);
    EXPECT_FLOAT_EQ(XOf(Path()->Points[p + 1]), x + 0.2f);
    ASSERT_NE(Stage()->trenchItems[0].Get(), nullptr);
    EXPECT_FLOAT_EQ(XOf(Stage()->trenchItems[0].Get()), x);

    // Past the second trench: the path is in x order again once the handle is let go.
    const float beyond = XOf(second) + 1.0f - x;
    LookAt(x + beyond * 0.5f);
    handle->OnUpdateScenePan();
    Step();
    Drag(ScreenPointOf(handle->GetGameObject()),
         {ScreenPointOf(handle->GetGameObject()).x + beyond * kPixelsPerUnit, 300.0f}, 6);
    EXPECT_TRUE(SortedByX(Path()->Points));
    EXPECT_TRUE(SortedByX(Path()->Trenches));
    EXPECT_EQ(Path()->Trenches[0], second);
    EXPECT_EQ(Path()->Trenches[1], first);
}

// A unit placed by the editor lands under the screen's middle on the enemy's side with its own
// handle, which drags it along x; starting the war takes every handle away.
TEST_F(LayoutEditorTest, APlacedUnitIsDraggedByItsHandleUntilTheWarStarts) {
    GameOverlayWindowCtrl* hud = Open(1);
    ASSERT_NE(hud, nullptr);
    LookAt(6.0f);
    hud->AddSceneItemForCustomBattle(kBunker);
    hud->CreateTrenchDragComponentItem(0);
    ASSERT_EQ(hud->StageItemDragComponents().size(), 2u);
    StageItemDragComponentCtrl* handle = hud->StageItemDragComponents().front();
    SceneItemBaseCtrl* bunker = handle->Data().sceneItem.Get();
    ASSERT_NE(bunker, nullptr);
    EXPECT_TRUE(bunker->isEnemy);
    EXPECT_NEAR(XOf(bunker->GetGameObject()), 6.0f, 0.01f);
    EXPECT_FLOAT_EQ(bunker->GetGameObject()->transform.Position().y,
                    Stage()->CameraClampLeft->transform.Position().y);
    EXPECT_EQ(handle->RectTransform->sizeDelta, StageItemDragComponentCtrl::kUnitSize);
    Step();

    const engine::Vector2 from = ScreenPointOf(handle->GetGameObject());
    const engine::Vector2 to{from.x - 2.0f * kPixelsPerUnit, from.y};
    Drag(from, to);
    EXPECT_NEAR(XOf(bunker->GetGameObject()), 6.0f + Travel(from, to), 0.02f);

    // The editor's bar offers the bunker and the wire, which have no price to show.
    hud->LoadItemButtonsForCustomBattle();
    std::vector<int> offered;
    for (ItemButtonCtrl* b :
         hud->BottomContainerForCustomBattle->GetComponentsInChildren<ItemButtonCtrl>(true)) {
        offered.push_back(b->itemId);
        EXPECT_FALSE(b->PricePanel->ActiveSelf()) << b->itemId;
    }
    EXPECT_EQ(offered, (std::vector<int>{kBunker, kWire}));

    hud->OnClickCustomBattlePlayButton();
    Step();
    EXPECT_TRUE(hud->StageItemDragComponents().empty());
    EXPECT_TRUE(hud->BottomContainer->ActiveSelf());
    EXPECT_FALSE(hud->BottomContainerForCustomBattle->ActiveSelf());
    EXPECT_FALSE(hud->CustomBattlePlayButton->ActiveSelf());
}

}  // namespace
