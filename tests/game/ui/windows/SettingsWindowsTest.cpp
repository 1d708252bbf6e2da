/*
 * Drives the settings, profile and feedback windows with simulated taps and typing, then checks
 * what changed: sound flags, language index, saved nickname, posting status. Each test shows its
 * window through the window manager, fetches the typed controller with Open and reaches the parts
 * by path. The feedback test also runs a local HTTP server on another thread and points Slackbot
 * at it, which is why the fixture sets the endpoint again on teardown.
 */
#include "ui/windows/SettingsWindowCtrl.h"

#include <mutex>

#include "data/Config.h"
#include "engine/net/HttpClient.h"
#include "game/ui/windows/WindowsFixture.h"
#include "progress/LocalizationController.h"
#include "services/Slackbot.h"
#include "tests/support/LoopbackServer.h"
#include "ui/windows/ProfileWindowCtrl.h"

namespace {

using windowstest::WindowsTest;

class SettingsWindowsTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        InitReturningPlayer();
    }
    void TearDown() override {
        // The endpoint is shared static state and the server it named died with the test body, so
        // it is replaced before the engine goes down.
        Slackbot::SetEndpointForTests("", "");
        WindowsTest::TearDown();
    }
};

TEST_F(SettingsWindowsTest, SoundSwitchesAndTheLanguagePage) {
    auto* lc = engine::GameObject::Create("Localization")->AddComponent<LocalizationController>();
    // The two escaped bytes are the UTF-8 form of one accented letter. The escape may be followed
    // directly by "ol" because o is not a hex digit and so ends it.
    lc->localizationData = "key,English,Spanish\nENGLISH,English,Espa\xc3\xb1ol\n";
    lc->localizedLanguages = {{"English", "", "English", false}, {"Spanish", "", "Spanish", false}};
    lc->Init();
    // Starts on English, so the later switch to Spanish is a real change.
    lc->ChangeLanguage(1);
    ui->ShowSettingsWindow();
    auto* w = Open<SettingsWindowCtrl>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RightContainer->ActiveSelf(), __Config::IsDevelopment());  // the developer panel

    struct Switch {
        const char* button;
        // A pointer to member lets one loop check both flags on the same SoundController.
        bool SoundController::*flag;
    } const switches[] = {{"Panel/MainContainer/MusicButton", &SoundController::isMusicOn},
                          {"Panel/MainContainer/SoundEffectsButton", &SoundController::isSoundEffectsOn}};
    for (const Switch& s : switches) {
        // Read before the first tap, so this is the colour of the switched-on state. The loop
        // relies on both switches starting on: the first tap must turn the flag off and the second
        // must bring back this same colour.
        const engine::Color on = Part(w, std::string(s.button) + "/BG")->GetComponent<engine::Image>()->color;
        Tap(Part(w, s.button));
        EXPECT_FALSE(sound->*s.flag) << s.button;
        EXPECT_EQ(TextOf(w, std::string(s.button) + "/Label"), "Off");
        EXPECT_EQ(Part(w, std::string(s.button) + "/BG")->GetComponent<engine::Image>()->color,
                  (engine::Color{1, 0, 0, 1}));
        Tap(Part(w, s.button));
        EXPECT_TRUE(sound->*s.flag);
        EXPECT_EQ(TextOf(w, std::string(s.button) + "/Label"), "On");
        EXPECT_EQ(Part(w, std::string(s.button) + "/BG")->GetComponent<engine::Image>()->color, on);
    }

    Tap(Part(w, "Panel/MainContainer/LocalizationOptions/LanguageButton"));
    engine::GameObject* list = Part(w, "Panel/LanguageContainer/LanguageDataListComponent");
    // Fatal on a mismatch, because GetChild(1) below needs two rows.
    ASSERT_EQ(list->ChildCount(), 2);
    EXPECT_EQ(list->GetChild(1)->GetComponent<LanguageItemButtonCtrl>()->Text->GetText(), "Espa\xc3\xb1ol");
    Tap(list->GetChild(1));
    // The language index counts from 1 while the rows count from 0: row 1 is Spanish, which is
    // language 2, just as ChangeLanguage(1) chose English.
    EXPECT_EQ(lc->GetCurrentLanguageIndex(), 2);
    EXPECT_TRUE(w->MainContainer->ActiveSelf());  // back on the main page, still open
    EXPECT_FALSE(w->isClosing);
}

TEST_F(SettingsWindowsTest, NicknamesAreLimitedCleanAndKept) {
    ui->ShowProfileWindow();
    auto* w = Open<ProfileWindowCtrl>();
    ASSERT_NE(w, nullptr);
    engine::GameObject* field = Part(w, "Panel/NicknameInputField");
    engine::GameObject* ok = Part(w, "Panel/OKButton");
    const std::string before = store->storeData.nickname;

    w->NicknameInputField->SetText("");
    Tap(ok);  // empty: ignored, the window stays
    EXPECT_FALSE(w->isClosing);
    EXPECT_EQ(store->storeData.nickname, before);

    // Typed or pasted text: control characters dropped, cut at the limit.
    Type(field,
         "Sgt\x01 \x1b"
         "Dig\n");
    // From the typed text the bytes 0x01, 0x1b and the newline are dropped and the space stays.
    // The literal is split before "Dig" because D is a hex digit and would otherwise be read as
    // part of the \x1b escape.
    EXPECT_EQ(w->NicknameInputField->GetText(), "Sgt Dig");
    // Emptied first so that the limit is measured from an empty field.
    w->NicknameInputField->SetText("");
    Type(field, std::string(10000, 'M'));
    EXPECT_EQ(w->NicknameInputField->GetText(), std::string(ProfileWindowCtrl::kNicknameLimit, 'M'));

    // The check judges a whole name and does not repair it: a tab or the 0x7f control byte makes
    // it fail, as do 17 characters, while a two-byte accented letter is fine.
    struct Case {
        std::string name;
        bool accepted;
    } const cases[] = {{"Sgt Dig", true},
                       {std::string(17, 'x'), false},
                       {"Tab\there", false},
                       {"\xc3\x89mile", true},
                       {"Bell\x7f", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ProfileWindowCtrl::IsAcceptableNickname(c.name), c.accepted) << c.name;

    w->NicknameInputField->SetText("Ace");
    Tap(ok);
    EXPECT_TRUE(w->isClosing);
    // The store is dropped and the preferences are closed and reopened on the same folder, so the
    // name can only come back from what was saved. The new store must be built after Open.
    store.reset();
    engine::Prefs::Close();
    engine::Prefs::Open(folder.Path());
    store = std::make_unique<LocalStore2>();
    EXPECT_EQ(store->storeData.nickname, "Ace");
}

TEST_F(SettingsWindowsTest, FeedbackStaysUntilThePostHasGoneThrough) {
    // The handler runs on the server's threads, so the counter is locked. Both are declared before
    // the server and so outlive it.
    std::mutex mutex;
    int answers = 0;
    httplib::Server server;
    // One response per connection, so the second post has to connect anew and no idle connection
    // keeps a server thread waiting at shutdown.
    server.set_keep_alive_max_count(1);
    server.Post("/hook", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // The first request gets 500 and later ones 200, which gives one failed post followed by a
        // successful one.
        res.status = ++answers == 1 ? 500 : 200;
        res.set_content("ok", "text/plain");
    });
    // Declared after the server so that it is destroyed first, stopping and joining the thread
    // while the server still exists.
    testsupport::LoopbackServer running{server};
    ASSERT_GT(running.port, 0);
    Slackbot::SetEndpointForTests(running.Url("/hook"), "token");
    ui->ShowFeedbackWindow();
    auto* w = Open<FeedbackWindowCtrl>();
    ASSERT_NE(w, nullptr);
    engine::GameObject* post = Part(w, "Panel/PostButton");
    Tap(post);  // empty: nothing posted
    EXPECT_FALSE(w->isPosting);

    // Alternates a frame with a wait on the HTTP client until the post is done. The cap of 200
    // rounds turns a post that never ends into failed expectations instead of a hang.
    auto settle = [&] {
        for (int i = 0; i < 200 && w->isPosting; ++i) {
            Step();
            engine::HttpClient::Shared().WaitForActivity(20);
        }
    };
    Type(Part(w, "Panel/InputField"), "The mud is too deep");
    Tap(post);
    EXPECT_EQ(TextOf(w, "Panel/StatusText"), "Sending...");  // not a success before it completes
    EXPECT_EQ(w->InputField->GetText(), "The mud is too deep");
    settle();
    EXPECT_EQ(w->InputField->GetText(), "The mud is too deep");  // the failed post keeps the text
    EXPECT_NE(TextOf(w, "Panel/StatusText").find("could not be sent"), std::string::npos);

    // Reopened it still holds the text; now the post goes through.
    w->OnClickHomeButton();
    ui->ShowFeedbackWindow();
    // Looked up again, since the pointer from before the close need not be the window that is open
    // now.
    w = Open<FeedbackWindowCtrl>();
    EXPECT_EQ(w->InputField->GetText(), "The mud is too deep");
    Tap(post);
    settle();
    EXPECT_EQ(w->InputField->GetText(), "");
    EXPECT_EQ(TextOf(w, "Panel/StatusText"), "Thank you! Your feedback was sent.");
}

}  // namespace
