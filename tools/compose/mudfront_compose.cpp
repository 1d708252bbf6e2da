// Composes the sprite sheets of the sprite-sheet units: each template's armature is played
// through its animations, photographed frame by frame and packed into one atlas.
//   mudfront_compose --assets DIR --generated DIR --out DIR [--frames-out DIR] SHEET[=ARMATURE]...
// Writes OUT/SHEET/Texture.png and OUT/SHEET/TextureData.json from the armature ARMATURE (SHEET
// itself when not given); a SHEET named "Frames_..." is a frame-array sheet instead, written as
// FRAMES-OUT/SHEET/sheet.png, sheet_enemy.png and sheet.json. Any failure names its file and ends
// with exit code 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SpriteSheetComposer.h"
#include "engine/anim/ArmatureReader.h"
#include "engine/json/JsonValue.h"

namespace {

// A missing "pose", a missing key and a value that is not a string all give an empty string, which
// the composer takes as no such slot or bone.
std::string PoseKey(const engine::json::Value& doc, const char* key) {
    const engine::json::Value* pose = doc.Find("pose");
    const engine::json::Value* v = pose != nullptr ? pose->Find(key) : nullptr;
    return v != nullptr && v->IsString() ? std::string(v->AsString()) : std::string();
}

}  // namespace

// Each sheet is handled on its own: a failure is printed and counted, and the loop goes on to the
// next. The exit code is 2 for bad usage, 1 if any sheet failed and 0 otherwise.
int main(int argc, char** argv) {
    std::filesystem::path assets, generated, out, framesOut;
    std::vector<std::string> templates;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option takes the argument after it, and a repeated option keeps the last value.
        // Options and sheets may be mixed in any order.
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg == "--generated" && i + 1 < argc)
            generated = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--frames-out" && i + 1 < argc)
            framesOut = argv[++i];
        else
            templates.push_back(arg);
    }
    // The frames-out folder is not demanded here, since it matters only when a frame-array sheet
    // is asked for; that branch checks it.
    if (assets.empty() || generated.empty() || out.empty() || templates.empty()) {
        std::fprintf(stderr, "usage: mudfront_compose --assets DIR --generated DIR --out DIR TEMPLATE...\n");
        return 2;
    }
    int failures = 0;
    for (const std::string& argument : templates) {
        const std::size_t eq = argument.find('=');
        // Without '=' the position is npos and substr takes the whole argument. "A=B" gives the
        // sheet A from the armature B; the split is at the first '='.
        const std::string name = argument.substr(0, eq);
        const std::string source = eq == std::string::npos ? name : argument.substr(eq + 1);
        const std::filesystem::path file = assets / "art" / "units" / (source + ".json");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that did not open leaves the stream failed, and this test catches it after the
        // copy.
        if (!in) {
            std::fprintf(stderr, "%s: cannot read the armature\n", file.c_str());
            ++failures;
            continue;
        }
        auto read = engine::anim::ReadArmature(text.str(), file.string());
        if (!read.Ok()) {
            std::fprintf(stderr, "%s\n", read.error.c_str());
            ++failures;
            continue;
        }
        // The same text is parsed again because the names under "pose" are looked up in the raw
        // document, not in the armature.
        const engine::json::ParseResult doc = engine::json::Parse(text.str());
        // The sheet's name, not the armature's, picks the exporter, so one armature can serve both
        // kinds of sheet.
        if (name.starts_with("Frames_")) {
            FrameArrayExporter exporter;
            exporter.Prefab = read.armature;
            exporter.imageDir = generated.string();
            std::string error;
            // The name becomes a folder directly under the frames-out folder, so separators and
            // ".." are refused.
            const bool plain =
                name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
            // Export runs only when the first two tests pass, and the message below tests them in
            // the same order, so `error` is printed only when Export itself failed.
            if (framesOut.empty() || !plain || !exporter.Export(framesOut / name, error)) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(),
                             framesOut.empty() ? "no --frames-out folder"
                             : plain           ? error.c_str()
                                               : "not a plain name");
                ++failures;
            }
            continue;
        }
        SpriteSheetComposer composer;
        composer.Prefab = read.armature;
        composer.imageDir = generated.string();
        composer.maskSlot = PoseKey(doc.value, "mask");
        composer.gunPointBone = PoseKey(doc.value, "gunPoint");
        composer.deathPointBone = PoseKey(doc.value, "deathPoint");
        std::string error;
        bool ok = composer.ComposeSprite(error);
        if (ok) {
            // The group was named after the armature. Both names must be replaced before Write,
            // which is given only the output root.
            composer.atlas->name = name;
            composer.atlas->spriteGroup.name = name;
            ok = composer.atlas->Write(out, error);
        }
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
