// Writes the unit thumbnails of the UI as SVG, each posed by the game's own skeletal runtime:
//   mudfront_ui_thumbs --assets DIR --generated DIR --out DIR [STEM=TEMPLATE...]
// Every unit record of the configuration that names a thumbnail ("th") and an armature ("apn") or a
// prop ("psn") gets <out>/<thumbnail>.svg; STEM=TEMPLATE pairs add thumbnails the records do not
// name (the shop's item pictures). The idle pose fitted into a square, in the player's look (the
// bosses in the enemy's).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ArmatureSvg.h"
#include "engine/json/JsonValue.h"

namespace {

namespace fs = std::filesystem;

constexpr float kSide = 128.0f;
constexpr float kPad = 6.0f;

// thumbnail -> template, from every record of the configuration (any depth) holding both.
void CollectThumbs(const engine::json::Value& v, std::map<std::string, std::string>& out) {
    if (v.IsObject()) {
        const auto* th = v.Find("th");
        const auto* apn = v.Find("apn");
        const auto* psn = v.Find("psn");
        const auto* tpl = apn != nullptr && apn->IsString() ? apn : psn;
        if (th != nullptr && th->IsString() && tpl != nullptr && tpl->IsString())
            out.emplace(th->DecodedString(), tpl->DecodedString());
        for (const auto& member : v.Members())
            CollectThumbs(member.value, out);
    } else if (v.IsArray()) {
        for (const auto& child : v.Elements())
            CollectThumbs(child, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const artsvg::ToolArgs args = artsvg::ParseArgs(argc, argv);
    const fs::path &assets = args.assets, &generated = args.generated, &out = args.out;
    std::map<std::string, std::string> thumbs;
    for (const std::string& pair : args.rest)
        if (auto eq = pair.find('='); eq != std::string::npos)
            thumbs[pair.substr(0, eq)] = pair.substr(eq + 1);
    if (assets.empty() || generated.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: mudfront_ui_thumbs --assets DIR --generated DIR --out DIR [STEM=TEMPLATE...]\n");
        return 2;
    }
    std::string config;
    if (!artsvg::ReadText(assets / "gameconfig.json", config)) {
        std::fprintf(stderr, "missing %s\n", (assets / "gameconfig.json").c_str());
        return 1;
    }
    auto parsed = engine::json::Parse(config);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "gameconfig.json: %s\n", parsed.error.c_str());
        return 1;
    }
    CollectThumbs(parsed.value, thumbs);
    fs::create_directories(out);

    int failures = 0;
    for (const auto& [stem, name] : thumbs) {
        auto data = artsvg::ReadUnitArmature(assets, name, stem);
        if (data == nullptr) {
            ++failures;
            continue;
        }
        engine::anim::Armature armature(data);
        if (data->GetAnimation("Idle") != nullptr) armature.Play("Idle");
        // Bosses only ever fight for the enemy: they wear its colours and face the player.
        const bool enemy = name.rfind("Armature_Boss", 0) == 0;
        artsvg::Frame frame = artsvg::Capture(armature, enemy);
        const float w = frame.maxX - frame.minX, h = frame.maxY - frame.minY;
        if (!(w > 0.0f && h > 0.0f)) {
            std::fprintf(stderr, "%s: %s draws nothing\n", stem.c_str(), name.c_str());
            ++failures;
            continue;
        }
        const float scale = (kSide - 2.0f * kPad) / std::max(w, h);
        // Centred: the longer side fills the square less its margin.
        const float x = kSide / 2.0f + (enemy ? 1.0f : -1.0f) * (frame.minX + frame.maxX) / 2.0f * scale;
        const float y = kSide / 2.0f + (frame.minY + frame.maxY) / 2.0f * scale;
        artsvg::Images images(generated);
        const std::string group = images.Group(frame, x, y, scale, enemy, stem);
        std::ofstream svg(out / (stem + ".svg"), std::ios::trunc);
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kSide << "' height='" << kSide
            << "'>\n<defs>\n"
            << images.Defs() << "</defs>\n"
            << group << "</svg>\n";
        if (!svg) {
            std::fprintf(stderr, "cannot write %s\n", (out / (stem + ".svg")).c_str());
            ++failures;
        }
        failures += images.failures;
    }
    return failures == 0 ? 0 : 1;
}
