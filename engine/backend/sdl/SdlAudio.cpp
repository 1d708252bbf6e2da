/*
 * Opens the sound device and puts the mixer's voices on SDL_mixer channels. Open falls back to the
 * null mixer when the device cannot be started. The hooks look voices up in _channelVoice, where a
 * voice holds at most one channel. An entry outlives its sound when the clip runs out by itself,
 * until another voice needs the channel.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

constexpr int kFirstChannels = 16;

// Maps 0 to 1 onto SDL_mixer's 0 to 128: 0.3 gives 38.4, rounded to 38.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioMixer> SdlAudio::Open() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        Log::Step("Audio: SDL_AUDIODRIVER is dummy; sound is off (null mixer)");
        return std::make_unique<NullAudioMixer>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); sound is off");
        return std::make_unique<NullAudioMixer>();
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() + "); sound is off");
        // Balances SDL_InitSubSystem here, since no SdlAudio was made whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioMixer>();
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Audio: no Ogg Vorbis decoder (") + Mix_GetError() +
                     "); only WAV clips play");
    std::unique_ptr<SdlAudio> mixer(new SdlAudio());
    // Sized by the count SDL_mixer reports, so each index is a real channel.
    mixer->_channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), -1);
    const char* current = SDL_GetCurrentAudioDriver();
    Log::Step(std::string("Audio: ") + (current != nullptr ? current : "device") + " through SDL_mixer");
    return mixer;
}

SdlAudio::~SdlAudio() {
    // Silences all channels before the device closes; the subsystem goes last, the reverse of
    // Open.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::_Decode(AudioClip& clip, const std::vector<std::uint8_t>& bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_mixer close `rw` whether or not loading works. The chunk holds its own
    // converted samples, so `bytes` is not needed afterwards.
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        error = Mix_GetError();
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Measured in the device's format, not the file's, because the chunk was converted on loading:
    // 44100 Hz, 2 channels and 16 bits make 176400 bytes a second, so a chunk of 88200 bytes lasts
    // 0.5 s.
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    clip.frequency = frequency;
    clip.channels = channels;
    clip.length = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
    clip.samples = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return true;
}

int SdlAudio::ChannelOf(int voice) const {
    for (std::size_t c = 0; c < _channelVoice.size(); ++c)
        if (_channelVoice[c] == voice) return static_cast<int>(c);
    return -1;
}

void SdlAudio::_Start(int voice, const AudioClip& clip, float volume, bool loop) {
    int channel = ChannelOf(voice);
    if (channel < 0) {
        // A channel no voice holds, or one whose sound has played out.
        for (std::size_t c = 0; c < _channelVoice.size() && channel < 0; ++c)
            if (_channelVoice[c] < 0 || Mix_Playing(static_cast<int>(c)) == 0) channel = static_cast<int>(c);
        if (channel < 0) {
            // With channels 0 to 15 all busy, the sound gets channel 16 and the count doubles to
            // 32; the added entries start as free.
            channel = static_cast<int>(_channelVoice.size());
            _channelVoice.resize(static_cast<std::size_t>(Mix_AllocateChannels(channel * 2)), -1);
        }
    }
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    auto* chunk = static_cast<Mix_Chunk*>(clip.samples.get());
    // Set before the start, because a channel keeps the volume of its last sound.
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        Log::Warning("Cannot play sound \"" + clip.path + "\": " + Mix_GetError());
}

void SdlAudio::_Halt(int voice) {
    const int channel = ChannelOf(voice);
    // The device may finish a sound shortly before Advance does, and another voice can have taken
    // the channel by then.
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[static_cast<std::size_t>(channel)] = -1;
}

void SdlAudio::_SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

}  // namespace engine::sdl
