/*
 * Builds a JSON message from the player's text plus app and device details and posts it to a
 * webhook. Send picks the address and token, returns early when there is nowhere to post, and
 * otherwise hands the body to the shared HTTP client, whose callback turns the answer into a
 * Result. The test address and token are file-wide state that Send reads on each call.
 */
#include "services/Slackbot.h"

#include <sys/utsname.h>

#include <fstream>
#include <utility>

#include "data/Config.h"
#include "engine/core/Application.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "progress/LocalStore2.h"
#include "progress/UtilsStore.h"

namespace {

std::string testWebhook, testToken;

// A file that cannot be opened leaves the string empty, as does an empty first line, so both give
// "unknown".
std::string DeviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(in, model);
    return model.empty() ? "unknown" : model;
}

std::string OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace

std::string Slackbot::_GetAppDetails() {
    // The nickname stays empty while there is no LocalStore2 instance; its line is still written.
    const std::string nickname =
        LocalStore2::instance != nullptr ? LocalStore2::instance->storeData.nickname : "";
    std::string text;
    text += "user_name : " + nickname + "\n";
    text += "user_rank : " + std::to_string(Utils::GetCurrentRank()) + "\n";
    text += std::string("version : ") + engine::Application::version + "\n";
    text += "patch : " + std::string(__Config::patchName) + "\n";
    text += "device_model : " + DeviceModel() + "\n";
    text += "os : " + OperatingSystem() + "\n";
    text += "platform : Linux\n";
    text += std::string("sdk_ver : ") + engine::Application::engineVersion;
    return text;
}

std::string Slackbot::BuildMessage(const std::string& message) {
    engine::json::Value attachment = engine::json::Value::Object();
    attachment.Set("title", engine::json::Value::String("App Info"));
    attachment.Set("text", engine::json::Value::String(_GetAppDetails()));
    // The details travel as the single element of an array, apart from the player's own text in
    // the root's "text".
    engine::json::Value attachments = engine::json::Value::Array();
    attachments.Push(std::move(attachment));
    engine::json::Value root = engine::json::Value::Object();
    root.Set("text", engine::json::Value::String(message));
    root.Set("attachments", std::move(attachments));
    return root.Print();
}

void Slackbot::Send(const std::string& message, bool isFeedback, Done done) {
    const std::string& webhook = !testWebhook.empty() ? testWebhook : __Config::feedbackWebhook;
    // The token follows the choice of address, not its own emptiness: a test address with an empty
    // test token sends no Authorization header instead of falling back to the settings' token.
    const std::string& token = !testWebhook.empty() ? testToken : __Config::feedbackToken;
    if (!isFeedback || webhook.empty()) {
        engine::Log::Info("Feedback not sent: no feedback webhook in this build");
        if (done) done(Result::NotConfigured);
        return;
    }
    std::string body = BuildMessage(message);
    // The size is taken before the body is moved into Post, because the callback still logs it.
    const std::size_t bytes = body.size();
    engine::HttpHeaders headers;
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    engine::HttpClient::Shared().Post(
        webhook, std::move(body), "application/json", headers, [bytes, done](engine::HttpResult result) {
            const bool sent = result.IsSuccess();
            // An answer such as 404 is logged as "answered 404" and a network error as "no
            // answer"; both reach done as Failed.
            engine::Log::Info("Feedback post of " + std::to_string(bytes) + " bytes: " +
                              (sent                      ? std::string("sent")
                               : result.IsNetworkError() ? std::string("no answer")
                                                         : "answered " + std::to_string(result.status)));
            if (done) done(sent ? Result::Sent : Result::Failed);
        });
}

void Slackbot::SetEndpointForTests(const std::string& webhook, const std::string& token) {
    testWebhook = webhook;
    testToken = token;
}
