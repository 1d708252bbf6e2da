#pragma once

#include <string_view>

namespace engine {

// Registers the UI art in `UISprites`: every PNG of the "ui" folder among the shipped and the
// generated assets, under its file stem, with the nine-slice borders listed in "art/ui/slices.json"
// (stem -> [left, bottom, right, top] in pixels). A file that does not decode is logged and skipped.
class UISpriteLoader {
public:
    static constexpr std::string_view kFolder = "ui";
    static constexpr std::string_view kSlices = "art/ui/slices.json";

    // Returns how many sprites were registered.
    static int LoadAll();
};

}  // namespace engine
