/*
 * Binds the boss health display to its template parts and keeps it in step with one boss. Bind
 * wires the picture, the text and the bar; SetData then remembers the boss, picks its picture and
 * works out its full health, and Refresh turns the current hit points into text and a bar
 * fraction. Refresh has to be called again whenever the hit points change, as nothing here watches
 * the boss.
 */
#include "ui/windows/BossHealthComponentCtrl.h"

#include "battle/SceneItemBaseCtrl.h"
#include "data/Enums.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplate.h"
#include "progress/UtilsStore.h"
#include "ui/ProgressPanelCtrl.h"
#include "ui/windows/WindowBindings.h"

void BossHealthComponentCtrl::Bind(WindowBindings& b, BossHealthComponentCtrl* self) {
    BossHealthComponentCtrl dummy;
    // With a null self the same names are still requested from b, and the results land in the
    // dummy.
    BossHealthComponentCtrl& s = self != nullptr ? *self : dummy;
    b.Ref("ThumbImage", s.ThumbImage);
    b.Ref("HealthText", s.HealthText);
    engine::GameObject* fill = nullptr;
    b.Obj("Bar/Fill", fill);
    if (self != nullptr && fill != nullptr) {
        engine::GameObject* bar = fill->Parent();
        self->ProgressBar = bar->GetComponent<ProgressPanelCtrl>();
        if (self->ProgressBar == nullptr) self->ProgressBar = bar->AddComponent<ProgressPanelCtrl>();
        // The filler's width at this moment is stored as fillerFullWidth, so Bind must run while
        // the filler still has its full size.
        self->ProgressBar->ProgressFiller = fill->GetComponent<engine::RectTransform>();
        if (self->ProgressBar->ProgressFiller != nullptr)
            self->ProgressBar->fillerFullWidth = self->ProgressBar->ProgressFiller->sizeDelta.x;
    }
}

std::string BossHealthComponentCtrl::GetThumbnail(int id) const {
    const std::string name = bossThumbnailPrefix + std::to_string(id);
    return engine::UISprites::Find(name) != nullptr ? name : std::string();
}

void BossHealthComponentCtrl::SetData(SceneItemBaseCtrl* boss) {
    if (boss == nullptr || boss->itemData == nullptr) return;
    bossItem = boss;
    if (ThumbImage != nullptr) {
        // With the default prefix, id 7 looks for "boss_thumb_7"; without such a sprite the
        // previous boss's picture is cleared rather than kept.
        const std::string name = GetThumbnail(boss->itemData->itemId);
        if (const engine::Sprite* s = name.empty() ? nullptr : engine::UISprites::Find(name))
            ThumbImage->sprite = *s;
        else
            ThumbImage->sprite.reset();
    }
    // Taken from the item record and level, not from the boss's current hit points, so a boss that
    // is already damaged still shows the right fraction.
    fullHealth =
        Utils::GetLevelItemValue(*boss->itemData, boss->itemLevel, true, Data::LevelStatType::HEALTH);
    Refresh();
}

// Once the boss is gone the last text and bar stay as they were. With 150 hit points of 600 the
// bar gets 0.25; a zero fullHealth skips the bar, which avoids a division by zero.
void BossHealthComponentCtrl::Refresh() {
    SceneItemBaseCtrl* boss = bossItem.Get();
    if (boss == nullptr) return;
    if (HealthText != nullptr) HealthText->SetText("Health: " + std::to_string(boss->healthPoints));
    if (ProgressBar != nullptr && fullHealth > 0.0f)
        ProgressBar->SetProgress(static_cast<float>(boss->healthPoints) / fullHealth);
}
