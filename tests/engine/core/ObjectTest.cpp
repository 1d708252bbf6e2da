/*
 * Checks the life of objects and components: when hooks run, how activation passes down a tree,
 * what Destroy does at once and what it leaves to the end of the frame. Recorder components append
 * to the fixture's journal, Step drives whole frames, and the tests compare the journal with the
 * expected sequence. Hooks raised by AddComponent, SetActive or Destroy land in the journal inside
 * that call, so some tests clear it before the frames they want to look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Writes every hook it receives, tagged with its label, into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}
    // Journals the freeing of the memory as its own entry, apart from OnDestroy, which runs
    // earlier. The journal is not owned and must outlive the component.
    ~Recorder() override { _journal->push_back(_label + ".free"); }
    int updates = 0;

protected:
    void Awake() override { _Note("Awake"); }
    void OnEnable() override { _Note("OnEnable"); }
    void Start() override { _Note("Start"); }
    void Update() override {
        ++updates;
        _Note("Update");
    }
    void LateUpdate() override { _Note("LateUpdate"); }
    void OnDisable() override { _Note("OnDisable"); }
    void OnDestroy() override { _Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { _Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { _Note(f ? "Focus" : "Blur"); }

private:
    void _Note(const char* hook) { _journal->push_back(_label + "." + hook); }
    std::vector<std::string>* _journal;
    std::string _label;
};

// Two types without hooks, so that a query by type has something to match and something to pass
// over.
class Marker : public Component {};
class OtherMarker : public Component {};

using Journal = std::vector<std::string>;

// A manager in the game's pattern: a static instance set on creation, cleared in OnDestroy.
class Manager : public Component {
public:
    static inline Manager* instance = nullptr;

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override { instance = nullptr; }
};

}  // namespace

// The journal outlives TearDown's reset, which still raises OnDisable and OnDestroy.
class ObjectTest : public EngineTest {
protected:
    Journal j;
};

TEST_F(ObjectTest, HooksRunInFrameOrderAndStartOnceBeforeTheFirstUpdate) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));  // at once on an active object
    j.clear();
    Step(2);
    EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectTest, UpdateRunsInCreationOrderAndAComponentMadeDuringUpdateWaitsForTheNextFrame) {
    struct Spawner : Component {
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            // Keeps this to one spawn; Update runs again in the second frame and would add another
            // Recorder.
            if (done) return;
            done = true;
            GetGameObject()->AddComponent<Recorder>(j, "late");
        }
    };
    GameObject::Create("first")->AddComponent<Recorder>(&j, "first");
    // The pointer is filled in after AddComponent has returned, which is early enough because
    // Update first runs in Step.
    GameObject::Create("spawner")->AddComponent<Spawner>()->j = &j;
    GameObject::Create("second")->AddComponent<Recorder>(&j, "second");
    Step();
    // Drops the first frame's entries, among them late's Awake, so the comparison starts with
    // late.Start. That Start comes ahead of first.Update because waiting Starts run before the
    // Updates of a frame, while late.Update still comes last by creation order.
    j.clear();
    Step();
    EXPECT_EQ(j, (Journal{"late.Start", "first.Update", "second.Update", "late.Update", "first.LateUpdate",
                          "second.LateUpdate", "late.LateUpdate"}));
}

TEST_F(ObjectTest, InactiveObjectDefersAwakeAndStartUntilActivated) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    Recorder* r = o->AddComponent<Recorder>(&j, "o");
    Step(3);
    EXPECT_TRUE(j.empty());
    o->SetActive(true);
    EXPECT_EQ(j, (Journal{"o.Awake", "o.OnEnable"}));
    Step();
    EXPECT_EQ(r->updates, 1);
    // Off and on again between two frames gives one OnDisable and one OnEnable at once, without
    // waiting for a frame.
    o->SetActive(false);
    o->SetActive(true);
    Step();
    // Awake and Start never repeat; enable and disable pair up.
    EXPECT_EQ(j, (Journal{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate", "o.OnDisable",
                          "o.OnEnable", "o.Update", "o.LateUpdate"}));
}

TEST_F(ObjectTest, ParentActivationDrivesChildrenAndDisabledComponentsSkipUpdate) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent);
    Recorder* r = child->AddComponent<Recorder>(&j, "c");
    Step();
    parent->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_EQ(r->updates, 1);
    // The child is already inactive through its parent, so clearing its own flag raises no second
    // OnDisable.
    child->SetActive(false);
    parent->SetActive(true);  // child stays off by its own flag
    Step();
    EXPECT_EQ(r->updates, 1);
    child->SetActive(true);
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(r->updates, 1);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(r->updates, 2);
    // The parent going off and SetEnabled(false) make 2 disables. Creation, the child's
    // SetActive(true) and SetEnabled(true) make 3 enables. Calls that left the child's effective
    // state as it was added nothing.
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.OnDisable"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.OnEnable"), 3);
}

TEST_F(ObjectTest, DestroyDetachesAtOnceNullsRefsAndFreesAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    GameObject* grandchild = GameObject::Create("grandchild", child);
    Recorder* r = grandchild->AddComponent<Recorder>(&j, "g");
    GameObject::Create("sibling", parent);
    // A Ref reads as null as soon as its target is destroyed, while the raw pointers stay readable
    // until the end of the frame. The test needs both kinds to tell the two moments apart.
    Ref<GameObject> childRef = child;
    Ref<Recorder> recorderRef = r;
    Step();
    j.clear();

    Destroy(child);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(parent->ChildCount(), 1);
    EXPECT_EQ(parent->Find("child"), nullptr);
    EXPECT_EQ(parent->Find("child/grandchild"), nullptr);
    // Passing true includes inactive objects, so an empty result means the component has left the
    // tree and is not merely hidden.
    EXPECT_TRUE(parent->GetComponentsInChildren<Recorder>(true).empty());
    EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
    // Deactivated and ended at once, but the memory is still there for the rest of the frame.
    EXPECT_EQ(j, (Journal{"g.OnDisable", "g.OnDestroy"}));
    EXPECT_EQ(grandchild->name, "grandchild");
    EXPECT_FALSE(child->ActiveInHierarchy());

    Step();
    EXPECT_EQ(j, (Journal{"g.OnDisable", "g.OnDestroy", "g.free"}));  // no Update after Destroy
}

TEST_F(ObjectTest, DestroyingDuringUpdateStopsLaterHooksOfThatFrame) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim != nullptr) Destroy(victim);
            // Cleared so that a further frame would not touch an object freed at the end of this
            // one.
            victim = nullptr;
        }
    };
    // The killer is created first so that its Update comes before the victim's. Starts run ahead
    // of the Updates, so v.Start is journaled, but v.Update and v.LateUpdate are not.
    GameObject::Create("killer")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>(&j, "v");
    FindObjectOfType<Killer>()->victim = victim;
    Step();
    EXPECT_EQ(j, (Journal{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy", "v.free"}));
}

TEST_F(ObjectTest, BadDestroysLogAndDoNothing) {
    LogCapture log;
    GameObject* o = GameObject::Create("twice");
    Marker* m = o->AddComponent<Marker>();
    Destroy(m);
    Destroy(m);
    Destroy(o);
    Destroy(o);
    Destroy(static_cast<GameObject*>(nullptr));
    // The repeated Destroy(m), the repeated Destroy(o) and the null call warn once each. The first
    // Destroy(o) does not, although its component was destroyed before it.
    EXPECT_EQ(log.Warnings(), 3);
    EXPECT_TRUE(log.Contains("\"twice\" is already destroyed"));
    Step();
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
    GameObject* o = GameObject::Create("later");
    Ref<GameObject> ref = o;
    // Sixty default steps make one second, so 0.5 s is 30 frames. After 29 the clock stands at
    // about 0.483 s and the object lives; the 100 frames at time scale 0 add no game time, and one
    // more normal frame reaches the deadline.
    Destroy(o, 0.5f);
    Step(29);
    EXPECT_TRUE(ref);
    Time::timeScale = 0.0f;
    Step(100);
    EXPECT_TRUE(ref);
    Time::timeScale = 1.0f;
    Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, ComponentDestroyedAloneLeavesItsObject) {
    GameObject* o = GameObject::Create("o");
    Recorder* r = o->AddComponent<Recorder>(&j, "r");
    o->AddComponent<Marker>();
    Step();
    Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(o->GetComponent<Marker>(), nullptr);
    Step();
    // Once the frame has ended, the destroyed component is gone from the object's own list too,
    // and Marker is what remains.
    EXPECT_EQ(o->_Components().size(), 1u);
    EXPECT_TRUE(o->IsAlive());
}

TEST_F(ObjectTest, ComponentQueriesFollowTheHierarchy) {
    GameObject* root = GameObject::Create("root");
    Marker* rootMarker = root->AddComponent<Marker>();
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    OtherMarker* bOther = b->AddComponent<OtherMarker>();
    Marker* bMarker = b->AddComponent<Marker>();
    GameObject* hidden = GameObject::Create("hidden", root);
    Marker* hiddenMarker = hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(b->GetComponentInParent<Marker>(), bMarker);  // itself first
    EXPECT_EQ(a->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(root->GetComponentInChildren<OtherMarker>(), bOther);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{rootMarker, bMarker}));
    // The walk goes depth first with parents before children: bMarker, two levels down, comes
    // ahead of hiddenMarker, one level down, because a was added to root before hidden.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true),
              (std::vector<Marker*>{rootMarker, bMarker, hiddenMarker}));
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(), rootMarker);  // the inactive object itself is skipped
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(true), hiddenMarker);
    EXPECT_EQ(root->Find("a/b"), b);
    EXPECT_EQ(root->Find("hidden"), hidden);  // inactive children are found by path
    EXPECT_EQ(root->Find("b"), nullptr);      // only direct children by name
    EXPECT_EQ(root->Find("a/missing"), nullptr);
    EXPECT_EQ(GameObject::FindActive("b"), b);
    EXPECT_EQ(GameObject::FindActive("hidden"), nullptr);
}

TEST_F(ObjectTest, SetParentKeepsOrderRefusesCyclesAndMovesActivation) {
    LogCapture log;
    GameObject* p = GameObject::Create("p");
    GameObject* c1 = GameObject::Create("c1", p);
    GameObject* c2 = GameObject::Create("c2", p);
    GameObject* other = GameObject::Create("other");
    other->SetActive(false);
    // Both calls are refused with an error: an object cannot be its own parent, and putting p
    // under c2 would close a loop, since c2 is a child of p.
    c1->SetParent(c1);
    p->SetParent(c2);
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(p->Parent(), nullptr);
    // Moves c1 to the end, so the children go from c1, c2 to c2, c1.
    c1->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), c2);
    EXPECT_EQ(c1->GetSiblingIndex(), 1);
    // The own flag of c2 stays on; it turns inactive through its new parent.
    c2->SetParent(other);
    EXPECT_FALSE(c2->ActiveInHierarchy());
    EXPECT_EQ(p->ChildCount(), 1);
    EXPECT_TRUE(c2->IsChildOf(other));
}

TEST_F(ObjectTest, ApplicationPauseAndFocusReachAwakeComponentsOfActiveObjects) {
    GameObject::Create("on")->AddComponent<Recorder>(&j, "on");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>(&j, "off");
    // Switched off after its component has awoken, so it is the inactive object that keeps the
    // pause and focus hooks away, not a missing Awake.
    off->SetActive(false);
    j.clear();
    bool event = false;
    Application::PauseChanged().Add([&](bool p) { event = p; });
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change: nothing raised
    Application::SetFocused(false);
    Application::SetPaused(false);
    EXPECT_EQ(j, (Journal{"on.Pause", "on.Blur", "on.Resume"}));
    EXPECT_FALSE(event);
}

TEST_F(ObjectTest, ResetEndsEverythingWithOnDestroyAndLeavesOldRefsNull) {
    GameObject* o = GameObject::Create("manager");
    o->AddComponent<Manager>();
    // Shields the object from scene loads, but Reset ends it all the same.
    DontDestroyOnLoad(o);
    Ref<GameObject> ref = o;
    ASSERT_NE(Manager::instance, nullptr);
    Runtime::Reset();
    EXPECT_EQ(Manager::instance, nullptr);
    EXPECT_FALSE(ref);
    // A fresh object may take the freed slot; the old Ref must still read null.
    GameObject::Create("fresh");
    EXPECT_FALSE(ref);
}
