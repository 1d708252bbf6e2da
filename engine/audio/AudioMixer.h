#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The audio backend. It keeps every voice's state (clip, volume, loop, playing, time) itself, so a
// source reads the same with a sound device or without one; a device backend only adds the
// sound through the protected hooks. Voice 0 is the music channel. Without a device the null mixer
// stands in and keeps the same state, so tests see what would sound.
class AudioMixer {
public:
    static constexpr int kMusicVoice = 0;

    virtual ~AudioMixer();

    // The mixer in use: a null mixer until a backend is installed.
    static AudioMixer& Current();
    // Makes `mixer` current (null installs a fresh null mixer). Clips and voices of the previous
    // mixer are dropped.
    static void Install(std::unique_ptr<AudioMixer> mixer);
    // Bumped by every Install, so sources can tell their voice belongs to an older mixer.
    static int Generation();

    virtual std::string_view Name() const = 0;

    // The clip of an asset path, decoded once; null with one log line naming it when the file is
    // missing or cannot be decoded (the failure is remembered, so it is logged once).
    std::shared_ptr<AudioClip> LoadClip(std::string_view assetPath);

    int CreateVoice();
    void DestroyVoice(int voice);
    // Restarts the voice with `clip` from its start; a null clip stops it and plays nothing.
    void Play(int voice, std::shared_ptr<AudioClip> clip, float volume, bool loop);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    bool IsPlaying(int voice) const;
    float Time(int voice) const;  // seconds into the clip; 0 when stopped
    float Volume(int voice) const;

    void PlayMusic(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
        Play(kMusicVoice, std::move(clip), volume, loop);
    }
    void StopMusic() { Stop(kMusicVoice); }
    bool IsMusicPlaying() const { return IsPlaying(kMusicVoice); }

    // Moves every playing voice on by `seconds` of real time: a clip that ends stops, a looped one
    // wraps. The runtime calls it at the start of every frame with the unscaled frame time.
    void Advance(float seconds);

    // The names of the clips asked to play, in order (the music channel's too).
    const std::vector<std::string>& PlayedClips() const { return _played; }
    void ClearPlayed() { _played.clear(); }

protected:
    AudioMixer();

    // Fills `clip`'s length, format and samples from the file's bytes; false with `error` set.
    virtual bool _Decode(AudioClip& clip, const std::vector<std::uint8_t>& bytes, std::string& error) = 0;
    virtual void _Start(int /*voice*/, const AudioClip& /*clip*/, float /*volume*/, bool /*loop*/) {}
    virtual void _Halt(int /*voice*/) {}
    virtual void _SetVolume(int /*voice*/, float /*volume*/) {}

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        float time = 0.0f;
    };

    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::map<int, Voice> _voices;
    int _nextVoice = kMusicVoice + 1;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;  // null: failed to load
    std::vector<std::string> _played;
};

// No device: keeps the state and reads clips' lengths from their headers.
class NullAudioMixer final : public AudioMixer {
public:
    std::string_view Name() const override { return "null mixer"; }

protected:
    bool _Decode(AudioClip& clip, const std::vector<std::uint8_t>& bytes, std::string& error) override;
};

}  // namespace engine
