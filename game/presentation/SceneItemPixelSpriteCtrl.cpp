/*
 * Loads a sheet of frames with named ranges and plays them on a quad by moving its texture
 * coordinates. Init reads the sheet if one is due, finds the parent unit and enters IDLE; SetState
 * then maps unit states to animation names for Play. Play records the chosen range and its start
 * time, from which LateUpdate works out the frame and SetFrame shows it. A sheet that fails to
 * load leaves the frame and animation lists empty, which callers can test.
 */
#include "presentation/SceneItemPixelSpriteCtrl.h"

#include "battle/SceneController.h"
#include "battle/SceneItemBaseCtrl.h"
#include "data/Truncate.h"
#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/ViewRandom.h"

namespace {
const char* const kDieAnimations[] = {"Die", "DieBack"};

// A missing key, a null object or a value that is not a number reads as 0. LoadSheet later refuses
// a frame whose width or height came out as 0.
int IntAt(const engine::json::Value* v, const char* key) {
    const engine::json::Value* n = v != nullptr ? v->Find(key) : nullptr;
    return n != nullptr && n->IsNumber() ? Data::Truncate(n->AsFloat()) : 0;
}
}  // namespace

void SceneItemPixelSpriteCtrl::Awake() {
    if (IsStaticPrefab) return;
    _BuildQuad();
    if (!animations.empty()) Play(animations.front().name, 0, false);
}

bool SceneItemPixelSpriteCtrl::SetData(const engine::json::Value& data, const std::string& file) {
    const engine::json::Value* meta = data.Find("meta");
    const engine::json::Value* size = meta != nullptr ? meta->Find("size") : nullptr;
    width = IntAt(size, "w");
    height = IntAt(size, "h");
    frames.clear();
    animations.clear();
    if (const engine::json::Value* list = data.Find("frames"); list != nullptr && list->IsArray())
        for (const engine::json::Value& f : list->Elements()) {
            const engine::json::Value* r = f.Find("frame");
            frames.push_back({IntAt(r, "x"), IntAt(r, "y"), IntAt(r, "w"), IntAt(r, "h")});
        }
    bool ok = true;
    const engine::json::Value* tags = meta != nullptr ? meta->Find("frameTags") : nullptr;
    if (tags != nullptr && tags->IsArray())
        for (const engine::json::Value& t : tags->Elements()) {
            AnimationData a;
            if (const engine::json::Value* n = t.Find("name"); n != nullptr && n->IsString())
                a.name = std::string(n->AsString());
            a.from = IntAt(&t, "from");
            a.to = IntAt(&t, "to");
            // Both ends are inclusive: with 10 frames, a tag from 8 to 10 is refused because the
            // last index is 9. The remaining tags are still read, so each bad one is logged, but
            // LoadSheet refuses the whole sheet on a false result.
            if (a.from < 0 || a.to < a.from || a.to >= static_cast<int>(frames.size())) {
                engine::Log::Error("Frame sheet \"" + file + "\": tag \"" + a.name + "\" lies outside its " +
                                   std::to_string(frames.size()) + " frames; left out");
                ok = false;
                continue;
            }
            animations.push_back(std::move(a));
        }
    return ok;
}

engine::GameObject* SceneItemPixelSpriteCtrl::BuildTemplate(const std::string& name) {
    return _BuildSheetTemplate<SceneItemPixelSpriteCtrl>(name)->GetGameObject();
}

bool SceneItemPixelSpriteCtrl::LoadSheet(const std::string& folder) {
    const std::string dataFile = folder + "/sheet.json", imageFile = folder + "/sheet.png";
    // Drops whatever was already parsed, so no half-read sheet is played behind the placeholder.
    auto fail = [&](const std::string& why) {
        frames.clear();
        animations.clear();
        material = _ShowPlaceholder("Frame sheet", dataFile, why);
        return false;
    };
    std::string why;
    const std::optional<engine::json::Value> document = _ReadSheetDocument(dataFile, why);
    if (!document) return fail(why);
    if (!SetData(*document, dataFile)) return fail("a frame tag lies outside the frame list");
    if (frames.empty()) return fail("holds no frame");
    auto texture = engine::TextureAssets::Load(imageFile);
    // Texture coordinates are worked out from the declared size, so a picture of another size
    // would show the wrong parts of the sheet.
    if (texture->Width() != width || texture->Height() != height)
        return fail("its size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is not that of " + imageFile);
    for (const FrameData& f : frames)
        if (f.x < 0 || f.y < 0 || f.w <= 0 || f.h <= 0 || f.x + f.w > width || f.y + f.h > height)
            return fail("a frame lies outside " + imageFile);
    material = std::make_shared<engine::Material>();
    material->mainTexture = texture;
    // The enemy picture is optional and shares the frame rectangles, so it is used only at the
    // same size. Otherwise enemyMaterial stays null.
    enemyMaterial.reset();
    if (engine::Storage::ReadAssetBytes(folder + "/sheet_enemy.png")) {
        auto enemy = engine::TextureAssets::Load(folder + "/sheet_enemy.png");
        if (enemy->Width() == width && enemy->Height() == height) {
            enemyMaterial = std::make_shared<engine::Material>();
            enemyMaterial->mainTexture = enemy;
        }
    }
    // The gun point stands where the armature the sheet was exported from holds it at rest.
    if (GunPoint != nullptr && _sheetName.starts_with("Frames_")) {
        // Seven characters make up "Frames_", so "Frames_Tank" looks for the art "Armature_Tank".
        // The armature is posed before its bone is read, and a drawing without that bone leaves
        // the gun point where it was.
        engine::anim::Armature pose(SceneItemPrefabCtrl::LoadArt("Armature_" + _sheetName.substr(7)));
        pose.Pose();
        if (const int bone = pose.Data().FindBone("GunPoint"); bone >= 0)
            GunPoint->transform.localPosition = {pose.BoneWorld(bone).tx, pose.BoneWorld(bone).ty, 0.0f};
    }
    // What Create does in the editor: the quad takes the first frame's size.
    if (RenderPlane != nullptr)
        RenderPlane->transform.localScale = {static_cast<float>(frames.front().w) / pixelsPerUnit,
                                             static_cast<float>(frames.front().h) / pixelsPerUnit, 1.0f};
    return true;
}

void SceneItemPixelSpriteCtrl::Init() {
    // Loading comes first because IDLE needs the animations, and the parent is found before
    // SetState because that hands this object to it.
    if (_SheetToLoad()) LoadSheet("frames/" + _sheetName);
    _parent = _FindParent();
    SetState(Data::State::IDLE);
    if (IsStaticPrefab) return;
    const bool enemy = _parent != nullptr && _parent->isEnemy;
    SetMaterial(_SideMaterial(enemy));
    SetColor(engine::Color::White());
    // Takes back the shift DeadPullBack made if this object fell backwards in an earlier use.
    if (RenderPlane != nullptr) RenderPlane->transform.localPosition.x = _restX;
}

void SceneItemPixelSpriteCtrl::SetState(Data::State state) {
    _currentState = state;
    if (!IsStaticPrefab) switch (state) {
            case Data::State::IDLE:
                Play("Idle", 0, false);
                break;
            case Data::State::WALK:
                Play("Run", 0, true);
                break;
            case Data::State::ATTACK:
                Play("Attack", 1, false);
                break;
            case Data::State::RELOAD:
                Play("Reload", 1, false);
                break;
            case Data::State::DESTROYED:
                // With Isjapan set, the low bit of runAnimationNumer decides: 4 gives "Die", 5
                // gives "DieBack". Otherwise the fall is random. A play count of 0 repeats without
                // end.
                Play(Isjapan ? kDieAnimations[runAnimationNumer & 1] : kDieAnimations[ViewRandom::Range(2)],
                     loopDeathAnimation ? 0 : 1, false);
                break;
            default:
                break;
        }
    if (_parent != nullptr) _parent->DeadStateParticleInstantiatePosition = GetGameObject();
}

void SceneItemPixelSpriteCtrl::Play(const std::string& requested, int playTimes, bool startRandomFrame) {
    // Asking for the animation already current changes nothing, so repeated state calls do not
    // restart it.
    if (IsStaticPrefab || requested == _currentAnimation) return;
    std::string name = requested;
    if (name == "DieBack") {
        bool has = false;
        for (const AnimationData& a : animations)
            has = has || a.name == name;
        if (has)
            DeadPullBack();
        else
            name = "Die";
    }
    _playTimes = playTimes;
    for (const AnimationData& a : animations) {
        if (a.name != name) continue;
        // Keeps the requested name, not the fallback. On a sheet without "DieBack", a second
        // request for it is then still recognised as current.
        _currentAnimation = requested;
        // Points into `animations`, so it is valid only while that list is left unchanged.
        _currentAnimationSet = &a;
        // Moving the start back by a random time puts units that begin running together out of
        // step.
        _playStartTime =
            static_cast<float>(engine::Time::time) - (startRandomFrame ? ViewRandom::Range(2.0f) : 0.0f);
        SetFrame(-1);
    }
}

void SceneItemPixelSpriteCtrl::SetFrame(int frame) {
    if (IsStaticPrefab || !_NextFrame(frame)) return;
    if (frame < 0 || frame >= static_cast<int>(frames.size()) || width <= 0 || height <= 0) return;
    const FrameData& r = frames[static_cast<std::size_t>(frame)];
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Frames count from the top, texture coordinates from the bottom. In a 200 x 100 sheet, a 50 x
    // 50 frame at (50, 0) gets left 0.25, bottom 0.5, right 0.5 and top 1.
    const float left = r.x / w, bottom = (h - r.y - r.h) / h;
    SetUv(left, bottom, left + r.w / w, bottom + r.h / h);
    _currentFrame = frame;
}

void SceneItemPixelSpriteCtrl::LateUpdate() {
    if (IsStaticPrefab || frames.size() <= 1 || _currentAnimationSet == nullptr) return;
    const AnimationData& a = *_currentAnimationSet;
    const int elapsed = Data::Truncate((engine::Time::time - _playStartTime) * fps);
    const int span = a.to - a.from + 1;
    // Range 4 to 7 at 12 frames a second: after 0.5 s elapsed is 6, 6 % 4 is 2, so frame 6 shows.
    // The added span keeps a negative elapsed inside the range: -1 becomes 3.
    SetFrame(a.from + ((elapsed % span) + span) % span);
}

void SceneItemPixelSpriteCtrl::DeadPullBack() {
    // Measured from the rest position, so repeated calls do not push the quad further.
    if (RenderPlane != nullptr) RenderPlane->transform.localPosition.x = _restX - 1.0f;
}
