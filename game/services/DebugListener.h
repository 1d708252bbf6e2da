#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"

// The developers' log console (development builds). While enabled and set to run it keeps the
// last log lines with their stacks in a ring buffer; it listens to the log only then.
class DebugListener : public engine::Component {
public:
    enum LogKind { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    struct DebugMessage {
        std::string Condition;
        std::string StackTrace;
        int Type = Log;
    };
    static constexpr std::size_t kMaxMessages = 1000;

    bool m_EnableConsole = false;
    engine::KeyCode m_ToggleKey = engine::KeyCode::F8;
    bool m_ShowTimestamps = true;
    bool m_DontDestroyOnLoad = true;
    bool m_CanExportLogs = true;
    static constexpr const char* kExportFile = "console-export.txt";

    const std::deque<DebugMessage>& Messages() const { return m_Messages; }
    bool IsListening() const { return _handle != 0; }
    std::string ExportLogs() const;
    void HandleLog(const std::string& text, const std::string& stack, engine::LogType type);
    // Turns the console on or off; it listens to the log and draws only while on and enabled.
    void SetConsoleEnabled(bool enabled);
    bool IsShown() const { return m_Show; }
    void SetShown(bool shown) { m_Show = shown; }
    int ExpandedEntry() const { return m_ExpandedEntry; }
    // A click on an entry: it expands, or collapses when it already is.
    void ToggleEntry(int index);
    // The export goes to the data folder; false when it cannot be written.
    bool WriteExport() const;
    // One pass of the immediate-mode UI (the console at the top of the screen, 300 pixels high).
    void DrawConsole();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void _Subscribe();
    void _Unsubscribe();
    void _Attach();

    std::deque<DebugMessage> m_Messages;
    int m_ExpandedEntry = -1;
    bool m_Show = false;
    float m_Scroll = 0.0f;
    engine::EventHandle _handle = 0;
};
