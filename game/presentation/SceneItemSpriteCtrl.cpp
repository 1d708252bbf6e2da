/*
 * Draws a unit by showing one cell of a packed picture at a time on a quad. Init loads the sheet
 * if that is still pending, picks the material for the unit's side and enters IDLE. From then on
 * SetState maps a state to an animation name, Play selects the matching sprite set and sizes the
 * quad, and LateUpdate works out the frame from the elapsed time and hands it to SetFrame, which
 * moves the UVs and anchor points. _currentSpriteSet points into spriteGroup, so the group may be
 * replaced only together with that pointer, as SetData does.
 */
#include "presentation/SceneItemSpriteCtrl.h"

#include <cmath>

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Truncate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "presentation/ViewRandom.h"

namespace {
const char* const kFallAnimations[] = {"FallBack", "FallFront"};
}

void SceneItemSpriteCtrl::Awake() {
    _BuildQuad();
    if (!spriteGroup.spriteSets.empty()) Play("Run", 0, false);
}

// Creates the object and its HeadPoint but reads no files; Init loads the sheet when _SheetToLoad
// says it is still due.
engine::GameObject* SceneItemSpriteCtrl::BuildTemplate(const std::string& name) {
    auto* sheet = _BuildSheetTemplate<SceneItemSpriteCtrl>(name);
    sheet->HeadPoint = engine::GameObject::Create("HeadPoint", sheet->GetGameObject());
    return sheet->GetGameObject();
}

// Loads the description and the picture, then the optional enemy picture, and finally checks the
// grid of each set. The check comes last because it needs both the sets from SetData and the
// picture's size.
bool SceneItemSpriteCtrl::LoadSheet(const std::string& folder) {
    const std::string dataFile = folder + "/TextureData.json", imageFile = folder + "/Texture.png";
    auto fail = [&](const std::string& why) {
        // An empty group leaves Play with no set to find, so a rejected sheet cannot animate with
        // wrong cells.
        spriteGroup = SpriteGroup();
        _ShowPlaceholder("Sprite sheet", dataFile, why);
        return false;
    };
    std::string why;
    const std::optional<engine::json::Value> document = _ReadSheetDocument(dataFile, why);
    if (!document) return fail(why);
    auto texture = engine::TextureAssets::Load(imageFile);
    if (engine::TextureAssets::IsPlaceholder(texture.get())) return fail("its picture cannot be read");
    auto atlas = std::make_shared<engine::Material>();
    atlas->name = imageFile;
    atlas->mainTexture = texture;
    // Must be set before SetData, which applies this material to the quad.
    material = atlas;
    SetData(*document);
    enemyMaterial.reset();
    const std::string enemyFile = folder + "/Texture_enemy.png";
    // The enemy picture is optional: without the file, enemyMaterial stays empty and loading goes
    // on. Once present it must match the main picture's size, because the same cell rectangles are
    // used on both.
    if (engine::Storage::ReadAssetBytes(enemyFile)) {
        auto enemy = engine::TextureAssets::Load(enemyFile);
        if (enemy->Width() != texture->Width() || enemy->Height() != texture->Height())
            return fail(enemyFile + " is not the size of " + imageFile);
        enemyMaterial = std::make_shared<engine::Material>();
        enemyMaterial->name = enemyFile;
        enemyMaterial->mainTexture = enemy;
    }
    // Each set's rectangle must hold its grid of cells inside the picture.
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    for (const SpriteSet& set : spriteGroup.spriteSets) {
        // Here rows counts the cells across and columns the lines of cells, as in SetFrame. Four
        // cells of width 64 with spacing 2 need 4 * (64 + 4) = 272 pixels, so in a picture 1024
        // wide rect[2] must be about 0.2656, give or take 1.5 pixels. The limit on frames keeps
        // the cells SetFrame picks inside the grid.
        const float gridW = static_cast<float>(set.rows * (set.width + 2 * set.spacing));
        const float gridH = static_cast<float>(set.columns * (set.height + 2 * set.spacing));
        const bool inside = set.rect[0] >= 0 && set.rect[1] >= 0 && set.rect[0] + set.rect[2] <= 1.0001f &&
                            set.rect[1] + set.rect[3] <= 1.0001f;
        if (!inside || std::abs(set.rect[2] * w - gridW) > 1.5f || std::abs(set.rect[3] * h - gridH) > 1.5f ||
            set.frames > set.rows * set.columns)
            return fail("set \"" + set.name + "\" does not match " + imageFile);
    }
    return true;
}

void SceneItemSpriteCtrl::Init() {
    if (_SheetToLoad()) LoadSheet("sheets/" + _sheetName);
    // The parent is looked up on each Init, since a pooled renderer changes units, and before
    // SetState, which writes to it.
    _parent = _FindParent();
    if (material != nullptr) SetMaterial(_SideMaterial(_parent != nullptr && _parent->isEnemy));
    SetColor(engine::Color::White());
    SetState(Data::State::IDLE);
}

// Translates a state into an animation request and shows or hides the gun and mask to match.
// States without a case keep the running animation, but the gun and the head point are still
// updated.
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
            // Boss missions use FallBack; elsewhere one of the two falls is picked at random. A
            // sheet that has just one of them still works, because Play swaps in the other.
            Play(boss ? "FallBack" : kFallAnimations[ViewRandom::Range(2)], 1, false);
            break;
        }
        default:
            break;
    }
    // Gives the unit this renderer's head as the place for its death particles. It happens on each
    // state change, so it is already in place from the IDLE set by Init.
    if (HeadPoint != nullptr && _parent != nullptr) _parent->DeadStateParticleInstantiatePosition = HeadPoint;
}

// Switches to another sprite set and draws its first frame. A name the sheet lacks leaves the
// current set in place.
void SceneItemSpriteCtrl::Play(const std::string& requested, int playTimes, bool startRandomFrame) {
    // Repeating the running animation is ignored, so a state sent again does not restart it.
    if (requested == _currentAnimation) return;
    // The name index is built on first use after SetData cleared it. With duplicate names emplace
    // keeps the first set.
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
    // Stores the requested name, not the substitute. If FallFront was served by FallBack, a second
    // FallFront request still matches the test at the top and does not restart the fall.
    _currentAnimation = requested;
    _currentSpriteSet = &spriteGroup.spriteSets[static_cast<std::size_t>(found->second)];
    const SpriteSet& s = *_currentSpriteSet;
    if (RenderPlane != nullptr) {
        // Sizes are pixels at 100 to a unit. The cell is a cropped part of a larger original
        // frame, so the quad is shifted to keep the original's centre at the origin: width 100,
        // posX 20 and originalWidth 200 give (50 + 20 - 100) / 100 = -0.3.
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
        SetFrame(ViewRandom::Range(s.frames));
    }
}

void SceneItemSpriteCtrl::SetFrame(int frame) {
    if (_currentSpriteSet == nullptr || !_NextFrame(frame)) return;
    const SpriteSet& s = *_currentSpriteSet;
    // Guards the divisions and the remainder below against an empty grid.
    if (s.rows <= 0 || s.columns <= 0) return;
    const float cw = s.rect[2] / static_cast<float>(s.rows);
    const float ch = s.rect[3] / static_cast<float>(s.columns);
    const float u = _textureRectStartPos[0] + cw * static_cast<float>(frame % s.rows);
    const float v = _textureRectStartPos[1] + ch * static_cast<float>(s.columns - 1 - frame / s.rows);
    SetUv(u, v, u + cw, v + ch);
    _currentFrame = frame;
    const auto f = static_cast<std::size_t>(frame);
    // A sheet may list fewer anchor positions than frames; past the end of a list that anchor
    // stays where it was.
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
    // The frame follows from time, not from a counter, so a slow game skips cells instead of
    // slowing the animation. At 10 fps with 8 frames, 1.25 seconds give 12 % 8 = 4.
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
        // packedRects is a flat list of four numbers per set, in the order of the sets, and
        // overrides their own rectangles. A short list is allowed: 10 numbers fill two sets and
        // the third keeps its rectangle.
        for (std::size_t k = 0; k < spriteGroup.spriteSets.size() && 4 * k + 3 < e.size(); ++k)
            for (std::size_t j = 0; j < 4; ++j)
                spriteGroup.spriteSets[k].rect[j] = e[4 * k + j].AsFloat();
    }
    SetMaterial(material);
    // The index and the pointer refer to the replaced group and must go with it. Clearing the
    // animation name lets the next Play accept a name that was already running.
    _animationToSpriteSetMap.clear();
    _currentAnimation.clear();
    _currentSpriteSet = nullptr;
}
