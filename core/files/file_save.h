// The one way the game writes a file: a sibling temporary file, flushed, renamed over the
// old one and the folder flushed, so a crash, a kill or a full disk never leaves a
// half-written file. On any failure the old file stays and the caller learns why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Replaces (or creates) the file with the bytes. Returns false and fills *error (when given)
// with a one-line reason naming the file when anything fails.
bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);
bool SaveFileAtomically(const std::filesystem::path& path, std::string_view text,
                        std::string* error = nullptr);

// The steps of a save in their order. A save stopped after any of them (a kill, a power cut)
// leaves the old file whole; after Renamed the new one is there.
enum class TSaveStep { TemporaryCreated, Written, Flushed, Renamed, FolderFlushed };
// Called after each step; tests stop the save there.
using TSaveStepObserver = std::function<void(TSaveStep)>;
bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        std::string* error, const TSaveStepObserver& afterStep);

// Appends text to the end of a file, creating it when missing (logs use this).
bool AppendToFile(const std::filesystem::path& path, std::string_view text,
                  std::string* error = nullptr);

// Opens an existing file for reading, only when it is a regular file: a FIFO, a device or a
// folder under a file's name would block or read for ever. Returns the descriptor, or -1 with
// *error (when given) naming the file and the reason.
int OpenRegularFile(const std::filesystem::path& path, std::string* error = nullptr);

// Removes the temporaries that SaveFileAtomically left in the folder when the game was killed
// while saving (".<name>.XXXXXX" beside the file <name> it was to replace), for the given
// file names only: the folder may be shared with files that are not the game's. Returns the
// names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder,
                                                const std::vector<std::string>& savedNames);

// Reads a whole regular file; false (with a reason) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out,
                   std::string* error = nullptr);

}  // namespace zv
