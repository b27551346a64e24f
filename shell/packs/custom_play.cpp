// Playing from the custom-level list: a level of a pack (play source 1), or in the debug mode
// a single level file (play source 0), started in "WGame" like a campaign level. The player's
// campaign is not touched: score and gold go back to what they were when the level ends.
#include "core/files/memory_stream.h"
#include "game/fishka_model.h"
#include "game/progression/progression_steps.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "shell/screens/screens.h"

namespace zv {

namespace {

// A background kept in the pack becomes the surface of its name, replacing one of that name.
void LoadPackPicture(TScreenFlow& flow, const std::string& name, std::vector<uint8_t> bytes) {
  flow.Game.Surfaces.DeleteSurface(name);
  const bool png = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
  const TMemoryStream stream(std::move(bytes));
  const bool loaded = png ? flow.Game.Surfaces.LoadPNGFromStream(stream, name, name, false)
                          : flow.Game.Surfaces.LoadJPEGFromStream(stream, name, name);
  if (!loaded) flow.Game.WriteLog("Error LoadLevel: the background " + name + " of the pack cannot be read");
}

// The name of the level to play: the item's level, or its pack's first level.
std::string LevelToPlay(const TScreenFlow& flow, const TCustomItem& item) {
  if (flow.CustomList.SingleFiles) return item.IsLevel ? item.Level : std::string();
  for (const TPackListing& p : flow.CustomList.Listing.Packs) {
    if (p.Title != item.Pack || p.Pack.Levels.empty()) continue;
    if (!item.IsLevel) return p.Pack.Levels.front().Name;
    if (item.LevelIndex >= 0 && item.LevelIndex < static_cast<int32_t>(p.Pack.Levels.size()))
      return p.Pack.Levels[static_cast<size_t>(item.LevelIndex)].Name;
  }
  return {};
}

}  // namespace

bool PlayCustomItem(TScreenFlow& flow, const TCustomItem& item) {
  if (!item.Valid) return false;
  if (item.Damaged) {
    std::string why;
    for (const TPackListing& p : flow.CustomList.Listing.Packs)
      if (p.Title == item.Pack) why = p.Error;
    ShowPackMessage(flow, "WResource_LPackDamaged", why);
    return false;
  }
  const std::string levelName = LevelToPlay(flow, item);
  if (levelName.empty()) {
    ShowPackMessage(flow, "WResource_LPackEmpty", "");
    return false;
  }
  TProgression& p = flow.Campaign();
  TPlaySession& s = p.Session;
  TGame& game = s.Game;
  const uint8_t mode = item.Type == kPackStacker ? kModeStacker : kModeClassic;
  UnloadLevelPictures(p);
  ClearLevel(s.Level, s.Play);
  TLevelLoadOptions options;
  options.LevelMode = mode;
  options.OnPlayingScreen = true;
  TLevelLoadResult result;
  const bool single = flow.CustomList.SingleFiles;
  const bool read = single ? LoadLevel(SingleFilesFolder(flow) / levelName, nullptr, s.Geometry, options, s.Level,
                                       result)
                           : LoadLevelOfPack(PacksFolder(flow), item.Pack, levelName, s.Geometry, options, s.Level,
                                             result);
  if (!read || s.Level.Frags.empty()) {
    ClearLevelLists(s.Level);
    ShowPackMessage(flow, read ? "WResource_LLevelEmpty" : "WResource_LLevelNotRead", result.Error);
    return false;
  }
  if (result.HasPackPicture && !s.Level.PictureName.empty())
    LoadPackPicture(flow, s.Level.PictureName, std::move(result.PackPicture));
  if (!s.Level.PictureName.empty()) p.Host.LoadPicture(s.Level.PictureName);
  if (!s.Level.Creature.empty()) p.Host.LoadPicture(s.Level.Creature);
  RememberCurrentLevel(flow, item.Pack, levelName);
  game.LevelMode = mode;
  game.PlaySource = single ? kPlayCustomLevel : kPlayCustomPack;
  p.State.PlayingFile = levelName;
  p.State.BonusLevelNext = false;
  KeepPrevScore(p);
  p.Host.CloseAllForms();
  s.Host.ShowForm("WGame");
  StartLevel(p, flow.Now());
  flow.Follow(TCampaignScreen::Playing);
  return true;
}

}  // namespace zv
