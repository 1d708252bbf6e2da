/*
 * Exercises the multiplayer session from message text to its effect on the battle, then host
 * discovery and the lobby's logic. A host and a client controller exchange JSON envelopes over an
 * in-process link; an envelope may wrap a room action, which the client raises through
 * OnRoomAction. Tests either send through the host or inject raw text under a chosen sender id,
 * which is how forged and malformed input gets in. Time moves only through Step, so intervals and
 * timeouts are counted in steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "game/battle/BattleFixture.h"
#include "multiplayer/LocalGameWindowCtrl.h"
#include "multiplayer/MC_LocalHelperCtrl.h"
#include "multiplayer/MultiplayerController.h"
#include "multiplayer/ServerDiscovery.h"
#include "multiplayer/StageMultiplayerHelperCtrl.h"
#include "multiplayer/Transport.h"

namespace {

using battletest::BattleTest;
using engine::json::Value;

// A host and a client message layer joined by an in-process link. Both share the one battle.
class MultiplayerTest : public BattleTest {
protected:
    // The links are connected before either controller attaches to its end. Each controller is
    // told the id of the other side, so the client takes "1" as its peer and the host takes "2".
    void SetUp() override {
        BattleTest::SetUp();
        InitReturningPlayer();
        client = engine::GameObject::Create("Client")->AddComponent<MultiplayerController>();
        host = engine::GameObject::Create("Host")->AddComponent<MultiplayerController>();
        hostLink.SetReceiver({});
        Multiplayer::LoopbackTransport::Connect(hostLink, clientLink);
        host->InitLocalMultiplayer();
        host->CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, true);
        host->AttachTransport(&hostLink, "2");
        client->InitLocalMultiplayer();
        client->CreateQuickGame(Data::MultiplayerMode::LOCAL_WIFI, false);
        client->AttachTransport(&clientLink, "1");
        // Records each room action the client lets through as printed JSON, so tests can compare
        // exact text and order, or show that nothing got through.
        client->OnRoomAction.Add([this](const Value& data) { roomActions.push_back(data.Print()); });
    }

    MultiplayerController* host = nullptr;
    MultiplayerController* client = nullptr;
    // The ids are those of the link's own end: text sent from hostLink reaches the client as
    // coming from "1".
    Multiplayer::LoopbackTransport hostLink{"1"};
    Multiplayer::LoopbackTransport clientLink{"2"};
    std::vector<std::string> roomActions;
};

// Compares whole strings, so key order and spacing are part of the contract. Null data must still
// give an empty object, and a quote inside a string must be escaped.
TEST(MultiplayerEnvelope, WrapsEveryEventAndAnEmptySnapshotByteForByte) {
    EXPECT_EQ(MultiplayerController::BuildEnvelope("roundTrip", nullptr),
              R"({"actionName":"roundTrip","data":{}})");
    Value data = Value::Object();
    data.Add("name", Value::String("a\"b"));
    EXPECT_EQ(MultiplayerController::BuildEnvelope("clientConnected", &data),
              R"({"actionName":"clientConnected","data":{"name":"a\"b"}})");

    // Without any battle loaded the snapshot still carries every key, with empty lists and false
    // flags.
    MultiplayerController controller;
    EXPECT_EQ(controller._GetSyncData().Print(),
              R"({"units":[],"killedUnits":[],"diedUnits":[],"warEnded":false,"warPassed":false})");
}

TEST_F(MultiplayerTest, RoomActionsTravelFromHostToClientAsTheStageSendsThem) {
    manager->LoadCampaign(3);
    SceneItemBaseCtrl* unit = manager->AddSceneItem(56, "", false, {1.0f, 2.0f, 0.0f});
    ASSERT_NE(unit, nullptr);
    Data::UserData me;
    me.id = "u1";
    // The stage helper is given no controller here; it sends through the shared instance. Pointing
    // that at the host makes the actions cross the link and land in the client's roomActions.
    MultiplayerController::instance = host;
    StageMultiplayerHelperCtrl stage(&me, nullptr);
    stage.SendDropUnit(*unit, false);
    stage.SendDropUnit(*unit, true, 3.5f, -1.0f);
    stage.SendUnitKilled("7");
    stage.SendOpenTrenchUnit(unit->instanceId, 2);
    stage.SendActivateMask();
    ASSERT_EQ(roomActions.size(), 5u);
    // Without a position the drop carries no posX/posY.
    EXPECT_EQ(roomActions[0].find("posX"), std::string::npos);
    EXPECT_NE(roomActions[0].find(R"("actionName":"dropUnit","data":{"userId":"u1","instanceId":")"),
              std::string::npos);
    // Whole floats keep a decimal part on the wire: -1.0f is written as -1.0.
    EXPECT_NE(roomActions[1].find(R"("useMask":true,"posX":3.5,"posY":-1.0})"), std::string::npos);
    EXPECT_EQ(roomActions[2], R"({"actionName":"unitKilled","data":{"userId":"u1","instanceId":"7"}})");
    EXPECT_NE(roomActions[3].find(R"("data":{"trenchIndex":2}})"), std::string::npos);
    EXPECT_EQ(roomActions[4], R"({"actionName":"activateMask","data":{"userId":"u1"}})");
}

TEST_F(MultiplayerTest, TheStageHelperHearsThePlayersActionsOnlyInAMultiplayerBattle) {
    host->StartGame();
    ASSERT_NE(manager->stage, nullptr);
    // Plenty of points, so that the price of a unit cannot be the reason why a drop sends nothing.
    manager->SetCurrentCouragePoints(100000);
    // The drop is made while the mode flag is off. The empty list that follows shows that the
    // flag, not the mere presence of a session, decides whether actions are sent.
    manager->DropUnit(56);
    EXPECT_TRUE(roomActions.empty());
    manager->isOnMultiplayerMode = true;
    SceneItemBaseCtrl* unit = manager->DropUnit(56);
    ASSERT_NE(unit, nullptr);
    manager->UseMask(false);
    ASSERT_EQ(roomActions.size(), 2u);
    EXPECT_NE(roomActions[0].find(R"("actionName":"dropUnit")"), std::string::npos);
    // The message names the unit by the id the local battle gave it.
    EXPECT_NE(roomActions[0].find(R"("instanceId":")" + unit->instanceId + "\""), std::string::npos);
    EXPECT_EQ(roomActions[0].find("posX"), std::string::npos);
    EXPECT_EQ(roomActions[1], R"({"actionName":"activateMask","data":{"userId":""}})");
}

TEST_F(MultiplayerTest, APeersDropPlacesAnEnemyAtThePathEndOrItsMirroredPosition) {
    manager->LoadCampaign(3);
    // The session only raises the action; applying it to the battle is up to the listener, so the
    // test adds one that handles drops.
    client->OnRoomAction.Add([this](const Value& data) {
        if (data.Get("actionName").AsString() == "dropUnit") manager->DropUnitMultiplayer(data.Get("data"));
    });
    // Stops inside the instanceId string. Each message completes the id and the fields, then
    // closes three objects: the drop's data, the room action and the envelope.
    const std::string head =
        R"({"actionName":"roomAction","data":{"actionName":"dropUnit","data":{"userId":"2","instanceId":")";
    // With no position given the unit goes to the end of the path, the place where this side's
    // enemies start.
    clientLink.Inject("1", head + R"(a1","itemId":56,"randomParameter":0.25,"useMask":true}}})");
    // The two players face each other, so x changes sign on arrival: a peer's 4.0 is -4.0 here.
    clientLink.Inject("1", head + R"(a2","itemId":56,"posX":4.0,"posY":0.5}}})");
    SceneItemBaseCtrl* atEnd = manager->GetSceneItemEnemyByInstanceId("a1");
    SceneItemBaseCtrl* mirrored = manager->GetSceneItemEnemyByInstanceId("a2");
    ASSERT_NE(atEnd, nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(atEnd->isEnemy);
    EXPECT_FLOAT_EQ(atEnd->randomParameter, 0.25f);
    EXPECT_TRUE(atEnd->isMaskActivated);
    EXPECT_FLOAT_EQ(atEnd->GetPosition().x, Stage()->WaypointsHelper->EndPoint->transform.Position().x);
    EXPECT_FLOAT_EQ(mirrored->GetPosition().x, -4.0f);
    EXPECT_FALSE(mirrored->isMaskActivated);
}

TEST_F(MultiplayerTest, HostileMessagesAreDroppedLoggedAndLeaveTheBattleAlone) {
    manager->LoadCampaign(3);
    // A valid drop left open after useMask. Rows append only a position, so the position is the
    // one thing that can make the message bad.
    const std::string drop =
        R"({"actionName":"roomAction","data":{"actionName":"dropUnit","data":{"userId":"2","instanceId":"9","itemId":56,"randomParameter":0.5,"randomPosX":0.1,"randomPosY":0.1,"useMask":false)";
    // Each unit is well formed on its own; the sheer number is what has to be refused.
    std::string manyUnits = R"({"actionName":"syncData","data":{"units":[)";
    for (int i = 0; i < 100000; ++i)
        manyUnits += std::string(i ? "," : "") + R"({"instanceId":"1","posX":1.0,"posY":1.0})";
    manyUnits += "]}}";
    // Forty balanced brackets: valid JSON, so only its depth can be the reason for the refusal.
    std::string deep =
        R"({"actionName":"roomAction","data":)" + std::string(40, '[') + std::string(40, ']') + "}";
    struct Case {
        const char* name;
        std::string sender;
        std::string text;
    };
    // Sender "1" is the client's peer and "3" is a stranger. The stranger's messages are well
    // formed, so they must fail on the sender alone, while the peer's must fail on action name,
    // unit id, number, size, syntax or shape.
    const std::vector<Case> cases = {
        {"a start from outside the session", "3", R"({"actionName":"startGame","data":{}})"},
        {"a fake connection event from outside", "3",
         R"({"actionName":"clientConnected","data":{"name":"x"}})"},
        {"an unknown action", "1", R"({"actionName":"formatDisk","data":{}})"},
        {"an unknown room action", "1",
         R"({"actionName":"roomAction","data":{"actionName":"win","data":{}}})"},
        {"a drop of a unit id that does not exist", "1",
         R"({"actionName":"roomAction","data":{"actionName":"dropUnit","data":{"itemId":987654}}})"},
        {"a position of 1e30", "1", drop + R"(,"posX":1e30,"posY":0.0}}})"},
        {"a position that overflows", "1", drop + R"(,"posX":1e39,"posY":0.0}}})"},
        {"a position of NaN", "1", drop + R"(,"posX":NaN,"posY":0.0}}})"},
        {"a snapshot of 100,000 units", "1", manyUnits},
        {"a message of 10 MB", "1",
         R"({"actionName":"syncData","data":{"pad":")" + std::string(10 << 20, 'x') + "\"}}"},
        {"a truncated envelope", "1", R"({"actionName":"startGame","da)"},
        {"nesting past the limit", "1", deep},
        {"data that is not an object", "1", R"({"actionName":"startGame","data":[1]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each row. All rows share one client and one battle, so damage done by
        // an earlier message could also surface in a later row.
        const int unitsBefore = LiveUnits();
        StageItemBaseCtrl* stageBefore = manager->stage;
        engine::LogCapture log;
        clientLink.Inject(c.sender, c.text);
        EXPECT_TRUE(roomActions.empty());
        EXPECT_EQ(LiveUnits(), unitsBefore);
        EXPECT_EQ(manager->stage, stageBefore);
        EXPECT_FALSE(client->opponentConnected);
        // This line is written when an event is dispatched, so its absence shows that the message
        // was stopped before that.
        EXPECT_FALSE(log.Contains("Multiplayer event"));
        // Only messages under the peer's id must leave a reason in the guard; for a stranger the
        // check passes either way.
        EXPECT_TRUE(c.sender != "1" || !client->Guard().LastDrop().empty());
    }

    // The same drop, sound, passes.
    clientLink.Inject("1", drop + R"(,"posX":3.0,"posY":1.0}}})");
    // Shows that the session survived every row, and that the refused drops failed on their
    // positions rather than on the shared prefix.
    EXPECT_EQ(roomActions.size(), 1u);
}

TEST_F(MultiplayerTest, EachKindOfDropIsLoggedOnce) {
    engine::LogCapture log;
    // Six bad messages of two kinds, an unknown action and broken JSON, may cost only two
    // warnings, so a noisy peer cannot flood the log.
    for (int i = 0; i < 3; ++i)
        clientLink.Inject("1", R"({"actionName":"nope"})");
    for (int i = 0; i < 3; ++i)
        clientLink.Inject("1", "{");
    EXPECT_EQ(log.Warnings(), 2);
}

TEST_F(MultiplayerTest, StartFromThePeerStartsTheBattle) {
    ASSERT_EQ(manager->stage, nullptr);
    // Sent straight through the link instead of by host->StartGame(), so the stage that appears
    // can only come from the client's handling of the message.
    hostLink.Send(MultiplayerController::BuildEnvelope("startGame", nullptr));
    EXPECT_NE(manager->stage, nullptr);
    EXPECT_EQ(client->boosterShieldCountMultiplayer, 1);
}

TEST_F(MultiplayerTest, TheHostSendsASnapshotEveryThreeSeconds) {
    host->latency = 0.0f;
    // The first snapshot is sent even though no campaign is loaded yet.
    Step(150, 0.02f);  // 3 s
    EXPECT_NE(host->LastSent().find(R"({"actionName":"syncData","data":{"units":[)"), std::string::npos);
    engine::LogCapture log;
    manager->LoadCampaign(3);
    SceneItemBaseCtrl* unit = manager->AddSceneItem(56, "", false, {1.0f, 2.0f, 0.0f});
    ASSERT_NE(unit, nullptr);
    Step(150, 0.02f);
    // The second interval has to carry the unit that was added in between.
    EXPECT_NE(host->LastSent().find(R"("units":[{"instanceId":")" + unit->instanceId + R"(","posX":)"),
              std::string::npos);
    EXPECT_TRUE(log.Contains("SyncDataAction"));
    host->DestroyQuickGame();
    // 200 steps of 0.02 s make 4 s, longer than the interval. The disconnect is still the last
    // message, so ending the game stopped the snapshots.
    Step(200, 0.02f);
    EXPECT_EQ(host->LastSent(), R"({"actionName":"serverDisconnected","data":{}})");
}

TEST_F(MultiplayerTest, RoundTripIsAnsweredAndMeasuredOnRealTime) {
    engine::LogCapture log;
    hostLink.Send(MultiplayerController::BuildEnvelope("roundTrip", nullptr));
    // The client answers (its own envelope), and the DEVELOPMENT log stays quiet for round trips.
    EXPECT_EQ(client->LastSent(), R"({"actionName":"roundTripReply","data":{}})");
    EXPECT_FALSE(log.Contains("Multiplayer event"));

    engine::Time::timeScale = 0.0f;  // a paused battle must not stretch the measure
    host->UpdateLatency();
    // Half a second passes before the reply is injected. Latency is half of that round trip, 0.25
    // s, and the bounds leave room for a step either way.
    Step(10, 0.05f);
    hostLink.Inject("2", MultiplayerController::BuildEnvelope("roundTripReply", nullptr));
    EXPECT_GT(host->latency, 0.2f);
    EXPECT_LT(host->latency, 0.3f);
}

TEST_F(MultiplayerTest, AServerDisconnectLeavesTheSession) {
    clientLink.Inject("1", R"({"actionName":"serverConnected","data":{}})");
    EXPECT_TRUE(client->opponentConnected);
    // Called on the host's helper alone; the client must learn of the end from the message and
    // then give up its own session object.
    host->localHelper->DestroyQuickGame();
    Step(2);
    EXPECT_EQ(host->LastSent(), R"({"actionName":"serverDisconnected","data":{}})");
    EXPECT_FALSE(client->opponentConnected);
    EXPECT_FALSE(client->localHelper->HasSessionObject());
}

TEST_F(MultiplayerTest, SyncUnitMovesOnlyFarUnitsAndRefusesNonFiniteNumbers) {
    manager->LoadCampaign(3);
    SceneItemBaseCtrl* unit = manager->AddSceneItem(56, "", true, {-5.0f, 1.0f, 0.0f});
    ASSERT_NE(unit, nullptr);
    // Calls the sync step directly, without link or guard, so the step's own checks are what is
    // tested. Values are in the sender's view and get mirrored: the unit at x = -5 corresponds to
    // a sent 5.
    auto sync = [&](float x, float y) {
        Value data = Value::Object();
        data.Add("instanceId", Value::String(unit->instanceId));
        data.Add("posX", Value::Number(x));
        data.Add("posY", Value::Number(y));
        client->_SyncUnit(data);
    };
    sync(5.9f, 1.0f);  // 0.9 away once mirrored
    EXPECT_FLOAT_EQ(unit->GetPosition().x, -5.0f);
    // Now 1.1 away once mirrored, so the unit jumps to the reported place. Smaller gaps are left
    // alone.
    sync(6.1f, 1.0f);
    EXPECT_FLOAT_EQ(unit->GetPosition().x, -6.1f);
    sync(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    // Infinity is farther than any threshold, so a distance test alone would accept it; the finite
    // check has to reject it.
    sync(std::numeric_limits<float>::infinity(), 1.0f);
    EXPECT_FLOAT_EQ(unit->GetPosition().x, -6.1f);
}

class DiscoveryTest : public EngineTest {};

TEST_F(DiscoveryTest, ListsHostsWhereTheyAnnounceFromAndDropSilentOnes) {
    ServerDiscovery* discovery = engine::GameObject::Create("Discovery")->AddComponent<ServerDiscovery>();
    std::vector<std::string> seen;
    // The callback receives the whole list each time, so it replaces what was seen; seen holds the
    // last reported state.
    discovery->onConnectionInfos = [&](const auto& list) {
        seen.clear();
        for (const auto& info : list)
            seen.push_back(info.ipAddress + ":" + info.name);
    };
    discovery->SetAsClient();
    discovery->OnAnnouncement("127.0.0.2", 7777, "alpha");
    discovery->OnAnnouncement("127.0.0.3", 7777, "beta");
    EXPECT_EQ(seen, (std::vector<std::string>{"127.0.0.2:alpha", "127.0.0.3:beta"}));
    // alpha keeps announcing, beta falls silent.
    for (int second = 0; second < 5; ++second) {
        // Alpha is refreshed once per simulated second for 5 s, while beta stays silent for the
        // whole time and has to be dropped.
        discovery->OnAnnouncement("127.0.0.2", 7777, "alpha");
        Step(50, 0.02f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"127.0.0.2:alpha"}));

    // A hundred distinct addresses arrive without any time passing, so nothing can expire and only
    // the cap limits the list.
    for (int i = 0; i < 100; ++i)
        discovery->OnAnnouncement("127.0.1." + std::to_string(i), 7777, "h");
    EXPECT_EQ(discovery->connectionList.size(), ServerDiscovery::kMaxHosts);
}

TEST(LocalServerObject, AdmitsOneClient) {
    LocalServerObjectCtrl server;
    server.CreateServer();
    EXPECT_EQ(server.topologyMaxConnections, 1);
    // Channel order matters: index 0 is the reliable channel and index 1 the unreliable one.
    EXPECT_TRUE(server.channels[0].reliable);
    EXPECT_FALSE(server.channels[1].reliable);
}

}  // namespace

namespace {

class LobbyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        session = engine::GameObject::Create("Session")->AddComponent<MultiplayerController>();
        lobby = engine::GameObject::Create("LocalGameWindow")->AddComponent<LocalGameWindowCtrl>();
        lobby->SetOptions(std::make_shared<ClosableWindowOptions>());
    }
    static std::vector<ServerDiscovery::ConnectionInfo> Hosts(std::initializer_list<const char*> names) {
        std::vector<ServerDiscovery::ConnectionInfo> out;
        for (const char* name : names)
            out.push_back({std::string("127.0.0.") + name, 7777, name});
        return out;
    }
    MultiplayerController* session = nullptr;
    LocalGameWindowCtrl* lobby = nullptr;
};

TEST_F(LobbyTest, WithNoHostsTheTextsSayLookingAndJoinDoesNothing) {
    EXPECT_EQ(lobby->FoundedPlayersCountText, "FOUND 0 PLAYERS");
    EXPECT_EQ(lobby->PlayerNameText, "(LOOKING FOR PLAYERS)");
    // With nothing selected the click must neither change the page nor connect.
    lobby->OnClickJoinButton();
    EXPECT_TRUE(lobby->lookingClientsShown);
    EXPECT_FALSE(session->opponentConnected);
}

TEST_F(LobbyTest, SelectionWrapsAndFollowsTheSelectedHost) {
    lobby->UpdateConnectionInfos(Hosts({"1", "2", "3"}));
    EXPECT_EQ(lobby->FoundedPlayersCountText, "FOUND 3 PLAYERS");
    // Going left from the first host wraps to the last, and going right from there wraps back to
    // the first.
    lobby->OnClickLeftButton();
    EXPECT_EQ(lobby->PlayerNameText, "3");
    lobby->OnClickRightButton();
    EXPECT_EQ(lobby->PlayerNameText, "1");
    lobby->OnClickRightButton();
    lobby->UpdateConnectionInfos(Hosts({"4", "2"}));  // kept, at a new place
    EXPECT_EQ(lobby->PlayerNameText, "2");
    // Host 2 is gone, so the selection returns to the start. Keeping its old index of 1 would have
    // shown 5.
    lobby->UpdateConnectionInfos(Hosts({"4", "5"}));  // dropped: the first
    EXPECT_EQ(lobby->PlayerNameText, "4");
    lobby->OnClickJoinButton();
    EXPECT_TRUE(lobby->joinLobbyShown);
    // Joining uses the address of the host selected after the last update.
    EXPECT_EQ(session->localMultiplayerConnectedIP, "127.0.0.4");
}

TEST_F(LobbyTest, OnlyAHostWithAnOpponentStarts) {
    lobby->OnClickHostButton();
    EXPECT_EQ(lobby->JoinLobbyActionButtonText, "Start");
    lobby->OnClickJoinLobbyActionButton();
    EXPECT_TRUE(lobby->message.empty());  // not marked as host
    session->isHost = true;
    // As host the click is now heard, but without an opponent it only shows a message for three
    // seconds.
    lobby->OnClickJoinLobbyActionButton();
    EXPECT_EQ(lobby->message, "No players connected!");
    EXPECT_FLOAT_EQ(lobby->messageSeconds, 3.0f);
    // Back leaves one level at a time: first from the join page to the search page, then out of
    // the window.
    lobby->OnClickBackButton();
    EXPECT_TRUE(lobby->lookingClientsShown);
    EXPECT_FALSE(lobby->isClosing);
    lobby->OnClickBackButton();
    EXPECT_TRUE(lobby->isClosing);
}

}  // namespace
