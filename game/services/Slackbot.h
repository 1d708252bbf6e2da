#pragma once

#include <functional>
#include <string>

// Posts the player's feedback, with a block of app and device details, as a JSON message to the
// feedback webhook of the settings. The address and the token are never logged.
class Slackbot {
public:
    enum class Result { Sent, NotConfigured, Failed };
    static constexpr const char* kNotConfiguredText = "Feedback cannot be sent from this build.";
    using Done = std::function<void(Result)>;

    // `done` runs once: Sent only when the post completed with a 2xx answer; NotConfigured at once
    // when no webhook is set. The caller keeps the text on anything but Sent.
    static void Send(const std::string& message, bool isFeedback, Done done = nullptr);

    static std::string BuildMessage(const std::string& message);
    static std::string _GetAppDetails();

    // For tests: the address and token in place of the settings (empty: the settings).
    static void SetEndpointForTests(const std::string& webhook, const std::string& token);
};
