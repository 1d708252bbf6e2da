#pragma once

#include "data/CampaignRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

class SceneItemBaseCtrl;

// A pooled projectile in flight. The flight arrives with the attack component.
class ProjectileCtrl : public engine::Component {
public:
    const Data::ProjectileItemData* projectileData = nullptr;
    engine::Ref<SceneItemBaseCtrl> parent;
    engine::Vector3 startPosition;
    engine::Vector3 targetPosition;

    void SetData(const Data::ProjectileItemData* data, SceneItemBaseCtrl* firingUnit, engine::Vector3 from,
                 engine::Vector3 target) {
        projectileData = data;
        parent = firingUnit;
        startPosition = from;
        targetPosition = target;
    }
};
