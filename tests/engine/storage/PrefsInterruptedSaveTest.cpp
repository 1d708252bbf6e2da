#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/TempFolder.h"

using engine::Prefs;
using testing_storage::TempFolder;

namespace {

// Padding that makes a generation several disk blocks long, so a torn write would show.
std::string Payload(int generation) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "gen" + std::to_string(generation) + ";\"\\\n";
    return text;
}

// Saves generation after generation in the folder, reporting each completed one on `fd`.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int fd) {
    engine::Log::SetEcho(false);
    Prefs::Open(folder);
    int generation = Prefs::GetInt("generation", 0);
    while (true) {
        ++generation;
        Prefs::SetInt("generation", generation);
        Prefs::SetString("payload", Payload(generation));
        Prefs::SetFloat("half", static_cast<float>(generation) + 0.5f);
        int report = Prefs::Save() ? generation : -1;
        if (::write(fd, &report, sizeof report) != sizeof report || report < 0) ::_exit(1);
    }
}

// The generation a file holds, -1 when it is missing, or -2 when it is not a complete generation.
int GenerationIn(const TempFolder& dir, const std::string& name) {
    if (!dir.Exists(name)) return -1;
    auto parsed = engine::json::Parse(dir.Read(name), {});
    if (!parsed || !parsed.value.IsObject()) return -2;
    const auto& v = parsed.value;
    int generation = static_cast<int>(v.Get("generation").AsInteger());
    bool whole = v.Get("generation").IsInteger() && v.Get("payload").DecodedString() == Payload(generation) &&
                 v.Get("half").AsFloat() == static_cast<float>(generation) + 0.5f;
    return whole ? generation : -2;
}

}  // namespace

TEST(PrefsInterruptedSave, KilledAtAnyPointLeavesTheLastOrPreviousGeneration) {
    TempFolder dir;
    int lastReported = 0;
    constexpr int kKills = 240;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir.Path(), fds[1]);
        }
        ::close(fds[1]);

        // Let it finish 1 to 3 saves, then kill it after a spin of varying length, so the kill
        // lands at different steps of the save under way.
        int reports = 1 + round % 3;
        for (int i = 0; i < reports; ++i) {
            int generation = 0;
            ASSERT_EQ(::read(fds[0], &generation, sizeof generation),
                      static_cast<ssize_t>(sizeof generation));
            ASSERT_EQ(generation, lastReported + 1) << "the child lost a generation";
            lastReported = generation;
        }
        volatile unsigned spin = 0;
        for (unsigned i = 0; i < static_cast<unsigned>(round % 16) * 20000u; ++i)
            spin = spin + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // A save that completed after the last report may still have been reported into the pipe.
        int late = 0;
        while (::read(fds[0], &late, sizeof late) == static_cast<ssize_t>(sizeof late))
            lastReported = late;
        ::close(fds[0]);

        int current = GenerationIn(dir, "prefs.json");
        int backup = GenerationIn(dir, "prefs.json.bak");
        // The rename is atomic: the file is the last complete generation or the one after it
        // (a save that finished before it could report).
        ASSERT_TRUE(current == lastReported || current == lastReported + 1)
            << "round " << round << ": prefs.json holds " << current << ", last reported " << lastReported;
        // The backup, when present, is the generation before it, or the same one when the kill fell
        // between keeping the backup and renaming the new file.
        ASSERT_TRUE(backup == -1 || backup == current - 1 || backup == current)
            << "round " << round << ": backup " << backup << ", current " << current;
        if (current == lastReported + 1) lastReported = current;
    }
    EXPECT_TRUE(dir.NamesStartingWith("prefs.json.corrupt").empty());
    EXPECT_TRUE(dir.NamesStartingWith("prefs.json.bak.corrupt").empty());

    // The next start finds the newest complete generation and no leftover temporary file.
    engine::Log::SetEcho(false);
    Prefs::Open(dir.Path());
    EXPECT_EQ(Prefs::GetInt("generation"), lastReported);
    EXPECT_FALSE(dir.Exists("prefs.json.tmp"));
    Prefs::Close();
    engine::Log::SetEcho(true);
}
