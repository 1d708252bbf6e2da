/*
 * Checks which pairs of boxes report trigger contacts and when their enter and exit callbacks
 * fire. The tests build boxes with Make, which ties both callbacks to a text log for each box,
 * then move, disable or destroy objects and run Step so the physics pass sees the change. Enter is
 * read after a Step, while the exits caused by deactivating or destroying an object are expected
 * before the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "support/EngineTest.h"

namespace {

using engine::BoxCollider2D;
using engine::GameObject;

class TriggerContactTest : public EngineTest {
protected:
    // A log entry names the other box, as in "enter wire". The box pointer is borrowed from its
    // game object and must not be used once that object is destroyed.
    struct Probe {
        BoxCollider2D* box = nullptr;
        std::vector<std::string> log;
    };

    Probe* Make(const std::string& name, float x, float width = 1.0f, bool trigger = true, int layer = 0) {
        GameObject* object = GameObject::Create(name);
        object->layer = layer;
        object->transform.SetPosition({x, 0.0f, 0.0f});
        // Held by unique_ptr so a Probe keeps its address when the vector grows; the callbacks
        // below capture the raw pointer.
        probes.push_back(std::make_unique<Probe>());
        Probe* probe = probes.back().get();
        probe->box = object->AddComponent<BoxCollider2D>();
        probe->box->size = {width, 1.0f};
        probe->box->isTrigger = trigger;
        probe->box->OnTriggerEnter.Add(
            [probe](BoxCollider2D* other) { probe->log.push_back("enter " + other->GetGameObject()->name); });
        probe->box->OnTriggerExit.Add(
            [probe](BoxCollider2D* other) { probe->log.push_back("exit " + other->GetGameObject()->name); });
        return probe;
    }

    void TearDown() override {
        // The layer table is static, so a pair left ignored would leak into the next test.
        engine::Physics2D::IgnoreLayerCollision(3, 4, false);
        EngineTest::TearDown();
        // Cleared last: an exit reported while the engine tears down would still write through the
        // captured Probe pointers.
        probes.clear();
    }

    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(TriggerContactTest, EnterOnceWhileOverlappingThenExitWhenApart) {
    Probe* wire = Make("wire", 0.0f);
    Probe* unit = Make("unit", -3.0f);
    Step();
    EXPECT_TRUE(unit->log.empty());
    // The centres are now 0.5 apart and the boxes 1 wide, so they overlap by half.
    unit->box->GetGameObject()->transform.SetPosition({-0.5f, 0.0f, 0.0f});
    // Five steps but one log entry: a contact that lasts is not reported again.
    Step(5);
    EXPECT_EQ(unit->log, std::vector<std::string>{"enter wire"});
    EXPECT_EQ(wire->log, std::vector<std::string>{"enter unit"});
    unit->box->GetGameObject()->transform.SetPosition({2.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_EQ(unit->log, (std::vector<std::string>{"enter wire", "exit wire"}));
    EXPECT_EQ(wire->log, (std::vector<std::string>{"enter unit", "exit unit"}));
}

TEST_F(TriggerContactTest, ExitFiresWhenTheOtherObjectIsDeactivatedOrDestroyed) {
    Probe* unit = Make("unit", 0.0f);
    Probe* a = Make("a", 0.2f);
    Probe* b = Make("b", -0.2f);
    Step();
    ASSERT_EQ(unit->box->ContactCount(), 2);
    a->box->GetGameObject()->SetActive(false);
    // No Step has run since SetActive, so the exit must come from that call itself.
    EXPECT_EQ(unit->log.back(), "exit a");
    engine::Destroy(b->box->GetGameObject());
    EXPECT_EQ(unit->log.back(), "exit b");
    EXPECT_EQ(unit->box->ContactCount(), 0);
    Step();
    // Switched back on, the box touches again.
    a->box->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(unit->log.back(), "enter a");
    // Deactivating the listener's own object ends its contacts too.
    unit->box->GetGameObject()->SetActive(false);
    EXPECT_EQ(a->log.back(), "exit unit");
    EXPECT_EQ(unit->log.back(), "exit a");
}

TEST_F(TriggerContactTest, SolidPairsAndIgnoredLayersNeverTouch) {
    Probe* solidA = Make("solidA", 0.0f, 1.0f, false);
    Probe* solidB = Make("solidB", 0.1f, 1.0f, false);
    Probe* u1 = Make("u1", 10.0f, 1.0f, true, 3);
    Probe* u2 = Make("u2", 10.1f, 1.0f, true, 4);
    // Shares layer 3 with u1, so those two touch, while u2 on layer 4 overlaps both and stays
    // silent.
    Make("u3", 10.2f, 1.0f, true, 3);
    engine::Physics2D::IgnoreLayerCollision(3, 4);
    Step();
    EXPECT_TRUE(solidA->log.empty());
    EXPECT_TRUE(solidB->log.empty());
    EXPECT_TRUE(u2->log.empty());
    EXPECT_EQ(u1->log, std::vector<std::string>{"enter u3"});
    // Asked with the layers swapped, since the setting holds for the pair in either order.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(4, 3));
}

TEST_F(TriggerContactTest, ManyBoxesInARowFindEveryNeighbour) {
    // Boxes 0.6 wide every 0.5: each touches its two neighbours only.
    std::vector<Probe*> row;
    // Positions run from 9.5 down to 0, so creation order is the reverse of order along x. Boxes
    // two places apart are 1.0 apart, more than the 0.6 width.
    for (int i = 0; i < 20; ++i)
        row.push_back(Make("b" + std::to_string(i), 0.5f * static_cast<float>(19 - i), 0.6f));
    Step();
    for (int i = 0; i < 20; ++i) {
        const int expected = (i == 0 || i == 19) ? 1 : 2;
        EXPECT_EQ(row[i]->box->ContactCount(), expected) << i;
    }
}

// A listener that moves a box mid-pass: the rest of the pass sees the box where it now stands.
TEST_F(TriggerContactTest, ABoxMovedByAListenerIsSeenAtItsNewPlaceInTheSamePass) {
    // In this order c looks at its contact with d, then a's exit moves c away, then d looks at c.
    Probe* c = Make("c", 10.0f);
    Probe* a = Make("a", 0.0f);
    Probe* b = Make("b", 0.5f);
    Probe* d = Make("d", 10.5f);
    Step();
    ASSERT_EQ(c->box->ContactCount(), 1);
    a->box->OnTriggerExit.Add([c](BoxCollider2D*) {
        c->box->GetGameObject()->transform.SetPosition({30.0f, 0.0f, 0.0f});
    });
    // b ends 5 away from both a and c, so it leaves a without gaining a new contact.
    b->box->GetGameObject()->transform.SetPosition({5.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(a->log.back(), "exit b");
    EXPECT_EQ(d->log.back(), "exit c");
    EXPECT_EQ(c->box->ContactCount(), 0);
}

}  // namespace
