#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time on a voice of the current mixer. Disabling the component or
// deactivating its object stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    // Restarts `clip` from its start with `loop` and the volume; without a clip, silence.
    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;

    float volume() const { return _volume; }
    void SetVolume(float volume);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The voice on the current mixer, made on first use (again after a new mixer is installed).
    int Voice();

    float _volume = 1.0f;
    int _voice = -1;
    int _generation = -1;
};

}  // namespace engine
