// The one way the game writes a file: a sibling temporary file, flushed, renamed over the
// old one and the folder flushed, so a crash, a kill or a full disk never leaves a
// half-written file. On any failure the old file stays and the caller learns why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zv {

// Replaces (or creates) the file with the bytes. Returns false and fills *error (when given)
// with a one-line reason naming the file when anything fails.
bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);
bool SaveFileAtomically(const std::filesystem::path& path, std::string_view text,
                        std::string* error = nullptr);

// Appends text to the end of a file, creating it when missing (logs use this).
bool AppendToFile(const std::filesystem::path& path, std::string_view text,
                  std::string* error = nullptr);

// Reads a whole file; false (with a reason) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out,
                   std::string* error = nullptr);

}  // namespace zv
