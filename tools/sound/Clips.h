#pragma once

#include <string>
#include <vector>

#include "tools/sound/Synth.h"

namespace sfx {

// What a clip is for; each kind is brought to its own loudness so that the mix stays balanced.
enum class Kind { Shot, Blast, Impact, Whistle, Engine, Hiss, Signal, Ui, Music };

struct ClipSpec {
    std::string name;
    Kind kind = Kind::Shot;
    float seconds = 1.0f;
    bool loop = false;  // a walk loop: must wrap without a seam
    std::vector<Layer> layers;
};

// Every effect the content and the game play, by clip name.
const std::vector<ClipSpec>& EffectClips();

}  // namespace sfx
