/*
 * Covers three widgets: a list that fills itself from a named template, a countdown and a progress
 * bar. The list test registers the template first, then feeds the same list object four times, so
 * each step builds on the items left by the one before. The countdown is checked as a plain
 * formatter and then running, frame by frame through Step, with its label and bar attached. The
 * bar test drives a filler rectangle and a percentage text directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "ui/CountDownTimerCtrl.h"
#include "ui/DataListComponentCtrl.h"
#include "ui/ProgressPanelCtrl.h"

namespace {

using engine::GameObject;

// Counts its SetData calls, so the test can tell an item that was filled again from one that was
// newly made. The id stays -1 until the first fill, and data must not be null.
struct LabelItem : UIBehaviour {
    int sets = 0;
    int id = -1;
    void SetData(const UIBehaviourOptions* data) override {
        ++sets;
        id = data->id;
    }
};

using WidgetsTest = EngineTest;

std::shared_ptr<UIBehaviourOptions> Item(int id) {
    auto o = std::make_shared<UIBehaviourOptions>();
    o->id = id;
    return o;
}

TEST_F(WidgetsTest, DataListReusesItemsByIdAndHidesInsteadOfDestroying) {
    engine::Templates::Register("LabelItem", [] {
        GameObject* o = GameObject::Create("LabelItem");
        o->AddComponent<LabelItem>();
        return o;
    });
    GameObject* listObject = GameObject::Create("List");
    auto* list = listObject->AddComponent<DataListComponentCtrl>();
    DataListComponentOptions data;
    data.prefab = "LabelItem";
    data.list = {Item(1), Item(2), Item(3)};
    list->SetData(&data);
    ASSERT_EQ(listObject->ChildCount(), 3);
    UIBehaviour* two = list->GetItem(2);

    list->Clear();
    data.list = {Item(3), Item(1)};
    // The children keep their creation order 1, 2, 3 although the data now says 3, 1. Item 2 stays
    // a child but is inactive, so the active ids read 1, 3.
    list->SetData(&data);
    EXPECT_EQ(listObject->ChildCount(), 3);  // reused, nothing new
    std::vector<int> shown;
    for (GameObject* c : listObject->Children())
        if (c->ActiveSelf()) shown.push_back(c->GetComponent<LabelItem>()->id);
    EXPECT_EQ(shown, (std::vector<int>{1, 3}));  // first-creation order on screen
    EXPECT_FALSE(two->GetGameObject()->ActiveSelf());
    // One fill from the first list and one from the second: the item for 3 kept its object and its
    // counter.
    EXPECT_EQ(static_cast<LabelItem*>(list->GetItem(3))->sets, 2);

    // Without the Clear the item for 2 would have stayed visible.
    data.list = {Item(2)};
    // Items 1 and 3 are still active from the previous list, which is why Remove(1) has something
    // to hide.
    list->SetData(&data);
    list->Remove(1);
    EXPECT_TRUE(two->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(list->GetItem(1)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(list->GetItem(9), nullptr);
    list->SetData(static_cast<const DataListComponentOptions*>(nullptr));
    EXPECT_EQ(listObject->ChildCount(), 3);
}

TEST_F(WidgetsTest, CountdownLabelsInBothFormats) {
    struct Case {
        int left;
        bool labelFormat, showSeconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. In label format 59 drops the hours and minutes, while 125
    // keeps a leading "0h"; in clock format the hours vanish when they are zero.
    const Case cases[] = {
        {3725, false, false, "01:02:05"}, {3725, true, true, "1h 2m 5s"}, {3725, true, false, "1h 2m"},
        {59, true, true, "59s"},          {59, false, false, "00:59"},    {125, true, true, "0h 2m 5s"},
        {0, false, false, "00:00"},
    };
    GameObject* o = GameObject::Create("Timer");
    auto* timer = o->AddComponent<CountDownTimerCtrl>();
    for (const Case& c : cases) {
        timer->labelFormat = c.labelFormat;
        timer->showSeconds = c.showSeconds;
        EXPECT_EQ(timer->Format(c.left), c.text) << c.left;
    }
}

TEST_F(WidgetsTest, CountdownRunsOnRealTimeStopsAtZeroAndFillsItsBar) {
    GameObject* o = GameObject::Create("Timer");
    o->AddComponent<engine::RectTransform>();
    auto* label = o->AddComponent<engine::Text>();
    auto* timer = o->AddComponent<CountDownTimerCtrl>();
    auto* bar = GameObject::Create("Bar")->AddComponent<ProgressPanelCtrl>();
    timer->TimerText = label;
    timer->ProgressBar = bar;
    timer->enableProgressBar = true;
    Step();
    EXPECT_EQ(label->GetText(), "");
    // Three seconds are left out of four in total, so the bar starts a quarter full rather than
    // empty.
    timer->SetTime(3, 4);
    engine::Time::timeScale = 0.0f;  // paused game: the countdown goes on
    // 61 frames last about 1.017 s, just past one whole second. The label then shows 2 and the bar
    // (4 - 2) / 4 = 0.5; a bar following the exact fraction would stand near 0.504 and fail.
    Step(61, 1.0f / 60.0f);
    EXPECT_EQ(label->GetText(), "00:02");
    EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.5f);
    Step(300);
    EXPECT_EQ(label->GetText(), "00:00");
    EXPECT_FLOAT_EQ(bar->ShownProgress(), 1.0f);
}

TEST_F(WidgetsTest, ProgressBarWidthAndPercentage) {
    GameObject* o = GameObject::Create("Bar");
    auto* bar = o->AddComponent<ProgressPanelCtrl>();
    GameObject* f = GameObject::Create("Filler", o);
    auto* filler = f->AddComponent<engine::RectTransform>();
    // This is the width that counts as 100%, so it has to be set before the first SetProgress.
    filler->sizeDelta = {225, 30};
    GameObject* p = GameObject::Create("Percent", o);
    p->AddComponent<engine::RectTransform>();
    bar->ProgressFiller = filler;
    bar->PercentageText = p->AddComponent<engine::Text>();
    const std::pair<float, std::pair<float, const char*>> cases[] = {
        {1.7f, {225.0f, "100%"}}, {-0.2f, {0.0f, "0%"}}, {0.456f, {102.6f, "45%"}}};
    // The order matters: the second case shrinks the filler to 0, yet the third still gives 0.456
    // * 225 = 102.6, so the full width can't be taken from the current size. The percentage is
    // cut, not rounded: 45.6 shows as 45%.
    for (const auto& [val, want] : cases) {
        bar->SetProgress(val);
        EXPECT_NEAR(filler->Size().x, want.first, 0.01f) << val;
        EXPECT_FLOAT_EQ(filler->Size().y, 30.0f);
        EXPECT_EQ(bar->PercentageText->GetText(), want.second) << val;
    }
}

}  // namespace
