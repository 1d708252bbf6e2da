#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bodies of the fuzz targets, shared by the libFuzzer binaries and the seed-corpus test. Each
// returns an empty text when the input behaved, or what went wrong.
namespace fuzz {

// Parses as lenient and as strict JSON; a parsed tree must print to text that parses back to the
// same print, and escaping any bytes must undo exactly.
std::string JsonParser(const std::uint8_t* data, std::size_t size);

// Reads a record; a record that was read must write text that reads back, unchanged, with no
// field skipped.
std::string RecordReader(const std::uint8_t* data, std::size_t size);

// Reads an armature; a refused one must say which file, and a read one must play every animation
// and every animator trigger, over small and huge steps, without fault.
std::string ArmatureReader(const std::uint8_t* data, std::size_t size);

// Reads a peer's envelope through the multiplayer guard; one that passes must be an object with a
// known action and capped lists, and its print must pass the guard again.
std::string EnvelopeReader(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
