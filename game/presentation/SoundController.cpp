#include "presentation/SoundController.h"

#include <vector>

#include "battle/BattleEvents.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

void SoundController::Awake() {
    instance = this;
    _events.AddWhileInstance(
        BattleEvents::OnSound, this,
        [this](const std::string& name, bool loop, float volume) { PlaySoundEffect(name, loop, volume); });
    _events.AddWhileInstance(
        BattleEvents::OnRandomSound, this,
        [this](const std::string& names, float volume) { PlayRandomSoundEffect(names, volume); });
    _events.AddWhileInstance(BattleEvents::OnLoopingSound, this,
                             [this](const std::string& name, float volume, int& source) {
                                 source = PlayLoopingSoundEffect(name, volume);
                             });
    _events.AddWhileInstance(BattleEvents::OnStopSound, this, [this](int source) { StopSound(source); });
    _events.AddWhileInstance(BattleEvents::OnStopAllSounds, this, [this] { StopAllSounds(); });
    _events.AddWhileInstance(BattleEvents::OnBattleMusic, this, [this](bool play) {
        if (play)
            PlayGamePlayBGM();
        else
            StopGamePlayBGM();
    });
}

void SoundController::OnDestroy() {
    _events.Clear();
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
