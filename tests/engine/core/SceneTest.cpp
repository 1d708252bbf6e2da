/*
 * Checks how scenes are swapped and how objects are built from templates. Both work from
 * registered builder functions: loading a scene ends the old scene's objects, apart from those
 * kept by DontDestroyOnLoad, and then runs the new builder, while Instantiate runs a template's
 * builder and holds back Awake until the tree is whole. Probe components write to a journal, which
 * shows the order of the hooks and what Awake could see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/log/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
// Reads the object's name at the moment of the hook, so the journal also shows whether the final
// name was set by then.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    void Awake() override {
        // Sees the whole tree it was built in.
        GameObject* child = GetGameObject()->Find("child");
        _journal->push_back(GetGameObject()->name +
                            (child != nullptr ? " awake with child" : " awake alone"));
    }
    void Start() override { _journal->push_back(GetGameObject()->name + " start"); }
    void OnDestroy() override { _journal->push_back(GetGameObject()->name + " destroyed"); }

private:
    std::vector<std::string>* _journal;
};
}  // namespace

class SceneTest : public EngineTest {
protected:
    std::vector<std::string> journal;

    void SetUp() override {
        EngineTest::SetUp();
        // The builders capture this, so they must not run once the fixture object is gone.
        // GoogleTest makes a new fixture object for each test, and SetUp registers the builders
        // again for it.
        SceneManager::Register("LoadingScene", [this] {
            GameObject* keeper = GameObject::Create("keeper");
            keeper->AddComponent<Probe>(&journal);
            DontDestroyOnLoad(keeper);
            GameObject::Create("bar")->AddComponent<Probe>(&journal);
        });
        SceneManager::Register("MainScene",
                               [this] { GameObject::Create("menu")->AddComponent<Probe>(&journal); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneButKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::LoadScene("LoadingScene"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScene");
    GameObject* keeper = GameObject::FindActive("keeper");
    // Not marked for survival itself; it outlives the load because its parent does.
    GameObject* keeperChild = GameObject::Create("kept child", keeper);
    // Held in a Ref because the next load destroys bar, and a raw pointer could not be tested
    // after that.
    Ref<GameObject> bar = GameObject::FindActive("bar");
    ASSERT_TRUE(bar);
    SceneManager::LoadScene("MainScene");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_FALSE(bar);
    EXPECT_TRUE(keeper->IsAlive());
    EXPECT_TRUE(keeperChild->IsAlive());
    EXPECT_NE(GameObject::FindActive("menu"), nullptr);
    // The end of bar comes before menu wakes, so the old scene is taken down first. No start entry
    // appears because no frame has run.
    EXPECT_EQ(journal, (std::vector<std::string>{"keeper awake alone", "bar awake alone", "bar destroyed",
                                                 "menu awake alone"}));
}

TEST_F(SceneTest, HeldAsyncLoadStopsAtNinetyPercentAndActivatesOnALaterFrame) {
    SceneManager::LoadScene("LoadingScene");
    auto op = SceneManager::LoadSceneAsync("MainScene");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    int completed = 0;
    op->Completed().Add([&] { ++completed; });
    std::vector<float> progress;
    for (int i = 0; i < 10; ++i) {
        Step();
        progress.push_back(op->Progress());
    }
    // Entry i is read after i + 1 frames, so this is the value after kLoadFrames frames. The last
    // entry shows that the load then waits at 0.9 for as long as activation is held.
    EXPECT_FLOAT_EQ(progress[SceneManager::kLoadFrames - 1], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScene");

    op->allowSceneActivation = true;
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScene");  // not within the same call
    // The frame picks up the flag, swaps the scenes, raises Completed once and still runs Start on
    // the new components.
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_NE(GameObject::FindActive("keeper"), nullptr);
    EXPECT_EQ(GameObject::FindActive("bar"), nullptr);
    // The new scene's components start in the frame it activated in.
    EXPECT_EQ(journal.back(), "menu start");
}

TEST_F(SceneTest, UnknownScenesLogAndChangeNothing) {
    LogCapture log;
    SceneManager::LoadScene("LoadingScene");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // One error from each failed call. The async one returns null in place of an operation, so a
    // caller has to check before using it.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingScene");
}

class TemplateTest : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(TemplateTest, InstantiateBuildsAFreshNamedCopyThatWakesWhenWhole) {
    Templates::Register("Soldier", [&] {
        // Instantiate replaces this name with the template's, and does so before Awake, as the
        // journal entries show.
        GameObject* root = GameObject::Create("built");
        root->transform.localPosition = {1, 2, 0};
        root->AddComponent<Probe>(&journal);  // before its child exists
        GameObject::Create("child", root);
        return root;
    });
    GameObject* container = GameObject::Create("container");
    container->transform.localPosition = {10, 0, 0};
    GameObject* a = Instantiate("Soldier", container);
    GameObject* b = Instantiate("Soldier", container);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->name, "Soldier");
    EXPECT_EQ(a->Parent(), container);
    EXPECT_EQ(a->transform.localPosition, Vector3(1, 2, 0));
    // The builder's position counts as local to the container: 10 + 1 = 11 and 0 + 2 = 2.
    EXPECT_EQ(a->transform.Position(), Vector3(11, 2, 0));
    EXPECT_EQ(container->ChildCount(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Soldier awake with child", "Soldier awake with child"}));
}

TEST_F(TemplateTest, InstantiateUnderAnInactiveParentWaitsToWake) {
    Templates::Register("Unit", [&] {
        GameObject* root = GameObject::Create("u");
        root->AddComponent<Probe>(&journal);
        return root;
    });
    GameObject* pool = GameObject::Create("pool");
    pool->SetActive(false);
    GameObject* u = Instantiate("Unit", pool);
    EXPECT_TRUE(journal.empty());
    // Leaving the inactive pool makes the object active in the hierarchy, and Awake runs inside
    // this call without a frame.
    u->SetParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Unit awake alone"}));
}

TEST_F(TemplateTest, UnknownTemplateLogsAndReturnsNull) {
    LogCapture log;
    EXPECT_EQ(Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nothing"));
}
