#pragma once

#include <string>

#include "engine/core/Component.h"
#include "ui/EventSubscriptions.h"

// The sound manager of the main scene, reached through `instance`. The audio back end arrives with
// the presentation layer; until then the play calls are virtual so that the battle can be observed.
// It plays what the battle raises on BattleEvents.
class SoundController : public engine::Component {
public:
    static inline SoundController* instance = nullptr;

    // Called once by start-up after the main scene has activated, before the battle manager.
    void Init();

    virtual void PlaySoundEffect(const std::string& name, bool loop, float volume);
    // One of the comma-separated names, chosen at random.
    virtual void PlayRandomSoundEffect(const std::string& names, float volume);
    // Starts a looping effect and returns its source (0: nothing plays), for StopSound.
    virtual int PlayLoopingSoundEffect(const std::string& name, float volume);
    virtual void StopSound(int source);
    virtual void StopAllSounds();
    virtual void PlayGamePlayBGM();
    virtual void StopGamePlayBGM();

protected:
    // Listens to the battle's sounds.
    void Awake() override;
    void OnDestroy() override;

private:
    EventSubscriptions _events;
};
