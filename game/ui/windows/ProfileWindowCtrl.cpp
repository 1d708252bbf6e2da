/*
 * Runs three windows: one shows the rank and edits the stored nickname, one posts feedback through
 * Slackbot, and one turns a user name into a JSON string. In each, Bindings finds the widgets
 * under "Panel/" and ties button names to handlers, SetOptions prepares the window for a showing,
 * and the click handlers read the input field. The nickname goes straight into LocalStore2 and is
 * saved there, while feedback finishes later in a callback. Each class publishes itself through a
 * static instance pointer that OnDestroy takes back.
 */
#include "ui/windows/ProfileWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"
#include "services/AnalyticsController.h"
#include "services/Slackbot.h"
#include "ui/UIController.h"
#include "ui/windows/WindowBindings.h"

// ---------------------------------------------------------------- profile

bool ProfileWindowCtrl::IsAcceptableNickname(const std::string& name) {
    // The limit counts code points, not bytes: sixteen two-byte letters are 32 bytes in UTF-8 but
    // 16 here, so they pass, and a seventeenth is refused.
    const std::u32string s = engine::DecodeUtf8(name);
    if (s.empty() || static_cast<int>(s.size()) > kNicknameLimit) return false;
    // Refuses the control ranges below 0x20, 0x7F itself and 0x80 to 0x9F; 0x20 (space) and 0xA0
    // are the first values allowed after each range.
    for (char32_t c : s)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    return true;
}

void ProfileWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
    if (RankText != nullptr) RankText->SetText(std::to_string(Utils::GetCurrentRank()));
    // The field restarts from the stored nickname at each call, so an edit that was not confirmed
    // with OK is dropped, as is an old refusal message.
    if (NicknameInputField != nullptr && LocalStore2::instance != nullptr)
        NicknameInputField->SetText(LocalStore2::instance->storeData.nickname);
    if (MessageText != nullptr) MessageText->SetText("");
}

void ProfileWindowCtrl::OnClickOKButton() {
    if (NicknameInputField == nullptr) return;
    const std::string name = NicknameInputField->GetText();
    // An empty field is ignored without a message, so the stored nickname stays as it was.
    if (name.empty()) return;
    if (!IsAcceptableNickname(name)) {
        // Typed text cannot get here (the field drops control characters and stops at the limit);
        // this guards the other ways in.
        if (MessageText != nullptr) MessageText->SetText(kNicknameRefused);
        // Static, so the log gets this warning once per run however many names are refused; the
        // message in the window appears each time.
        static bool warned = false;
        if (!warned)
            engine::Log::Warning("Profile: a nickname was refused (too long or with control characters)");
        warned = true;
        return;
    }
    if (LocalStore2::instance != nullptr) {
        LocalStore2::instance->storeData.nickname = name;
        LocalStore2::instance->SaveStoreData();
    }
    AnalyticsController::Track("nickname_change");
    // Leaving the window is left to this action. It is tested first because it may not be set, and
    // calling an empty one would fail.
    if (homeButtonAction) homeButtonAction();
}

void ProfileWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
}

void ProfileWindowCtrl::OnDestroy() {
    // Clears the pointer only if it still names this window; a newer one may have registered
    // itself before this one is destroyed.
    if (instance == this) instance = nullptr;
}

engine::UIBindings ProfileWindowCtrl::Bindings(ProfileWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Get("RankText", self->RankText)
        .Field("NicknameInputField", self->NicknameInputField)
        .Get("MessageText", self->MessageText);
    // Must come after the Field call above, which fills the pointer. The field then stops typing
    // at the same limit IsAcceptableNickname checks.
    if (self->NicknameInputField != nullptr) self->NicknameInputField->characterLimit = kNicknameLimit;
    b.On("OnClickOKButton", [self] { self->OnClickOKButton(); });
    return b.Done();
}

// ---------------------------------------------------------------- feedback

void FeedbackWindowCtrl::Awake() {
    instance = this;
}

void FeedbackWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FeedbackWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    ClosableWindowCtrl::SetOptions(std::move(opts));
    // The field is not cleared here: a text that has not gone through yet is kept for the next try.
    if (StatusText != nullptr && !isPosting) StatusText->SetText("");
}

// Starts one post at a time: isPosting holds from here until the callback, whichever way the post
// ends. An empty text is not posted.
void FeedbackWindowCtrl::OnClickPostButton() {
    if (InputField == nullptr || isPosting) return;
    const std::string text = InputField->GetText();
    if (text.empty()) return;
    // Set before Send, so that the callback finds the posting state in place to undo even if it
    // were to run during the call.
    isPosting = true;
    if (PostButton != nullptr) PostButton->interactable = false;
    if (StatusText != nullptr) StatusText->SetText("Sending...");
    // The answer may arrive after the window is destroyed. The Ref then yields null and the
    // callback stops, where a raw pointer would dangle.
    engine::Ref<FeedbackWindowCtrl> self = this;
    Slackbot::Send(text, true, [self, text](Slackbot::Result result) {
        FeedbackWindowCtrl* w = self.Get();
        if (w == nullptr) return;
        w->isPosting = false;
        if (w->PostButton != nullptr) w->PostButton->interactable = true;
        if (result == Slackbot::Result::Sent) {
            // Only a text that was sent is cleared; one typed meanwhile stays.
            if (w->InputField != nullptr && w->InputField->GetText() == text) w->InputField->SetText("");
            if (w->StatusText != nullptr) w->StatusText->SetText("Thank you! Your feedback was sent.");
            AnalyticsController::Track("post_feedback");
            return;
        }
        if (w->StatusText != nullptr)
            w->StatusText->SetText(
                result == Slackbot::Result::NotConfigured
                    ? Slackbot::kNotConfiguredText
                    : "Your feedback could not be sent. It is kept here; try again later.");
    });
}

void FeedbackWindowCtrl::OnClickBackButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowSettingsWindow();
}

void FeedbackWindowCtrl::OnClickHomeButton() {
    Close();
    if (UIController::instance != nullptr) UIController::instance->ShowMainMenuWindow();
}

engine::UIBindings FeedbackWindowCtrl::Bindings(FeedbackWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Field("InputField", self->InputField)
        .Get("PostButton", self->PostButton)
        .Get("StatusText", self->StatusText);
    if (self->InputField != nullptr) self->InputField->characterLimit = kFeedbackLimit;
    b.On("OnClickPostButton", [self] { self->OnClickPostButton(); });
    return b.Done();
}

// ---------------------------------------------------------------- login

void LoginWindowCtrl::SetOptions(std::shared_ptr<ClosableWindowOptions> opts) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(opts));
}

// Builds an object with the single member "uid", so "player1" gives {"uid": "player1"} apart from
// spacing, and keeps the printed text in lastRequest. With an empty name the previous request
// stays.
void LoginWindowCtrl::OnClickLoginButton() {
    if (UserNameInputField == nullptr || UserNameInputField->GetText().empty()) return;
    engine::json::Value request = engine::json::Value::Object();
    request.Add("uid", engine::json::Value::String(UserNameInputField->GetText()));
    lastRequest = request.Print();
}

void LoginWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::UIBindings LoginWindowCtrl::Bindings(LoginWindowCtrl* self) {
    if (self == nullptr) return {};
    WindowBindings b(self->GetGameObject(), "Panel/");
    b.Field("UserNameInputField", self->UserNameInputField);
    b.On("OnClickLoginButton", [self] { self->OnClickLoginButton(); }).On("OnClickClose", [self] {
        self->Close();
    });
    return b.Done();
}
