#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Outcome of reading a whole file.
enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole file into `out` (bytes, no conversion). `error` gets the reason on failure.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Replaces `path` atomically: the bytes go to "<path>.tmp", are flushed to disk, and the
// temporary file is renamed over `path`; the folder is flushed too. A crash at any point leaves
// either the old or the new file. With `backup`, the file being replaced is first kept under that
// name (the one before it is dropped). False with `error` set when anything fails; the old file
// is then still in place.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const std::filesystem::path* backup = nullptr, std::string* error = nullptr);

// Moves `from` to `to` without ever replacing an existing `to`. False when `to` exists or the
// move fails.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* error = nullptr);

// Checks that `folder` can hold files: creates it (and its parents) when missing, then writes and
// removes a small probe file in it. False with `error` set to the step and the reason on failure.
bool CheckWritableFolder(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace engine
