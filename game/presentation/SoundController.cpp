#include "presentation/SoundController.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

void SoundController::Awake() {
    instance = this;
}

void SoundController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundController::Init() {
    engine::Log::Info("SoundController.Init");
}

void SoundController::PlaySoundEffect(const std::string& /*name*/, bool /*loop*/, float /*volume*/) {}

void SoundController::PlayRandomSoundEffect(const std::string& names, float volume) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string::npos) comma = names.size();
        if (comma > start) parts.push_back(names.substr(start, comma - start));
        start = comma + 1;
    }
    if (parts.empty()) return;
    PlaySoundEffect(parts[engine::Random::Range(0, static_cast<int>(parts.size()))], false, volume);
}

int SoundController::PlayLoopingSoundEffect(const std::string& /*name*/, float /*volume*/) {
    return 0;
}
void SoundController::StopSound(int /*source*/) {}
void SoundController::StopAllSounds() {}
void SoundController::PlayGamePlayBGM() {}
void SoundController::StopGamePlayBGM() {}
