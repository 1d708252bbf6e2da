/*
 * Times one runtime step with 800 units alive, with the benchmark's argument choosing the kind of
 * unit. Set-up builds each unit from its template, initialises it and sets it walking; the loop
 * then only steps the runtime, which reaches the units itself, so no list of them is kept. The
 * runtime is global and is reset on both sides of a completed run.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/anim/ArmatureRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "presentation/SceneItemPrefabCtrl.h"
#include "presentation/SceneItemSpriteCtrl.h"

namespace {

// The per-frame work of 800 unit renderers (no drawing): 0 sprite sheets stepping their frames,
// 1 live armatures advancing and posing, with their points following the bones.
void BM_UnitRenderersFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    const std::filesystem::path root(MUDFRONT_SOURCE_DIR);
    engine::Storage::SetFolders(std::filesystem::temp_directory_path(), root / "assets");
    // The generated sheets come from the default preset's build folder, whichever preset built
    // this program.
    engine::Storage::SetGeneratedAssetsDir(root / "build" / "default" / "assets-generated");
    const bool armatures = state.range(0) != 0;
    for (int i = 0; i < 800; ++i) {
        if (armatures) {
            auto* unit = SceneItemPrefabCtrl::BuildTemplate("Armature_Soldier")->GetComponent<SceneItemPrefabCtrl>();
            unit->Init();
            unit->SetState(Data::State::WALK);
        } else {
            auto* unit = SceneItemSpriteCtrl::BuildTemplate("Sheet_Soldier")->GetComponent<SceneItemSpriteCtrl>();
            unit->Init();
            unit->SetState(Data::State::WALK);
            // Without frames there would be nothing to step, so the run ends here before timing
            // starts.
            if (unit->spriteGroup.spriteSets.empty()) {
                state.SkipWithError("Sheet_Soldier was not composed (build the default preset first)");
                return;
            }
        }
    }
    for (auto _ : state)
        engine::Runtime::Step(1.0f / 60.0f);
    engine::Runtime::Reset();
}
BENCHMARK(BM_UnitRenderersFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
