#include "services/DebugListener.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace {

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

void DebugListener::Start() {
    if (m_DontDestroyOnLoad) engine::DontDestroyOnLoad(GetGameObject());
}

void DebugListener::OnEnable() {
    _Subscribe();
}

void DebugListener::OnDisable() {
    _Unsubscribe();
}

void DebugListener::SetConsoleEnabled(bool enabled) {
    m_EnableConsole = enabled;
    if (enabled && IsActiveAndEnabled())
        _Subscribe();
    else
        _Unsubscribe();
}

void DebugListener::_Subscribe() {
    // A console that is off keeps nothing, so it does not listen.
    if (_handle != 0 || !m_EnableConsole) return;
    _handle =
        engine::Log::MessageReceived().Add([this](const std::string& text, const std::string& stack,
                                                  engine::LogType type) { HandleLog(text, stack, type); },
                                           this);
}

void DebugListener::_Unsubscribe() {
    if (_handle == 0) return;
    engine::Log::MessageReceived().Remove(_handle);
    _handle = 0;
}

void DebugListener::HandleLog(const std::string& text, const std::string& stack, engine::LogType type) {
    if (type == engine::LogType::Warning) return;
    std::string condition = text;
    if (m_ShowTimestamps) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        condition = "[" + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" +
                    std::to_string(local.tm_sec) + "] " + text;
    }
    m_Messages.push_back({Trim(condition), Trim(stack), type == engine::LogType::Error ? Error : Log});
    while (m_Messages.size() > kMaxMessages) {
        m_Messages.pop_front();
        if (m_ExpandedEntry >= 0) --m_ExpandedEntry;
    }
}

void DebugListener::Update() {
    if (m_EnableConsole && engine::Input::GetKeyDown(m_ToggleKey)) m_Show = !m_Show;
}

std::string DebugListener::ExportLogs() const {
    std::string out;
    for (const DebugMessage& m : m_Messages) {
        switch (m.Type) {
            case Error:
                out += "[ERROR] ";
                break;
            case Assert:
                out += "[ASSERT] ";
                break;
            case Warning:
                out += "[WARNING] ";
                break;
            case Log:
                out += "[LOG] ";
                break;
            case Exception:
                out += "[EXCEPTION] ";
                break;
            default:
                out += "[UNKNOWN TYPE] ";
                break;
        }
        out += m.Condition + "\n" + m.StackTrace + "\n\n";
    }
    return out;
}
