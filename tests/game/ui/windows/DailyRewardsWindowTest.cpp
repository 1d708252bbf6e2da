/*
 * Walks the seven-day reward calendar through chosen dates by pinning the store clock, then claims
 * through the button, the window's methods or the calendar itself. Each claim moves progress on by
 * one reward, whatever the number of days between claims, and the saved last day blocks a second
 * claim on that day or an earlier one. The steps within a test depend on each other: coins,
 * statuses and the saved day carry over from one date to the next.
 */
#include "ui/windows/DailyRewardsWindowCtrl.h"

#include "engine/storage/Prefs.h"
#include "game/ui/windows/WindowsFixture.h"
#include "progress/StoreClock.h"
#include "ui/windows/DailyRewardsCalendar.h"

namespace {

using windowstest::WindowsTest;
using Status = SevenDaysRewardItemCtrl::status;

class DailyRewardsWindowTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitReturningPlayer();
    }
    // Pins the clock to a day in June 2024. The default of noon keeps the time far from midnight,
    // so the day changes through the argument alone.
    void At(int day, int hour = 12) {
        StoreClock::SetNowForTests(StoreClock::FromCivil(2024, 6, day, hour, 0, 0));
    }
    // Callers take the returned pointer afresh after each date change instead of relying on the
    // earlier one.
    DailyRewardsWindowCtrl* Show() {
        ui->ShowDailyRewardsWindow();
        return Open<DailyRewardsWindowCtrl>();
    }
    // Statuses come in calendar order, so index 0 is day 1 and index 3 is day 4.
    std::vector<Status> Statuses(DailyRewardsWindowCtrl* w) {
        std::vector<Status> out;
        for (int id : items->GetSevenDaysRewards())
            out.push_back(w->GetStatusOfReward(id));
        return out;
    }
};

TEST_F(DailyRewardsWindowTest, OneRewardPerDayAcrossAMissedDayAndAClockSetBack) {
    At(1);
    DailyRewardsWindowCtrl* w = Show();
    ASSERT_NE(w, nullptr);
    engine::GameObject* cells = Part(w, "Panel/DailyRewardsDataListComponent");
    ASSERT_EQ(cells->ChildCount(), 7);
    EXPECT_EQ(TextOf(w, "Panel/TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelText"),
              "TODAY'S REWARD");
    const int coins = Utils::GetCoinCount();
    Tap(Part(w, "Panel/ClaimButton"));
    EXPECT_EQ(Utils::GetCoinCount(), coins + 100);
    EXPECT_EQ(Statuses(w)[0], Status::COLLECTED);
    EXPECT_FALSE(w->ClaimButton->interactable);
    EXPECT_EQ(TextOf(w, "Panel/TodaysAndTomorrowsRewardPanel/TodaysAndTomorrowsRewardPanelText"),
              "TOMORROW'S REWARD");
    Tap(Part(w, "Panel/ClaimButton"));  // a second tap the same day grants nothing
    EXPECT_EQ(Utils::GetCoinCount(), coins + 100);

    // Taken and saved before it was shown: a restarted store still holds both.
    store.reset();
    // The old store is gone before the prefs are closed and reopened on the same folder, so the
    // new store starts from what was saved and not from memory.
    engine::Prefs::Close();
    engine::Prefs::Open(folder.Path());
    store = std::make_unique<LocalStore2>();
    EXPECT_EQ(Utils::GetCoinCount(), coins + 100);

    At(2);  // day 2: booster packs as gifts
    w = Show();
    EXPECT_EQ(Statuses(w)[1], Status::AVAILABLE);
    const int packs = store->GetBoosterCount(649);
    w->OnClickClaimButton();
    EXPECT_EQ(store->GetBoosterCount(649), packs + 2);

    // The last claim was on day 2, so days 3 and 4 went by unused. The third reward is offered,
    // not the fifth, and the statuses show two collected, one available and four still to come.
    At(5);  // two days missed: nothing lost, day 3 is next
    w = Show();
    EXPECT_EQ(Statuses(w), (std::vector<Status>{Status::COLLECTED, Status::COLLECTED, Status::AVAILABLE,
                                                Status::NOT_AVAILABLE, Status::NOT_AVAILABLE,
                                                Status::NOT_AVAILABLE, Status::NOT_AVAILABLE}));
    w->OnClickClaimButton();

    At(3);  // the clock set back before the last claim: refused, told, nothing saved
    const std::string before = engine::Prefs::GetString(DailyRewardsCalendar::kLastDayKey, "");
    w = Show();
    // -1 stands for no reward ready to collect.
    EXPECT_EQ(w->dailyRewardReadyForCollect, -1);
    EXPECT_FALSE(w->ClaimButton->interactable);
    EXPECT_EQ(TextOf(w, "Panel/MessageText"), DailyRewardsCalendar::kClockBehindText);
    const int coinsNow = Utils::GetCoinCount();
    // Goes around the disabled button with the fourth reward, the next one due, so the refusal has
    // to come from the claim itself.
    w->ClaimDailyReward(items->GetSevenDaysRewards()[3]);
    EXPECT_EQ(Utils::GetCoinCount(), coinsNow);
    EXPECT_EQ(engine::Prefs::GetString(DailyRewardsCalendar::kLastDayKey, ""), before);

    At(6);
    w = Show();
    EXPECT_EQ(TextOf(w, "Panel/MessageText"), "");
    // Day 6 is later than the last claim on day 5, so the fourth reward opens up; the refused
    // attempt on day 3 did not use it up.
    EXPECT_EQ(w->dailyRewardReadyForCollect, items->GetSevenDaysRewards()[3]);
}

TEST_F(DailyRewardsWindowTest, ASecondCalendarPaysMoreAndCountsOnFromDayEight) {
    const std::vector<int> days = items->GetSevenDaysRewards();
    for (int d = 1; d <= 7; ++d) {
        At(d);
        // Claims without a window. A successful claim returns a result that is not empty, so a
        // refused day fails here with its number.
        EXPECT_FALSE(DailyRewardsCalendar::Claim(days[static_cast<std::size_t>(d - 1)]).empty()) << d;
    }
    EXPECT_TRUE(store->IsTroopHired(411));  // day 7's linked reward
    At(8);
    DailyRewardsWindowCtrl* w = Show();
    ASSERT_NE(w, nullptr);
    // Cycles count from zero, so after seven claims the second round is 1 and its first cell reads
    // 7 + 1 = 8.
    EXPECT_EQ(w->cycle, 1);
    EXPECT_EQ(TextOf(w, "Panel/DailyRewardsDataListComponent/SevenDaysRewardItem/BG/DayText"), "DAY 8");
    const Data::DailyRewardItemData* first = items->GetDailyRewardItem(days[0]);
    // The second round doubles the amount under key 148 from 100 to 200, and the result is a
    // separate map. Scaling the shared record in place would raise the amount again with each
    // call.
    const Data::OrderedIntMap converted = w->GetConvertedReward(first->rewards);
    EXPECT_EQ(converted.Get(148, 0), 200);
    EXPECT_EQ(first->rewards.Get(148, 0), 100);  // the record's own map is untouched
    const int coins = Utils::GetCoinCount();
    w->OnClickClaimButton();
    // The coins paid must match the converted amount, not the 100 in the record.
    EXPECT_EQ(Utils::GetCoinCount(), coins + 200);
}

}  // namespace
