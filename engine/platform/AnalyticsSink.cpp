/*
 * Each call builds one line and opens the file afresh in append mode, so no handle stays open when
 * a full file is renamed before the write.
 */
#include "engine/platform/AnalyticsSink.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"

namespace engine {

AnalyticsSink::AnalyticsSink(std::filesystem::path path, std::uintmax_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {}

void AnalyticsSink::Send(std::string_view name, long long time, int session) {
    json::Value line = json::Value::Object();
    line.Set("name", json::Value::String(name));
    line.Set("time", json::Value::Integer(time));
    line.Set("session", json::Value::Integer(session));
    std::string text = line.Print();
    text += '\n';

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(_path, ec);
    // A missing file sets ec, so the first event skips the rename. The new line counts towards the
    // limit: with a limit of 100 and 90 bytes on disk, a 15-byte line moves the file first, while
    // a 10-byte line still fits.
    if (!ec && size + text.size() > _maxBytes) {
        std::filesystem::path old = _path;
        old += ".1";
        std::filesystem::rename(_path, old, ec);
    }
    std::filesystem::create_directories(_path.parent_path(), ec);
    std::ofstream out(_path, std::ios::binary | std::ios::app);
    out << text;
    if (!out && !_failureLogged) {
        _failureLogged = true;
        Log::Warning("Analytics events cannot be written to " + _path.filename().string());
    }
}

}  // namespace engine
