// The game form's side of the level previews: which level and which pieces a preview name
// stands for, reading the level file (the user folder first, then the archive) and making
// sure the frag pictures it is drawn with are loaded.
#include <string>

#include "game/levels/level_files.h"
#include "game/play/session/game_tick.h"
#include "game/progression/campaign.h"
#include "shell/board/board_layers.h"
#include "shell/board/level_preview.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screen_host.h"

namespace zv {

namespace {

constexpr int32_t kRegionCount = 11;

bool SameLevel(const std::string& a, const std::string& b) { return LevelBaseName(a) == LevelBaseName(b); }

// The Classic campaign level of a file, -1 when it is none.
int32_t ClassicIndexOf(const TGame& game, const std::string& levelFile) {
  for (size_t i = 0; i < game.ClassicLevels.size(); ++i)
    if (SameLevel(game.ClassicLevels[i].FileName, levelFile)) return static_cast<int32_t>(i);
  return -1;
}

bool IsStackerLevel(const TGame& game, const std::string& levelFile) {
  if (ClassicIndexOf(game, levelFile) >= 0) return false;
  for (const TLevelEntry& e : game.StackerLevels)
    if (SameLevel(e.FileName, levelFile)) return true;
  return false;
}

}  // namespace

void LoadFragPictures(TKelGameEngine& game) {
  if (game.Archive == nullptr) return;
  for (int32_t kind = 0; kind < 4; ++kind)
    for (int32_t region = 0; region <= kRegionCount; ++region) {
      const std::string name = region == 0 ? ClassicFragPicture(0, kind, true) : RegionFragPicture(region, kind);
      if (game.Surfaces.IndexOfSurface(name) < 0)
        game.Surfaces.LoadPNGFromFolder(*game.Archive, name, "", name + ".png");
    }
}

void PrepareLevelPreview(TKelGameEngine& game, const std::string& picture, const std::string& levelFile) {
  if (picture.empty()) return;
  const bool filled = IsFilledPreviewName(picture);
  TScreenHost host(game);
  if (!filled) {
    // An empty level's picture does not change: one made before, or shipped, is used.
    if (game.Surfaces.IndexOfSurface(picture) >= 0) return;
    host.LoadPicture(picture);
    if (game.Surfaces.IndexOfSurface(picture) >= 0) return;
    if (LoadSavedPreview(game, picture)) return;
  }
  const std::string file = LevelFileName(levelFile);
  std::string text;
  if (levelFile.empty() || !host.ReadGameFile(file, text)) {
    game.WriteLog("Error CreatePreview: " + (levelFile.empty() ? picture : file) + ": the level file is missing");
    return;
  }
  const bool stacker = IsStackerLevel(game.Game, levelFile);
  TLevel level;
  TLevelLoadOptions options;
  options.LevelMode = stacker ? kModeStacker : kModeClassic;
  options.LoadPicture = false;
  TLevelLoadResult result;
  if (!LoadLevelFromText(text, file, game.Geometry, options, level, result)) {
    game.WriteLog("Error CreatePreview: " + (result.Error.empty() ? file : result.Error));
    return;
  }
  // A Stacker tower shows its foot, as at the start of play.
  if (stacker) level.CurrentY = kStackerStartY;
  const std::vector<TMapFishka> none;
  const std::vector<TMapFishka>* pieces = nullptr;
  if (filled) {
    const int32_t index = ClassicIndexOf(game.Game, levelFile);
    const auto& onMap = game.Game.Player.FishkiInMap;
    pieces = index >= 0 && static_cast<size_t>(index) < onMap.size() ? &onMap[static_cast<size_t>(index)] : &none;
  }
  LoadFragPictures(game);
  if (!BuildLevelPreview(game.Surfaces, game.Geometry, level, pieces, picture)) {
    game.WriteLog("Error CreatePreview: " + picture + " cannot be drawn");
    return;
  }
  SavePreview(game, picture, LevelBaseName(levelFile));
}

}  // namespace zv
