/*
 * Builds the battlefield's scenery and effects in code and registers a builder for each under a
 * template name. Register is the entry point; the builders run later, when a template is
 * instantiated. Backgrounds are assembled from a JSON layer table that LayersOf reads on demand
 * and keeps, while effects come from a table of emitter recipes that AddEmitter turns into
 * particle systems. Small components finish the work at run time: they load pictures late, restart
 * pooled effects, fade tracers and switch projectile trails. Projectile templates are wrapped
 * rather than replaced, so their own builders must be registered before Register runs.
 */
#include "presentation/FieldArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "battle/BattleTemplates.h"
#include "battle/ProjectileCtrl.h"
#include "battle/TrenchItemCtrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAssets.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/Storage.h"
#include "presentation/BirdItemCtrl.h"
#include "presentation/DynamicsHelperCtrl.h"
#include "presentation/ParallaxLayerCtrl.h"
#include "presentation/ParticleItemCtrl.h"
#include "presentation/RainItemCtrl.h"
#include "presentation/StageItemBgPrefabCtrl.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

namespace FieldArt {

namespace {

// A picture 128 pixels wide is 2 world units wide at scale 1. The tile overlap and the stretch
// factors are worked out from this same constant.
constexpr float kPixelsPerUnit = 64.0f;
constexpr const char* kTable = "art/field/backgrounds.json";

// Every tile layer covers this stretch of its own x, widened by its factor: a layer fixed to
// the field must reach the far end of the longest battlefield, one fixed to the camera only
// the width of a view.
constexpr float kCoverLeft = -30.0f;
constexpr float kCoverRight = 30.0f;
// Multiplied by a layer's relativeVelocity when tiles are laid: factor 0 ends the cover at x = 30,
// factor 1 at 140.
constexpr float kFieldReach = 110.0f;

// The pivot is a fraction of the picture, so {0.5, 0} stands it on its bottom centre and {0, 0} on
// its lower left corner.
engine::Sprite SpriteOf(const std::string& stem, engine::Vector2 pivot) {
    engine::Sprite sprite = engine::Sprite::FromTexture(
        engine::TextureAssets::Load("art/field/" + stem + ".png"), kPixelsPerUnit);
    sprite.name = stem;
    sprite.pivot = pivot;
    return sprite;
}

engine::SpriteRenderer* AddSprite(GameObject* parent, const std::string& stem, Vector3 at, int order,
                                  engine::Vector2 pivot = {0.5f, 0.0f}) {
    GameObject* object = GameObject::Create(stem, parent);
    object->transform.localPosition = at;
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = SpriteOf(stem, pivot);
    renderer->sortingOrder = order;
    return renderer;
}

// "#rrggbb", or nothing.
std::optional<Color> ParseColor(const std::string& text) {
    // Exactly seven characters are needed, so an absent or short value means "no colour" instead
    // of black.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up four bits: "#ff8000" ends as 0xff8000, which
        // unpacks below to 255, 128 and 0, or about 1.0, 0.5 and 0.0.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return Color{static_cast<float>((value >> 16) & 0xff) / 255.0f,
                 static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f};
}

// Paints the camera's clear colour while its background shows.
class SkyClearColor : public engine::Component {
public:
    Color color;

protected:
    void OnEnable() override {
        if (engine::Camera* camera = engine::Camera::Main()) camera->backgroundColor = color;
    }
};

std::map<std::string, std::vector<BackgroundLayer>> ReadTable() {
    std::map<std::string, std::vector<BackgroundLayer>> table;
    // Both failures below return an empty table. LayersOf takes that as "not read yet" and calls
    // here again the next time.
    const std::optional<std::string> text = engine::Storage::ReadAssetText(kTable);
    if (!text) {
        engine::Log::Error(std::string("Backgrounds: ") + kTable +
                           " is missing; the battlefield has no background");
        return table;
    }
    const engine::json::ParseResult parsed = engine::json::Parse(*text);
    // A failed parse and a missing "backgrounds" member both end as null, so one branch reports
    // either.
    const engine::json::Value* all = parsed ? parsed.value.Find("backgrounds") : nullptr;
    if (all == nullptr || !all->IsObject()) {
        engine::Log::Error(std::string("Backgrounds: ") + kTable +
                           " cannot be read; the battlefield has no background");
        return table;
    }
    for (const engine::json::Member& member : all->Members()) {
        // The entry is made before its layers are looked at, so a background listed with no usable
        // layer is still found by LayersOf and raises no warning there.
        std::vector<BackgroundLayer>& layers = table[std::string(std::string_view(member.key))];
        for (const engine::json::Value& layer : member.value.Elements()) {
            BackgroundLayer layerArt;
            layerArt.image = layer.Get("image").DecodedString();
            layerArt.relativeVelocity = layer.Get("relativeVelocity").AsFloat();
            layerArt.y = layer.Get("y").AsFloat();
            layerArt.tileWidth = layer.Get("tileWidth").AsFloat();
            layerArt.width = layer.Get("width").AsFloat();
            layerArt.height = layer.Get("height").AsFloat();
            // A missing, zero or negative scale keeps the default of BackgroundLayer.
            // BuildBackground divides by the scale, so a zero must not get through.
            if (const engine::json::Value* scale = layer.Find("scale");
                scale != nullptr && scale->AsFloat() > 0.0f)
                layerArt.scale = scale->AsFloat();
            layerArt.clearColor = ParseColor(layer.Get("clearColor").DecodedString());
            // A layer without an image is dropped whole, and a clear colour given on it goes too.
            if (layerArt.image.empty()) continue;
            layers.push_back(layerArt);
        }
    }
    return table;
}

// ---- backgrounds

// Loads a background's pictures on its first frame shown: the battle makes every background at
// start-up (hidden at once) and shows one a mission, so the others never cost their textures.
class LayerPictures : public engine::Component {
public:
    // A renderer waiting for its picture. The pointers are not owned: the renderers sit under the
    // same root as this component and must still exist at its first Update.
    struct Pending {
        engine::SpriteRenderer* renderer = nullptr;
        // The picture's translucent cells when `renderer` draws only its opaque ones.
        engine::SpriteRenderer* translucent = nullptr;
        std::string stem;
        engine::Vector2 pivot;
        // World size to stretch the picture to; zero keeps its own.
        engine::Vector2 stretch;
    };
    std::vector<Pending> pending;

protected:
    void Update() override {
        for (const Pending& p : pending) {
            // The stem is both the file name and the sprite name; the translucent twin then gets
            // the same sprite, so a tile loads its picture once.
            p.renderer->sprite = SpriteOf(p.stem, p.pivot);
            if (p.translucent != nullptr) p.translucent->sprite = p.renderer->sprite;
            const engine::Rect r = p.renderer->sprite->rect;
            // The scale is the wanted size over the natural one: a 128 pixel picture stretched to
            // 10 units gets 10 * 64 / 128 = 5. A picture with an empty rect is left unscaled,
            // which avoids dividing by zero. The layer's own scale still multiplies the result, as
            // the renderer is a child of the layer.
            if (p.stretch.x > 0.0f && r.width > 0 && r.height > 0)
                p.renderer->GetTransform().localScale = {p.stretch.x * kPixelsPerUnit / r.width,
                                                         p.stretch.y * kPixelsPerUnit / r.height, 1.0f};
        }
        // Emptying the queue makes later updates do nothing, so pictures are loaded once per
        // background object.
        pending.clear();
    }
};

// Makes one object per layer, back to front in table order, and hands the layers and the ambience
// helper to StageItemBgPrefabCtrl. The renderers start without a sprite and wait in LayerPictures.
// An unknown name still gives a valid root, with no layers.
GameObject* BuildBackground(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    auto* pictures = root->AddComponent<LayerPictures>();
    auto* bg = root->AddComponent<StageItemBgPrefabCtrl>();
    // Creates a renderer with no sprite and queues what it needs. It captures locals by reference,
    // so it must not outlive this call.
    auto later = [&](GameObject* parent, const std::string& stem, engine::Vector3 at, engine::Vector2 pivot,
                     engine::Vector2 stretch) {
        GameObject* object = GameObject::Create(stem, parent);
        object->transform.localPosition = at;
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        pictures->pending.push_back({renderer, nullptr, stem, pivot, stretch});
        return renderer;
    };
    // Nothing shows through a sky, nor through the opaque cells of a layer.
    auto opaque = std::make_shared<engine::Material>();
    opaque->blendMode = engine::BlendMode::Opaque;
    // Each layer moves up by 10. Its opaque cells use order - 1 and its translucent ones order, so
    // both stay above the layer before: the second layer draws at base + 9 and base + 10.
    int order = kBackgroundOrder;
    for (const BackgroundLayer& layerArt : LayersOf(name)) {
        GameObject* layerObject = GameObject::Create(layerArt.image, root);
        layerObject->transform.localPosition = {0.0f, kGroundY + layerArt.y, 0.0f};
        layerObject->transform.localScale = {layerArt.scale, layerArt.scale, 1.0f};
        auto* layer = layerObject->AddComponent<ParallaxLayerCtrl>();
        layer->relativeVelocity = layerArt.relativeVelocity;
        bg->ParallaxLayers.push_back(layer);
        if (layerArt.clearColor) root->AddComponent<SkyClearColor>()->color = *layerArt.clearColor;
        // No tile width means a single picture, such as a sky, stretched to the layer's width and
        // height and drawn opaque.
        if (layerArt.tileWidth <= 0.0f) {
            engine::SpriteRenderer* picture =
                later(layerObject, layerArt.image, {}, {0.5f, 0.0f}, {layerArt.width, layerArt.height});
            picture->sortingOrder = order;
            picture->material = opaque;
        } else {
            // Tile positions are local to the scaled layer, so world limits are divided by the
            // scale. With scale 2 and factor 0.5 the tiles run from -15 to (30 + 55) / 2 = 42.5,
            // which is -30 to 85 in the world.
            const float from = kCoverLeft / layerArt.scale;
            const float to = (kCoverRight + kFieldReach * layerArt.relativeVelocity) / layerArt.scale;
            // Tiles overlap by a pixel so no seam of background shows between them.
            const float step = layerArt.tileWidth - 1.0f / kPixelsPerUnit;
            // Each tile is its opaque cells drawn unblended just before its translucent cells: the
            // layer shows as before for a fraction of the blended pixels. The cells of one tile
            // never overlap; neighbouring tiles share only their pixel of overlap.
            for (float x = from; x < to; x += step) {
                // The pivot is the lower left corner, so a tile covers the stretch to the right of
                // x and the last one reaches past `to`.
                engine::SpriteRenderer* solid =
                    later(layerObject, layerArt.image, {x, 0.0f, 0.0f}, {0.0f, 0.0f}, {});
                solid->cells = engine::SpriteCellPart::Opaque;
                solid->material = opaque;
                solid->sortingOrder = order - 1;
                auto* translucent = solid->GetGameObject()->AddComponent<engine::SpriteRenderer>();
                translucent->cells = engine::SpriteCellPart::Translucent;
                translucent->sortingOrder = order;
                // back() is the entry that later() pushed for `solid`; this must come before the
                // next later() call or the twin would be tied to another tile.
                pictures->pending.back().translucent = translucent;
            }
        }
        order += 10;
    }
    GameObject* ambience = GameObject::Create("DynamicsHelper", root);
    bg->dynamicsHelper = ambience->AddComponent<DynamicsHelperCtrl>();
    // StartDistantSmoke leaves out the last point when there are several, so with these three the
    // smoke rises at -4 or 10. Keep that in mind when adding or reordering points.
    for (float x : {-4.0f, 10.0f, 24.0f}) {
        GameObject* point = GameObject::Create("SmokePoint", ambience);
        point->transform.localPosition = {x, kGroundY + 0.6f, 0.0f};
        bg->dynamicsHelper->smokePoints.push_back(point);
    }
    return root;
}

// ---- effects

// Restarts every particle system under it whenever the pooled effect is shown again.
class EffectReplay : public engine::Component {
protected:
    void OnEnable() override {
        // The `true` argument takes in inactive children as well. Stopping before playing makes a
        // reused effect begin again instead of carrying on from its last showing.
        for (ParticleSystem* system : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
            system->Stop(true);
            system->Play();
        }
    }
};

// A stretched picture that fades out over `life` seconds after each showing (a shot's tracer).
class FadingSprite : public engine::Component {
public:
    // Must stay above zero, since Update divides by it. With 0.12 a tracer aged 0.03 s has alpha
    // 0.75.
    float life = 0.12f;

protected:
    // Without this reset a pooled tracer would come back already faded out.
    void OnEnable() override { _age = 0.0f; }
    void Update() override {
        _age += engine::Time::deltaTime;
        auto* renderer = GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>();
        // Only alpha is overwritten, so the tint set by BuildEffect survives; the max stops it
        // going negative once `life` has passed.
        if (renderer != nullptr) renderer->color.a = std::max(0.0f, 1.0f - _age / life);
    }

private:
    float _age = 0.0f;
};

// The settings of one particle system, copied and adjusted freely before AddEmitter applies them.
// `image` and `burst` must stay the first two fields, because the recipes fill them by position.
struct Emitter {
    std::string image;
    int burst = 0;
    float rate = 0.0f;
    float duration = 0.5f;
    float lifetime = 0.5f;
    float speed = 1.0f;
    float size = 0.3f;
    float endSize = 1.0f;
    float spread = 180.0f;
    float gravity = 0.0f;
    Color color = Color::White();
    float endAlpha = 0.0f;
    bool additive = false;
    // Degrees from the effect's aim (its +x) to the emitter's up axis.
    float aim = -90.0f;
};

// Turns a recipe into a one-shot particle system on its own child object. Callers that need a
// steady stream set `looping` on the returned system, and the weather also changes its space and
// particle limit.
ParticleSystem* AddEmitter(GameObject* parent, const Emitter& e, int order) {
    GameObject* object = GameObject::Create(e.image, parent);
    // The rotation turns the child's up axis: -90 points it along the effect's +x, the way a gun
    // aims, and 0 leaves it pointing up.
    object->transform.localRotationZ = e.aim;
    auto* system = object->AddComponent<ParticleSystem>();
    // Each emitter gets a material of its own, so changing one effect's texture or blend mode
    // cannot alter another.
    auto material = std::make_shared<engine::Material>();
    material->name = e.image;
    material->mainTexture = engine::TextureAssets::Load("art/field/" + e.image + ".png");
    material->blendMode = e.additive ? engine::BlendMode::Additive : engine::BlendMode::Alpha;
    system->material = material;
    system->sortingOrder = order;
    system->looping = false;
    system->duration = e.duration;
    system->startLifetime = e.lifetime;
    system->startSpeed = e.speed;
    system->startSize = e.size;
    system->startColor = e.color;
    system->endColorOverLife = {1.0f, 1.0f, 1.0f, e.endAlpha};
    system->endSizeOverLife = e.endSize;
    system->spreadAngle = e.spread;
    system->gravityModifier = e.gravity;
    // In world space the particles stay where they were emitted while the object moves on, which
    // leaves puffs hanging behind a projectile.
    system->simulationSpace = ParticleSystem::SimulationSpace::World;
    system->rateOverTime = e.rate;
    // With a burst of zero nothing is emitted at once and the rate alone feeds the system.
    if (e.burst > 0) system->bursts = {{0.0f, e.burst}};
    // Well above what the recipes need: the gas cloud emits 6 at once and 6 a second for 4 s,
    // about 30 in all.
    system->maxParticles = 200;
    return system;
}

using EffectRecipe = std::vector<Emitter>;

// An emitter of `count` particles at once (or none, for a steady stream); the recipes below add
// what sets them apart.
Emitter Burst(std::string image, int count, float lifetime, float size, float endSize, float speed,
              float spread) {
    Emitter e{std::move(image), count};
    e.lifetime = lifetime;
    e.size = size;
    e.endSize = endSize;
    e.speed = speed;
    e.spread = spread;
    return e;
}

// Aim 0 sends the puffs upward in a wide cone; recipes for gun smoke turn it to -90 so that it
// leaves along the barrel.
Emitter Smoke(float size, float life, int count, float speed = 0.8f) {
    Emitter e = Burst("fx_smoke", count, life, size, 2.2f, speed, 120.0f);
    e.aim = 0.0f;
    e.color = {1.0f, 1.0f, 1.0f, 0.8f};
    return e;
}

// One motionless additive particle that lives 0.08 s, so the flash stays at the muzzle.
Emitter Flash(float size) {
    Emitter e = Burst("fx_flash", 1, 0.08f, size, 1.2f, 0.0f, 0.0f);
    e.additive = true;
    e.endAlpha = 0.3f;
    return e;
}

// Spread over the full circle, so aim has no visible part in it. With speed 0 and a count of 1, as
// in the explosions, it becomes a single swelling glow.
Emitter Fire(float size, int count, float speed) {
    Emitter e = Burst("fx_glow", count, 0.35f, size, 1.8f, speed, 360.0f);
    e.additive = true;
    return e;
}

// Thrown upward and pulled back by gravity. The end alpha of 1 keeps the pieces solid until they
// vanish, and the blood recipes inherit this.
Emitter Debris(int count, float speed, const std::string& image = "fx_shard") {
    Emitter e = Burst(image, count, 0.8f, 0.12f, 1.0f, speed, 90.0f);
    e.gravity = 1.0f;
    e.endAlpha = 1.0f;
    e.aim = 0.0f;
    return e;
}

Emitter Dust(float size, int count, float speed) {
    Emitter e = Burst("fx_dust", count, 1.0f, size, 2.0f, speed, 150.0f);
    e.aim = 0.0f;
    e.color = {1.0f, 1.0f, 1.0f, 0.85f};
    return e;
}

// Built once on first use and then shared. The keys must match the names in EffectNames, as
// BuildEffect looks them up by template name.
const std::map<std::string, EffectRecipe>& Recipes() {
    static const std::map<std::string, EffectRecipe> recipes = [] {
        std::map<std::string, EffectRecipe> r;
        // The shared gun puff: smoke narrowed to 30 degrees and turned along the aim. The rifle
        // and sniper recipes use copies, so changing one later does not touch the other.
        Emitter puff = Smoke(0.18f, 0.5f, 3, 0.6f);
        puff.aim = -90.0f;
        puff.spread = 30.0f;
        r["MuzzleFlashFX"] = {Flash(0.35f), puff};
        Emitter sniperPuff = puff;
        r["SniperFlashFX"] = {Flash(0.5f), Fire(0.25f, 1, 0.0f), sniperPuff};
        r["BulletImpactFX"] = {Dust(0.18f, 5, 1.2f), Debris(4, 1.8f)};
        Emitter cannon = Smoke(0.5f, 1.6f, 9, 1.0f);
        cannon.aim = -90.0f;
        cannon.spread = 60.0f;
        r["CannonSmokeFX"] = {Flash(0.7f), cannon};
        r["DustFX"] = {Dust(0.45f, 10, 1.0f)};
        r["ExplosionFX"] = {Fire(1.1f, 1, 0.0f), Fire(0.45f, 8, 1.8f), Smoke(0.6f, 1.6f, 10, 1.1f),
                            Debris(10, 4.0f)};
        r["ExplosionBigFX"] = {Fire(2.0f, 1, 0.0f), Fire(0.8f, 12, 3.0f), Smoke(1.0f, 2.2f, 16, 1.6f),
                               Debris(18, 6.0f), Dust(0.9f, 8, 1.5f)};
        // A burst of 6, then 30 a second for 0.6 s, adds about 18 more. At speed 3.5 over 0.35 s a
        // flame reaches about 1.2 units.
        Emitter flame{"fx_flame", 6};
        flame.rate = 30.0f;
        flame.duration = 0.6f;
        flame.lifetime = 0.35f;
        flame.size = 0.3f;
        flame.endSize = 2.0f;
        flame.speed = 3.5f;
        flame.spread = 20.0f;
        r["FlameFX"] = {flame, Fire(0.3f, 4, 2.0f)};
        // Emission lasts 4 s and a particle lives 3 s, so the cloud thins out and is gone after
        // about 7 s.
        Emitter gas{"fx_gas", 6};
        gas.rate = 6.0f;
        gas.duration = 4.0f;
        gas.lifetime = 3.0f;
        gas.size = 1.2f;
        gas.endSize = 2.2f;
        gas.speed = 0.35f;
        gas.spread = 180.0f;
        gas.aim = 0.0f;
        gas.color = {1.0f, 1.0f, 1.0f, 0.75f};
        r["GasCloudFX"] = {gas};
        Emitter blood = Debris(8, 2.0f, "fx_blood");
        blood.lifetime = 0.5f;
        blood.size = 0.16f;
        blood.aim = -90.0f;
        blood.spread = 70.0f;
        r["BloodSplatterFX"] = {blood};
        Emitter splash = Debris(4, 1.0f, "fx_blood");
        splash.lifetime = 0.4f;
        splash.size = 0.2f;
        r["BloodSplashFX"] = {splash};
        // The burst of one shows a puff at once; the rate of 6 over 7 s then adds about 42 more.
        Emitter trail = Smoke(0.45f, 1.8f, 0, 0.3f);
        trail.burst = 1;
        trail.rate = 6.0f;
        trail.duration = 7.0f;
        trail.color = {0.85f, 0.85f, 0.85f, 0.9f};
        r["SmokeParticleSystem"] = {trail};
        return r;
    }();
    return recipes;
}

// An effect without a recipe comes back as a bare root with its ParticleItemCtrl, so instantiating
// it still works but shows nothing.
GameObject* BuildEffect(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<ParticleItemCtrl>();
    if (name == "Trail01") {
        // The tracer of a shot: a streak from the gun along its aim that fades at once.
        engine::SpriteRenderer* streak = AddSprite(root, "fx_tracer", {}, kEffectOrder, {0.0f, 0.5f});
        streak->color = {1.0f, 0.95f, 0.7f, 1.0f};
        root->AddComponent<FadingSprite>();
        return root;
    }
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return root;
    for (const Emitter& e : it->second) {
        ParticleSystem* system = AddEmitter(root, e, kEffectOrder);
        // Starting is left to EffectReplay, which plays the systems each time the effect is
        // enabled.
        system->playOnAwake = false;
    }
    root->AddComponent<EffectReplay>();
    return root;
}

// ---- the stage's art, ambience

GameObject* BuildTrench() {
    GameObject* root = GameObject::Create("TrenchItem");
    auto* trench = root->AddComponent<TrenchItemCtrl>();
    trench->TrenchContainer = GameObject::Create("TrenchContainer", root);
    trench->RoadblockContainer = GameObject::Create("RoadblockContainer", root);
    // Both pictures cross the whole ground band and reach 1.9 units under the walking line,
    // which lies the trench depth over the trench point.
    constexpr float kBottom = 0.6f - 1.9f;
    // The pictures stand on their bottom edge at 0.6 - 1.9 = -1.3 from the trench point. Both use
    // the same order and place, in separate containers that TrenchItemCtrl holds.
    AddSprite(trench->TrenchContainer, "trench", {0.0f, kBottom, 0.0f}, kTrenchOrder);
    AddSprite(trench->RoadblockContainer, "roadblock", {0.0f, kBottom, 0.0f}, kTrenchOrder);
    return root;
}

// A prop chosen by where it stands, so a battlefield looks the same every time it is built.
class PropLook : public engine::Component {
protected:
    // The look is chosen here rather than in BuildProp because it depends on the world position,
    // which the builder does not know yet.
    void Start() override {
        static const char* const kinds[] = {"prop_crates", "prop_barrel", "prop_stump", "prop_helmet"};
        const float x = GetTransform().Position().x;
        // x = 5 gives floor(18.5) = 18, and 18 % 4 = 2 picks the stump. For x = -1 the floor is -4
        // and fabs turns it into 4, so the index never goes negative.
        const int pick = static_cast<int>(std::fabs(std::floor(x * 3.7f))) % 4;
        AddSprite(GetGameObject(), kinds[pick], {0.0f, -0.08f, 0.0f}, kPropOrder);
    }
};

GameObject* BuildProp() {
    GameObject* root = GameObject::Create("PropsItem");
    root->AddComponent<PropLook>();
    return root;
}

// A sheet of falling drops (or drifting leaves) across the view, from emitters side by side.
GameObject* BuildWeather(const std::string& name, const std::string& image, bool leaves) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RainItemCtrl>();
    // Rain needs many emitters because its drops fall in a narrow cone of 4 degrees; leaves
    // scatter over 40 and manage with six.
    const int count = leaves ? 6 : 18;
    for (int i = 0; i < count; ++i) {
        // A drop covers 13 * 0.8 = 10.4 units, enough to fall from the emitters' height of 8 to
        // below zero. A leaf drifts 1.2 * 6 = 7.2 units.
        Emitter e = leaves ? Burst(image, 0, 6.0f, 0.16f, 1.0f, 1.2f, 40.0f)
                           : Burst(image, 0, 0.8f, 0.34f, 1.0f, 13.0f, 4.0f);
        e.rate = leaves ? 0.6f : 14.0f;
        e.duration = 1.0f;
        // Measured from straight up: 188 points down and slightly to the right, 120 points left
        // and downward.
        e.aim = leaves ? 120.0f : 188.0f;
        e.endAlpha = leaves ? 0.0f : 0.6f;
        GameObject* spot = GameObject::Create("Emitter", root);
        // Emitters sit in the middle of equal slices of a 40 unit span: 18 of them are about 2.2
        // apart, from -18.9 to 18.9.
        spot->transform.localPosition = {-20.0f + 40.0f * (static_cast<float>(i) + 0.5f) / count, 8.0f, 0.0f};
        ParticleSystem* system = AddEmitter(spot, e, kWeatherOrder);
        system->looping = true;
        // Replaces the world space set by AddEmitter, so particles already falling move along with
        // the sheet instead of being left behind.
        system->simulationSpace = ParticleSystem::SimulationSpace::Local;
        // Rain keeps about 14 * 0.8 = 11 drops alive per emitter and leaves about 4, so the limit
        // is not reached.
        system->maxParticles = 40;
        // A seed for each index keeps neighbouring emitters from dropping in step, while the
        // pattern stays the same for every sheet built.
        system->SetRandomSeed(101u + static_cast<std::uint32_t>(i) * 7919u);
    }
    return root;
}

GameObject* BuildSmokeColumn() {
    GameObject* root = GameObject::Create("SmokeItem");
    Emitter e = Burst("fx_dark_smoke", 0, 6.0f, 0.8f, 4.0f, 0.5f, 15.0f);
    e.rate = 3.0f;
    e.duration = 1.0f;
    e.aim = -8.0f;
    e.color = {1.0f, 1.0f, 1.0f, 0.7f};
    // Order base + 25 puts the column over the third background layer (base + 20) and behind the
    // fourth, whose opaque cells start at base + 29. About 3 * 6 = 18 puffs are alive at a time.
    ParticleSystem* system = AddEmitter(root, e, kBackgroundOrder + 25);
    system->looping = true;
    return root;
}

// The smoke trail of a shot in flight: it emits while the projectile says its trails do.
class ProjectileTrails : public engine::Component {
public:
    ProjectileCtrl* projectile = nullptr;

protected:
    void LateUpdate() override {
        // The flag is copied every frame to all trails under the object, including those an
        // earlier dresser added, so a trail's own `emitting` setting does not last.
        if (projectile == nullptr) return;
        for (engine::TrailRenderer* trail :
             GetGameObject()->GetComponentsInChildren<engine::TrailRenderer>(true))
            trail->emitting = projectile->trailsEmitting;
    }
};

// Dresses a projectile template (the battle's, or one already dressed by the units' art): a
// smoke ribbon behind it and puffs from its smoke-trail object.
void DressProjectile(GameObject* root, bool heavy) {
    // A template without a ProjectileCtrl is left undressed, since nothing would switch its trail
    // on or off.
    auto* projectile = root->GetComponent<ProjectileCtrl>();
    if (projectile == nullptr) return;
    auto* trail = root->AddComponent<engine::TrailRenderer>();
    trail->time = heavy ? 0.9f : 0.5f;
    trail->startWidth = heavy ? 0.16f : 0.08f;
    trail->endWidth = 0.02f;
    trail->startColor = {0.85f, 0.83f, 0.78f, 0.75f};
    trail->endColor = {0.6f, 0.58f, 0.55f, 0.0f};
    trail->minVertexDistance = 0.08f;
    // Starts silent; ProjectileTrails turns it on once the projectile asks for trails, so no
    // ribbon is drawn while it waits.
    trail->emitting = false;
    trail->sortingOrder = kEffectOrder - 1;
    root->AddComponent<ProjectileTrails>()->projectile = projectile;
    // The puffs hang on the projectile's own smoke object and loop, with about 24 * 0.8 = 19
    // alive. Their world space lets them trail behind the shot.
    if (heavy && projectile->SmokeTrailParticle != nullptr) {
        Emitter puffs{"fx_smoke"};
        puffs.rate = 24.0f;
        puffs.duration = 1.0f;
        puffs.lifetime = 0.8f;
        puffs.size = 0.18f;
        puffs.endSize = 2.5f;
        puffs.speed = 0.2f;
        puffs.spread = 360.0f;
        puffs.aim = 0.0f;
        puffs.color = {1.0f, 1.0f, 1.0f, 0.7f};
        ParticleSystem* system = AddEmitter(projectile->SmokeTrailParticle, puffs, kEffectOrder - 1);
        system->looping = true;
    }
}

GameObject* BuildBird() {
    GameObject* root = GameObject::Create("BirdItem");
    auto* bird = root->AddComponent<BirdItemCtrl>();
    // The picture hangs on a container rather than on the root, and is centred so that turning or
    // flipping the container keeps it in place.
    bird->Container = GameObject::Create("Container", root);
    AddSprite(bird->Container, "bird", {}, kBirdOrder, {0.5f, 0.5f});
    return root;
}

}  // namespace

const std::vector<std::string>& BackgroundNames() {
    return BattleTemplates::BackgroundNames();
}

const std::vector<std::string>& EffectNames() {
    return BattleTemplates::EffectNames();
}

const std::vector<BackgroundLayer>& LayersOf(const std::string& background) {
    // Read again while it could not be read (the assets folder was not known yet).
    static std::map<std::string, std::vector<BackgroundLayer>> table;
    // The table is replaced only while it is empty, so references returned from a filled one stay
    // valid. Until a read succeeds, each call tries the file again.
    if (table.empty()) table = ReadTable();
    static const std::vector<BackgroundLayer> none;
    auto it = table.find(background);
    if (it != table.end()) return it->second;
    static std::set<std::string> logged;
    // A missing name is reported once per run, and the caller gets a shared empty list instead of
    // a null.
    if (logged.insert(background).second)
        engine::Log::Warning("No background art named \"" + background +
                             "\"; nothing drawn behind the field");
    return none;
}

// Call it once, after the battle's projectile templates are registered: names not found then are
// skipped, and a second call would wrap the dressed projectiles again and give them two ribbons.
void Register() {
    for (const std::string& name : BackgroundNames())
        engine::Templates::Register(name, [name] { return BuildBackground(name); });
    for (const std::string& name : EffectNames())
        engine::Templates::Register(name, [name] { return BuildEffect(name); });
    engine::Templates::Register("TrenchItem", BuildTrench);
    engine::Templates::Register("PropsItem", BuildProp);
    engine::Templates::Register("RainItem", [] { return BuildWeather("RainItem", "raindrop", false); });
    engine::Templates::Register("LeafItem", [] { return BuildWeather("LeafItem", "leaf", true); });
    engine::Templates::Register("SmokeItem", BuildSmokeColumn);
    engine::Templates::Register("BirdItem", BuildBird);
    for (const std::string& name : BattleTemplates::ProjectileNames()) {
        // The current builder is kept in `built` before the same name is registered again; the new
        // one calls it first and then adds the trails. Looking the name up inside the lambda would
        // find the lambda itself.
        engine::Templates::Builder built = engine::Templates::Find(name);
        if (!built) continue;
        // Rockets and bombs leave a thick trail of puffs; shells a thin ribbon.
        const bool heavy = name == "Projectile_Rocket" || name == "Projectile_Bomb";
        engine::Templates::Register(name, [built, heavy] {
            GameObject* root = built();
            if (root != nullptr) DressProjectile(root, heavy);
            return root;
        });
    }
}

}  // namespace FieldArt
