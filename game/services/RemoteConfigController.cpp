/*
 * Brings remote integer values into the game in a chain of steps, each started by the success of
 * the one before. Start checks the platform, _OnDependencies installs the defaults and subscribes
 * to push messages, _Fetch requests the JSON, _OnFetched filters and activates it, and _AfterFetch
 * copies the difficulty into DifficultyValue. A failure ends the chain and leaves what was set up
 * until then. Delayed steps hold the component by weak reference, as it may be destroyed while
 * they wait.
 */
#include "services/RemoteConfigController.h"

#include <limits>
#include <map>
#include <set>

#include "data/Config.h"
#include "data/RemoteDefaults.h"
#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/routine/Timers.h"
#include "engine/storage/Prefs.h"

namespace {

// Accepted from the remote data even if the table of defaults has no entry for it.
constexpr const char* kDifficultyKey = "IOS206_difficulty_system";

// Each bad remote value is said once per run.
void LogBadValueOnce(const std::string& key, const char* why) {
    static std::set<std::string> said;
    // insert reports true only for a new key, so a key already logged for one reason is not logged
    // again for another.
    if (said.insert(key).second)
        engine::Log::Warning("Remote value \"" + key + "\" " + why + "; the default stays");
}

}  // namespace

bool RemoteConfigController::BuiltInDefault(std::string_view key, std::int64_t& value) {
    return RemoteDefaults::Find(key, value);
}

std::int64_t RemoteConfigController::GetLong(std::string_view key) {
    return RemoteDefaults::GetLong(key);
}

void RemoteConfigController::Start() {
    engine::Log::Info("Starging");
    // The check's answer is delivered on a later frame, on the main thread.
    const engine::DependencyStatus status = engine::PlatformServices::CheckDependencies();
    engine::Ref<RemoteConfigController> self(this);
    engine::Timers::Register(0.0f, [self, status] {
        if (self) self->_OnDependencies(status);
    });
}

void RemoteConfigController::OnDestroy() {
    // Undoes the two Add calls in _OnDependencies; both handles are still 0 if the dependencies
    // were not available.
    engine::PushMessaging::TokenReceived.Remove(_tokenHandle);
    engine::PushMessaging::MessageReceived.Remove(_messageHandle);
}

void RemoteConfigController::_OnDependencies(engine::DependencyStatus status) {
    dependencyStatus = status;
    // Stops before the defaults are installed; reads then fall back to the built-in table.
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error("Could not resolve all remote configuration dependencies: " +
                           std::string(engine::DependencyStatusName(status)));
        return;
    }
    engine::Log::Info("Remote configuration library ready");
    engine::Log::Info("RemoteConfig !");
    std::map<std::string, std::int64_t> defaults;
    for (const RemoteDefaults::Key& d : RemoteDefaults::All())
        defaults[d.key] = d.value;
    engine::Log::Info("RemoteConfig configured and ready22222222!");
    // Installed before the fetch, so a failed or refused download still leaves a full set of
    // values.
    engine::RemoteConfig::SetDefaults(defaults);
    engine::Log::Info("RemoteConfig configured and ready!");
    _initialized = true;
    _Fetch();
    _tokenHandle = engine::PushMessaging::TokenReceived.Add(
        [](const std::string&) { engine::Log::Info("Received Registration Token: "); }, this);
    _messageHandle = engine::PushMessaging::MessageReceived.Add(
        [](const std::string& from) { engine::Log::Info("Received a new message from: " + from); }, this);
}

void RemoteConfigController::_Fetch() {
    engine::Log::Info("Fetching data...");
    // The component's own url takes precedence over the build setting.
    const std::string address = url.empty() ? __Config::remoteConfigUrl : url;
    if (address.empty()) {
        // Static, so the note appears once per run even if another controller is started.
        static bool said = false;
        if (!said) engine::Log::Info("No remote configuration address set; the built-in defaults stay");
        said = true;
        return;
    }
    engine::Ref<RemoteConfigController> self(this);
    engine::HttpClient::Shared().Get(address, [self](engine::HttpResult result) {
        if (self) self->_OnFetched(!result.IsNetworkError(), result.status, result.body);
    });
}

void RemoteConfigController::_OnFetched(bool completed, int status, const std::string& body) {
    const bool ok = completed && status >= 200 && status < 300;
    engine::json::ParseResult parsed;
    // The body is parsed only after a 2xx answer and is limited to 64 KiB. Valid JSON that is not
    // an object, such as a list, counts as a failure too; DifficultyValue then keeps its earlier
    // value.
    if (ok) parsed = engine::json::Parse(body, {.maxBytes = 64 * 1024});
    if (!ok || !parsed || !parsed.value.IsObject()) {
        engine::Log::Info("Fetch encountered an error.");
        engine::Log::Info("Fetch failed for unknown reason");
        return;
    }
    engine::Log::Info("Fetch completed successfully!");
    std::map<std::string, std::int64_t> values;
    for (const engine::json::Member& member : parsed.value.Members()) {
        const std::string key(member.key);
        const engine::json::Value& value = member.value;
        // A bad member is skipped by itself; the rest of the answer is still used.
        if (!value.IsInteger()) {
            LogBadValueOnce(key, "is not an integer");
            continue;
        }
        const long long number = value.AsInteger();
        bool known = key == kDifficultyKey;
        for (const RemoteDefaults::Key& d : RemoteDefaults::All())
            if (key == d.key) {
                known = true;
                // Both limits are inclusive: with min 0 and max 10, 10 is taken and 12 is dropped.
                // Clearing known also rejects the difficulty key if the table gives it a range.
                if (number < d.min || number > d.max) {
                    LogBadValueOnce(key, "is out of range");
                    known = false;
                }
            }
        // Keys the game does not know are passed over without a log line.
        if (known) values[key] = number;
    }
    engine::RemoteConfig::Activate(values);
    engine::Log::Info("Remote data loaded and ready (last fetch time " + std::to_string(engine::Time::time) +
                      ").");
    _AfterFetch();
}

void RemoteConfigController::_AfterFetch() {
    engine::Prefs::SetInt("RemoteConfigCutscene", 0);
    engine::Prefs::SetInt("RemoteConfigRadio", 0);
    const std::int64_t difficulty = engine::RemoteConfig::GetLong(kDifficultyKey);
    engine::Log::Info(std::string(kDifficultyKey) + ": " + std::to_string(difficulty));
    // Keeps the low 32 bits, so 4294967301 would become 5.
    DifficultyValue = static_cast<int>(static_cast<std::uint32_t>(difficulty));
    engine::Log::Info("DifficultyValue: " + std::to_string(DifficultyValue));
}

void RemoteConfigController::DebugLog(const std::string& line) {
    engine::Log::Info(line);
    logText += line;
    logText += '\n';
    // Drops whole lines from the front until the text fits. A line of 16382 characters is one too
    // long with its line break, so it removes itself as well and leaves the log empty.
    while (logText.size() > kMaxLogSize) {
        const std::size_t end = logText.find('\n');
        if (end == std::string::npos) {
            logText.clear();
            break;
        }
        logText.erase(0, end + 1);
    }
    scrollViewVector = std::numeric_limits<float>::max();
}
