#pragma once

// The renderers' own random source, apart from the battle's: which way a corpse falls or where a
// loop starts never moves the battle's random sequence, so a battle plays the same whichever
// renderers draw it (and whatever a pooled renderer showed before).
namespace ViewRandom {

// Uniform in [0, count); 0 for a count below 2.
int Range(int count);
// Uniform in [0, max].
float Range(float max);

}  // namespace ViewRandom
