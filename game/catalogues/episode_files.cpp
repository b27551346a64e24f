// Reading the episode files of the two campaigns.
#include "game/catalogues/episode_files.h"

#include <algorithm>

#include "game/catalogues/catalogue_text.h"
#include "game/game_state.h"

namespace zv {

namespace {

// A map cell read from a 1-based attribute, stored 0-based; outside the map: no cell.
bool MapCell(const TKelXMLTag& e, std::string_view name, int32_t cells, int32_t& stored,
             const std::string& where, std::string& error, t_Strings& notes) {
  // Starts at 0, so an absent attribute reads as 0, falls outside 1..cells and becomes kNoMapCell
  // with a note rather than a failure.
  int32_t value = 0;
  if (!CatalogueInt(e, name, value, where, error)) return false;
  if (value >= 1 && value <= cells) {
    // From 1-based to 0-based: "XInMap" 3 with at least 3 columns is stored as 2.
    stored = value - 1;
    return true;
  }
  stored = kNoMapCell;
  notes.push_back(where + "attribute \"" + std::string(name) + "\" is " + std::to_string(value) +
                  ", outside the map (1.." + std::to_string(cells) + "): no place on the map");
  return true;
}

// In Classic a bonus level never enters Levels (it goes to BonusLevel), so the whole list counts;
// in Stacker the levels marked Bonus are taken out of the count.
size_t CampaignLevelsOf(const TEpisod& episode, uint8_t mode) {
  if (mode != kModeStacker) return episode.Levels.size();
  return static_cast<size_t>(std::count_if(episode.Levels.begin(), episode.Levels.end(),
                                           [](const TEpisodLevel& l) { return !l.Bonus; }));
}

}  // namespace

std::string_view EpisodeFileForMode(uint8_t levelMode) {
  return levelMode == kModeStacker ? kEpisodesStackerFile : kEpisodesClassicFile;
}

bool UsableLevelFileName(std::string_view name) {
  // A name with '/', '\\' or ':' is refused, so "../x" and "C:x" cannot reach outside the level
  // folder.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

bool ReadEpisodesText(std::string_view text, std::string_view fileName, uint8_t mode,
                      TEpisods& episodes, TAllLevels& levels, std::string& error,
                      t_Strings* warnings) {
  const bool classic = mode != kModeStacker;
  TKelParser doc;
  const TKelXMLTag* root = nullptr;
  if (!ParseCatalogue(text, fileName, kEpisodesElement, doc, root, error)) return false;
  // Everything is read into locals, and the outputs and *warnings change only at the end, so a
  // failure part-way leaves the caller's episodes, levels and warnings untouched.
  TEpisods readEpisodes;
  TAllLevels readLevels;
  t_Strings notes;
  // Runs across all episodes, not per episode.
  int32_t ordinal = 0;
  for (size_t ei = 0; ei < root->Tags.size(); ++ei) {
    const TKelXMLTag& e = *root->Tags[ei];
    TEpisod ep;
    ep.Name = CatalogueText(e, "Name");
    ep.Map = CatalogueText(e, "Map");
    const std::string where = std::string(fileName) + ": episode " + std::to_string(ei) + " (\"" +
                              ep.Name + "\"): ";
    if (!CatalogueInt(e, "KolLevel", ep.KolLevel, where, error)) return false;
    if (classic) {
      ep.BackImage = CatalogueText(e, "BackImage");
      ep.Icon = CatalogueText(e, "Icon");
      if (!CatalogueInt(e, "IconShiftLeft", ep.IconShiftLeft, where, error) ||
          !CatalogueInt(e, "IconShiftTop", ep.IconShiftTop, where, error))
        return false;
    }
    for (size_t li = 0; li < e.Tags.size(); ++li) {
      const TKelXMLTag& l = *e.Tags[li];
      TEpisodLevel level;
      level.FileName = CatalogueText(l, "Name");
      // Only the presence of "Bonus" counts; its value is not read, so Bonus="false" still marks a
      // bonus level.
      level.Bonus = l.FindAttribute("Bonus") != nullptr;
      const std::string at = where + "level " + std::to_string(li) + " (\"" +
                             level.FileName.substr(0, 40) + "\"): ";
      if (!UsableLevelFileName(level.FileName)) {
        notes.push_back(at + "attribute \"Name\" is not a usable level file name: left out");
        continue;
      }
      // A Classic bonus level gets no map cell and no Ordinal, and does not enter the play-order
      // list.
      if (classic && level.Bonus) {
        if (ep.BonusLevel.empty())
          ep.BonusLevel = level.FileName;
        else
          notes.push_back(at + "a second bonus level of the episode: left out");
        continue;
      }
      if (classic) {
        if (!MapCell(l, "XInMap", kMapColumns, level.MapColumn, at, error, notes) ||
            !MapCell(l, "YInMap", kMapRows, level.MapRow, at, error, notes))
          return false;
      } else {
        level.MapColumn = level.MapRow = kNoMapCell;
      }
      // Bonus levels take the ordinal but do not advance it: Stacker levels A, B (bonus), C get 0,
      // 1, 1.
      level.Ordinal = ordinal;
      if (!level.Bonus) ++ordinal;
      readLevels.push_back({level.FileName, ""});
      ep.Levels.push_back(std::move(level));
    }
    // A mismatch is only noted; KolLevel keeps the value read and the list is what EpisodeOfLevel
    // counts.
    const size_t listed = CampaignLevelsOf(ep, mode);
    if (ep.KolLevel != static_cast<int32_t>(listed))
      notes.push_back(where + "\"KolLevel\" is " + std::to_string(ep.KolLevel) + " but " +
                      std::to_string(listed) + " levels are listed; the list counts");
    readEpisodes.push_back(std::move(ep));
  }
  episodes = std::move(readEpisodes);
  levels = std::move(readLevels);
  if (warnings) warnings->insert(warnings->end(), notes.begin(), notes.end());
  return true;
}

bool ReadEpisodeText(std::string_view text, std::string_view fileName, uint8_t mode,
                     TEpisodeFile& file, std::string& error) {
  return ReadEpisodesText(text, fileName, mode, file.Episodes, file.Levels, error, &file.Notes);
}

// The record's episodes and levels are moved out; its Notes stay with the caller.
void SetCampaign(TGame& game, uint8_t mode, TEpisodeFile&& file) {
  if (mode == kModeStacker) {
    game.StackerEpisodes = std::move(file.Episodes);
    game.StackerLevels = std::move(file.Levels);
  } else {
    game.ClassicEpisodes = std::move(file.Episodes);
    game.ClassicLevels = std::move(file.Levels);
  }
}

bool LoadEpisodeFile(const std::filesystem::path& userFolder, TFileFolder* archive,
                     const std::filesystem::path& dataFolder, uint8_t mode, TEpisods& episodes,
                     TAllLevels& levels, std::string& error, t_Strings* warnings) {
  const std::string fileName(EpisodeFileForMode(mode));
  std::string text;
  // An empty userFolder skips the user file altogether.
  if (!userFolder.empty()) {
    bool missing = false;
    std::string userError;
    // The user file is read from disk only; userError keeps its failure apart from error, which
    // then carries only the shipped file's reason.
    if (ReadCatalogueText(userFolder / fileName, nullptr, text, userError, &missing) &&
        ReadEpisodesText(text, fileName, mode, episodes, levels, userError, warnings))
      return true;
    // An absent user file is silent; one that exists but fails to read or parse is noted.
    if (!missing && warnings)
      warnings->push_back(userError + " (the shipped episodes are used instead)");
  }
  // With an archive only the file name is passed, as ReadCatalogueText looks up the name part in
  // the archive.
  if (ReadCatalogueText(archive ? std::filesystem::path(fileName) : dataFolder / fileName,
                        archive, text, error) &&
      ReadEpisodesText(text, fileName, mode, episodes, levels, error, warnings))
    return true;
  // Cleared here because ReadEpisodesText leaves the outputs as they were on failure, and the
  // campaign must end up empty.
  episodes.clear();
  levels.clear();
  return false;
}

int32_t EpisodeOfLevel(const TEpisods& episodes, int32_t levelIndex, uint8_t mode) {
  if (episodes.empty()) return -1;
  // Sums are kept in 64 bits so first + count cannot overflow int32_t.
  int64_t first = 0;
  for (size_t e = 0; e < episodes.size(); ++e) {
    const int64_t count = static_cast<int64_t>(CampaignLevelsOf(episodes[e], mode));
    // With episodes of 3 and 2 levels, indexes 0..2 give 0, 3..4 give 1 and 7 falls through to the
    // last, 1; a negative index gives the first episode that lists any level.
    if (levelIndex < first + count) return static_cast<int32_t>(e);
    first += count;
  }
  return static_cast<int32_t>(episodes.size()) - 1;
}

}  // namespace zv
