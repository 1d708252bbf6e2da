#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/SceneItemQuadCtrl.h"

namespace engine::json {
class Value;
}

// A pooled frame-array unit renderer: one sheet of frame rectangles and named frame ranges, shown
// one frame at a time on a quad. A static template holds a fixed picture and runs none of it.
class SceneItemPixelSpriteCtrl : public SceneItemQuadCtrl {
public:
    struct FrameData {
        int x = 0, y = 0, w = 0, h = 0;  // from the sheet's top-left corner, y down
    };
    struct AnimationData {
        std::string name;
        int from = 0, to = 0;
    };

    bool IsStaticPrefab = false;
    int width = 0, height = 0;
    std::vector<FrameData> frames;
    std::vector<AnimationData> animations;
    int pixelsPerUnit = 100;
    int fps = 12;
    bool loopDeathAnimation = false;
    bool Isjapan = false;
    int EnemyValuesIndex = 0;
    int runAnimationNumer = 0;

    void Awake() override;
    // A pooled template for the frame sheet "frames/`name`/" of the generated assets (sheet.json,
    // sheet.png and, for the enemy's colours, sheet_enemy.png), read when it first draws a unit.
    static engine::GameObject* BuildTemplate(const std::string& name);
    // False (logged, naming the file) when the sheet is missing or broken; the placeholder shows.
    bool LoadSheet(const std::string& folder);
    // The export of the art tools: "frames" (each a "frame" of x, y, w, h) and "meta" ("size",
    // "frameTags"). False, logged with `file`, when a tag lies outside the frame list.
    bool SetData(const engine::json::Value& data, const std::string& file = {});
    void Init();
    virtual void SetState(Data::State state);
    void Play(const std::string& animation, int playTimes, bool startRandomFrame);
    void SetFrame(int frame);
    void WearMask(bool) {}
    void DeadPullBack();

protected:
    void LateUpdate() override;

private:
    const AnimationData* _currentAnimationSet = nullptr;
    float _playStartTime = 0.0f;
    Data::State _currentState = Data::State::IDLE;
    float _restX = 0.0f;
};
