#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine::sdl {

// The mixer on a sound device through SDL_mixer: a clip is decoded once into a chunk, and each
// playing voice holds one mixer channel.
class SdlAudio final : public AudioMixer {
public:
    // The device mixer, or a null mixer when SDL_AUDIODRIVER is "dummy" or no device opens; the
    // log says which, once.
    static std::unique_ptr<AudioMixer> Open();
    ~SdlAudio() override;

    std::string_view Name() const override { return "SDL_mixer"; }

protected:
    bool _Decode(AudioClip& clip, const std::vector<std::uint8_t>& bytes, std::string& error) override;
    void _Start(int voice, const AudioClip& clip, float volume, bool loop) override;
    void _Halt(int voice) override;
    void _SetVolume(int voice, float volume) override;

private:
    SdlAudio() = default;
    int ChannelOf(int voice) const;

    std::vector<int> _channelVoice;  // voice on each mixer channel, -1 when free
};

}  // namespace engine::sdl
