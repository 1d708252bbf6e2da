/*
 * Holds the one current mixer and keeps its voices' state by the game's clock instead of asking
 * the device. Play, Stop and SetVolume update a voice and pass the change on to the backend's
 * hooks. Advance, run by a frame-start listener, moves playing voices on and wraps or ends them. A
 * playing voice has a clip, because Play sets the flag only after its null check.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

struct Slot {
    std::unique_ptr<AudioMixer> mixer;
    int generation = 0;
    bool hooked = false;
};

Slot& Get() {
    static Slot slot;
    return slot;
}

void Hook() {
    Slot& s = Get();
    // The listener looks up the current mixer each frame, so one registration also serves mixers
    // installed later; a second one would run the clock at double speed.
    if (s.hooked) return;
    // Sound runs in real time; FrameStarted listeners outlive Runtime::Reset.
    Runtime::FrameStarted().Add([] { AudioMixer::Current().Advance(engine::Time::unscaledDeltaTime); });
    s.hooked = true;
}

}  // namespace

AudioMixer::AudioMixer() {
    // The music voice exists from the start and needs no CreateVoice; other ids count up from 1.
    _voices[kMusicVoice] = Voice{};
}

AudioMixer::~AudioMixer() = default;

AudioMixer& AudioMixer::Current() {
    Slot& s = Get();
    if (!s.mixer) s.mixer = std::make_unique<NullAudioMixer>();
    Hook();
    return *s.mixer;
}

void AudioMixer::Install(std::unique_ptr<AudioMixer> mixer) {
    Slot& s = Get();
    s.mixer.reset();  // the old mixer's clips and device go first
    s.mixer = mixer ? std::move(mixer) : std::make_unique<NullAudioMixer>();
    // Voice ids start again at 1 on a new mixer, so an old id could name another source's voice;
    // this count tells them apart.
    ++s.generation;
    Hook();
}

int AudioMixer::Generation() {
    return Get().generation;
}

std::shared_ptr<AudioClip> AudioMixer::LoadClip(std::string_view assetPath) {
    auto cached = _clips.find(assetPath);
    if (cached != _clips.end()) return cached->second;
    std::shared_ptr<AudioClip> clip;
    const std::string path(assetPath);
    if (!Storage::AssetExists(path)) {
        Log::Warning("Missing sound \"" + path + "\"; it stays silent");
    } else if (auto bytes = Storage::ReadAssetBytes(path)) {
        auto loaded = std::make_shared<AudioClip>();
        loaded->path = path;
        loaded->name = std::filesystem::path(path).stem().string();
        std::string error;
        if (_Decode(*loaded, *bytes, error)) {
            clip = std::move(loaded);
        } else {
            Log::Warning("Cannot decode sound \"" + path + "\" (" + error + "); it stays silent");
        }
    }
    _clips.emplace(path, clip);
    return clip;
}

int AudioMixer::CreateVoice() {
    const int id = _nextVoice++;
    _voices[id] = Voice{};
    return id;
}

void AudioMixer::DestroyVoice(int voice) {
    if (voice == kMusicVoice) return;
    // Stop has to find the voice to halt its sound, so it comes before the erase.
    Stop(voice);
    _voices.erase(voice);
}

AudioMixer::Voice* AudioMixer::Find(int voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const AudioMixer::Voice* AudioMixer::Find(int voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void AudioMixer::Play(int voice, std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    // Halts the old sound before the voice lets go of its clip. The map entry stays, so `v`
    // remains valid.
    Stop(voice);
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->loop = loop;
    v->clip = std::move(clip);
    if (!v->clip) return;
    v->playing = true;
    v->time = 0.0f;
    // Noted before the hook runs, so a clip the device fails to start is listed as well.
    _played.push_back(v->clip->name);
    _Start(voice, *v->clip, v->volume, loop);
}

void AudioMixer::Stop(int voice) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    if (v->playing) _Halt(voice);
    v->playing = false;
    v->time = 0.0f;
}

void AudioMixer::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (v == nullptr) return;
    // Clamp alone would let NaN through; a volume that is not finite becomes silence.
    v->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (v->playing) _SetVolume(voice, v->volume);
}

bool AudioMixer::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing;
}

float AudioMixer::Time(int voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->playing ? v->time : 0.0f;
}

float AudioMixer::Volume(int voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->volume : 0.0f;
}

void AudioMixer::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    for (auto& [id, v] : _voices) {
        if (!v.playing) continue;
        v.time += seconds;
        const float length = v.clip->length;
        if (v.time < length) continue;
        if (v.loop && length > 0.0f) {
            // A 2 s loop at 1.9 s moved on by 0.3 s lands on 0.2 s, and a step longer than the
            // clip wraps the same way. A loop of zero length takes the other branch, since fmod by
            // zero gives NaN.
            v.time = std::fmod(v.time, length);
        } else {
            // The device has played it out on its own; only the state follows.
            v.playing = false;
            v.time = 0.0f;
        }
    }
}

// Leaves `samples` null, as the clock in Advance needs only the length.
bool NullAudioMixer::_Decode(AudioClip& clip, const std::vector<std::uint8_t>& bytes, std::string& error) {
    AudioFormat format;
    if (!ProbeAudio(bytes, format, error)) return false;
    clip.length = format.length;
    clip.frequency = format.frequency;
    clip.channels = format.channels;
    return true;
}

}  // namespace engine
