// docs/levels.md: one row per campaign level with what the measuring bot found, the hash of
// the level sources it was measured from, and the picture of the curve. The reader gives a
// test what it needs to tell whether the table is current and every level passes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelstats/level_measure.h"
#include "tools/levelstats/shipped_campaigns.h"

namespace zv::levelstats {

struct TMeasuredLevel {
  TCampaignLevel Level;
  TLevelMeasure Measure;
};

// The table's text. `plotName` is the picture's file name beside the table.
std::string LevelsTableText(const std::vector<TMeasuredLevel>& levels, const std::string& sourcesHash,
                            const TMeasureSettings& settings, const std::string& plotName);

// A row as read back.
struct TTableRow {
  std::string File;
  int32_t Seeds = 0;
  int32_t Wins = 0;
  bool CheckPassed = false;
};

// Reads the hash and the rows back. False when the hash line is missing.
bool ReadLevelsTable(std::string_view text, std::string& sourcesHash, std::vector<TTableRow>& rows);

// The difficulty a level shows in the curve: the tray's mean cover (median over the seeds,
// 0..100) plus one for every lost game in a hundred.
double Difficulty(const TLevelMeasure& m);

}  // namespace zv::levelstats
