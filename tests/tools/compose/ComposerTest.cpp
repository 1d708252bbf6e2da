/*
 * Follows sprite sheets from animation frames to what the game draws. SpriteGroup trims the frames
 * of a set to a shared box and packs them in a grid, Atlas joins the sets into one texture with
 * rectangles and JSON, and SceneItemSpriteCtrl reads that description back. The first tests use
 * small made-up frames whose positions can be worked out by hand; later ones compose real
 * armatures, and the fixture's tests load what the build generated. Game objects live in a global
 * runtime and Storage has global folders, so tests set these up before creating objects and clear
 * the runtime afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Atlas.h"
#include "SpriteSheetComposer.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAssets.h"
#include "engine/storage/Storage.h"
#include "presentation/BattleViewTemplates.h"
#include "presentation/SceneItemPixelSpriteCtrl.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"
#include "support/EngineTest.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

// The objects a test builds are gone once it ends, as the leak checker expects.
struct EndsTheRuntime {
    // A destructor also runs when a failed ASSERT returns early, so objects do not leak into the
    // next test.
    ~EndsTheRuntime() { engine::Runtime::Reset(); }
};

namespace fs = std::filesystem;
using testing_storage::TempFolder;
using Frames = std::vector<std::shared_ptr<const engine::Texture>>;

const fs::path kAssets = fs::path(MUDFRONT_SOURCE_DIR) / "assets";
const fs::path kGenerated = fs::path(MUDFRONT_GENERATED_DIR);

// A frame of w x h with the block [x0, x1] x [y0, y1] opaque.
std::shared_ptr<const engine::Texture> Frame(int w, int h, int x0, int y0, int x1, int y1) {
    // Both corners are inclusive: 0 to 9 makes ten pixels. The tests rely on the rest of a new
    // texture being clear.
    auto t = std::make_shared<engine::Texture>(w, h);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            t->SetPixel(x, y, {200, 180, 90, 255});
    return t;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Composer, TrimBoxAndGridOfASet) {
    // Opaque from x 10 to 109 and y 0 to 49 in one frame, a smaller block in another.
    Frames frames(24, nullptr);
    for (auto& f : frames)
        f = Frame(200, 100, 30, 10, 40, 20);
    // This frame alone sets the box, since its block encloses the others'. All 24 frames are
    // cropped to that one box, which keeps them aligned with each other.
    frames[3] = Frame(200, 100, 10, 0, 109, 49);
    SpriteGroup group("G");
    group.AddSpriteSet("Run", frames, 5, 24, std::vector<float>(7 * 24, 0.0f));
    const SpriteSet& set = group.spriteSets.front();
    EXPECT_EQ(set.posX, 10);
    EXPECT_EQ(set.posY, 0);
    // Both extreme pixels belong to the box.
    EXPECT_EQ(set.width, 100);
    // Inclusive ends give 49 - 0 + 1 = 50 rows, just as 109 - 10 + 1 gives 100 columns.
    EXPECT_EQ(set.height, 50);
    EXPECT_EQ(set.columns, 5);  // 24 frames, 5 a row
    ASSERT_NE(set.packedTexture, nullptr);
    // A cell is the picture plus a margin of 5 on both sides, 110 by 60. Five rows are needed for
    // 24 frames, the last with one cell free, so the sheet is 550 by 300.
    EXPECT_EQ(set.packedTexture->Width(), 5 * 110);
    EXPECT_EQ(set.packedTexture->Height(), 5 * 60);
    // Frame 3 sits in the top row's fourth cell, inset by the spacing, and fills its picture.
    const int top = set.packedTexture->Height() - 5 - 50;
    // Cell 3 starts at x 330, so its picture spans 335 to 434 and 334 is still margin. The top row
    // lies at the high end of y: 300 - 5 - 50 = 245 is the picture's lowest row, and the frame's
    // own y counts up from there.
    EXPECT_EQ(set.packedTexture->GetPixel(3 * 110 + 5, top).a, 255);
    EXPECT_EQ(set.packedTexture->GetPixel(3 * 110 + 5 + 99, top + 49).a, 255);
    EXPECT_EQ(set.packedTexture->GetPixel(3 * 110 + 4, top).a, 0);
    // Frame 0's picture only holds its own block: (30-10, 10-0) from its cell's corner.
    EXPECT_EQ(set.packedTexture->GetPixel(5 + 20, top + 10).a, 255);
    // The corner is clear because the box begins where frame 3's block does, not where this
    // frame's does.
    EXPECT_EQ(set.packedTexture->GetPixel(5, top).a, 0);
}

TEST(Composer, MissingFirstFramesAndEmptyFramesKeepTheRectanglesInStep) {
    SpriteGroup group("G");
    // The set stays unpacked although its second frame has pixels; the first frame alone decides.
    group.AddSpriteSet("Idle", {nullptr, Frame(64, 64, 0, 0, 9, 9)}, 5, 12, {});
    group.AddSpriteSet("Clear", {std::make_shared<engine::Texture>(64, 64)}, 5, 12, {});
    group.AddSpriteSet("Run", {Frame(64, 64, 0, 0, 19, 9), Frame(64, 64, 0, 0, 19, 9)}, 5, 12, {});
    EXPECT_EQ(group.spriteSets[0].packedTexture, nullptr) << "no first frame: not packed";
    ASSERT_NE(group.spriteSets[1].packedTexture, nullptr) << "a fully clear frame still packs";
    EXPECT_EQ(group.spriteSets[1].width, 0);
    Atlas atlas(group);
    std::string error;
    ASSERT_TRUE(atlas.PackTextures(error)) << error;
    ASSERT_EQ(atlas.packedRects.size(), 3u);
    // The unpacked set keeps a place with zero width, so the same index serves for both
    // packedRects and spriteSets. Dropping it would shift the rectangles of the sets that follow.
    EXPECT_EQ(atlas.packedRects[0][2], 0.0f);
    // Read back, "Run" gets its own rectangle, not the one after the unpacked set.
    engine::GameObject* object = engine::GameObject::Create("Sheet");
    const EndsTheRuntime endsTheRuntime;
    auto* sheet = object->AddComponent<SceneItemSpriteCtrl>();
    sheet->SetData(engine::json::Parse(atlas.GetJSONData()).value);
    // Rectangles are fractions of the atlas, so multiplying by its width gives pixels. The row is
    // 5 * (20 + 10) = 150 wide although the set has two frames, as the grid keeps its five
    // columns.
    const SpriteSet& run = sheet->spriteGroup.spriteSets[2];
    EXPECT_EQ(run.name, "Run");
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(run.rect[k], atlas.packedRects[2][static_cast<std::size_t>(k)], 1e-6f);
    // Five cells a row, each the 20-pixel picture with its margins.
    EXPECT_NEAR(run.rect[2] * atlas.texture->Width(), 5 * (20 + 10), 1e-3f);
    // The object goes before the guard's destructor resets the runtime at the end of the scope.
    engine::Destroy(object);
}

TEST(Composer, AnAtlasThatDoesNotFitFailsAndAFolderNameCannotLeaveTheOutput) {
    SpriteGroup group("Huge");
    // With a spacing of 1 a single cell is already 1502 pixels on each side, and three such sets
    // ask for more than the atlas can hold.
    for (int i = 0; i < 3; ++i)
        group.AddSpriteSet("Set" + std::to_string(i), {Frame(1500, 1500, 0, 0, 1499, 1499)}, 1, 12, {});
    Atlas atlas(group);
    std::string error;
    EXPECT_FALSE(atlas.PackTextures(error));
    // The message has to carry the group's name so that whoever runs the tool can tell which sheet
    // failed.
    EXPECT_NE(error.find("Huge"), std::string::npos) << error;

    TempFolder out;
    SpriteGroup small("../Escape");
    small.AddSpriteSet("Idle", {Frame(8, 8, 0, 0, 3, 3)}, 5, 12, {});
    Atlas escape(small);
    // Packing does not depend on the name; it matters once it becomes a folder under the output
    // path.
    ASSERT_TRUE(escape.PackTextures(error)) << error;
    // Joined to the output folder the name gives "sheets/../Escape", which is "Escape" beside
    // "sheets". The next line looks at exactly that place.
    EXPECT_FALSE(escape.Write(out.Path() / "sheets", error));
    EXPECT_FALSE(fs::exists(out.Path() / "Escape"));
}

TEST(Composer, AComposedSheetReadsBackAsTheGroupItStored) {
    const fs::path file = kAssets / "art" / "units" / "Armature_Soldier.json";
    auto read = engine::anim::ReadArmature(ReadText(file), file.string());
    ASSERT_TRUE(read.Ok()) << read.error;
    SpriteSheetComposer composer;
    composer.Prefab = read.armature;
    composer.imageDir = kGenerated.string();
    // The absent animation sits between two real ones, so skipping it must also leave "Attack"
    // directly after "Idle" in the stored sets.
    composer.animations = {"Idle", "Missing", "Attack"};
    composer.framesCount = 6;
    composer.maskSlot = "Mask";
    composer.gunPointBone = "GunPoint";
    composer.deathPointBone = "HeadPoint";
    std::string error;
    ASSERT_TRUE(composer.ComposeSprite(error)) << error;
    TempFolder out;
    // The sheet goes into a folder named after the group, which here is the armature's name.
    ASSERT_TRUE(composer.atlas->Write(out.Path(), error)) << error;
    const fs::path folder = out.Path() / "Armature_Soldier";
    ASSERT_TRUE(fs::exists(folder / "Texture.png"));

    engine::GameObject* object = engine::GameObject::Create("Sheet");
    const EndsTheRuntime endsTheRuntime;
    auto* sheet = object->AddComponent<SceneItemSpriteCtrl>();
    // Only the description is read back here; the check on Texture.png above covers the picture's
    // presence.
    sheet->SetData(engine::json::Parse(ReadText(folder / "TextureData.json")).value);
    const SpriteGroup& stored = composer.atlas->spriteGroup;
    const SpriteGroup& back = sheet->spriteGroup;
    EXPECT_EQ(back.name, stored.name);
    ASSERT_EQ(back.spriteSets.size(), 2u) << "an animation the armature lacks is skipped";
    for (std::size_t i = 0; i < back.spriteSets.size(); ++i) {
        const SpriteSet &a = stored.spriteSets[i], &b = back.spriteSets[i];
        EXPECT_EQ(b.name, a.name);
        // Whole numbers must survive the JSON exactly, while the parameters, points and rectangles
        // get a small tolerance because they pass through text.
        EXPECT_EQ(std::tie(b.originalWidth, b.originalHeight, b.posX, b.posY, b.width, b.height, b.frames,
                           b.rows, b.columns, b.spacing),
                  std::tie(a.originalWidth, a.originalHeight, a.posX, a.posY, a.width, a.height, a.frames,
                           a.rows, a.columns, a.spacing));
        EXPECT_EQ(b.fps, a.fps);
        ASSERT_EQ(b.parameters.size(), a.parameters.size());
        for (std::size_t k = 0; k < a.parameters.size(); ++k)
            EXPECT_NEAR(b.parameters[k], a.parameters[k], 1e-3f);
        // One gun point per composed frame, hence framesCount. The check also protects the access
        // to element 0.
        ASSERT_EQ(b.gunPointPositions.size(), 6u);
        EXPECT_NEAR(b.gunPointPositions[0].x, a.gunPointPositions[0].x, 1e-5f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(b.rect[k], a.rect[k], 1e-5f);
    }
    // The rifle's muzzle is ahead of the soldier and above the frame's centre (his feet).
    EXPECT_GT(back.spriteSets[0].gunPointPositions[0].x, 0.2f);
    EXPECT_GT(back.spriteSets[0].gunPointPositions[0].y, 0.3f);

    // One frame of an animation longer than a second still plays at one frame a second.
    composer.framesCount = 1;
    // The references above point into the first atlas, so nothing reads them once the composer
    // runs again.
    composer.animations = {"Idle"};
    ASSERT_TRUE(composer.ComposeSprite(error)) << error;
    // One frame over a two-second animation, for example, would be 0.5 frames a second, so the
    // rate needs a lower limit of 1.
    EXPECT_GE(composer.atlas->spriteGroup.spriteSets.front().fps, 1.0f);
    engine::Destroy(object);
}

TEST(Composer, AnArmatureNamingAMissingImageFailsNamingIt) {
    const fs::path file = kAssets / "art" / "units" / "Sprite_Grenade.json";
    auto read = engine::anim::ReadArmature(ReadText(file), file.string());
    ASSERT_TRUE(read.Ok()) << read.error;
    // The armature parses correctly and the image folder is empty, so the failure can come only
    // from looking up its pictures.
    TempFolder empty;
    SpriteSheetComposer composer;
    composer.Prefab = read.armature;
    composer.imageDir = empty.Path().string();
    std::string error;
    EXPECT_FALSE(composer.ComposeSprite(error));
    EXPECT_NE(error.find("grenade"), std::string::npos) << error;
}

// ---- What the game draws from the shipped art

class ShippedSheetsTest : public EngineTest {
protected:
    // The fixture's folders are set after the base class has prepared the engine. Templates are
    // registered here because the tests instantiate objects by name.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Storage::SetFolders(fs::temp_directory_path(), kAssets);
        engine::Storage::SetGeneratedAssetsDir(kGenerated);
        BattleViewTemplates::Register();
    }
};

// Every unit, prop and projectile the names list holds draws its own art, not the placeholder.
TEST_F(ShippedSheetsTest, EveryDrawnTemplateShowsItsArt) {
    std::ifstream in(kAssets / "names.md");
    int checked = 0;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inside = line.starts_with("## Templates");
        if (!inside || !line.starts_with("- ")) continue;
        const std::string name = line.substr(2);
        const bool sheet = name.starts_with("Sheet_") || name.starts_with("Sprite_");
        const bool frames = name.starts_with("Frames_");
        // Bullets with other prefixes in the section have no art of their own to check and are not
        // counted.
        if (!sheet && !frames && !name.starts_with("Armature_") && !name.starts_with("Projectile_")) continue;
        // Capturing starts before the object is created, so errors logged while it is being built
        // count as well.
        engine::LogCapture log;
        engine::GameObject* object = engine::Instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        if (frames) {
            auto* ctrl = object->GetComponent<SceneItemPixelSpriteCtrl>();
            ASSERT_NE(ctrl, nullptr) << name;
            // The sheet is loaded explicitly so that its success can be checked directly; the path
            // is the kind's folder followed by the template's name.
            EXPECT_TRUE(ctrl->LoadSheet("frames/" + name)) << name;
            EXPECT_GE(ctrl->animations.size(), 4u) << name;
            EXPECT_NE(ctrl->enemyMaterial, nullptr) << name;
        } else if (sheet) {
            auto* ctrl = object->GetComponent<SceneItemSpriteCtrl>();
            ASSERT_NE(ctrl, nullptr) << name;
            EXPECT_TRUE(ctrl->LoadSheet("sheets/" + name)) << name;
            EXPECT_GE(ctrl->spriteGroup.spriteSets.size(), 1u) << name;
            // Soldiers have the enemy's colours too.
            if (name.starts_with("Sheet_")) {
                EXPECT_NE(ctrl->enemyMaterial, nullptr) << name;
            }
        } else {
            // Not every template in this branch needs to have the controller, but where it exists
            // it must be initialised before the armature is looked up.
            if (auto* prefab = object->GetComponent<SceneItemPrefabCtrl>()) prefab->Init();
            auto* armature = object->GetComponentInChildren<engine::anim::ArmatureRenderer>(true);
            ASSERT_NE(armature, nullptr) << name;
            ASSERT_NE(armature->GetArmature(), nullptr) << name;
            EXPECT_EQ(armature->GetArmature()->Data().name, name);
            const engine::Texture* picture = armature->_DrawTexture();
            ASSERT_NE(picture, nullptr) << name;
            // A picture that fails to load is replaced by a placeholder, which is not null, so the
            // null check alone would miss it.
            EXPECT_FALSE(engine::TextureAssets::IsPlaceholder(picture)) << name;
        }
        EXPECT_EQ(log.Errors(), 0) << name;
        engine::Destroy(object);
        ++checked;
    }
    // Guards against a list that could not be read or a renamed section, where the loop would
    // check nothing and pass.
    EXPECT_GT(checked, 50);
}

TEST_F(ShippedSheetsTest, ABrokenSheetIsLoggedAndDrawsThePlaceholder) {
    TempFolder assets;
    fs::create_directories(assets.Path() / "sheets" / "Bad");
    // Each of the two files is taken from a working sheet; the fault lies only in their
    // combination, which the loader has to notice by comparing them.
    fs::copy_file(kGenerated / "sheets" / "Sprite_Mine" / "Texture.png",
                  assets.Path() / "sheets" / "Bad" / "Texture.png");
    // The description of a bigger sheet over the mine's small picture.
    fs::copy_file(kGenerated / "sheets" / "Sheet_Soldier" / "TextureData.json",
                  assets.Path() / "sheets" / "Bad" / "TextureData.json");
    engine::Storage::SetFolders(fs::temp_directory_path(), assets.Path());
    // This folder does not exist, so the build's real sheets cannot stand in for the broken or
    // missing one.
    engine::Storage::SetGeneratedAssetsDir(assets.Path() / "none");
    for (const char* folder : {"sheets/Bad", "sheets/Missing"}) {
        engine::GameObject* object = engine::GameObject::Create("Sheet");
        // Declared inside the loop, so the runtime is reset before the second folder is tried.
        const EndsTheRuntime endsTheRuntime;
        auto* sheet = object->AddComponent<SceneItemSpriteCtrl>();
        engine::LogCapture log;
        EXPECT_FALSE(sheet->LoadSheet(folder)) << folder;
        // The log must name the description file in both cases, even where that file exists and
        // its picture is the wrong size.
        EXPECT_TRUE(log.Contains(std::string(folder) + "/TextureData.json")) << folder;
        // A failed load leaves no half-read sets behind, yet the material below must still exist
        // so that something visible is drawn.
        EXPECT_TRUE(sheet->spriteGroup.spriteSets.empty());
        ASSERT_NE(sheet->meshHolder->material, nullptr);
        EXPECT_TRUE(engine::TextureAssets::IsPlaceholder(sheet->meshHolder->material->mainTexture.get()));
        engine::Destroy(object);
    }
}

}  // namespace
