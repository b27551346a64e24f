// The shipped campaigns as the level measurer sees them: every level of the two episode
// files, in the order a player meets them, built from its description in content/levels/
// the way the build builds it and read back by the game's level reader; and the hash of
// the sources they come from, which docs/levels.md records so that a test can tell when the
// table no longer describes the levels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv::levelstats {

struct TCampaignLevel {
  uint8_t Mode = 0;        // kModeClassic or kModeStacker
  int32_t Episode = 0;     // 0-based
  int32_t Number = 0;      // 1-based number of a campaign level in its campaign; 0 for a bonus level
  std::string File;        // level file name ("Level01.xml")
  std::string EpisodeName;
  TLevel Level;
};

// The geometry of content/geometry/pieces.txt under the source folder.
bool ReadShippedGeometry(const std::filesystem::path& sourceDir, TGeometry& geometry,
                         std::string& error);

// Both campaigns in play order: Classic episode by episode, each episode's bonus level after
// its last level; then Stacker as its first episode lists it. False with a reason when an
// episode file, a description or a listed level is missing or does not read.
bool ReadShippedCampaigns(const std::filesystem::path& sourceDir, const TGeometry& geometry,
                          std::vector<TCampaignLevel>& out, std::string& error);

// A 64-bit FNV-1a hash, as 16 hex digits, of the level sources: every file of
// content/levels/, the piece description and the two episode files, by relative name and
// content in name order.
std::string LevelSourcesHash(const std::filesystem::path& sourceDir);

}  // namespace zv::levelstats
