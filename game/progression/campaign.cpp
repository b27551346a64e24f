// Campaign lookups, progress clamping and the names of level files and previews.
#include "game/progression/campaign.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "game/catalogues/episode_files.h"

namespace zv {

namespace {

// The empty list StackerCampaign hands back when there is no Stacker episode; it has static
// storage, so the returned reference stays valid after the call.
const std::vector<TEpisodLevel> kNoLevels;

// Compares the last four characters without regard to case, so "a.XML" matches; a name shorter
// than four characters never does.
bool EndsWithXml(std::string_view name) {
  return name.size() >= 4 && SameTextAscii(name.substr(name.size() - 4), ".xml");
}

}  // namespace

// The pointers point into episode.Levels, so they stay valid only while that vector is neither
// resized nor reassigned.
std::vector<const TEpisodLevel*> EpisodeCampaignLevels(const TEpisod& episode) {
  std::vector<const TEpisodLevel*> levels;
  for (const TEpisodLevel& l : episode.Levels)
    if (!l.Bonus) levels.push_back(&l);
  return levels;
}

int32_t ClassicLevelCount(const TGame& game) {
  return static_cast<int32_t>(game.ClassicLevels.size());
}

// A negative result from EpisodeOfLevel is raised to 0, so callers can always use the answer as an
// index.
int32_t EpisodeOfClassicLevel(const TGame& game, int32_t level) {
  return std::max(EpisodeOfLevel(game.ClassicEpisodes, level, kModeClassic), 0);
}

// Walks the episodes while summing their campaign levels. With 3 and 4 campaign levels, level 5
// fails 5 < 3, then after first = 3 passes 5 < 7 and returns entry 2 of the second episode. A
// level past the total gives nullptr.
const TEpisodLevel* ClassicLevelRecord(const TGame& game, int32_t level) {
  if (level < 0) return nullptr;
  int32_t first = 0;
  for (const TEpisod& episode : game.ClassicEpisodes) {
    const std::vector<const TEpisodLevel*> levels = EpisodeCampaignLevels(episode);
    const int32_t count = static_cast<int32_t>(levels.size());
    if (level < first + count) return levels[static_cast<size_t>(level - first)];
    first += count;
  }
  return nullptr;
}

// Counts in the same way as ClassicLevelRecord, so both agree on the episode; level 5 in the
// example above gives 5 - 3 = 2.
int32_t LevelInEpisodeOf(const TGame& game, int32_t level) {
  if (level < 0) return 0;
  int32_t first = 0;
  for (const TEpisod& episode : game.ClassicEpisodes) {
    const int32_t count = static_cast<int32_t>(EpisodeCampaignLevels(episode).size());
    if (level < first + count) return level - first;
    first += count;
  }
  return 0;
}

// ClassicLevels is tried first; an index outside it falls back to the episodes' own level records.
std::string ClassicLevelFile(const TGame& game, int32_t level) {
  if (level >= 0 && level < ClassicLevelCount(game))
    return game.ClassicLevels[static_cast<size_t>(level)].FileName;
  const TEpisodLevel* record = ClassicLevelRecord(game, level);
  return record ? record->FileName : std::string();
}

std::string EpisodeBonusLevelFile(const TGame& game, int32_t episode) {
  if (episode < 0 || static_cast<size_t>(episode) >= game.ClassicEpisodes.size()) return {};
  const TEpisod& e = game.ClassicEpisodes[static_cast<size_t>(episode)];
  // A BonusLevel named on the episode wins over any entry flagged Bonus; otherwise the first
  // flagged entry is taken.
  if (!e.BonusLevel.empty()) return e.BonusLevel;
  for (const TEpisodLevel& l : e.Levels)
    if (l.Bonus) return l.FileName;
  return {};
}

const std::vector<TEpisodLevel>& StackerCampaign(const TGame& game) {
  // Only the first Stacker episode is read; any further Stacker episodes are ignored.
  return game.StackerEpisodes.empty() ? kNoLevels : game.StackerEpisodes.front().Levels;
}

int32_t StackerLevelCount(const TGame& game) {
  return static_cast<int32_t>(StackerCampaign(game).size());
}

// A negative `from` starts at 0. With entries [normal, bonus, bonus, normal], from 1 skips to 3;
// from 5 returns min(5, 4) = 4, the list's length.
int32_t NextStackerPlayable(const TGame& game, int32_t from) {
  const std::vector<TEpisodLevel>& levels = StackerCampaign(game);
  int32_t i = std::max(from, 0);
  while (i < static_cast<int32_t>(levels.size()) && levels[static_cast<size_t>(i)].Bonus) ++i;
  return std::min(i, static_cast<int32_t>(levels.size()));
}

int32_t LastStackerPlayable(const TGame& game) {
  const std::vector<TEpisodLevel>& levels = StackerCampaign(game);
  // Counting down with i-- > 0 stops after index 0 without the unsigned index wrapping; an empty
  // or all-bonus list falls through to 0.
  for (size_t i = levels.size(); i-- > 0;)
    if (!levels[i].Bonus) return static_cast<int32_t>(i);
  return 0;
}

const TEpisodLevel* StackerLevelRecord(const TGame& game, int32_t index) {
  const std::vector<TEpisodLevel>& levels = StackerCampaign(game);
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) return nullptr;
  return &levels[static_cast<size_t>(index)];
}

// With [normal, bonus, normal], index 2 sees one non-bonus entry before it and gives 2; an index
// past the end counts the whole list.
int32_t StackerLevelNumber(const TGame& game, int32_t index) {
  const std::vector<TEpisodLevel>& levels = StackerCampaign(game);
  int32_t number = 0;
  const size_t end = std::min(levels.size(), static_cast<size_t>(std::max(index, 0)));
  for (size_t i = 0; i < end; ++i)
    if (!levels[i].Bonus) ++number;
  return number + 1;
}

void ClampProgress(TGame& game) {
  TPlayer& p = game.Player;
  const int32_t classic = ClassicLevelCount(game);
  if (classic > 0) {
    // The level is clamped first because the episode and the place within the episode are derived
    // from it; e.g. with 10 levels, a stored 14 becomes 9 before its episode is looked up.
    p.CurrentLevel = std::clamp(p.CurrentLevel, 0, classic - 1);
    p.CurrentLevelTemp = std::clamp(p.CurrentLevelTemp, 0, classic - 1);
    p.CurrentEpisod = EpisodeOfClassicLevel(game, p.CurrentLevel);
    // CurrentEpisodTemp is clamped after CurrentEpisod is recomputed, because its upper bound is
    // the new current episode.
    p.CurrentEpisodTemp = std::clamp(p.CurrentEpisodTemp, 0, p.CurrentEpisod);
    p.LevelInEpisode = LevelInEpisodeOf(game, p.CurrentLevel);
  }
  const int32_t stacker = StackerLevelCount(game);
  if (stacker > 0) {
    // Past the end counts as the last level that can be played; a bonus entry is never
    // played as a normal level, so the level after it (or before it, at the end) is taken.
    int32_t level = std::clamp(p.CurrentLevelStacker, 0, stacker - 1);
    const int32_t next = NextStackerPlayable(game, level);
    // With entries [normal, bonus] and a stored 1, next is 2, which is not below 2, so the walk
    // back lands on 0.
    if (next < stacker) {
      level = next;
    } else {
      while (level > 0 && StackerCampaign(game)[static_cast<size_t>(level)].Bonus) --level;
    }
    p.CurrentLevelStacker = level;
    p.CurrentEpisodStacker = 0;
  }
}

// Stacker needs at least one non-bonus entry, since bonus entries are never played as normal
// levels; Classic only needs a non-empty level list.
bool CampaignPlayable(const TGame& game, uint8_t mode) {
  if (mode == kModeStacker) return NextStackerPlayable(game, 0) < StackerLevelCount(game);
  return ClassicLevelCount(game) > 0;
}

std::string LevelFileName(std::string_view name) {
  std::string file(name);
  if (!EndsWithXml(file)) file += ".xml";
  return file;
}

std::string LevelBaseName(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  // Both slash kinds are cut, so "ep1\lvl3.XML" becomes "lvl3".
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (EndsWithXml(name)) name.remove_suffix(4);
  return std::string(name);
}

std::string PreviewPictureName(TPreviewKind kind, std::string_view levelName) {
  const std::string base = LevelBaseName(levelName);
  // "." is refused as well, and a name such as "dir/.xml" reduces to an empty base and gives no
  // preview.
  if (base.empty() || base == "." || base == "..") return {};
  return (kind == TPreviewKind::Frag ? "previewfrag" : "previewfish") + base + ".png";
}

namespace {

// One line of the log for any name: control characters (a line break in a hand-edited players
// file) become "?".
std::string OnOneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}

// The letters of a UTF-8 text (continuation bytes not counted).
int64_t Letters(std::string_view text) {
  // Counts every byte whose top two bits are not 10, so the two bytes of "é" count as one letter.
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

std::string StatisticsLine(std::string_view rawPlayerName, TStatisticsKind kind,
                           std::string_view rawLevelName, int32_t playedMs, bool lost) {
  const std::string playerName = OnOneLine(rawPlayerName);
  const std::string levelName = OnOneLine(rawLevelName);
  const auto pad = [](std::string_view text) {
    // "Ann" gets 25 - 3 = 22 blanks; a one-letter text would get 24, capped to 23; a 30-letter
    // text gets none.
    const int64_t blanks = std::clamp<int64_t>(25 - Letters(text), 0, 23);
    return std::string(static_cast<size_t>(blanks), ' ');
  };
  const char* kindText = kind == TStatisticsKind::Classic   ? ", Classic Level:"
                         : kind == TStatisticsKind::Stacker ? ", Stacker Level:"
                                                            : ", BONUS   Level:";
  // A negative time counts as zero; 125400 ms gives 125 s, written as "2 min. 5 sec.".
  const int32_t seconds = std::max(playedMs, 0) / 1000;
  std::string line = "Player: " + pad(playerName) + playerName + kindText + pad(levelName) + levelName + ", Time:" +
                     std::to_string(seconds / 60) + " min. " + std::to_string(seconds % 60) +
                     " sec.";
  if (lost) line += " LOSE";
  return line;
}

}  // namespace zv
