/*
 * Builds the shipped campaigns the way the build does. ReadDescriptions parses every .txt in
 * content/levels with the levelgen parser, renders its level document and loads that back through
 * the game's reader into a map keyed by level file name. ReadShippedCampaigns then walks the
 * Classic and Stacker episode files in content/archive and looks up each listed file in that map
 * through AppendLevel. The geometry from ReadShippedGeometry must be read first, since both
 * parsing and loading need it. LevelSourcesHash reads the source files on its own.
 */
#include "tools/levelstats/shipped_campaigns.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/files/file_save.h"
#include "game/catalogues/episode_files.h"
#include "game/game_state.h"
#include "game/geometry/geometry_builder.h"
#include "game/levels/level_files.h"
#include "tools/levelgen/level_source.h"

namespace zv::levelstats {

namespace fs = std::filesystem;

namespace {

fs::path LevelsDir(const fs::path& sourceDir) { return sourceDir / "content" / "levels"; }
fs::path ArchiveDir(const fs::path& sourceDir) { return sourceDir / "content" / "archive"; }
fs::path PiecesFile(const fs::path& sourceDir) { return sourceDir / "content" / "geometry" / "pieces.txt"; }

// Every description of content/levels/ built into its level and read back, by file name.
bool ReadDescriptions(const fs::path& sourceDir, const TGeometry& geometry,
                      std::map<std::string, TLevel>& levels, std::string& error) {
  // A missing or unreadable folder sets ec and ends the loop; the error is reported after it.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(LevelsDir(sourceDir), ec)) {
    if (e.path().extension() != ".txt") continue;
    std::string text;
    if (!ReadWholeFile(e.path(), text, &error)) return false;
    levelgen::TLevelSource source;
    if (!levelgen::ParseLevelSource(text, e.path().filename().string(), geometry, source, error))
      return false;
    // The map key is the generated level file name, not the .txt name. If two descriptions produce
    // the same name, emplace keeps the first one.
    const std::string file = levelgen::LevelFileName(source);
    const std::string document = levelgen::LevelDocumentText(source, geometry);
    TLevelLoadOptions options;
    options.OnPlayingScreen = true;
    options.LoadPicture = false;
    // The load mode follows the description's kind: Stacker for kLevelStacker, Classic for
    // anything else, bonus included.
    options.LevelMode = source.Kind == kLevelStacker ? kModeStacker : kModeClassic;
    TLevelLoadResult result;
    TLevel level;
    if (!LoadLevelFromText(document, file, geometry, options, level, result)) {
      error = file + ": " + result.Error;
      return false;
    }
    levels.emplace(file, std::move(level));
  }
  if (ec) {
    error = LevelsDir(sourceDir).string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool AppendLevel(const std::map<std::string, TLevel>& levels, TCampaignLevel l,
                 std::vector<TCampaignLevel>& out, std::string& error) {
  auto it = levels.find(l.File);
  if (it == levels.end()) {
    error = l.File + " is listed but has no description in content/levels";
    return false;
  }
  // Copies the level, so the map stays whole for a file that is listed more than once.
  l.Level = it->second;
  out.push_back(std::move(l));
  return true;
}

}  // namespace

bool ReadShippedGeometry(const fs::path& sourceDir, TGeometry& geometry, std::string& error) {
  std::string text;
  if (!ReadWholeFile(PiecesFile(sourceDir), text, &error)) return false;
  if (BuildGeometry(text, geometry, error)) return true;
  error = PiecesFile(sourceDir).string() + ": " + error;
  return false;
}

bool ReadShippedCampaigns(const fs::path& sourceDir, const TGeometry& geometry,
                          std::vector<TCampaignLevel>& out, std::string& error) {
  std::map<std::string, TLevel> levels;
  if (!ReadDescriptions(sourceDir, geometry, levels, error)) return false;
  for (const uint8_t mode : {kModeClassic, kModeStacker}) {
    const std::string name(EpisodeFileForMode(mode));
    std::string text;
    if (!ReadWholeFile(ArchiveDir(sourceDir) / name, text, &error)) return false;
    TEpisodeFile file;
    if (!ReadEpisodeText(text, name, mode, file, error)) return false;
    // Numbers count the non-bonus levels over the whole campaign and do not restart per episode:
    // episodes of 5 and 4 levels are numbered 1..5, then 6..9.
    int32_t number = 0;
    for (size_t e = 0; e < file.Episodes.size(); ++e) {
      const TEpisod& episode = file.Episodes[e];
      for (const TEpisodLevel& l : episode.Levels) {
        TCampaignLevel c;
        c.Mode = mode;
        c.Episode = static_cast<int32_t>(e);
        c.Number = l.Bonus ? 0 : ++number;
        c.File = l.FileName;
        c.EpisodeName = episode.Name;
        if (!AppendLevel(levels, std::move(c), out, error)) return false;
      }
      // A Classic episode's bonus level comes after its listed levels and keeps Number 0.
      if (mode == kModeClassic && !episode.BonusLevel.empty()) {
        TCampaignLevel c;
        c.Mode = mode;
        c.Episode = static_cast<int32_t>(e);
        c.File = episode.BonusLevel;
        c.EpisodeName = episode.Name;
        if (!AppendLevel(levels, std::move(c), out, error)) return false;
      }
    }
  }
  return true;
}

std::string LevelSourcesHash(const fs::path& sourceDir) {
  std::vector<fs::path> files = {PiecesFile(sourceDir),
                                 ArchiveDir(sourceDir) / std::string(kEpisodesClassicFile),
                                 ArchiveDir(sourceDir) / std::string(kEpisodesStackerFile)};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(LevelsDir(sourceDir), ec))
    if (e.is_regular_file()) files.push_back(e.path());
  // Sorting by full path makes the hash independent of the order of directory iteration.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](std::string_view bytes) {
    for (const char c : bytes) {
      h ^= static_cast<uint8_t>(c);
      h *= 1099511628211ull;
    }
  };
  for (const fs::path& f : files) {
    std::string text;
    // An unreadable file hashes a fixed placeholder, so a hash is still produced.
    if (!ReadWholeFile(f, text)) text = "(unreadable)";
    // The relative name goes into the hash, so renaming a file changes it. The NUL separators keep
    // the boundaries apart, so a name "ab" with text "c" hashes differently from "a" with "bc".
    add(fs::relative(f, sourceDir, ec).generic_string());
    add(std::string_view("\0", 1));
    add(text);
    add(std::string_view("\0", 1));
  }
  char hex[17];
  // Zero-padded to 16 hex digits; the buffer holds those plus the terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace zv::levelstats
