#include "presentation/SceneItemSpriteCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"

namespace {
const char* const kFallAnimations[] = {"FallBack", "FallFront"};
}

void SceneItemSpriteCtrl::Awake() {
    _BuildQuad();
    if (!spriteGroup.spriteSets.empty()) Play("Run", 0, false);
}

void SceneItemSpriteCtrl::Init() {
    _parent = _FindParent();
    SetColor(engine::Color::White());
    SetState(Data::State::IDLE);
}

void SceneItemSpriteCtrl::SetState(Data::State state) {
    _currentState = state;
    if (Gun != nullptr) Gun->SetActive(state != Data::State::WALK && state != Data::State::DESTROYED);
    switch (state) {
        case Data::State::ENTRY:
            Play("Entry", 0, false);
            break;
        case Data::State::IDLE:
            Play("Idle", 0, true);
            break;
        case Data::State::WALK:
            Play("Run", 0, true);
            break;
        case Data::State::ATTACK:
            Play("Attack", 1, false);
            break;
        case Data::State::DESTROYED: {
            if (Mask != nullptr) Mask->SetActive(false);
            const SceneController* manager = SceneController::instance;
            const bool boss =
                manager != nullptr && manager->Mission().currentMissionType == Data::MissionType::BOSSES;
            Play(boss ? "FallBack" : kFallAnimations[engine::Random::Range(0, 2)], 1, false);
            break;
        }
        default:
            break;
    }
    if (HeadPoint != nullptr && _parent != nullptr) _parent->DeadStateParticleInstantiatePosition = HeadPoint;
}

void SceneItemSpriteCtrl::Play(const std::string& requested, int playTimes, bool startRandomFrame) {
    if (requested == _currentAnimation) return;
    if (_animationToSpriteSetMap.empty())
        for (std::size_t i = 0; i < spriteGroup.spriteSets.size(); ++i)
            _animationToSpriteSetMap.emplace(spriteGroup.spriteSets[i].name, static_cast<int>(i));
    std::string name = requested;
    if (name == "FallFront" && !_animationToSpriteSetMap.contains(name))
        name = "FallBack";
    else if (name == "FallBack" && !_animationToSpriteSetMap.contains(name))
        name = "FallFront";
    _playTimes = playTimes;
    auto found = _animationToSpriteSetMap.find(name);
    if (found == _animationToSpriteSetMap.end()) return;
    _currentAnimation = requested;
    _currentSpriteSet = &spriteGroup.spriteSets[static_cast<std::size_t>(found->second)];
    const SpriteSet& s = *_currentSpriteSet;
    if (RenderPlane != nullptr) {
        RenderPlane->transform.localScale = {s.width / 100.0f, s.height / 100.0f, 1.0f};
        RenderPlane->transform.localPosition = {(s.width / 2.0f + s.posX - s.originalWidth / 2.0f) / 100.0f,
                                                (s.height / 2.0f + s.posY - s.originalHeight / 2.0f) / 100.0f,
                                                0.0f};
    }
    _textureRectStartPos[0] = s.rect[0];
    _textureRectStartPos[1] = s.rect[1];
    _playStartTime = static_cast<float>(engine::Time::time);
    SetFrame(-1);
    if (startRandomFrame && s.frames > 1) {
        _currentFrame = -1;
        SetFrame(engine::Random::Range(0, s.frames));
    }
}

void SceneItemSpriteCtrl::SetFrame(int frame) {
    if (_currentSpriteSet == nullptr || (frame == _currentFrame && frame != -1)) return;
    if (frame == -1) {
        _currentPlayTimes = 0;
        _currentFrame = -1;
        frame = 0;
    } else if (frame < _currentFrame) {
        ++_currentPlayTimes;
    }
    if (_playTimes > 0 && _currentPlayTimes >= _playTimes) return;
    const SpriteSet& s = *_currentSpriteSet;
    if (s.rows <= 0 || s.columns <= 0) return;
    const float cw = s.rect[2] / static_cast<float>(s.rows);
    const float ch = s.rect[3] / static_cast<float>(s.columns);
    const float u = _textureRectStartPos[0] + cw * static_cast<float>(frame % s.rows);
    const float v = _textureRectStartPos[1] + ch * static_cast<float>(s.columns - 1 - frame / s.rows);
    SetUv(u, v, u + cw, v + ch);
    _currentFrame = frame;
    const auto f = static_cast<std::size_t>(frame);
    if (Mask != nullptr && f < s.maskPositions.size()) {
        engine::Vector3 p = s.maskPositions[f];
        p.z = -0.1f;
        Mask->transform.localPosition = p;
        Mask->transform.SetRotationZ(s.maskRotations[f].z);
    }
    if (GunPoint != nullptr && f < s.gunPointPositions.size())
        GunPoint->transform.localPosition = s.gunPointPositions[f];
    if (HeadPoint != nullptr && f < s.headPositions.size())
        HeadPoint->transform.localPosition = s.headPositions[f];
}

void SceneItemSpriteCtrl::LateUpdate() {
    _Advance();
}

void SceneItemSpriteCtrl::_Advance() {
    if (_currentSpriteSet == nullptr || _currentSpriteSet->frames <= 1) return;
    const double elapsed = engine::Time::time - _playStartTime;
    const int frame = Data::Truncate(elapsed * _currentSpriteSet->fps) % _currentSpriteSet->frames;
    SetFrame(frame < 0 ? 0 : frame);
}

void SceneItemSpriteCtrl::WearMask(bool isTrue) {
    if (Mask != nullptr) Mask->SetActive(isTrue);
}

void SceneItemSpriteCtrl::SetData(const engine::json::Value& data) {
    if (const engine::json::Value* v = data.Find("name"); v != nullptr && v->IsString())
        itemName = std::string(v->AsString());
    const engine::json::Value* group = data.Find("spriteGroup");
    spriteGroup = group != nullptr ? SpriteGroup(*group) : SpriteGroup();
    if (const engine::json::Value* rects = data.Find("packedRects"); rects != nullptr && rects->IsArray()) {
        auto e = rects->Elements();
        for (std::size_t k = 0; k < spriteGroup.spriteSets.size() && 4 * k + 3 < e.size(); ++k)
            for (std::size_t j = 0; j < 4; ++j)
                spriteGroup.spriteSets[k].rect[j] = e[4 * k + j].AsFloat();
    }
    SetMaterial(material);
    _animationToSpriteSetMap.clear();
    _currentAnimation.clear();
    _currentSpriteSet = nullptr;
}
