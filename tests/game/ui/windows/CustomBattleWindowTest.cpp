/*
 * Plays the custom battle window the way a player would, by tapping its toggles and typing in its
 * fields, then reads the result from the manager's mission and selected troops. The fixture opens
 * the window for a returning player before each test, and the tests reach its parts by path below
 * "Panel/". Pressing Play is what carries the choices over, so the mission is read after that tap.
 * The last two tests check how the text fields clean what is typed.
 */
#include "ui/windows/CustomBattleWindowCtrl.h"

#include <algorithm>

#include "battle/WaypointsHelperCtrl.h"
#include "game/ui/windows/WindowsFixture.h"

namespace {

using windowstest::WindowsTest;

class CustomBattleWindowTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitReturningPlayer();
        ui->ShowCustomBattleWindow();
        w = Open<CustomBattleWindowCtrl>();
        ASSERT_NE(w, nullptr);
    }
    engine::GameObject* P(const std::string& path) { return Part(w, "Panel/" + path); }
    // Lists the item ids in child order, which is the order on screen. Each child of the panel
    // must carry the item button component, since it is dereferenced unchecked.
    std::vector<int> ToggleIds(const std::string& panel) {
        std::vector<int> ids;
        for (engine::GameObject* c : P(panel)->Children())
            ids.push_back(c->GetComponent<CustomBattleWindowItemButtonCtrl>()->itemId);
        return ids;
    }
    CustomBattleWindowCtrl* w = nullptr;
};

TEST_F(CustomBattleWindowTest, UntouchedPlayUsesTheShownDefaults) {
    Tap(P("PlayButton"));
    const auto& m = manager->Mission();
    EXPECT_EQ(m.currentMissionType, Data::MissionType::CUSTOM);
    EXPECT_EQ(m.difficulty, Data::Difficulty::MEDIUM);
    EXPECT_EQ(m.mapLength, Data::MapLength::MEDIUM);
    // The toggle shown on is Balanced: the value must follow it, not the field's own start value.
    EXPECT_EQ(m.aiSetting, Data::AISetting::BALANCED);
    EXPECT_EQ(m.selectedBG, "BG_1");
    // The player's morale follows the difficulty: 150 here on medium, 100 on hard and 200 on easy
    // in the next test. The enemy's is checked for medium alone.
    EXPECT_EQ(m.moraleUser, 150);
    EXPECT_EQ(m.moraleEnemy, 150);
    EXPECT_EQ(m.trenchCount, 2);
    EXPECT_FALSE(m.bunkersEnabled);
    EXPECT_FALSE(m.wiresEnabled);
    // The first ground and the first air unit, read at Play with no delay.
    EXPECT_EQ(manager->selectedTroops, (std::vector<int>{56, 644}));
    // Passes both when the window is already inactive and when it is still playing its closing.
    EXPECT_FALSE(w->IsActive() && !w->isClosing);
}

TEST_F(CustomBattleWindowTest, ChoicesReachTheBattleAndSurviveReopening) {
    const std::vector<int> ground = ToggleIds("Units/GroundArea/UnitsAvailablePanel");
    // Units 66 and 76 must not be offered in the ground list at all, not even as locked rows.
    EXPECT_EQ(std::count(ground.begin(), ground.end(), 66), 0);
    EXPECT_EQ(std::count(ground.begin(), ground.end(), 76), 0);
    EXPECT_EQ(ground.front(), 56);
    // The first unit is hired at start; the second is turned on, a locked one refuses.
    Utils::SetXP(1000000);  // every rank reached: locked now means not hired
    store->HireTroop(57, true);
    // The rows were built before unit 57 was hired, so the window is refreshed before its toggle
    // is tapped.
    w->Refresh();
    engine::GameObject* panel = P("Units/GroundArea/UnitsAvailablePanel");
    Tap(panel->GetChild(1)->Find("Toggle"));
    auto* last = panel->GetChild(panel->ChildCount() - 1)->GetComponent<CustomBattleWindowItemButtonCtrl>();
    ASSERT_TRUE(last->isLocked);
    Tap(last->GetGameObject()->Find("Toggle"));
    EXPECT_FALSE(last->Toggle->IsOn());

    Tap(P("Difficulty/HardToggle"));
    Tap(P("MapLength/LongMapToggle"));
    Tap(P("Opponent/AggressiveToggle"));
    Tap(P("Backgrounds/BG4"));
    Tap(P("Options/WiresToggle"));
    Tap(
        P("Play"
          "Button"));
    const auto& m = manager->Mission();
    EXPECT_EQ(m.moraleUser, 100);
    EXPECT_EQ(m.mapLength, Data::MapLength::LONG);
    EXPECT_EQ(m.aiSetting, Data::AISetting::AGGRESSIVE);
    EXPECT_EQ(m.selectedBG, "BG_4");
    EXPECT_TRUE(m.wiresEnabled);
    // 56 and 644 were on by default and 57 was added by the tap, so the ground units come first
    // and the air unit last.
    EXPECT_EQ(manager->selectedTroops, (std::vector<int>{56, 57, 644}));

    // The running mission is unloaded before the window is opened a second time.
    manager->UnloadMission();
    ui->ShowCustomBattleWindow();
    CustomBattleWindowCtrl* again = Open<CustomBattleWindowCtrl>();
    ASSERT_EQ(again, w);  // one window object, shown as the player left it
    EXPECT_TRUE(w->HardToggle->IsOn());
    // BG is indexed from zero, so entry 3 is the BG4 toggle tapped earlier.
    EXPECT_TRUE(w->BG[3]->IsOn());
    Tap(P("Difficulty/EasyToggle"));
    Tap(P("PlayButton"));
    EXPECT_EQ(manager->Mission().moraleUser, 200);
}

TEST_F(CustomBattleWindowTest, TrenchFieldIsClampedAsTyped) {
    struct Case {
        const char* typed;
        // The accepted range is 0 to 5: "9" becomes "5" and "-3" becomes "0". An empty field stays
        // empty instead of turning into "0".
        const char* shown;
    } const cases[] = {{"9", "5"}, {"-3", "0"}, {"4", "4"}, {"", ""}};
    for (const Case& c : cases) {
        // Emptied first so that each case is typed into a blank field and not after the previous
        // text.
        w->TrenchesInputField->SetText("");
        if (*c.typed != '\0') Type(P("Options/TrenchesInputField"), c.typed);
        EXPECT_EQ(w->TrenchesInputField->GetText(), c.shown) << c.typed;
    }
}

TEST_F(CustomBattleWindowTest, LayoutCodeKeepsOnlyWhatTheLayoutKnows) {
    // The question mark, semicolon and tab are dropped, while the dash, T, x and B stay in their
    // order. Overlong input is cut to kMaxCodeLength.
    EXPECT_EQ(CustomBattleWindowCtrl::CleanLayoutCode("--T-?x;B\tT"), "--T-xBT");
    EXPECT_EQ(CustomBattleWindowCtrl::CleanLayoutCode(std::string(10000, 'T')).size(),
              CustomBattleWindowCtrl::kMaxCodeLength);

    Type(P("Code/CodeInputField"), "-T-rm -rf-T");
    // Dropping r, m, the space, r and f from the typed text leaves three dashes between the two
    // T's. The player is also told through the message text.
    EXPECT_EQ(w->CodeInputField->GetText(), "-T---T");
    EXPECT_NE(TextOf(w, "Panel/Code/CodeMessageText"), "");
    Tap(P("PlayButton"));
    ASSERT_NE(manager->stage, nullptr);
    EXPECT_EQ(manager->stage->WaypointsHelper->Trenches.size(), 2u);
}

}  // namespace
