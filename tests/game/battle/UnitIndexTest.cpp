#include "battle/UnitIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace {

std::set<int> Near(const UnitIndex& index, float lo, float hi) {
    std::set<int> slots;
    index.ForEachNear(lo, hi, [&](int slot) { EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot; });
    return slots;
}

// Whatever the moves, a window hands out every slot whose x lies in it, each once.
TEST(UnitIndex, AWindowHoldsEveryUnitInItAfterAnyMoves) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> along(-30.0f, 30.0f);
    UnitIndex index;
    std::vector<float> xs;
    for (int slot = 0; slot < 60; ++slot) {
        xs.push_back(along(random));
        index.Add(slot, xs.back());
    }
    for (int round = 0; round < 200; ++round) {
        const int slot = static_cast<int>(random() % xs.size());
        xs[static_cast<std::size_t>(slot)] =
            round % 3 == 0 ? along(random) : xs[static_cast<std::size_t>(slot)] + along(random) * 0.05f;
        index.Moved(slot, xs[static_cast<std::size_t>(slot)]);
        const float lo = along(random);
        const float hi = lo + std::fabs(along(random)) * 0.3f;
        const std::set<int> found = Near(index, lo, hi);
        for (int s = 0; s < static_cast<int>(xs.size()); ++s) {
            const float x = xs[static_cast<std::size_t>(s)];
            if (x >= lo && x <= hi) {
                EXPECT_TRUE(found.count(s)) << "slot " << s << " at " << x;
            }
        }
    }
}

TEST(UnitIndex, OddPlacesAndOddWindows) {
    UnitIndex index;
    index.Add(0, 1.0f);
    index.Add(1, std::numeric_limits<float>::quiet_NaN());
    index.Add(2, 5.0e7f);
    index.Add(3, 40.0f);
    index.Add(7, 1.0f);  // not the next slot: ignored
    EXPECT_EQ(index.Size(), 4);
    // Units at no usable x are in every window; the caller's exact test sorts them out.
    EXPECT_EQ(Near(index, 0.0f, 2.0f), (std::set<int>{0, 1, 2}));
    // A window that is not a range visits everything.
    EXPECT_EQ(Near(index, 3.0f, -3.0f).size(), 4u);
    EXPECT_EQ(Near(index, std::numeric_limits<float>::quiet_NaN(), 1.0f).size(), 4u);
    EXPECT_EQ(Near(index, -std::numeric_limits<float>::infinity(), 0.0f).size(), 4u);
    // A window exactly on a bucket's edge still holds a unit there.
    index.Moved(3, 2.0f * UnitIndex::kBucketWidth);
    EXPECT_TRUE(Near(index, 0.0f, 2.0f * UnitIndex::kBucketWidth).count(3));
}

TEST(UnitIndex, AUnitStandingApartIsInEveryWindowUntilItMovesAgain) {
    UnitIndex index;
    index.Add(0, 0.0f);
    index.Add(1, 20.0f);
    index.SetApart(1, true);
    EXPECT_EQ(Near(index, -1.0f, 1.0f), (std::set<int>{0, 1}));
    EXPECT_EQ(Near(index, 19.0f, 21.0f), (std::set<int>{1}));  // once, not twice
    index.SetApart(1, false);
    EXPECT_EQ(Near(index, -1.0f, 1.0f), (std::set<int>{0}));
    // A slot placed anew (a pool refilled) takes its new x and stands at it.
    index.SetApart(1, true);
    index.Add(1, -0.5f);
    EXPECT_EQ(Near(index, 19.0f, 21.0f), (std::set<int>{}));
    EXPECT_EQ(Near(index, -1.0f, 1.0f), (std::set<int>{0, 1}));
}

class UnitIndexObjectsTest : public EngineTest {};

// A free pool slot lies where its last unit died; no search wants it, so none is handed it until its
// object is switched on again, wherever the window or the slot's place.
TEST_F(UnitIndexObjectsTest, ASlotWhoseObjectIsOffIsNeverHandedOut) {
    engine::GameObject* on = engine::GameObject::Create("on");
    engine::GameObject* off = engine::GameObject::Create("off");
    engine::GameObject* apart = engine::GameObject::Create("apart");
    UnitIndex index;
    index.Add(0, 1.0f, on->Slot());
    index.Add(1, 1.5f, off->Slot());
    index.Add(2, 1.2f, apart->Slot());
    index.Add(3, 1.1f);  // no object: always handed out
    index.SetApart(2, true);
    off->SetActive(false);
    apart->SetActive(false);
    EXPECT_EQ(Near(index, 0.0f, 2.0f), (std::set<int>{0, 3}));
    EXPECT_EQ(Near(index, 2.0f, -2.0f), (std::set<int>{0, 3}));  // a window that is not a range
    off->SetActive(true);
    apart->SetActive(true);
    EXPECT_EQ(Near(index, 0.0f, 2.0f), (std::set<int>{0, 1, 2, 3}));
}

TEST(UnitIndex, ACorpseIsPassedOverUntilItsSlotIsBackInPlay) {
    UnitIndex index;
    index.Add(0, 1.0f);
    index.Add(1, 1.2f);
    index.Add(2, 1.4f);
    index.SetApart(2, true);
    index.SetWaiting(1, true);
    index.SetWaiting(2, true);
    EXPECT_EQ(Near(index, 0.0f, 2.0f), (std::set<int>{0}));
    EXPECT_EQ(Near(index, 2.0f, -2.0f), (std::set<int>{0}));
    index.SetWaiting(1, false);
    index.SetWaiting(2, false);
    EXPECT_EQ(Near(index, 0.0f, 2.0f), (std::set<int>{0, 1, 2}));
}

TEST(UnitIndex, CountsTheSlotsHoldingEachRecord) {
    UnitIndex index;
    for (int slot = 0; slot < 3; ++slot)
        index.Add(slot, 0.0f);
    EXPECT_EQ(index.SlotsHolding(705), 0);
    index.SetRecord(0, 705);
    index.SetRecord(1, 705);
    index.SetRecord(2, 56);
    index.SetRecord(2, 56);  // the same record again counts once
    EXPECT_EQ(index.SlotsHolding(705), 2);
    EXPECT_EQ(index.SlotsHolding(56), 1);
    index.SetRecord(0, 56);
    index.SetRecord(1, -1);
    index.SetRecord(9, 705);  // no such slot
    EXPECT_EQ(index.SlotsHolding(705), 0);
    EXPECT_EQ(index.SlotsHolding(56), 2);
}

}  // namespace
