#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/EventSubscriptions.h"

namespace engine {
class GameObject;
}

// The one place the game plays sound: effects by clip name, the menu music and the battle music,
// on a fixed set of sources handed out in turn. Reached through `instance`; start-up calls Init
// once the main scene has loaded. It plays what the battle raises on BattleEvents.
class SoundController : public engine::Component {
public:
    static inline SoundController* instance = nullptr;

    static constexpr int kSoundEffectSlots = 10;
    static constexpr int kMusicSlots = 3;
    // A fade lowers the volume by this share of its starting volume per second of game time.
    static constexpr float kFadeRate = 0.5f;
    static constexpr float kMusicOnVolume = 0.5f;

    // Carries every source; made by Init when none is given.
    engine::GameObject* AudioListenerObject = nullptr;
    bool isSoundEffectsOn = true;
    bool isMusicOn = true;
    // The menu music has been started.
    bool isBGMPlaying = false;

    // Reads the switches from the progress store, maps the clips of the "sounds" asset folders by
    // name and adds the effect and music sources.
    void Init();

    // The named clip on the next effect source; null when effects are off, the name is empty or
    // no clip has it.
    virtual engine::AudioSource* PlaySoundEffect(const std::string& name, bool loop, float volume);
    // One of the comma-separated names, chosen uniformly (an empty entry may be chosen and plays
    // nothing); null for an empty string.
    virtual engine::AudioSource* PlayRandomSoundEffect(const std::string& str, bool loop, float volume);
    // `clip` on the next music or effect source; null without a clip or a free source.
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                                   bool isMusic);
    engine::AudioSource* PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume);
    // The clip of that name; null (logged once per name) when there is none.
    std::shared_ptr<engine::AudioClip> GetSoundByName(const std::string& name);
    // The first source that is not fading and holds the named clip.
    engine::AudioSource* GetAudioSource(const std::string& name);

    void StopSound(engine::AudioSource* source);
    // The battle's looping effects (walk loops) by handle: the effect source's slot + 1, 0 when
    // nothing plays.
    virtual int PlayLoopingSoundEffect(const std::string& name, float volume);
    virtual void StopSound(int source);
    // Fades out every playing source; the menu music counts as not started.
    virtual void StopAllSounds();
    void PlayBGMIfNotExists();
    virtual void PlayGamePlayBGM();
    virtual void StopGamePlayBGM();

    // Set and save a switch.
    void SoundEffectsOn(bool isOn);
    void MusicOn(bool isOn);
    // Both switches off when true, on when false.
    void Mute(bool isTrue);

    bool IsFading(const engine::AudioSource* source) const;
    const std::vector<engine::AudioSource*>& SoundEffectSources() const { return _soundEffectsSourceSlots; }
    const std::vector<engine::AudioSource*>& MusicSources() const { return _musicSourceSlots; }

protected:
    // Listens to the battle's sounds.
    void Awake() override;
    void OnDestroy() override;

private:
    // The next source of the kind that is not fading; null when every one is.
    engine::AudioSource* _NextSource(bool isMusic);
    void _FadeOut(engine::AudioSource* source);
    engine::Routine _FadeOutRoutine(engine::Ref<engine::AudioSource> source);

    std::vector<engine::AudioSource*> _soundEffectsSourceSlots;
    std::vector<engine::AudioSource*> _musicSourceSlots;
    int _soundEffectSlotIndex = -1;
    int _musicSlotIndex = -1;
    std::vector<const engine::AudioSource*> _fadingOutAudios;
    // Clip asset path by name, from the folders; clips are decoded on first use.
    std::map<std::string, std::string, std::less<>> _soundPaths;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> _soundsMap;
    std::set<std::string, std::less<>> _unknownLogged;
    engine::AudioSource* _gamePlayBGMSource = nullptr;
    EventSubscriptions _events;
};
