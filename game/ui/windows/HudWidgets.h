#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "ui/PrepareProgress.h"
#include "ui/UIBehaviour.h"

class CountDownTimerCtrl;
class SceneItemBaseCtrl;
class WindowBindings;
namespace Data {
struct BoosterPackItemData;
}
namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

struct BoosterPackItemOptions {
    int itemId = 0;
    int count = 0;
    // Seconds; -1 shows the count instead of a countdown.
    int timer = -1;
};

// A booster pack of the HUD's bar (also in gift displays): icon, stored count, and the fill that
// shows the pack's effect preparing.
class BoosterPackItemCtrl : public UIBehaviour {
public:
    engine::Image* Icon = nullptr;
    engine::GameObject* Glow = nullptr;
    engine::GameObject* CountPanel = nullptr;
    engine::Text* CountText = nullptr;
    CountDownTimerCtrl* CountDownTimer = nullptr;
    engine::GameObject* PlusButton = nullptr;
    engine::Image* ProgressFiller = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;
    engine::Color boosterAttackColor{1.0f, 0.45f, 0.3f, 1.0f};
    engine::Color boosterProductionColor{1.0f, 0.85f, 0.3f, 1.0f};
    engine::Color boosterShieldColor{0.45f, 0.7f, 1.0f, 1.0f};
    // Raised after a tap (the tutorials listen to it).
    engine::Event<> OnClicked;

    void SetData(BoosterPackItemOptions data);
    void Refresh();
    void OnClickThis();
    bool IsBoosterPackActive() const;
    void StartProgressForPrepare();
    void StopProgressForPrepare();
    int GetItemId() const { return _data.itemId; }
    bool IsProgressStarted() const { return _progress.Started(); }

    static void Bind(WindowBindings& b, BoosterPackItemCtrl* self);

protected:
    void Update() override;

private:
    BoosterPackItemOptions _data;
    const Data::BoosterPackItemData* _itemData = nullptr;
    PrepareProgress _progress;
};

// A speech bubble over a unit, gone when the unit is.
class DialogueComponentCtrl : public UIBehaviour {
public:
    engine::RectTransform* RectTransform = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Ref<SceneItemBaseCtrl> target;

    void SetData(SceneItemBaseCtrl* unit);

    static void Bind(WindowBindings& b, DialogueComponentCtrl* self);

protected:
    void Update() override;

private:
    int _life = 0;
};

// The tap point over a Supply Depot's cash box: a tap collects it for courage.
class MoneyBonusItemTapPointCtrl : public engine::Component {
public:
    engine::RectTransform* RectTransform = nullptr;

    void SetData(SceneItemBaseCtrl* parent);
    void OnUpdateScenePan();
    void OnClickThis();
    SceneItemBaseCtrl* Parent() const;

    static void Bind(WindowBindings& b, MoneyBonusItemTapPointCtrl* self);

protected:
    void OnDestroy() override;

private:
    engine::Ref<SceneItemBaseCtrl> _parent;
    // The cash box's life when the point was made: a pooled unit reused for another life is not
    // this cash box any more.
    int _parentLife = -1;
    bool _subscribed = false;
};

// A player's name plate in a multiplayer battle.
class JoinedUserComponentCtrl : public engine::Component {
public:
    engine::Text* NameText = nullptr;
    engine::GameObject* ReadyLabel = nullptr;

    void SetName(const std::string& name);
    void SetReady(bool isReady);

    static void Bind(WindowBindings& b, JoinedUserComponentCtrl* self);
};

// The older booster button some templates still carry.
class BoosterPackItemButtonCtrl : public engine::Component {
public:
    engine::GameObject* Glow = nullptr;
    engine::GameObject* DisableOverlay = nullptr;
    engine::Text* Text = nullptr;
    engine::GameObject* LockImage = nullptr;
    int id = 0;
    bool isLocked = false;

    void Init();
    void RefreshText();
    void OnClickThis();
    void StartUsingBoosterPack() {}
    void StopUsingBoosterPack();
    void SetLocked(bool isTrue);

    static void Bind(WindowBindings& b, BoosterPackItemButtonCtrl* self);

protected:
    void Update() override;

private:
    const Data::BoosterPackItemData* _boosterPackItemData = nullptr;
    bool _startedUsingBoosterPack = false;
    float _remainingTime = 0;
};
