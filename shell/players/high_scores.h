// The two high-score tables (Classic and Stacker) and "HighScores.dat", one rotated line per
// entry. Entries that come from the players file (a player's previous score still to be
// entered) are temporary: listed with the others, never written to the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml.h"

namespace zv {

inline constexpr const char* kHighScoresFileName = "HighScores.dat";

struct THighScore {
  std::string Name;
  int32_t Score = 0;
  bool Temporary = false;
  friend bool operator==(const THighScore&, const THighScore&) = default;
};
using THighScores = std::vector<THighScore>;

struct THighScoreTables {
  THighScores Classic;
  THighScores Stacker;
  THighScores& Of(bool stacker) { return stacker ? Stacker : Classic; }
  const THighScores& Of(bool stacker) const { return stacker ? Stacker : Classic; }
};

// Inserts after every entry with an equal or higher score; returns the entry's index.
int32_t AddHighScore(THighScores& table, std::string name, int32_t score, bool temporary = false);

// The clear line of an entry: <HighClassic name="…" score="…" /> (or HighStacker).
std::string HighScoreLine(const THighScore& entry, bool stacker);
// Reads the file's text (each line unrotated) into the tables, which are emptied first. A line
// of neither kind is ignored, one whose score is not a number dropped; returns the number of
// such lines that were not empty (a damaged file has some).
int32_t ReadHighScoresText(std::string_view text, THighScoreTables& tables);
// The file's text: the Classic entries that are not temporary, then the Stacker ones, each
// rotated, with CR LF after each.
std::string HighScoresText(const THighScoreTables& tables);

// Loads the file; a missing file gives empty tables and Missing. A file that cannot be read,
// or has lines that are no entries, is Unreadable with the reason (the entries it could read
// are in the tables; the caller keeps a copy of the file aside before it is written again).
enum class THighScoresRead { Missing, Read, Unreadable };
THighScoresRead LoadHighScores(const std::filesystem::path& file, THighScoreTables& tables,
                               std::string& error);
bool SaveHighScores(const std::filesystem::path& file, const THighScoreTables& tables,
                    std::string& error);

// Adds, as temporary entries, each player's previous score of the mode when it is not 0 and
// the player's flag of that mode is set.
void AddPlayersHighScores(const TKelXMLTag& playersRoot, THighScoreTables& tables);
// Sets every player's flag of the mode to "False".
void ClearPlayersHighScoreFlags(TKelXMLTag& playersRoot, bool stacker);

}  // namespace zv
