/*
 * Switches a part between its looks by index; an index beyond a list's end leaves that list's
 * target as it was.
 */
#include "presentation/SpriteChangerCtrl.h"

#include "engine/anim/ArmatureRenderer.h"
#include "engine/render/SpriteRenderer.h"

void SpriteChangerCtrl::Show(int index) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (spriteRenderer != nullptr && i < sprites.size()) spriteRenderer->sprite = sprites[i];
    if (armature != nullptr && i < suffixes.size()) armature->SetAttachmentSuffix(suffixes[i]);
}
