// Fuzz target: the catalogue readers (bonus tables, amulets, the episode files of both
// campaigns) on arbitrary bytes. What they read must keep its lists in step: a bonus table's
// columns of equal length, episode levels with usable names and map cells on the map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/kel_log.h"
#include "game/catalogues/amulet_files.h"
#include "game/catalogues/bonus_files.h"
#include "game/catalogues/episode_files.h"
#include "game/game_state.h"

namespace {

void CheckBonuses(std::string_view text) {
  zv::TBonuses b;
  std::string error;
  zv::t_Strings notes;
  if (!zv::ReadBonusesText(text, "fuzz.xml", b, error, &notes)) return;
  const size_t n = b.ZonesBonus.Gold.size();
  if (b.ZonesBonus.Weights.size() != n || b.ZonesBonus.Idol.size() != n ||
      b.ZonesBonus.Effect.size() != n || b.FishkaScore.Score.size() != b.FishkaScore.Frags.size() ||
      b.MuitipleZones.CountZones.size() != b.MuitipleZones.Score.size())
    __builtin_trap();
  for (int32_t idol : b.ZonesBonus.Idol)
    if (idol < zv::kIdolNone || idol > zv::kIdolAir) __builtin_trap();
}

void CheckEpisodes(std::string_view text, uint8_t mode) {
  zv::TEpisods episodes;
  zv::TAllLevels levels;
  std::string error;
  zv::t_Strings notes;
  if (!zv::ReadEpisodesText(text, "fuzz.xml", mode, episodes, levels, error, &notes)) return;
  for (const zv::TEpisod& e : episodes)
    for (const zv::TEpisodLevel& l : e.Levels) {
      if (!zv::UsableLevelFileName(l.FileName)) __builtin_trap();
      if (l.MapColumn != zv::kNoMapCell && (l.MapColumn < 0 || l.MapColumn >= zv::kMapColumns))
        __builtin_trap();
      if (l.MapRow != zv::kNoMapCell && (l.MapRow < 0 || l.MapRow >= zv::kMapRows)) __builtin_trap();
    }
  for (int32_t level : {-1, 0, 1, 7, 1000000})
    if (zv::EpisodeOfLevel(episodes, level, mode) >= static_cast<int32_t>(episodes.size()))
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckBonuses(text);
  zv::TAmulets amulets;
  std::string error;
  zv::ReadAmuletsText(text, "fuzz.xml", amulets, error);
  CheckEpisodes(text, zv::kModeClassic);
  CheckEpisodes(text, zv::kModeStacker);
  return 0;
}
