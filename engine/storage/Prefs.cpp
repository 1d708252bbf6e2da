/*
 * Keeps typed preferences in one in-memory state and moves them to and from a JSON file. Open
 * reads the main file and, if that gives nothing, the backup; corrupt files are moved aside, and a
 * file that cannot be read or moved blocks saving. Getters and setters then touch memory only,
 * with setters and deletions marking the state dirty. Save turns the values into text and passes
 * it to WriteFileAtomic, which also turns the previous file into the backup. Values can be set
 * before Open, but Open discards them and Save refuses to write until a folder is open.
 */
#include "engine/storage/Prefs.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <variant>

#include "engine/json/JsonText.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

namespace engine {

namespace {

using Entry = std::variant<int, float, std::string>;

// The whole state lives in one struct, so Open and Close reset it by assigning a fresh one. The
// std::less<> maps allow lookups by string_view without building a string.
struct State {
    std::map<std::string, Entry, std::less<>> values;
    // The text as written of the values the file held as something other than a string.
    std::map<std::string, std::string, std::less<>> written;
    std::filesystem::path folder;
    bool open = false;
    // Set by changes made through the setters and deletions, not by loading; cleared only by a
    // successful save or a reset.
    bool dirty = false;
    // An existing file could not be read (or moved aside): saving would destroy it unread.
    bool blocked = false;
};

State& S() {
    static State state;
    return state;
}

// Corrupt and Unreadable are kept apart because a corrupt file can be moved out of the way, while
// an unreadable one has to stay and block saving.
enum class Load { Loaded, Missing, Corrupt, Unreadable };

// += extends the file name itself, where / would add a path component: "prefs.json" and ".bak"
// give "prefs.json.bak".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path p = path;
    p += std::string(suffix);
    return p;
}

// UTC, so the name does not depend on the local time zone. The format has no colons or slashes and
// takes 16 characters for a four-digit year, well within the buffer.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Fills the values (and the texts of those that are not strings) from a file's text; false when
// the text is not a JSON object.
bool FromText(std::string_view text, State& s, std::string& error) {
    json::ParseOptions options;
    options.maxDepth = 16;
    // 64u << 20 is 67108864 bytes, or 64 MiB.
    options.maxBytes = 64u << 20;
    std::vector<std::string_view> texts;
    options.memberTexts = &texts;
    json::ParseResult parsed = json::Parse(text, options);
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    if (!parsed.value.IsObject()) {
        error = std::string("the top level is ") + json::KindName(parsed.value.GetKind()) + ", not an object";
        return false;
    }
    // Cleared only once the text has proved to be an object, so a failed parse leaves `s` as it
    // was.
    s.values.clear();
    s.written.clear();
    std::size_t index = 0;
    for (const json::Member& m : parsed.value.Members()) {
        std::string key = m.rawKey ? json::Unescape(m.key) : m.key;
        const json::Value& v = m.value;
        // texts runs parallel to Members(), so index must advance for every member, including
        // those skipped below. The text is copied into the map because the views do not outlive
        // the file's text.
        if (!v.IsString() && index < texts.size()) s.written.emplace(key, texts[index]);
        ++index;
        Entry entry;
        // Only integers that fit an int become one. 3000000001 goes to the float branch, where it
        // is rounded to 3000000000, while `written` keeps the exact digits.
        if (v.IsInteger() && v.AsInteger() >= INT32_MIN && v.AsInteger() <= INT32_MAX) {
            entry = static_cast<int>(v.AsInteger());
        } else if (v.IsNumber()) {  // a fraction, an exponent, or an integer beyond int
            entry = v.AsFloat();
        } else if (v.IsString()) {
            entry = v.DecodedString();
        } else {
            Log::Warning("Preference \"" + key + "\" holds " + json::KindName(v.GetKind()) +
                         " that no preference type reads; it is left out");
            // The member is missing from `values`, so the next save will not write it; until then
            // its text can be had through WrittenText.
            continue;
        }
        s.values.emplace(std::move(key), std::move(entry));  // the first of a duplicated key counts
    }
    return true;
}

// Turns the outcome of reading and parsing into one Load value and logs the reason. A missing file
// is normal on a first run and is not logged.
Load ReadGeneration(const std::filesystem::path& path, State& s) {
    std::string text, error;
    switch (ReadWholeFile(path, text, &error)) {
        case ReadStatus::Missing:
            return Load::Missing;
        case ReadStatus::Failed:
            Log::Error("Cannot read the preferences: " + error);
            return Load::Unreadable;
        case ReadStatus::Ok:
            break;
    }
    if (!FromText(text, s, error)) {
        Log::Error("The preferences file " + path.string() + " is corrupt (" + error + ")");
        return Load::Corrupt;
    }
    return Load::Loaded;
}

// Keeps an unreadable file under a name of its own; never replaces an earlier one.
bool MoveAside(const std::filesystem::path& path) {
    const std::string stamp = TimeStamp();
    for (int n = 1; n < 1000; ++n) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on "-" + std::to_string(n).
        std::string suffix = ".corrupt-" + stamp;
        // The first try has no number; later ones end in -2, -3 and so on, for corrupt files kept
        // within the same second.
        if (n > 1) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        std::filesystem::path target = WithSuffix(path, suffix);
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        std::string error;
        // The exists test above only saves a pointless attempt. This call is what guarantees that
        // nothing is replaced, and if it fails because the name was just taken, the next number is
        // tried.
        if (MoveWithoutReplacing(path, target, &error)) {
            Log::Error("Kept the corrupt file as " + target.string());
            return true;
        }
        if (std::filesystem::exists(target, ec)) continue;  // taken meanwhile
        Log::Error("Cannot move the corrupt file aside: " + error);
        return false;
    }
    Log::Error("Cannot find a free name to keep the corrupt file " + path.string());
    return false;
}

// Reads one generation, moving it aside when corrupt. True when values were loaded.
bool TryGeneration(const std::filesystem::path& path, State& s) {
    switch (ReadGeneration(path, s)) {
        case Load::Loaded:
            return true;
        case Load::Missing:
            return false;
        case Load::Unreadable:
            // This holds for the backup as well as the main file, since a save replaces both.
            s.blocked = true;
            return false;
        case Load::Corrupt:
            // If the corrupt file cannot be moved, it still has its old name and a save would
            // overwrite it, so saving is blocked.
            if (!MoveAside(path)) s.blocked = true;
            return false;
    }
    return false;
}

void RemoveLeftover(const std::filesystem::path& tmp) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a symbolic link or a folder of that name is left
    // alone.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp, ec))) return;
    // remove returns false without an error when the file is already gone; nothing is logged then.
    if (std::filesystem::remove(tmp, ec))
        Log::Info("Removed " + tmp.string() + ", left by an interrupted save");
    else if (ec)
        Log::Warning("Cannot remove " + tmp.string() + ", left by an interrupted save: " + ec.message());
}

// A key that is set or deleted no longer holds what the file had written.
void Touch(std::string_view key) {
    S().dirty = true;
    auto it = S().written.find(key);
    if (it != S().written.end()) S().written.erase(it);
}

}  // namespace

void Prefs::Open(const std::filesystem::path& dataDir) {
    State& s = S();
    // Unsaved changes are dropped here without a save. Call Save() or Close() first to keep them.
    s = State();
    s.folder = dataDir;
    // Must come before FilePath(), which returns an empty path while the state is not open.
    s.open = true;
    const std::filesystem::path main = FilePath();
    const std::filesystem::path bak = WithSuffix(main, ".bak");
    // The backup is tried after any failure, including a missing main file. `blocked` survives a
    // successful restore: if the main file was unreadable, the backup's values can be used but
    // Save still refuses.
    if (!TryGeneration(main, s)) {
        s.values.clear();
        s.written.clear();
        if (TryGeneration(bak, s)) {
            Log::Warning("Preferences restored from the backup " + bak.string());
        } else {
            s.values.clear();
            s.written.clear();
            if (s.blocked) Log::Error("Preferences start empty and will not be saved over the unread file");
        }
    }
    // An interrupted save leaves its temporary file, which never replaced the file. While an
    // unread file blocks saving it may hold the only recent copy, so it stays then.
    if (!s.blocked) RemoveLeftover(WithSuffix(main, ".tmp"));
}

// The state is reset whether or not the save worked. A caller that has to react to a failure
// should call Save() first and check its result.
void Prefs::Close() {
    if (S().open && S().dirty) Save();
    S() = State();
}

bool Prefs::IsOpen() {
    return S().open;
}

std::filesystem::path Prefs::FilePath() {
    return S().open ? S().folder / kFileName : std::filesystem::path();
}

// Replaces a value of any type under the key, so the type can change. The state becomes dirty even
// if the value is the same as before.
void Prefs::SetInt(std::string_view key, int value) {
    S().values.insert_or_assign(std::string(key), Entry(value));
    Touch(key);
}

void Prefs::SetFloat(std::string_view key, float value) {
    S().values.insert_or_assign(std::string(key), Entry(value));
    Touch(key);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    S().values.insert_or_assign(std::string(key), Entry(std::string(value)));
    Touch(key);
}

// Types are not converted: a 3 stored with SetInt is the default to GetFloat, and a stored 3.0f is
// the default here.
int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return S().values.find(key) != S().values.end();
}

// Deleting an absent key does not make the state dirty. It may still have a written text, from a
// value no preference type reads, and that is forgotten.
void Prefs::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it == S().values.end()) {
        S().written.erase(std::string(key));
        return;
    }
    S().values.erase(it);
    Touch(key);
}

void Prefs::DeleteAll() {
    S().written.clear();
    // With no values there is nothing to remove from the next save, so the state does not become
    // dirty.
    if (S().values.empty()) return;
    S().values.clear();
    S().dirty = true;
}

std::optional<std::string> Prefs::WrittenText(std::string_view key) {
    auto it = S().written.find(key);
    if (it == S().written.end()) return std::nullopt;
    return it->second;
}

// The map is sorted by key, so equal values give equal text whatever order they were set in. An
// empty map gives {}, and an int 1 under a with a string x under b gives {"a":1,"b":"x"}.
std::string Prefs::Serialise() {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, entry] : S().values) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('"');
        json::AppendEscaped(out, key);
        out += "\":";
        if (const int* i = std::get_if<int>(&entry)) {
            json::AppendInteger(out, *i);
        } else if (const float* f = std::get_if<float>(&entry)) {
            // Floats have their own call so that a whole number such as 2.0 keeps a fraction or
            // exponent; as a bare 2 it would load as an int and GetFloat would miss it.
            json::AppendFloat(out, *f);
        } else {
            out.push_back('"');
            json::AppendEscaped(out, std::get<std::string>(entry));
            out.push_back('"');
        }
    }
    out.push_back('}');
    return out;
}

bool Prefs::HasUnsavedChanges() {
    return S().dirty;
}

bool Prefs::Save() {
    State& s = S();
    // Comes before the other checks, so a save with nothing to write succeeds even when no folder
    // is open or saving is blocked.
    if (!s.dirty) return true;
    if (!s.open) {
        Log::Error("Preferences are not open on a data folder; nothing is saved");
        return false;
    }
    if (s.blocked) {
        Log::Error("Preferences are not saved: " + FilePath().string() + " could not be read and is kept");
        return false;
    }
    std::error_code ec;
    // The data folder is created here and not in Open, so merely reading preferences leaves the
    // disk without a new folder.
    std::filesystem::create_directories(s.folder, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + s.folder.string() + ": " + ec.message());
        return false;
    }
    const std::filesystem::path main = FilePath();
    const std::filesystem::path bak = WithSuffix(main, ".bak");
    std::string error;
    // On failure `dirty` stays set, so a later Save or Close tries again with the values then
    // held.
    if (!WriteFileAtomic(main, Serialise(), &bak, &error)) {
        Log::Error("Cannot save the preferences: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

}  // namespace engine
