/*
 * Drives a mixer voice that is made on first Play and is good only while its stored generation
 * matches the mixer's. Calls that use an existing voice check both first, so a source left from an
 * earlier mixer reads as stopped and cannot touch a voice that now belongs to another source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

int AudioSource::Voice() {
    if (_voice < 0 || _generation != AudioMixer::Generation()) {
        _voice = AudioMixer::Current().CreateVoice();
        _generation = AudioMixer::Generation();
    }
    return _voice;
}

void AudioSource::Play() {
    if (!IsAlive()) return;
    AudioMixer::Current().Play(Voice(), clip, _volume, loop);
}

void AudioSource::Stop() {
    if (_voice >= 0 && _generation == AudioMixer::Generation()) AudioMixer::Current().Stop(_voice);
}

bool AudioSource::isPlaying() const {
    return _voice >= 0 && _generation == AudioMixer::Generation() && AudioMixer::Current().IsPlaying(_voice);
}

float AudioSource::time() const {
    return _voice >= 0 && _generation == AudioMixer::Generation() ? AudioMixer::Current().Time(_voice) : 0.0f;
}

void AudioSource::SetVolume(float volume) {
    // Kept even without a voice, for the next Play to pass on.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_voice >= 0 && _generation == AudioMixer::Generation())
        AudioMixer::Current().SetVolume(_voice, _volume);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // A voice of an older mixer went away with that mixer.
    if (_voice >= 0 && _generation == AudioMixer::Generation()) AudioMixer::Current().DestroyVoice(_voice);
    _voice = -1;
}

}  // namespace engine
