#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/UITemplate.h"
#include "ui/ClosableWindowCtrl.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Data {
struct OtherGamesItemData;
}

struct OtherGamesWindowOptions : ClosableWindowOptions {
    int id = 0;
};

struct OtherGamesWindowItemOptions : UIBehaviourOptions {};

// One of the maker's other games: description, reward, a turning set of pictures, play now.
class OtherGamesWindowItemCtrl : public UIBehaviour {
public:
    static constexpr float kPictureTime = 1.5f;
    static constexpr float kDescriptionDelay = 0.05f;

    engine::Text* DescriptionText = nullptr;
    engine::Text* RewardText = nullptr;
    engine::Image* Thumb = nullptr;
    engine::Image* RawThumb = nullptr;
    const Data::OtherGamesItemData* otherGameItemData = nullptr;
    // The id the window was opened with, the one the main menu's list knows the game by.
    int gameId = 0;
    std::vector<std::string> thumbs;
    int _rewardCount = 0;
    float _lastUpdatedTime = -999.0f;
    int _thumbIndex = -1;

    void SetData(const UIBehaviourOptions* data) override;
    void OnClickPlayNowButton();

    static engine::UIBindings Bindings(OtherGamesWindowItemCtrl* self);

protected:
    void Update() override;

private:
    engine::Routine _SetDescription();
};

class OtherGamesWindowCtrl : public ClosableWindowCtrl {
public:
    static inline OtherGamesWindowCtrl* instance = nullptr;

    OtherGamesWindowItemCtrl* OtherGamesWindowItem = nullptr;

    void SetOptions(std::shared_ptr<ClosableWindowOptions> opts) override;

    static engine::UIBindings Bindings(OtherGamesWindowCtrl* self);

protected:
    void Awake() override;
    void OnDestroy() override;
};
