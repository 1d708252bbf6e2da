#pragma once

// Posing armatures with the game's own skeletal runtime and writing the poses as SVG, the part
// images embedded so librsvg can rasterise the result from anywhere.
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"

namespace artsvg {

// The tools' command line: --assets DIR --generated DIR --out PATH, and the other words in order.
struct ToolArgs {
    std::filesystem::path assets, generated, out;
    std::vector<std::string> rest;
};
ToolArgs ParseArgs(int argc, char** argv);

bool ReadText(const std::filesystem::path& path, std::string& out);

// The armature `name` of <assets>/art/units/, or null after a line on stderr naming what failed.
std::shared_ptr<const engine::anim::ArmatureData> ReadUnitArmature(const std::filesystem::path& assets,
                                                                   const std::string& name,
                                                                   const std::string& who);

// One pose in art pixels (100 a world unit), y up, with its bounds.
struct Frame {
    std::vector<engine::anim::DrawQuad> quads;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool enemy = false;
};

// The armature's current animation state; `enemy` swaps every side slot to its "_enemy" twin.
Frame Capture(engine::anim::Armature& armature, bool enemy);

// The <defs> of embedded part images and tints, shared by every frame of one SVG.
class Images {
public:
    explicit Images(std::filesystem::path generated) : _generated(std::move(generated)) {}
    // A frame as a group whose origin is at (x, y) of the SVG (y down), mirrored when `mirror`.
    // Missing part images are reported on stderr and counted in `failures`.
    std::string Group(const Frame& frame, float x, float y, float scale, bool mirror, const std::string& who);
    std::string Defs() const { return _defs.str(); }
    int failures = 0;

private:
    std::filesystem::path _generated;
    std::map<std::string, std::string> _ids;  // image path -> id in <defs>
    std::map<std::string, bool> _tints;
    std::ostringstream _defs;
};

}  // namespace artsvg
