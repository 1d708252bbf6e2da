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

#include "ArmatureSvg.h"

namespace {

namespace fs = std::filesystem;
using artsvg::Capture;
using artsvg::Frame;
using engine::anim::Armature;

// The order here sets the order of the cells and is repeated by hand in the row caption below;
// change both together.
const char* const kAnimations[] = {"Idle", "Run", "Attack", "Entry", "FallBack", "FallFront"};
constexpr float kMaxRowWidth = 2600.0f;
// Serves as the outer margin, the gap between cells and the gap between rows.
constexpr float kPad = 14.0f;
constexpr float kLabel = 18.0f;

}  // namespace

// Returns 2 for a bad command line, and 1 when a template or image failed or the sheet could not
// be written. A failed template does not stop the others, so a partial sheet can exist beside an
// exit code of 1.
int main(int argc, char** argv) {
    const artsvg::ToolArgs args = artsvg::ParseArgs(argc, argv);
    const fs::path &assets = args.assets, &generated = args.generated, &out = args.out;
    const std::vector<std::string>& templates = args.rest;
    if (assets.empty() || generated.empty() || out.empty() || templates.empty()) {
        std::fprintf(stderr,
                     "usage: mudfront_art_sheet --assets DIR --generated DIR --out FILE.svg TEMPLATE...\n");
        return 2;
    }

    // One set of images for the whole sheet, so a part used in several frames or rows is embedded
    // once.
    artsvg::Images images(generated);
    // The drawing is held back because the sheet's size and its definitions go first in the file
    // but are known only after the last row.
    std::ostringstream body;
    int failures = 0;
    float y = kPad, sheetWidth = 0.0f;

    for (const std::string& name : templates) {
        auto data = artsvg::ReadUnitArmature(assets, name, name);
        if (data == nullptr) {
            ++failures;
            continue;
        }
        Armature armature(data);
        std::vector<Frame> frames;
        armature.Play("Idle");
        frames.push_back(Capture(armature, true));
        for (const char* animation : kAnimations) {
            const auto* clip = data->GetAnimation(animation);
            if (clip == nullptr) continue;
            bool loops = std::string(animation) == "Idle" || std::string(animation) == "Run" ||
                         std::string(animation) == "Entry";
            // Looping clips are sampled at thirds and leave out 1.0, where the loop begins again.
            // The others are sampled early, near the middle and at the end.
            const float picks[2][3] = {{0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, {0.1f, 0.45f, 1.0f}};
            for (float progress : picks[loops ? 0 : 1]) {
                armature.PlayFromProgress(animation, std::min(progress, 0.999f), 1);
                // The start was capped at 0.999, so a further full clip length carries the time
                // past the end, to show how the clip finishes.
                if (progress >= 1.0f) armature.Advance(clip->duration);
                frames.push_back(Capture(armature, false));
            }
        }
        float top = -1e9f, bottom = 1e9f, cell = 0.0f;
        for (const Frame& f : frames) {
            top = std::max(top, f.maxY);
            // Taking 0 into the minimum keeps the ground line inside the row even when the figures
            // float above it.
            bottom = std::min(bottom, std::min(f.minY, 0.0f));
            cell = std::max(cell, f.maxX - f.minX);
        }
        float rowHeight = top - bottom;
        body << "<text x='" << kPad << "' y='" << y + 13 << "' font-family='sans-serif' font-size='13'>"
             << name << " (enemy, then Idle Run Attack Entry FallBack FallFront)</text>\n";
        y += kLabel;
        float x = kPad;
        for (const Frame& f : frames) {
            // The second test keeps a cell wider than the limit from wrapping before anything is
            // drawn on the line. With cells of 300 the step is 314, and eight fit before the ninth
            // would reach 2826.
            if (x + cell > kMaxRowWidth && x > kPad) {
                x = kPad;
                y += rowHeight + kPad;
            }
            // The frame's centre sits in the middle of its cell; y flips (art y points up).
            float ox = x + cell / 2.0f - (f.minX + f.maxX) / 2.0f;
            // This is where art y 0 falls, so the tallest frame just touches the top of the row
            // and the ground line is level across the cells.
            float oy = y + top;
            body << "<rect x='" << x << "' y='" << y << "' width='" << cell << "' height='" << rowHeight
                 << "' fill='none' stroke='#00000022'/>\n";
            body << "<line x1='" << x << "' y1='" << oy << "' x2='" << x + cell << "' y2='" << oy
                 << "' stroke='#00000044'/>\n";
            // Mirroring puts art x at origin minus x, so the origin moves by twice the frame's
            // middle. For bounds -10 to 30 it goes from centre - 10 to centre + 10, and the figure
            // still spans centre - 20 to centre + 20.
            body << images.Group(f, f.enemy ? ox + (f.minX + f.maxX) : ox, oy, 1.0f, f.enemy, name);
            x += cell + kPad;
            sheetWidth = std::max(sheetWidth, x);
        }
        y += rowHeight + kPad;
    }

    std::ofstream svg(out, std::ios::trunc);
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << std::ceil(sheetWidth) << "' height='"
        << std::ceil(y) << "'>\n<defs>\n"
        << images.Defs() << "</defs>\n<rect width='100%' height='100%' fill='#c9c4b6'/>\n"
        << body.str() << "</svg>\n";
    if (!svg) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return failures == 0 && images.failures == 0 ? 0 : 1;
}
