/*
 * Log messages are collected into a bounded list and drawn as a clickable console through the
 * immediate-mode GUI. Two registrations keep it running, the log handler and the draw pass, and
 * both follow m_EnableConsole and the component's enabled state. HandleLog appends to the list,
 * while DrawConsole and ExportLogs read it. m_Show affects the drawing alone, so messages still
 * collect while the console is hidden.
 */
#include "services/DebugListener.h"

#include <ctime>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/ImmediateGui.h"

namespace {

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    // Blank or empty text ends here; npos as a start position would make substr throw.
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
    _Attach();
}

void DebugListener::OnDisable() {
    _Unsubscribe();
    engine::ImmediateGui::RemovePass(this);
}

void DebugListener::OnDestroy() {
    // Can follow OnDisable without effect, since _Unsubscribe returns at once when the handle is
    // 0.
    _Unsubscribe();
    engine::ImmediateGui::RemovePass(this);
}

void DebugListener::SetConsoleEnabled(bool enabled) {
    // Set first, because _Subscribe and _Attach both read it.
    m_EnableConsole = enabled;
    if (enabled && IsActiveAndEnabled())
        _Subscribe();
    else
        _Unsubscribe();
    _Attach();
}

void DebugListener::_Attach() {
    if (m_EnableConsole && IsActiveAndEnabled())
        engine::ImmediateGui::AddPass(this, [this] { DrawConsole(); });
    else
        engine::ImmediateGui::RemovePass(this);
}

void DebugListener::ToggleEntry(int index) {
    // -1 means that no entry is expanded, so at most one is open at a time.
    m_ExpandedEntry = m_ExpandedEntry == index ? -1 : index;
}

namespace {

ImVec4 ColorOf(int type) {
    switch (type) {
        case DebugListener::Log:
            return {1, 1, 1, 1};
        case DebugListener::Warning:
            return {1, 0.92156863f, 0.015686275f, 1};
        case DebugListener::Error:
        case DebugListener::Assert:
        case DebugListener::Exception:
            return {1, 0, 0, 1};
        default:
            return {1, 0, 1, 1};
    }
}

}  // namespace

void DebugListener::DrawConsole() {
    // The toggle key hides it; it draws only while enabled.
    if (!m_EnableConsole || !m_Show) return;
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, 300));
    ImGui::SetNextWindowBgAlpha(0.85f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Console", nullptr, flags)) {
        // The list leaves one row free for the export button; a height of 0 lets the child fill
        // the rest of the window.
        const float footer = m_CanExportLogs ? ImGui::GetFrameHeightWithSpacing() : 0.0f;
        ImGui::BeginChild("Entries", ImVec2(0, -footer), false);
        ImGui::SetScrollY(m_Scroll);
        int index = 0;
        for (const DebugMessage& m : m_Messages) {
            // Buttons with the same text would share one ImGui id, so the index is made part of
            // the id to tell repeated messages apart.
            ImGui::PushID(index);
            const ImVec4 color = ColorOf(m.Type);
            ImGui::PushStyleColor(ImGuiCol_Text, color);
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
            ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0, 0.5f));
            if (ImGui::Button(m.Condition.c_str(), ImVec2(-1, 0))) ToggleEntry(index);
            ImGui::PopStyleVar();
            ImGui::PopStyleColor(2);
            if (m_ExpandedEntry == index) {
                ImGui::PushStyleColor(ImGuiCol_Text, color);
                ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.15f, 0.15f, 0.15f, 1));
                // The stack is passed as an argument, not as the format, so a percent sign in it
                // is printed as it stands.
                ImGui::TextWrapped("%s", m.StackTrace.empty() ? "(no stack)" : m.StackTrace.c_str());
                ImGui::PopStyleColor(2);
            }
            ImGui::PopID();
            ++index;
        }
        m_Scroll = ImGui::GetScrollY();
        if (io.MouseWheel == 0.0f && m_Scroll >= ImGui::GetScrollMaxY() - 1.0f)
            m_Scroll = ImGui::GetScrollMaxY();
        ImGui::EndChild();
        if (m_CanExportLogs && ImGui::Button("Export Logs")) WriteExport();
    }
    // Called also when Begin returns false, as ImGui requires.
    ImGui::End();
}

bool DebugListener::WriteExport() const {
    if (!m_CanExportLogs) return false;
    // A failed write is logged as an error, which this console also receives while it listens.
    const bool written = engine::Storage::WriteData(kExportFile, ExportLogs());
    if (!written) engine::Log::Error("The console export could not be written");
    return written;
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
    // Warnings are dropped; of the rest, Error keeps its kind and every other type is stored as
    // Log.
    if (type == engine::LogType::Warning) return;
    std::string condition = text;
    if (m_ShowTimestamps) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The numbers are not padded: three seconds past 9:05 gives [9:5:3].
        condition = "[" + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" +
                    std::to_string(local.tm_sec) + "] " + text;
    }
    m_Messages.push_back({Trim(condition), Trim(stack), type == engine::LogType::Error ? Error : Log});
    while (m_Messages.size() > kMaxMessages) {
        m_Messages.pop_front();
        // Dropping the front entry lowers every index by one, so the expanded index follows: 5
        // becomes 4, and 0 becomes -1, which means the expanded entry itself was dropped.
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
        // A message "Ready" without a stack gives the line "[LOG] Ready" and then two empty lines.
        out += m.Condition + "\n" + m.StackTrace + "\n\n";
    }
    return out;
}
