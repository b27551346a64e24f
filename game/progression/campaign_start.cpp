// Starting a campaign from the title: the continue question, a new game and a saved game.
#include "game/progression/campaign.h"
#include "game/progression/player_modes.h"
#include "game/progression/progression.h"
#include "game/progression/progression_steps.h"
#include "game/progression/saved_level_play.h"

namespace zv {

// Mode, Rezim, play source and state are set before the player is loaded. A campaign with nothing
// to play is logged and sends the player back to the title. Any progress or a saved game asks the
// continue question; otherwise the instructions come first if the player wants them, and a new
// game starts after that.
TCampaignScreen StartCampaign(TProgression& p, uint8_t mode, int32_t now) {
  TGame& game = p.Session.Game;
  const bool stacker = mode == kModeStacker;
  game.LevelMode = stacker ? kModeStacker : kModeClassic;
  SetCampaignRezim(p, stacker ? kRezimStacker : kRezimClassic);
  game.PlaySource = kPlayCampaign;
  game.GameState = kStateModal;
  p.State = TCampaignState{};
  LoadCampaignPlayer(p);
  if (!CampaignPlayable(game, game.LevelMode)) {
    p.Session.Host.Log("Error StartCampaign: the campaign has no levels");
    return ReturnToTitle(p);
  }
  const TPlayer& player = game.Player;
  // Progress means being past the first level of the chosen campaign; level 0 alone does not ask
  // to continue.
  const bool progress = stacker ? player.CurrentLevelStacker > 0 : player.CurrentLevel > 0;
  if (progress || player.SavedGame) {
    p.Session.Host.ShowForm("WContinue");
    return TCampaignScreen::Continue;
  }
  if (player.ShowInstructions) return TCampaignScreen::Instructions;
  return StartNewGame(p, now);
}

TCampaignScreen StartNewGame(TProgression& p, int32_t now) {
  TGame& game = p.Session.Game;
  game.PlaySource = kPlayCampaign;
  // The mode is taken from the campaign being played rather than passed in. Progress is reset,
  // clamped and saved before the first level starts.
  game.LevelMode = StackerCampaignPlayed(p) ? kModeStacker : kModeClassic;
  p.State = TCampaignState{};
  LoadCampaignPlayer(p);
  ResetModeProgress(game.Player, CampaignRezim(p));
  ClampProgress(game);
  SaveCampaignPlayer(p, kStateModal);
  return PlayCurrentLevel(p, now);
}

TCampaignScreen ContinueSavedGame(TProgression& p, int32_t now) {
  TGame& game = p.Session.Game;
  p.State = TCampaignState{};
  LoadCampaignPlayer(p);
  game.PlaySource = kPlayCampaign;
  const bool stacker = StackerCampaignPlayed(p);
  game.LevelMode = stacker ? kModeStacker : kModeClassic;
  const TSavedLevel saved = SavedLevelOf(game.Player, CampaignRezim(p));
  // Without a saved level, the player resumes on the campaign's between-level screen instead of
  // inside a level.
  if (!saved.Present)
    return stacker ? ShowStackerBetweenLevels(p) : ShowBetweenLevels(p);
  std::string file = saved.LevelFile;
  // A save without a file name falls back to the current level: the Stacker entry at
  // CurrentLevelStacker, or the Classic level at CurrentLevelTemp.
  if (file.empty())
    file = stacker ? (StackerLevelRecord(game, game.Player.CurrentLevelStacker)
                          ? StackerLevelRecord(game, game.Player.CurrentLevelStacker)->FileName
                          : std::string())
                   : ClassicLevelFile(game, game.Player.CurrentLevelTemp);
  // A level that cannot be loaded returns the player to the title, before any saved board is
  // applied.
  if (!LoadCampaignLevel(p, file, game.LevelMode)) return ReturnToTitle(p);
  RestoreSavedBoard(p.Session, saved);
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WGame");
  StartLevel(p, now);
  RestoreSavedPieces(p.Session, saved);
  return TCampaignScreen::Playing;
}

// Only the state changes here; the caller closes the continue form.
TCampaignScreen CancelContinue(TProgression& p) {
  p.Session.Game.GameState = kStateTitle;
  return TCampaignScreen::Title;
}

}  // namespace zv
