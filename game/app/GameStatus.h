#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonValue.h"

// What a driver outside the game needs to know to wait for the right moment (scripts/play-journey.sh):
// the scene, the windows open now, the battle and the player's resources, as one small JSON object.
namespace GameStatus {

class Measures;

// The status now, as compact JSON. `frame` is the frame count of the window loop; `measures`, when
// given, adds the timings the window loop took.
std::string Describe(long long frame, const Measures* measures = nullptr);

// The buttons on screen that a click at their centre would reach now, keyed "Window/Name" (the
// window they lie in, or else their canvas; "Window/Name@2" for the second of that name), as [x, y, width,
// height] in screen pixels with a top-left origin, as X and xdotool count them.
engine::json::Value Buttons();

// Timings of the window loop as a person feels them, in milliseconds of real time since the window
// opened: when the first screen (the main menu, or a new player's battle) was drawn, how long each
// window took from the click that opened it to its first frame, and per battle its frames' lengths.
class Measures {
public:
    // After each frame drawn: when it started and ended (seconds since the window opened), whether a
    // mouse button went down or up in it, the windows open and the battle's state. True when the
    // windows open differ from the frame before.
    bool AfterFrame(double start, double end, bool clicked, const std::vector<std::string>& windows,
                    const std::string& battleState, int mission);
    engine::json::Value Describe() const;

private:
    struct Battle {
        long long frames = 0;
        double totalMs = 0.0;
        double worstMs = 0.0;
        long long slowFrames = 0;
    };
    double _lastClick = -1.0;
    double _lastEnd = -1.0;
    std::vector<std::string> _windows;
    std::string _firstScreen;
    double _firstScreenMs = -1.0;
    std::vector<std::pair<std::string, double>> _opens;
    std::map<int, Battle> _battles;
};

// Writes the status to one file four times a second of real time, atomically (a temporary file renamed
// over it), so a reader never sees half a file. A file that cannot be written is logged once.
class StatusFile {
public:
    explicit StatusFile(std::filesystem::path path) : _path(std::move(path)) {}
    // Called once a frame; writes when a quarter of a second has passed since the last write, on the first
    // call, and when `urgent` is set (the open windows changed, say). `now` is real time in seconds.
    void Tick(long long frame, double now, bool urgent = false);
    // Writes at once (at exit, say), whatever the time.
    void Write(long long frame);
    // Called after each frame drawn (times in seconds since the window opened; `clicked` when a
    // mouse button went down or up in it): measures the frame against the live game, then ticks,
    // at once when the open windows changed.
    void AfterFrame(long long frame, double start, double end, bool clicked);

private:
    std::filesystem::path _path;
    Measures _measures;
    double _lastWrite = 0.0;
    bool _written = false;
    bool _failed = false;
};

// Screenshots asked for from outside: SIGUSR1 sets a flag (the handler does nothing else), and
// the next frame drawn is written as DIR/shot-N.png, N counting from 1.
class SignalShots {
public:
    // Installs the handler; false (logged) when the folder cannot be made.
    bool Install(std::filesystem::path folder);
    // After a frame was drawn: writes it when a signal came since the last shot.
    void AfterFrame();
    int Taken() const { return _taken; }

private:
    std::filesystem::path _folder;
    int _taken = 0;
};

}  // namespace GameStatus
