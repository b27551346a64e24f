// Zone-type files ("MainShapes.xml" in the archive or the single-files folder,
// "CustomShapes.xml" of the player): the element "Zones" with one child per zone shape
// offered by the Stacker editor and the shape editor.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/catalogues/catalogues.h"

namespace zv {

class TFileFolder;

// "Big", "Medium", "Small", "Fancy", "Custom" and back; an unknown text reads as Big.
std::string ZonsTypeKindText(int32_t type);
int32_t ZonsTypeKindOf(std::string_view text);

// Reads every child of "Zones" in order. "FragsCount" numbers are read from "Frags" (fewer
// when fewer are given); a frag off the board or a number that does not read fails the
// whole file with a reason naming it. The two working integers are cleared; the previews
// are left to the shape editor.
bool ReadZoneTypesText(std::string_view text, std::string_view fileName, TZonsTypes& out,
                       std::string& error);
// LoadZoneTypes(path, archive): the file-name part of path from the archive, or path from
// disk when there is no archive. LoadCustomZoneTypes(path): from disk; a missing file
// gives false with an empty list.
bool LoadZoneTypes(const std::filesystem::path& path, TFileFolder* archive, TZonsTypes& out,
                   std::string& error);
bool LoadCustomZoneTypes(const std::filesystem::path& path, TZonsTypes& out,
                         std::string& error);

// SaveZoneType(path, index): writes types[index] into the file's child at that index (or a
// new child when the index is past the end), creating the file when missing. Used for the
// main and the custom shapes alike. A file that exists but cannot be read is not replaced.
bool SaveZoneType(const std::filesystem::path& path, const TZonsTypes& types, size_t index,
                  std::string& error);
// Writes the whole list as a new file (replacing one that exists).
bool SaveZoneTypes(const std::filesystem::path& path, const TZonsTypes& types, std::string& error);
// Removes the child at that index from the file.
bool DeleteZoneType(const std::filesystem::path& path, size_t index, std::string& error);

}  // namespace zv
