/*
 * Turns the argument list into a CommandLine and holds the help text. Parse goes through the
 * arguments from left to right, matching exact names, and an option with a value also consumes the
 * argument after it. The first bad argument ends the parse with a message in `error` and no
 * result. Options are not checked against each other, so `--mission` without `--autoplay` is
 * accepted, and when an option is repeated the last value stands.
 */
#include "app/CommandLine.h"

#include "app/OptionNumber.h"
#include "data/Config.h"

// Parse does not use this text, so an option added there needs its own line here.
std::string CommandLine::Usage() {
    return "usage: mudfront [options]\n"
           "  --headless        run without a window, as fast as the machine allows\n"
           "  --autoplay        after start-up, play one campaign battle by the built-in commander\n"
           "  --frames N        stop after N frames\n"
           "  --screenshot FILE write the last frame drawn to FILE as PNG (off screen when headless)\n"
           "  --mission N       with --autoplay, play campaign mission N\n"
           "  --screenshot-time T  with --autoplay, take the screenshot at T s of the battle\n"
           "  --status-file FILE  write the game's status as JSON to FILE 4 times a second\n"
           "  --screenshot-on-signal DIR  on SIGUSR1, write the next frame drawn to DIR/shot-N.png\n"
           "  --window WxH      size of the window, or of the off-screen frame\n"
           "  --seed S          seed the random source\n"
           "  --data-dir DIR    keep the player's data in DIR\n"
           "  --assets DIR      read shipped files from DIR\n"
           "  --performance-test  development builds: open the rendering performance test scene\n"
           "  --verbose         show every log line (they all go to mudfront.log in the data folder)\n"
           "  --help            show this text\n";
}

// The list must start at the first option: a program name at index 0 would be refused as an
// unknown option. `error` is written only on failure.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves `i`
        // past it so the loop does not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // `a` still refers to the option's own argument after this, so later messages name the
            // right option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--verbose") {
            cl.verbose = true;
        } else if (a == "--performance-test") {
            if (!__Config::IsDevelopment()) {
                error = "--performance-test is only in development builds (cmake -DMUDFRONT_DEVELOPMENT=ON)";
                return std::nullopt;
            }
            cl.performanceTest = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further on still fails the whole
            // parse.
            cl.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // 0 is a valid limit. Negative numbers are refused because -1 is the field's default
            // and means no limit.
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames takes a whole number of at least 0, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // Read into a local first, so that `seed` is set only by a valid number and a given 0
            // stays distinct from no seed.
            std::uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
            // An empty name would look the same as no screenshot asked for, which is how RunGame
            // tests the field.
            if (cl.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
        } else if (a == "--mission") {
            if (!value(v)) return std::nullopt;
            // 0 is refused because it is the default, which stands for the first mission not won
            // yet.
            if (!ParseNumber(v, cl.mission) || cl.mission < 1) {
                error = "--mission takes a mission number from 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot-time") {
            if (!value(v)) return std::nullopt;
            int seconds = 0;
            // Negative times are refused because the negative default means the end of the run.
            if (!ParseNumber(v, seconds) || seconds < 0) {
                error = "--screenshot-time takes whole seconds, not '" + v + "'";
                return std::nullopt;
            }
            cl.screenshotTime = seconds;
        } else if (a == "--status-file" || a == "--screenshot-on-signal") {
            // Both options take a path under the same check; `out` is the field that the given one
            // fills.
            std::string& out = a == "--status-file" ? cl.statusFile : cl.screenshotOnSignal;
            if (!value(out)) return std::nullopt;
            if (out.empty()) {
                error = a + " needs a path";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // The test for a missing 'x' must come first, since x + 1 would then wrap round to 0.
            // "1280x720" splits into 1280 and 720. The lower bound of 64 also keeps out 0 x 0, the
            // default that means no size was given.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window takes WIDTHxHEIGHT, each from 64 to 16384, not '" + v + "'";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}
