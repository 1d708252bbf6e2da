/*
 * Checks that StoreClock writes local times in one ISO-like form, reads them back unchanged, and
 * still reads the older month-first forms while rejecting malformed text.
 */
#include "progress/StoreClock.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreClock, StoredFormRoundTripsAndOldFormsRead) {
    for (StoreClock::LocalSeconds t :
         {StoreClock::FromCivil(1, 1, 1, 0, 0, 0), StoreClock::FromCivil(2024, 2, 29, 23, 59, 59),
          StoreClock::FromCivil(9999, 12, 31, 12, 0, 1)})
        EXPECT_EQ(StoreClock::Parse(StoreClock::Format(t)), t) << StoreClock::Format(t);
    EXPECT_EQ(StoreClock::Format(StoreClock::FromCivil(2020, 3, 4, 5, 6, 7)), "2020-03-04T05:06:07");

    struct Case {
        const char* text;
        std::optional<StoreClock::LocalSeconds> expected;
    };
    // 5 PM reads as hour 17 and 12 AM as hour 0. Month 13, hour 13 with PM, 30 February, missing
    // seconds and a trailing Z give no value.
    const Case cases[] = {
        {"3/4/2020 5:06:07 PM", StoreClock::FromCivil(2020, 3, 4, 17, 6, 7)},
        {"3/4/2020 12:06:07 AM", StoreClock::FromCivil(2020, 3, 4, 0, 6, 7)},
        {"03/04/2020 17:06:07", StoreClock::FromCivil(2020, 3, 4, 17, 6, 7)},
        {"13/4/2020 5:06:07 PM", std::nullopt},
        {"3/4/2020 13:06:07 PM", std::nullopt},
        {"2020-02-30T00:00:00", std::nullopt},
        {"2020-03-04T05:06", std::nullopt},
        {"2020-03-04T05:06:07Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreClock::Parse(c.text), c.expected) << c.text;
}

}  // namespace
