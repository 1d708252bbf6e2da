#pragma once

#include <filesystem>
#include <string>

// What a driver outside the game needs to know to wait for the right moment (scripts/play-journey.sh):
// the scene, the windows open now, the battle and the player's resources, as one small JSON object.
namespace GameStatus {

// The status now, as compact JSON. `frame` is the frame count of the window loop.
std::string Describe(long long frame);

// Writes the status to one file every second of real time, atomically (a temporary file renamed
// over it), so a reader never sees half a file. A file that cannot be written is logged once.
class StatusFile {
public:
    explicit StatusFile(std::filesystem::path path) : _path(std::move(path)) {}
    // Called once a frame; writes when a second has passed since the last write (and on the first
    // call). `now` is real time in seconds.
    void Tick(long long frame, double now);
    // Writes at once (at exit, say), whatever the time.
    void Write(long long frame);

private:
    std::filesystem::path _path;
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
