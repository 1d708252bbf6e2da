#pragma once

#include <memory>
#include <string>

#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

struct FeedbackWindowOptions : ClosableWindowOptions {};

// The player's rank and nickname.
class ProfileWindowCtrl : public ClosableWindowCtrl {
public:
    static inline ProfileWindowCtrl* instance = nullptr;
    static constexpr int kNicknameLimit = 16;
    static constexpr const char* kNicknameRefused =
        "A nickname is up to 16 letters, with no control characters.";

    engine::Text* RankText = nullptr;
    engine::InputField* NicknameInputField = nullptr;
    engine::Text* MessageText = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickOKButton();
    void Close() override;

    // Whether a nickname may be stored: within the limit and with no control characters.
    static bool IsAcceptableNickname(const std::string& name);

    static engine::UIBindings Bindings(ProfileWindowCtrl* self);

protected:
    void OnDestroy() override;
};

// Posts the player's feedback; the text stays in the field until the post has gone through.
class FeedbackWindowCtrl : public ClosableWindowCtrl {
public:
    static inline FeedbackWindowCtrl* instance = nullptr;
    static constexpr int kFeedbackLimit = 2000;

    engine::InputField* InputField = nullptr;
    engine::Button* PostButton = nullptr;
    engine::Text* StatusText = nullptr;
    bool isPosting = false;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickPostButton();
    void OnClickBackButton() override;
    void OnClickHomeButton() override;

    static engine::UIBindings Bindings(FeedbackWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A developer test screen: a user name, built into a request that goes nowhere.
class LoginWindowCtrl : public ClosableWindowCtrl {
public:
    static inline LoginWindowCtrl* instance = nullptr;

    engine::InputField* UserNameInputField = nullptr;
    std::string lastRequest;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;
    void OnClickLoginButton();

    static engine::UIBindings Bindings(LoginWindowCtrl* self);

protected:
    void OnDestroy() override;
};
