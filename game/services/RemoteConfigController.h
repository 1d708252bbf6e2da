#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/PlatformServices.h"

// Starts remote configuration: installs the built-in defaults, fetches the values of the
// address set in the settings (none by default: the defaults stay), and activates them. The game
// reads values through GetLong; a key that no one installed reads as its built-in default, so a
// failed start never leaves zeros where the defaults belong.
class RemoteConfigController : public engine::Component {
public:
    static inline int DifficultyValue = 5;

    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    // The fetch address; the setting's value when empty.
    std::string url;

    static std::int64_t GetLong(std::string_view key);
    // The built-in default of a remote key, if it has one.
    static bool BuiltInDefault(std::string_view key, std::int64_t& value);

    void DebugLog(const std::string& line);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr std::size_t kMaxLogSize = 16382;

    void _OnDependencies(engine::DependencyStatus status);
    void _Fetch();
    void _OnFetched(bool completed, int status, const std::string& body);
    void _AfterFetch();

    bool _initialized = false;
    std::string logText;
    float scrollViewVector = 0.0f;
    engine::EventHandle _tokenHandle = 0;
    engine::EventHandle _messageHandle = 0;
};
