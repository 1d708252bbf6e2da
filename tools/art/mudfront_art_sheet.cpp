// Draws a contact sheet of unit armatures as one SVG, posed by the game's own skeletal runtime:
//   mudfront_art_sheet --assets DIR --generated DIR --out FILE.svg TEMPLATE...
// Each template gets a row: its enemy look, then three frames of each animation the renderers ask
// for. The images are embedded, so librsvg can rasterise the sheet from anywhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureReader.h"

namespace {

namespace fs = std::filesystem;
using engine::anim::Armature;
using engine::anim::ArmatureData;

const char* const kAnimations[] = {"Idle", "Run", "Attack", "Entry", "FallBack", "FallFront"};
constexpr float kMaxRowWidth = 2600.0f;
constexpr float kPad = 14.0f;
constexpr float kLabel = 18.0f;

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

std::string Base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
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

struct Frame {
    std::vector<engine::anim::DrawQuad> quads;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool enemy = false;
};

// The enemy look: every side slot shows its "_enemy" twin, as the renderer swaps them.
void ApplyEnemy(const ArmatureData& data, Frame& frame) {
    for (auto& quad : frame.quads) {
        const auto& slot = data.slots[static_cast<std::size_t>(quad.slot)];
        int twin = slot.FindAttachment(quad.attachment->name + "_enemy");
        if (twin >= 0) quad.attachment = &slot.attachments[static_cast<std::size_t>(twin)];
    }
}

Frame Capture(Armature& armature, bool enemy) {
    armature.Pose();
    Frame frame;
    frame.quads = armature.DrawList();
    frame.enemy = enemy;
    if (enemy) ApplyEnemy(armature.Data(), frame);
    // Back to art pixels: the sheet shows the art at 100 pixels per world unit.
    constexpr float scale = 100.0f;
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

}  // namespace

int main(int argc, char** argv) {
    fs::path assets, generated, out;
    std::vector<std::string> templates;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg == "--generated" && i + 1 < argc)
            generated = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            templates.push_back(arg);
    }
    if (assets.empty() || generated.empty() || out.empty() || templates.empty()) {
        std::fprintf(stderr,
                     "usage: mudfront_art_sheet --assets DIR --generated DIR --out FILE.svg TEMPLATE...\n");
        return 2;
    }

    std::map<std::string, std::string> imageIds;  // image path -> id in <defs>
    std::ostringstream defs, body;
    int failures = 0;
    float y = kPad, sheetWidth = 0.0f;

    for (const std::string& name : templates) {
        std::string text;
        fs::path file = assets / "art" / "units" / (name + ".json");
        if (!ReadText(file, text)) {
            std::fprintf(stderr, "%s: missing armature %s\n", name.c_str(), file.c_str());
            ++failures;
            continue;
        }
        auto result = engine::anim::ReadArmature(text, file.string());
        if (!result.Ok()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            ++failures;
            continue;
        }
        Armature armature(result.armature);
        std::vector<Frame> frames;
        armature.Play("Idle");
        frames.push_back(Capture(armature, true));
        for (const char* animation : kAnimations) {
            const auto* data = result.armature->GetAnimation(animation);
            if (data == nullptr) continue;
            bool loops = std::string(animation) == "Idle" || std::string(animation) == "Run" ||
                         std::string(animation) == "Entry";
            const float picks[2][3] = {{0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, {0.1f, 0.45f, 1.0f}};
            for (float progress : picks[loops ? 0 : 1]) {
                armature.PlayFromProgress(animation, std::min(progress, 0.999f), 1);
                if (progress >= 1.0f) armature.Advance(data->duration);
                frames.push_back(Capture(armature, false));
            }
        }
        float top = -1e9f, bottom = 1e9f, cell = 0.0f;
        for (const Frame& f : frames) {
            top = std::max(top, f.maxY);
            bottom = std::min(bottom, std::min(f.minY, 0.0f));
            cell = std::max(cell, f.maxX - f.minX);
        }
        float rowHeight = top - bottom;
        body << "<text x='" << kPad << "' y='" << y + 13 << "' font-family='sans-serif' font-size='13'>"
             << name << " (enemy, then Idle Run Attack Entry FallBack FallFront)</text>\n";
        y += kLabel;
        float x = kPad;
        for (const Frame& f : frames) {
            if (x + cell > kMaxRowWidth && x > kPad) {
                x = kPad;
                y += rowHeight + kPad;
            }
            // The frame's centre sits in the middle of its cell; y flips (art y points up).
            float ox = x + cell / 2.0f - (f.minX + f.maxX) / 2.0f;
            float oy = y + top;
            body << "<rect x='" << x << "' y='" << y << "' width='" << cell << "' height='" << rowHeight
                 << "' fill='none' stroke='#00000022'/>\n";
            body << "<line x1='" << x << "' y1='" << oy << "' x2='" << x + cell << "' y2='" << oy
                 << "' stroke='#00000044'/>\n";
            body << "<g transform='translate(" << (f.enemy ? ox + (f.minX + f.maxX) : ox) << " " << oy
                 << ") scale(" << (f.enemy ? -1 : 1) << " -1)'>\n";
            for (const auto& quad : f.quads) {
                const std::string& path = quad.attachment->imagePath;
                auto found = imageIds.find(path);
                if (found == imageIds.end()) {
                    std::string png;
                    if (!ReadText(generated / path, png)) {
                        std::fprintf(stderr, "%s: missing image %s\n", name.c_str(),
                                     (generated / path).c_str());
                        ++failures;
                        continue;
                    }
                    std::string id = "i" + std::to_string(imageIds.size());
                    defs << "<image id='" << id
                         << "' width='1' height='1' preserveAspectRatio='none' href='data:image/png;base64,"
                         << Base64(png) << "'/>\n";
                    found = imageIds.emplace(path, id).first;
                }
                // Unit square (0,0)=upper-left, (1,0)=upper-right, (0,1)=lower-left of the image.
                const auto& ll = quad.corners[0];
                const auto& ur = quad.corners[2];
                const auto& ul = quad.corners[3];
                body << "<use href='#" << found->second << "' transform='matrix(" << ur.x - ul.x << ' '
                     << ur.y - ul.y << ' ' << ll.x - ul.x << ' ' << ll.y - ul.y << ' ' << ul.x << ' ' << ul.y
                     << ")'";
                const auto& c = quad.color;
                if (c.a < 0.999f) body << " opacity='" << c.a << "'";
                if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f)
                    body << " filter='url(#t" << static_cast<int>(c.r * 100) << '_'
                         << static_cast<int>(c.g * 100) << '_' << static_cast<int>(c.b * 100) << ")'";
                body << "/>\n";
                if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f)
                    defs << "<filter id='t" << static_cast<int>(c.r * 100) << '_'
                         << static_cast<int>(c.g * 100) << '_' << static_cast<int>(c.b * 100)
                         << "'><feColorMatrix type='matrix' values='" << c.r << " 0 0 0 0 0 " << c.g
                         << " 0 0 0 0 0 " << c.b << " 0 0 0 0 0 1 0'/></filter>\n";
            }
            body << "</g>\n";
            x += cell + kPad;
            sheetWidth = std::max(sheetWidth, x);
        }
        y += rowHeight + kPad;
    }

    std::ofstream svg(out, std::ios::trunc);
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << std::ceil(sheetWidth) << "' height='"
        << std::ceil(y) << "'>\n<defs>\n"
        << defs.str() << "</defs>\n<rect width='100%' height='100%' fill='#c9c4b6'/>\n"
        << body.str() << "</svg>\n";
    if (!svg) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
