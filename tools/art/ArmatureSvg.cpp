/*
 * Turns posed armatures into SVG text for the art tools. An armature is read from its JSON,
 * Capture freezes the current pose as quads in art pixels, and Images::Group writes those quads as
 * one SVG group. Group also adds the images and tints it meets to a shared set of definitions, so
 * Defs has to be read after the last Group call. Missing files are reported on stderr and passed
 * on as a null result or a failure count.
 */
#include "ArmatureSvg.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/anim/ArmatureReader.h"

namespace artsvg {

namespace fs = std::filesystem;

// An option counts as one when a word follows it. A trailing "--out" with no value lands in `rest`
// and leaves `out` empty, which the callers' usage checks catch. A repeated option keeps its last
// value.
ToolArgs ParseArgs(int argc, char** argv) {
    ToolArgs args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            args.assets = argv[++i];
        else if (arg == "--generated" && i + 1 < argc)
            args.generated = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            args.out = argv[++i];
        else
            args.rest.push_back(arg);
    }
    return args;
}

// Binary mode keeps the bytes unchanged, which matters because PNG files are read through here
// too. `out` is left alone when the file cannot be opened; an empty file gives an empty string and
// true.
bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

std::shared_ptr<const engine::anim::ArmatureData> ReadUnitArmature(const fs::path& assets,
                                                                   const std::string& name,
                                                                   const std::string& who) {
    std::string text;
    const fs::path file = assets / "art" / "units" / (name + ".json");
    if (!ReadText(file, text)) {
        std::fprintf(stderr, "%s: missing armature %s\n", who.c_str(), file.c_str());
        return nullptr;
    }
    auto result = engine::anim::ReadArmature(text, file.string());
    if (!result.Ok()) std::fprintf(stderr, "%s\n", result.error.c_str());
    return result.armature;
}

namespace {

std::string Base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char stops bytes above 127 from being sign-extended over the other
        // bits. Three bytes fill 24 bits, cut into four 6-bit indices; a lone "M" (0x4D) gives
        // indices 19 and 16 and two pads, "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

// The enemy look: every side slot shows its "_enemy" twin, as the renderer swaps them.
void ApplyEnemy(const engine::anim::ArmatureData& data, Frame& frame) {
    for (auto& quad : frame.quads) {
        const auto& slot = data.slots[static_cast<std::size_t>(quad.slot)];
        int twin = slot.FindAttachment(quad.attachment->name + "_enemy");
        // Just the attachment changes, so the twin is drawn with the corners already posed. A slot
        // without a twin keeps its picture. The pointer leads into the armature data, which must
        // therefore outlive the frame.
        if (twin >= 0) quad.attachment = &slot.attachments[static_cast<std::size_t>(twin)];
    }
}

}  // namespace

// Pose has to come before DrawList so that the quads show the current animation time. The frame
// keeps its own list of quads, so the armature can be moved on while earlier frames are still
// waiting to be drawn.
Frame Capture(engine::anim::Armature& armature, bool enemy) {
    armature.Pose();
    Frame frame;
    frame.quads = armature.DrawList();
    frame.enemy = enemy;
    if (enemy) ApplyEnemy(armature.Data(), frame);
    // Back to art pixels: 100 pixels per world unit.
    constexpr float scale = 100.0f;
    // The bounds start inside out (1e9 to -1e9), so a pose with no quads ends with its maximum
    // below its minimum, and callers can recognise that it draws nothing.
    for (auto& quad : frame.quads)
        for (auto& c : quad.corners) {
            c.x *= scale;
            c.y *= scale;
            frame.minX = std::min(frame.minX, c.x);
            frame.maxX = std::max(frame.maxX, c.x);
            frame.minY = std::min(frame.minY, c.y);
            frame.maxY = std::max(frame.maxY, c.y);
        }
    return frame;
}

std::string Images::Group(const Frame& f, float x, float y, float scale, bool mirror,
                          const std::string& who) {
    std::ostringstream body;
    // The negative y scale turns the y-up art into y-down SVG; mirroring negates x as well, about
    // the group's origin rather than the middle of the figure.
    body << "<g transform='translate(" << x << " " << y << ") scale(" << (mirror ? -scale : scale) << " "
         << -scale << ")'>\n";
    for (const auto& quad : f.quads) {
        const std::string& path = quad.attachment->imagePath;
        auto found = _ids.find(path);
        if (found == _ids.end()) {
            std::string png;
            if (!ReadText(_generated / path, png)) {
                std::fprintf(stderr, "%s: missing image %s\n", who.c_str(), (_generated / path).c_str());
                // Nothing is remembered for a missing file, so it is tried, reported and counted
                // again for each quad that uses it. The rest of the frame is still drawn.
                ++failures;
                continue;
            }
            // Entries are never removed, so the map's size before the insertion gives an unused
            // id: i0, i1 and so on.
            std::string id = "i" + std::to_string(_ids.size());
            _defs << "<image id='" << id
                  << "' width='1' height='1' preserveAspectRatio='none' href='data:image/png;base64,"
                  << Base64(png) << "'/>\n";
            found = _ids.emplace(path, id).first;
        }
        // Unit square (0,0)=upper-left, (1,0)=upper-right, (0,1)=lower-left of the image.
        const auto& ll = quad.corners[0];
        const auto& ur = quad.corners[2];
        const auto& ul = quad.corners[3];
        // The matrix columns are the image's right edge, its down edge and its upper-left corner.
        // With ll (0,0), ur (20,10) and ul (0,10) it is matrix(20 0 0 -10 0 10), which sends the
        // image's lower-left (0,1) back to (0,0).
        body << "<use href='#" << found->second << "' transform='matrix(" << ur.x - ul.x << ' ' << ur.y - ul.y
             << ' ' << ll.x - ul.x << ' ' << ll.y - ul.y << ' ' << ul.x << ' ' << ul.y << ")'";
        const auto& c = quad.color;
        if (c.a < 0.999f) body << " opacity='" << c.a << "'";
        if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f) {
            // The id holds whole percentages, cut rather than rounded: 0.5, 0.25, 1 becomes
            // t50_25_100. Tints that agree to that precision share the filter of the first one
            // met.
            const std::string id = "t" + std::to_string(static_cast<int>(c.r * 100)) + '_' +
                                   std::to_string(static_cast<int>(c.g * 100)) + '_' +
                                   std::to_string(static_cast<int>(c.b * 100));
            body << " filter='url(#" << id << ")'";
            if (_tints.emplace(id, true).second)
                _defs << "<filter id='" << id << "'><feColorMatrix type='matrix' values='" << c.r
                      << " 0 0 0 0 0 " << c.g << " 0 0 0 0 0 " << c.b << " 0 0 0 0 0 1 0'/></filter>\n";
        }
        body << "/>\n";
    }
    body << "</g>\n";
    return body.str();
}

}  // namespace artsvg
