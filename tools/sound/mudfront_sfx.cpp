// Writes every sound clip of the game as a WAV file: mudfront_sfx --out DIR [--stamp FILE] [--report]
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sound/Bank.h"

namespace {

// Returns false on failure and leaves the message to the caller. A file already at `path` stays as
// it was until the rename replaces it.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Through a temporary name, so that an interrupted build never leaves half a clip behind.
    std::filesystem::path temporary = path;
    // `+=` appends to the file name without a separator, so `a.wav` becomes `a.wav.tmp` in the
    // same directory, which keeps the rename within one directory.
    temporary += ".tmp";
    {
        // The inner block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

int Usage() {
    std::fprintf(stderr, "usage: mudfront_sfx --out DIR [--stamp FILE] [--report]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, stamp;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails the `i + 1 < argc` test and falls through
        // to the usage message.
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else if (arg == "--report")
            report = true;
        else
            return Usage();
    }
    if (out.empty()) return Usage();
    std::error_code error;
    // The return value is also false when the directory already exists, so only `error` tells a
    // failure.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "mudfront_sfx: cannot create %s: %s\n", out.c_str(), error.message().c_str());
        return 1;
    }
    const std::vector<std::string> names = sfx::ClipNames();
    try {
        for (const std::string& name : names) {
            const sfx::Sound sound = sfx::RenderSound(name);
            const std::filesystem::path path = out / (name + ".wav");
            if (!WriteFile(path, sfx::EncodeWav(sfx::ToPcm(sound)))) {
                std::fprintf(stderr, "mudfront_sfx: cannot write %s\n", path.c_str());
                return 1;
            }
            if (report) {
                double peak = 0;
                for (float s : sound.samples)
                    peak = std::max(peak, static_cast<double>(std::abs(s)));
                // `samples` counts all channels together: 88200 samples at 2 channels and 44100 Hz
                // give 1.00 s. A peak of 0.5 prints as -6.0 dBFS, and a silent clip as -inf.
                std::printf(
                    "%-16s %6.2f s  peak %6.1f dBFS  loudness %6.1f dBFS (target %5.1f)\n", name.c_str(),
                    static_cast<double>(sound.samples.size()) / sound.channels / sound.sampleRate,
                    20 * std::log10(peak), sfx::LoudnessDb(sound.samples, sound.channels, sound.sampleRate),
                    sfx::TargetDb(sound.kind));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mudfront_sfx: %s\n", e.what());
        return 1;
    }
    // Comes after the loop because a failed clip returns earlier, leaving the stamp untouched.
    if (!stamp.empty() && !WriteFile(stamp, {'o', 'k', '\n'})) {
        std::fprintf(stderr, "mudfront_sfx: cannot write %s\n", stamp.c_str());
        return 1;
    }
    std::printf("mudfront_sfx: wrote %zu clips to %s\n", names.size(), out.c_str());
    return 0;
}
