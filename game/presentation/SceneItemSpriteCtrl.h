#pragma once

#include <map>
#include <string>
#include <vector>

#include "presentation/SceneItemQuadCtrl.h"
#include "presentation/SpriteGroup.h"

namespace engine::json {
class Value;
}

// A pooled sprite-sheet unit renderer: one quad stepping through the cells of a packed atlas.
class SceneItemSpriteCtrl : public SceneItemQuadCtrl {
public:
    engine::GameObject* Mask = nullptr;
    engine::GameObject* HeadPoint = nullptr;
    engine::GameObject* Gun = nullptr;
    std::string itemName;
    SpriteGroup spriteGroup;

    void Awake() override;
    // A pooled template for the sheet "sheets/`name`/" of the generated assets, read when it first
    // draws a unit.
    static engine::GameObject* BuildTemplate(const std::string& name);
    // Reads a composed sheet's description and picture; false (logged, naming the file) when either
    // is missing or they do not agree.
    bool LoadSheet(const std::string& folder);
    void Init();
    virtual void SetState(Data::State state);
    void Play(const std::string& animation, int playTimes, bool startRandomFrame);
    void SetFrame(int frame);
    void WearMask(bool isTrue);
    // The atlas reader: the parsed "TextureData.json".
    void SetData(const engine::json::Value& data);
    Data::State CurrentState() const { return _currentState; }

protected:
    void LateUpdate() override;

private:
    void _Advance();

    float _playStartTime = 0.0f;
    const SpriteSet* _currentSpriteSet = nullptr;
    float _textureRectStartPos[2] = {0, 0};
    Data::State _currentState = Data::State::IDLE;
    std::map<std::string, int> _animationToSpriteSetMap;
};
