/*
 * Plays effects and music through two fixed pools of audio sources on one listener object. Init
 * has to run before anything can be heard: it indexes the clip files by name and creates the
 * sources. Battle events registered in Awake lead to the play and stop methods; a play request
 * resolves its name in GetSoundByName, takes a source from _NextSource and starts it in PlaySound.
 * StopAllSounds fades sources out over several frames, and _fadingOutAudios keeps those out of
 * reuse until they are done. The on/off switches are written through to the progress store when
 * there is one.
 */
#include "presentation/SoundController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/storage/Storage.h"
#include "progress/LocalStore2.h"

namespace {

constexpr const char* kSoundsFolder = "sounds";

// A clip name is a plain file stem: anything else could reach outside the sounds folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

void SoundController::Awake() {
    instance = this;
    _events.AddWhileInstance(
        BattleEvents::OnSound, this,
        [this](const std::string& name, bool loop, float volume) { PlaySoundEffect(name, loop, volume); });
    _events.AddWhileInstance(
        BattleEvents::OnRandomSound, this,
        [this](const std::string& names, float volume) { PlayRandomSoundEffect(names, false, volume); });
    // The event has no return value, so the sound's number goes back through the reference: 0 when
    // nothing was started, otherwise the value to send with OnStopSound.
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
    // Another controller may have become the instance in the meantime, so the pointer is cleared
    // only if it is still this one.
    if (instance == this) instance = nullptr;
}

void SoundController::Init() {
    engine::Log::Info("SoundController.Init");
    if (LocalStore2::instance != nullptr) {
        const StoreData& data = LocalStore2::instance->storeData;
        // Both flags are copied before either setter runs, because data refers to the store that
        // the setters write to and save.
        const bool effects = data.isSoundEffectsOn;
        const bool music = data.isMusicOn;
        SoundEffectsOn(effects);
        MusicOn(music);
    } else {
        engine::Log::Warning("SoundController: no progress store, sound effects and music stay on");
    }

    // The shipped folder first, then the generated one; the first file of a name wins.
    _soundPaths.clear();
    // Decoded clips are dropped together with the paths, so names are resolved against the new
    // index.
    _soundsMap.clear();
    for (const std::filesystem::path& root :
         {engine::Storage::AssetsDir(), engine::Storage::GeneratedAssetsDir()}) {
        if (root.empty()) continue;
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With the error code, a root that has no sounds folder yields an empty listing instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(root / kSoundsFolder, ec))
            if (entry.is_regular_file(ec)) files.push_back(entry.path());
        // Directory order is unspecified; sorting makes the winner among files of one name the
        // same on each run, for example shot.ogg before shot.wav.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string ext = file.extension().string();
            if (ext != ".wav" && ext != ".ogg") continue;
            const std::string name = file.stem().string();
            const std::string asset = std::string(kSoundsFolder) + "/" + file.filename().string();
            // Keys are file stems, so emplace refuses a second file of the same stem. The warning
            // is for differing file names, such as shot.ogg and shot.wav; the same file name under
            // both roots is an ordinary override and stays quiet.
            if (!_soundPaths.emplace(name, asset).second && _soundPaths[name] != asset)
                engine::Log::Warning("SoundController: clip " + name + " found twice, keeping " +
                                     _soundPaths[name]);
        }
    }
    engine::Log::Info("SoundController: " + std::to_string(_soundPaths.size()) + " clips");

    if (AudioListenerObject == nullptr)
        AudioListenerObject = engine::GameObject::Create("AudioListener", GetGameObject());
    for (engine::AudioSource* source : _soundEffectsSourceSlots)
        if (source != nullptr && source->IsAlive()) source->Stop();
    _soundEffectsSourceSlots.clear();
    _musicSourceSlots.clear();
    _fadingOutAudios.clear();
    // Effects and music get separate sources, so a burst of effects cannot take over the one
    // playing music.
    for (int i = 0; i < kSoundEffectSlots; ++i)
        _soundEffectsSourceSlots.push_back(AudioListenerObject->AddComponent<engine::AudioSource>());
    for (int i = 0; i < kMusicSlots; ++i)
        _musicSourceSlots.push_back(AudioListenerObject->AddComponent<engine::AudioSource>());
    // _NextSource steps forward before it picks, so -1 makes slot 0 the first one used.
    _soundEffectSlotIndex = -1;
    _musicSlotIndex = -1;
}

// Clips are decoded on first request and then served from _soundsMap. Null means an unknown name
// or a file that failed to load, and callers pass it on as silence.
std::shared_ptr<engine::AudioClip> SoundController::GetSoundByName(const std::string& name) {
    if (const auto found = _soundsMap.find(name); found != _soundsMap.end()) return found->second;
    const auto path = IsPlainName(name) ? _soundPaths.find(name) : _soundPaths.end();
    if (path == _soundPaths.end()) {
        // insert reports true just the first time, so a missing clip that is requested over and
        // over is logged once.
        if (_unknownLogged.insert(name).second)
            engine::Log::Warning("SoundController: no clip named \"" + name + "\"");
        return nullptr;
    }
    // A file that cannot be decoded is logged by the loader; the null is kept so it is tried once.
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(path->second);
    _soundsMap.emplace(name, clip);
    return clip;
}

// With effects switched off nothing is started at all, unlike music, which is started at volume 0
// so that it can be turned up later.
engine::AudioSource* SoundController::PlaySoundEffect(const std::string& name, bool loop, float volume) {
    if (!isSoundEffectsOn || name.empty()) return nullptr;
    const std::shared_ptr<engine::AudioClip> clip = GetSoundByName(name);
    if (clip == nullptr) return nullptr;
    return PlaySound(clip, loop, volume, false);
}

// Takes a comma-separated list and plays one of its names at random. Names are not trimmed: "a, b"
// yields "a" and " b", and the second is refused because of its space. An empty part, as in
// "a,,b", can be drawn too and plays nothing. The draw is made even when effects are off, since
// that test sits in PlaySoundEffect.
engine::AudioSource* SoundController::PlayRandomSoundEffect(const std::string& str, bool loop, float volume) {
    if (str.empty()) return nullptr;
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = str.find(',', start);
        names.push_back(str.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return PlaySoundEffect(names[engine::Random::Range(0, static_cast<int>(names.size()))], loop, volume);
}

// Common end of the effect and music paths. The returned source belongs to the pool and may be
// handed to another sound once the rotation comes round, so a kept pointer stands for this sound
// only until then.
engine::AudioSource* SoundController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                                                float volume, bool isMusic) {
    if (clip == nullptr) return nullptr;
    engine::AudioSource* source = _NextSource(isMusic);
    if (source == nullptr) return nullptr;
    // The source may still be playing an older sound, which is cut off here before the clip is
    // replaced.
    source->Stop();
    source->clip = clip;
    source->loop = loop;
    source->SetVolume(volume);
    source->Play();
    return source;
}

engine::AudioSource* SoundController::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                                                float volume) {
    return PlaySound(clip, loop, volume, true);
}

// Walks the pool in a circle, so the source handed out longest ago comes next: with 3 slots and
// index 2, next is (2 + 1) % 3 = 0. A source that is still playing is not skipped, but a fading
// one is.
engine::AudioSource* SoundController::_NextSource(bool isMusic) {
    std::vector<engine::AudioSource*>& slots = isMusic ? _musicSourceSlots : _soundEffectsSourceSlots;
    int& index = isMusic ? _musicSlotIndex : _soundEffectSlotIndex;
    const int count = static_cast<int>(slots.size());
    // A fading source is never handed out: its fade would silence the new sound, or the new
    // sound would cut the fade short. With every source fading nothing plays.
    for (int tried = 0; tried < count; ++tried) {
        const int next = (index + 1) % count;
        engine::AudioSource* source = slots[static_cast<std::size_t>(next)];
        if (source == nullptr || !source->IsAlive()) return nullptr;
        if (IsFading(source)) {
            index = next;
            continue;
        }
        index = next;
        return source;
    }
    return nullptr;
}

// Finds the first source holding a clip of that name, in either pool. It may already have finished
// playing; fading ones are left out.
engine::AudioSource* SoundController::GetAudioSource(const std::string& name) {
    if (AudioListenerObject == nullptr) return nullptr;
    for (engine::AudioSource* source : AudioListenerObject->GetComponents<engine::AudioSource>())
        if (!IsFading(source) && source->clip != nullptr && source->clip->name == name) return source;
    return nullptr;
}

bool SoundController::IsFading(const engine::AudioSource* source) const {
    return std::find(_fadingOutAudios.begin(), _fadingOutAudios.end(), source) != _fadingOutAudios.end();
}

// Turns the source into a number that fits through an event: slot 2 becomes 3, and 0 is kept for
// "nothing plays". The number names the slot, not the sound, so it holds only until that slot is
// handed out again.
int SoundController::PlayLoopingSoundEffect(const std::string& name, float volume) {
    engine::AudioSource* source = PlaySoundEffect(name, true, volume);
    const auto found = std::find(_soundEffectsSourceSlots.begin(), _soundEffectsSourceSlots.end(), source);
    return source == nullptr || found == _soundEffectsSourceSlots.end()
               ? 0
               : static_cast<int>(found - _soundEffectsSourceSlots.begin()) + 1;
}

void SoundController::StopSound(int source) {
    const int slot = source - 1;
    // The range test also covers 0, which becomes slot -1, so a caller may pass on the result of a
    // failed start.
    if (slot >= 0 && slot < static_cast<int>(_soundEffectsSourceSlots.size()))
        StopSound(_soundEffectsSourceSlots[static_cast<std::size_t>(slot)]);
}

void SoundController::StopSound(engine::AudioSource* source) {
    if (source != nullptr && source->IsAlive()) source->Stop();
}

void SoundController::StopAllSounds() {
    if (AudioListenerObject != nullptr) {
        // Both pools sit on the listener object, so this reaches effects and music alike.
        for (engine::AudioSource* source : AudioListenerObject->GetComponents<engine::AudioSource>())
            if (source->clip != nullptr && source->isPlaying()) _FadeOut(source);
    }
    // Cleared so that the next PlayBGMIfNotExists starts the background music again.
    isBGMPlaying = false;
}

void SoundController::_FadeOut(engine::AudioSource* source) {
    StartCoroutine(_FadeOutRoutine(engine::Ref<engine::AudioSource>(source)));
}

// Lowers the volume by a share of its starting value per second, so loud and quiet sources both
// take about 1 / kFadeRate seconds. A source already at volume 0, such as muted music, skips the
// loop and is stopped directly.
engine::Routine SoundController::_FadeOutRoutine(engine::Ref<engine::AudioSource> source) {
    // Used only for comparing entries, so it still serves to remove the entry after the source is
    // gone.
    const engine::AudioSource* key = source.Get();
    _fadingOutAudios.push_back(key);
    const float volume = source.Get()->volume();
    // The source can be destroyed while the routine waits for the next frame, so the reference is
    // asked again on each pass.
    while (source.Get() != nullptr && source.Get()->volume() > 0.0f) {
        source.Get()->SetVolume(source.Get()->volume() - volume * engine::Time::deltaTime * kFadeRate);
        co_await engine::NextFrame();
    }
    if (engine::AudioSource* alive = source.Get()) {
        alive->Stop();
        // The volume is restored after Stop, so the jump back cannot be heard.
        alive->SetVolume(volume);
    }
    // One entry: the same source faded twice stays fading until its other fade ends.
    if (const auto it = std::find(_fadingOutAudios.begin(), _fadingOutAudios.end(), key);
        it != _fadingOutAudios.end())
        _fadingOutAudios.erase(it);
}

void SoundController::PlayBGMIfNotExists() {
    if (isBGMPlaying) return;
    // Started even with music off, at volume 0, so that MusicOn(true) can make it audible without
    // a restart.
    PlaySound(GetSoundByName("bgm"), true, isMusicOn ? 0.4f : 0.0f, true);
    isBGMPlaying = true;
}

void SoundController::PlayGamePlayBGM() {
    _gamePlayBGMSource = PlaySound(GetSoundByName("distant_war"), true, isMusicOn ? 1.0f : 0.0f, true);
}

// Stops at once, without a fade, and touches just the battle track; a null source from a failed
// start is ignored by StopSound.
void SoundController::StopGamePlayBGM() {
    StopSound(_gamePlayBGMSource);
}

// Affects sounds requested from now on; effects already playing run to their end. The flag is set
// before the store test, so the switch also works without a store.
void SoundController::SoundEffectsOn(bool isOn) {
    isSoundEffectsOn = isOn;
    if (LocalStore2::instance == nullptr) return;
    LocalStore2::instance->storeData.isSoundEffectsOn = isOn;
    LocalStore2::instance->SaveStoreData();
}

// Changes the volume of running music instead of stopping it. Each live music source gets the same
// kMusicOnVolume, which replaces the volume it was started with, such as the 0.4 of the background
// music.
void SoundController::MusicOn(bool isOn) {
    isMusicOn = isOn;
    for (engine::AudioSource* source : _musicSourceSlots)
        if (source != nullptr && source->IsAlive()) source->SetVolume(isOn ? kMusicOnVolume : 0.0f);
    if (LocalStore2::instance == nullptr) return;
    LocalStore2::instance->storeData.isMusicOn = isOn;
    LocalStore2::instance->SaveStoreData();
}

// Sets both switches to the same value and saves them, so Mute(false) turns effects and music on
// even if one of them was off before.
void SoundController::Mute(bool isTrue) {
    SoundEffectsOn(!isTrue);
    MusicOn(!isTrue);
}
