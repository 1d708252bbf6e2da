/*
 * Turns the command line of the headless battle harness into a filled SimOptions, or into one
 * sentence saying what was wrong. Parse starts from the struct's defaults and walks the arguments
 * once, left to right, overwriting a field for each option it meets. The small readers
 * ParseNumber, ParseEnum and ParseIdList report only success or failure; Parse adds the range
 * checks and words the message. Usage is separate fixed text, so a new option or a changed limit
 * has to be entered in both places.
 */
#include "app/SimOptions.h"

#include <cmath>

#include "app/OptionNumber.h"

namespace {

// The match is exact and case-sensitive, so "easy" fails where "EASY" passes. On failure `out`
// keeps its earlier value. Only the names the caller lists are accepted: a new enumerator needs an
// entry at the call and in the message beside it.
template <class E>
bool ParseEnum(const std::string& text, std::initializer_list<std::pair<const char*, E>> names, E& out) {
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// Reads ids up to each comma. For "3,7" the first pass reads "3" and moves `start` to 2, the
// second reads "7" and moves it to 4, past the size of 3, which ends the loop. Order and
// duplicates are kept.
bool ParseIdList(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::size_t start = 0;
    // The test is `<=` so that a trailing comma is noticed: in "3," `start` becomes 2, equal to
    // the size, and one more pass reads an empty piece, which ParseNumber rejects. An empty text
    // fails the same way on its first pass.
    while (start <= text.size()) {
        // Without a further comma `find` returns npos; the minimum turns that into the end of the
        // text, so the last piece stops there and `comma + 1` cannot wrap round to 0.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        int id = 0;
        // One bad piece rejects the whole list, though the ids before it are already in `out`.
        // Parse then returns nullopt, so the partial list is dropped with the other options.
        if (!ParseNumber(text.substr(start, comma - start), id) || id <= 0) return false;
        out.push_back(id);
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

// One string literal joined from adjacent pieces, ending in a newline so that it can be printed as
// it stands. The defaults quoted here are plain text and don't follow the fields of SimOptions.
std::string SimOptions::Usage() {
    return "usage: battle_sim [what to play] [options]\n"
           "what to play (one; default --mission 1):\n"
           "  --mission N            campaign mission N (1 to 168)\n"
           "  --boss ID              the boss battle of boss record ID\n"
           "  --quick-game           a quick game against the simulated opponent (it joins after\n"
           "                         3-4 s, then plays its side beside the computer opponent)\n"
           "  --custom               a custom battle, set by:\n"
           "      --difficulty EASY|MEDIUM|HARD|NIGHTMARE  --map-length SHORT|MEDIUM|LONG\n"
           "      --ai AGGRESSIVE|GROUPED_AGGRESSIVE|DEFENSIVE|BALANCED  --trenches N\n"
           "      --troops ID,ID,...  --bunkers  --wires  --morale N  --background NAME\n"
           "      --layout LINE       a battlefield line as in missionconfig.txt\n"
           "  --campaign FROM..TO    every campaign mission of the range, then a table\n"
           "options:\n"
           "  --battles K            K battles of each mission, seeds S to S+K-1 (default 1)\n"
           "  --seed S               first seed (default 1)\n"
           "  --jobs N               play N battles at once in worker processes (default 1); every\n"
           "                         battle starts from the state start-up left, so the output is\n"
           "                         the same for any N\n"
           "  --progress M           play with the progress of a player about to play mission M\n"
           "                         (default: the mission itself; a new player for boss and custom)\n"
           "  --time-limit SECONDS   game time after which a battle counts as hung (default 1200)\n"
           "  --assets DIR           read shipped files from DIR\n"
           "  --data-dir DIR         keep the progress in DIR (default: a temporary folder)\n"
           "  --status SECONDS       a snapshot of the battle every SECONDS of game time: resources,\n"
           "                         live units and fronts of both sides, who holds each trench\n"
           "  --status-units         the snapshots also list each side's live units as id@x\n"
           "                         (T in a trench, W on wire, xN for N alike)\n"
           "  --verbose              the game's log and the commander's actions\n"
           "  --help                 show this text\n"
           "exit code: 0 when every battle ended, 1 when one hung or did not start, 2 on bad options\n";
}

// The first bad argument ends the parse. A repeated option that passes its checks replaces the
// earlier value, and `--help` only sets a flag, so a bad option after it still fails. `error` is
// not cleared on success: look at the returned optional, not at the text.
std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    // Counts mode options as they are met, not distinct modes: "--mission 3 --mission 4" makes 2
    // and is refused below.
    int modes = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the next argument and advances `i`, so the loop doesn't read the value as an
        // option. Whatever follows is taken: in "--seed --jobs" the value is "--jobs", which then
        // fails as a number.
        auto value = [&]() {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Returns nullopt so that a branch can report and leave in one statement. It quotes `v`,
        // so it belongs after a successful `value()`: "--jobs 0" gives "--jobs takes a whole
        // number from 1 to 256, not '0'".
        auto fail = [&](const std::string& what) {
            error = a + " takes " + what + ", not '" + v + "'";
            return std::nullopt;
        };
        if (a == "--mission") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.mission) || o.mission < 1) return fail("a mission number of at least 1");
            o.mode = Mode::Mission;
            ++modes;
        } else if (a == "--boss") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.bossId) || o.bossId < 1) return fail("a boss record id");
            o.mode = Mode::Boss;
            ++modes;
        } else if (a == "--quick-game") {
            o.mode = Mode::QuickGame;
            ++modes;
        } else if (a == "--custom") {
            o.mode = Mode::Custom;
            ++modes;
        } else if (a == "--campaign") {
            if (!value()) return std::nullopt;
            // For "5..12" the dots are at 1, so the halves are "5" and "12". A missing half is an
            // empty text and fails in ParseNumber; "5..5" is a valid range of one mission.
            const std::size_t dots = v.find("..");
            if (dots == std::string::npos || !ParseNumber(v.substr(0, dots), o.from) ||
                !ParseNumber(v.substr(dots + 2), o.to) || o.from < 1 || o.to < o.from)
                return fail("a range FROM..TO with 1 <= FROM <= TO");
            o.mode = Mode::Campaign;
            ++modes;
        } else if (a == "--battles") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.battles) || o.battles < 1) return fail("a whole number of at least 1");
        } else if (a == "--jobs") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256)
                return fail("a whole number from 1 to 256");
        } else if (a == "--seed") {
            if (!value()) return std::nullopt;
            // The field is unsigned, so a minus sign is refused, while 0 is a valid seed.
            if (!ParseNumber(v, o.seed)) return fail("a whole number");
        } else if (a == "--progress") {
            if (!value()) return std::nullopt;
            // The lower limit keeps the default of -1 out of reach of the command line, so that it
            // can only mean that the option was not given.
            if (!ParseNumber(v, o.progressMission) || o.progressMission < 1)
                return fail("a mission number of at least 1");
        } else if (a == "--time-limit") {
            if (!value()) return std::nullopt;
            // `from_chars` also accepts "inf" and "nan" for a double. Infinity is above 0 and a
            // NaN compares false with everything, so both would pass the `<= 0.0` test without the
            // finite check.
            if (!ParseNumber(v, o.timeLimit) || !std::isfinite(o.timeLimit) || o.timeLimit <= 0.0)
                return fail("a number of seconds above 0");
        } else if (a == "--status") {
            if (!value()) return std::nullopt;
            // Zero means no snapshots in SimOptions but can't be typed here; leaving the option
            // out is how to get it.
            if (!ParseNumber(v, o.statusPeriod) || !std::isfinite(o.statusPeriod) || o.statusPeriod <= 0.0)
                return fail("a number of seconds above 0");
        } else if (a == "--status-units") {
            o.statusUnits = true;
        } else if (a == "--difficulty") {
            if (!value()) return std::nullopt;
            using D = Data::Difficulty;
            // This and the other custom settings fill `o.custom` without choosing the mode. Given
            // without `--custom`, they are stored while the mode stays as it was.
            if (!ParseEnum<D>(v,
                              {{"EASY", D::EASY},
                               {"MEDIUM", D::MEDIUM},
                               {"HARD", D::HARD},
                               {"NIGHTMARE", D::NIGHTMARE}},
                              o.custom.difficulty))
                return fail("EASY, MEDIUM, HARD or NIGHTMARE");
        } else if (a == "--map-length") {
            if (!value()) return std::nullopt;
            using M = Data::MapLength;
            if (!ParseEnum<M>(v, {{"SHORT", M::SHORT}, {"MEDIUM", M::MEDIUM}, {"LONG", M::LONG}},
                              o.custom.mapLength))
                return fail("SHORT, MEDIUM or LONG");
        } else if (a == "--ai") {
            if (!value()) return std::nullopt;
            using S = Data::AISetting;
            if (!ParseEnum<S>(v,
                              {{"AGGRESSIVE", S::AGGRESSIVE},
                               {"GROUPED_AGGRESSIVE", S::GROUPED_AGGRESSIVE},
                               {"DEFENSIVE", S::DEFENSIVE},
                               {"BALANCED", S::BALANCED}},
                              o.custom.aiSetting))
                return fail("AGGRESSIVE, GROUPED_AGGRESSIVE, DEFENSIVE or BALANCED");
        } else if (a == "--trenches") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.custom.trenchCount) || o.custom.trenchCount < 1 ||
                o.custom.trenchCount > 10)
                return fail("a trench count from 1 to 10");
        } else if (a == "--troops") {
            if (!value()) return std::nullopt;
            // ParseIdList clears its output first, so a second `--troops` replaces the first list
            // instead of extending it.
            if (!ParseIdList(v, o.custom.troops)) return fail("unit ids separated by commas");
        } else if (a == "--bunkers") {
            o.custom.bunkers = true;
        } else if (a == "--wires") {
            o.custom.wires = true;
        } else if (a == "--morale") {
            if (!value()) return std::nullopt;
            if (!ParseNumber(v, o.custom.morale) || o.custom.morale < 1)
                return fail("a whole number of at least 1");
        } else if (a == "--background") {
            if (!value()) return std::nullopt;
            o.custom.background = v;
        } else if (a == "--layout") {
            if (!value()) return std::nullopt;
            o.custom.layout = v;
        } else if (a == "--assets") {
            if (!value()) return std::nullopt;
            o.assetsDir = v;
        } else if (a == "--data-dir") {
            if (!value()) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--verbose" || a == "-v") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            // Names must match in full and values come as separate arguments, so "--seed=5" ends
            // up here, as does a stray word.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so a bad value anywhere is reported before a clash of modes. No mode
    // at all is fine: the defaults play mission 1.
    if (modes > 1) {
        error = "choose one of --mission, --boss, --custom and --campaign";
        return std::nullopt;
    }
    return o;
}
