#pragma once

// The developers' rendering performance test: a scene of its own, loaded instead of the game's
// loading scene (`mudfront --performance-test` in development builds). It shows the chosen number
// of walking soldiers, drawn either as armatures or from their sprite sheet, and a panel of
// buttons to change both.
namespace PerformanceTestScene {

constexpr const char* kName = "PerformanceTestScene";
constexpr const char* kSkeletalItem = "PerformanceTestSkeletalItem";
constexpr const char* kSpriteSheetItem = "PerformanceTestSpriteSheetItem";
constexpr const char* kPanelTemplate = "PerformanceTestPanel";

// Registers the scene and its two item templates.
void Register();

}  // namespace PerformanceTestScene
