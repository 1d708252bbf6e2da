/*
 * Checks the unit, prop and projectile art against the names list: bullets in names.md decide
 * which armature JSON files are read from the source assets, and the pictures those files name are
 * decoded from the build's generated folder. Load parses one armature, while Facts decodes and
 * measures one picture and keeps the result for later tests in the same process. Tests of movement
 * build an Armature over the shared data, play an animation, advance it and read bones after Pose.
 * The last test goes through engine Storage instead of direct paths, so it sets the global folders
 * first and resets them at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/image/ImageCodec.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace {

namespace fs = std::filesystem;
using engine::anim::Armature;
using engine::anim::ArmatureData;

const fs::path kAssets = fs::path(MUDFRONT_SOURCE_DIR) / "assets";
const fs::path kGenerated = fs::path(MUDFRONT_GENERATED_DIR);

// A file that cannot be opened gives an empty string, so a missing armature surfaces through what
// ReadArmature says about empty text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every template of the names list drawn as a unit, prop or projectile.
std::vector<std::string> DrawnTemplates() {
    // An unreadable list gives no names, and the loops over them would then pass without checking
    // anything; the minimum count in the first test guards against that.
    std::ifstream in(kAssets / "names.md");
    std::vector<std::string> names;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            // Each "## " heading decides afresh, so the section ends at the next one. A "### "
            // heading does not match the prefix and leaves the state alone.
            inside = line.starts_with("## Templates");
        } else if (inside && line.starts_with("- ")) {
            // The rest of the line is taken as it stands and becomes part of a file path, so a
            // bullet must hold the bare name and nothing after it.
            std::string name = line.substr(2);
            if (name.starts_with("Armature_") || name.starts_with("Sprite_") ||
                name.starts_with("Projectile_")) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// A parse error is recorded without stopping the test, and the result may be null, which is why
// the loops below skip to the next name.
std::shared_ptr<const ArmatureData> Load(const std::string& name) {
    const fs::path file = kAssets / "art" / "units" / (name + ".json");
    auto result = engine::anim::ReadArmature(ReadText(file), file.string());
    EXPECT_TRUE(result.Ok()) << result.error;
    return result.armature;
}

struct ImageFacts {
    bool decoded = false;
    int opaque = 0;
    double r = 0, g = 0, b = 0;  // mean colour of the opaque pixels
};

// Failed decodes are cached too, so a broken picture is read once. The returned reference stays
// valid while further pictures are added, because std::map does not move its elements; the
// side-colour test holds two at a time.
const ImageFacts& Facts(const std::string& imagePath) {
    static std::map<std::string, ImageFacts> cache;
    auto found = cache.find(imagePath);
    if (found != cache.end()) return found->second;
    ImageFacts facts;
    std::ifstream in(kGenerated / imagePath, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = engine::ImageCodec::Decode(bytes);
    if (decoded.Ok() && !decoded.texture.IsEmpty()) {
        facts.decoded = true;
        for (const auto& p : decoded.texture.GetPixels()) {
            // Soft edges are left out so that they do not tint the mean. A picture whose strongest
            // alpha is 199 counts as having no opaque pixel.
            if (p.a < 200) continue;
            ++facts.opaque;
            facts.r += p.r;
            facts.g += p.g;
            facts.b += p.b;
        }
        // Without opaque pixels the mean stays at zero instead of dividing by zero.
        if (facts.opaque > 0) {
            facts.r /= facts.opaque;
            facts.g /= facts.opaque;
            facts.b /= facts.opaque;
        }
    }
    return cache.emplace(imagePath, facts).first->second;
}

// The animations each renderer may ask a unit or prop for: the skeletal and sprite-sheet
// states, and the frame-array renderer's reload and deaths.
const std::vector<std::string> kUnitAnimations = {"Idle",  "Run",      "Attack",    "Entry", "Reload",
                                                  "Shake", "FallBack", "FallFront", "Die",   "DieBack"};

// Pose comes first so that the matrix reflects the latest Play or Advance. The bone has to exist,
// as the index from FindBone, negative for an unknown name, goes straight to BoneWorld.
engine::Vector2 BoneAt(Armature& armature, const char* bone) {
    armature.Pose();
    const auto& m = armature.BoneWorld(armature.Data().FindBone(bone));
    return {m.tx, m.ty};
}

// The bounding box of the set-up pose, in world units.
engine::Vector2 Size(const std::shared_ptr<const ArmatureData>& data) {
    Armature armature(data);
    armature.Pose();
    // The limits start inside out, so the first corner replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& quad : armature.DrawList())
        for (const auto& c : quad.corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    return {maxX - minX, maxY - minY};
}

TEST(UnitArt, EveryDrawnTemplateHasAnArmatureWithItsImagesAndAnimations) {
    const auto names = DrawnTemplates();
    ASSERT_GE(names.size(), 50u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto data = Load(name);
        // Load has already recorded the failure, so the remaining templates still get checked.
        if (!data) continue;
        EXPECT_EQ(data->name, name);
        EXPECT_EQ(data->art, "art/units/" + name);
        std::size_t attachments = 0;
        for (const auto& slot : data->slots)
            for (const auto& attachment : slot.attachments) {
                ++attachments;
                const ImageFacts& facts = Facts(attachment.imagePath);
                EXPECT_TRUE(facts.decoded) << "missing or broken image " << attachment.imagePath;
                EXPECT_GT(facts.opaque, 0) << "image without an opaque pixel " << attachment.imagePath;
            }
        EXPECT_GT(attachments, 0u);
        const bool projectile = name.starts_with("Projectile_");
        // Projectiles need to rest and fly only; everything else must answer the full list,
        // whichever renderer ends up showing it.
        const std::vector<std::string> wanted =
            projectile ? std::vector<std::string>{"Idle", "Run"} : kUnitAnimations;
        for (const std::string& animation : wanted)
            EXPECT_NE(data->GetAnimation(animation), nullptr) << "no animation " << animation;
        // Shots leave from a gun point wherever a template has a gun.
        if (data->FindBone("Gun") >= 0) {
            EXPECT_GE(data->FindBone("GunPoint"), 0);
        }
        if (!projectile) {
            EXPECT_GE(data->FindBone("HeadPoint"), 0) << "no death-effect point";
        }
    }
}

TEST(UnitArt, SidesWearDifferentColours) {
    for (const std::string& name : DrawnTemplates()) {
        // The gas cloud is exempt from the need for a part in the side's colour.
        if (!name.starts_with("Armature_") || name == "Armature_GasCloud") continue;
        SCOPED_TRACE(name);
        auto data = Load(name);
        if (!data) continue;
        int pairs = 0;
        double widest = 0.0;
        for (const auto& slot : data->slots)
            for (const auto& attachment : slot.attachments) {
                // A part "x" is paired with "x_enemy" in the same slot. The enemy part itself
                // looks for "x_enemy_enemy", finds none and is skipped, so a pair counts once.
                int twin = slot.FindAttachment(attachment.name + "_enemy");
                if (twin < 0) continue;
                ++pairs;
                const ImageFacts& player = Facts(attachment.imagePath);
                const ImageFacts& enemy = Facts(slot.attachments[static_cast<std::size_t>(twin)].imagePath);
                // The three channel differences are added: means of (120, 100, 80) and (100, 110,
                // 90) give 20 + 10 + 10 = 40. That passes the limit of 8 for a single pair but not
                // the one of 40, which at least one pair per template must exceed.
                double distance = std::abs(player.r - enemy.r) + std::abs(player.g - enemy.g) +
                                  std::abs(player.b - enemy.b);
                EXPECT_GT(distance, 8.0) << attachment.imagePath << " looks the same on both sides";
                widest = std::max(widest, distance);
            }
        EXPECT_GT(pairs, 0) << "nothing in the side's colour";
        EXPECT_GT(widest, 40.0) << "no part tells the sides apart clearly";
    }
}

TEST(UnitArt, AircraftAndTheCrateAnswerTheirTriggers) {
    const std::map<std::string, std::set<std::string>> triggers = {
        {"Armature_Fighter", {"idle", "walk", "attack"}},
        {"Armature_Bomber", {"idle", "walk", "attack"}},
        {"Sprite_CourageCrate", {"attack", "destroyed"}},
    };
    for (const auto& [name, wanted] : triggers) {
        SCOPED_TRACE(name);
        auto data = Load(name);
        ASSERT_TRUE(data && !data->animator.states.empty());
        std::set<std::string> found;
        // Transitions without a trigger are ignored, and triggers beyond the wanted ones are
        // allowed.
        for (const auto& t : data->animator.transitions)
            if (!t.trigger.empty()) found.insert(t.trigger);
        for (const auto& trigger : wanted)
            EXPECT_TRUE(found.count(trigger)) << trigger;
    }
}

TEST(UnitArt, SoldiersWalkAndFallToTheGround) {
    for (const std::string& name : DrawnTemplates()) {
        auto data = name.starts_with("Armature_") ? Load(name) : nullptr;
        // Having a "thigh_f" bone is what marks a template as a walking soldier here; vehicles and
        // the like drop out without a failure.
        if (!data || data->FindBone("thigh_f") < 0) continue;
        SCOPED_TRACE(name);
        Armature armature(data);
        armature.Play("Idle");
        // Standing positions are taken before any other animation plays, as the scale for the
        // limits below.
        const auto head = BoneAt(armature, "HeadPoint");
        const auto hip = BoneAt(armature, "hip");

        // A walk swings the legs: the near knee moves well forward and back over a cycle.
        armature.Play("Run");
        float minKnee = 1e9f, maxKnee = -1e9f;
        for (int i = 0; i < 12; ++i) {
            // Twelve equal steps cover one whole cycle. Measuring the knee from the hip cancels
            // any movement of the body as a whole.
            armature.Advance(data->GetAnimation("Run")->duration / 12.0f);
            float x = BoneAt(armature, "shin_f").x - BoneAt(armature, "hip").x;
            minKnee = std::min(minKnee, x);
            maxKnee = std::max(maxKnee, x);
        }
        // The factors make 0.2 of the hip's height: a hip at 1.0 needs a knee swing of more than
        // 0.2.
        EXPECT_GT(maxKnee - minKnee, 0.5f * hip.y * 0.4f);

        // A fall ends lying down: the head near the ground, behind the feet or in front of them.
        for (const auto& [fall, direction] : {std::pair{"FallBack", -1.0f}, std::pair{"FallFront", 1.0f}}) {
            SCOPED_TRACE(fall);
            armature.Play(fall, 1);
            // Going 0.1 past the duration keeps rounding from leaving the animation just short of
            // its end.
            armature.Advance(data->GetAnimation(fall)->duration + 0.1f);
            EXPECT_TRUE(armature.IsComplete());
            const auto lying = BoneAt(armature, "HeadPoint");
            // With a standing head at 2.0, the fallen head must be below 0.7 and more than 1.2
            // away sideways. Multiplying by the direction makes a backward fall count as positive.
            EXPECT_LT(lying.y, head.y * 0.35f);
            EXPECT_GT((lying.x - head.x) * direction, head.y * 0.6f);
        }
    }
}

TEST(UnitArt, VehiclesAndBossesStandOutFromTheInfantry) {
    const auto soldier = Size(Load("Armature_Soldier"));
    for (const std::string& name : DrawnTemplates()) {
        const bool boss = name.starts_with("Armature_Boss");
        const bool vehicle = name == "Armature_BattleTank" || name == "Armature_Landship" ||
                             name == "Armature_ArmouredCar" || name == "Armature_ScoutCar";
        if (!boss && !vehicle) continue;
        SCOPED_TRACE(name);
        const auto size = Size(Load(name));
        // Bosses may be tall or long, so their larger side counts, while vehicles are judged by
        // length alone. Both are compared with the soldier's height: for a height of 2.0 a boss
        // needs more than 3.2 and a vehicle more than 2.8.
        if (boss) {
            EXPECT_GT(std::max(size.x, size.y), 1.6f * soldier.y);
        } else {
            EXPECT_GT(size.x, 1.4f * soldier.y);
        }
    }
}

// The game reads the armature from the shipped assets and its images from the build's generated
// ones, through the same lookup.
TEST(UnitArt, AnArmatureAndItsImagesLoadByTheirShippedPaths) {
    engine::Storage::SetFolders(fs::path(::testing::TempDir()) / "unit-art-data", kAssets);
    engine::Storage::SetGeneratedAssetsDir(kGenerated);
    engine::LogCapture log;
    auto data = engine::anim::LoadArmature("art/units/Armature_Officer.json");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->GetAnimation("FallFront"), nullptr);
    for (const auto& slot : data->slots)
        for (const auto& attachment : slot.attachments) {
            auto bytes = engine::Storage::ReadAssetBytes(attachment.imagePath);
            ASSERT_TRUE(bytes.has_value()) << attachment.imagePath;
            EXPECT_TRUE(engine::ImageCodec::Decode(*bytes).Ok()) << attachment.imagePath;
        }
    // Any entry fails the test, warnings included, not just errors.
    EXPECT_EQ(log.Entries().size(), 0u);
    // The folders are global to the process and would otherwise carry over into later tests.
    engine::Storage::Reset();
}

}  // namespace
