// Loading a campaign level, starting a level, playing the campaign's current level, and
// saving the player during and between levels.
#include <algorithm>

#include "core/lists.h"
#include "game/catalogues/bonus_files.h"
#include "game/catalogues/episode_files.h"
#include "game/levels/level_files.h"
#include "game/play/session/game_tick.h"
#include "game/progression/campaign.h"
#include "game/progression/player_modes.h"
#include "game/progression/progression.h"
#include "game/progression/progression_steps.h"
#include "game/progression/saved_level_play.h"

namespace zv {

namespace {

// LoadBonuses: the bonus file of the level mode; a missing file leaves the tables as they
// were, a broken one is logged and leaves them too.
void LoadBonusesOfMode(TProgression& p) {
  const std::string name(BonusFileForMode(p.Session.Game.LevelMode));
  std::string text, error;
  t_Strings warnings;
  if (!p.Host.ReadGameFile(name, text)) return;
  if (!ReadBonusesText(text, name, p.Session.Game.Bonuses, error, &warnings))
    p.Session.Host.Log("Error LoadBonuses: " + error);
  for (const std::string& w : warnings) p.Session.Host.Log("LoadBonuses: " + w);
}

// The labels and the frame the game screen shows only in a bonus level.
constexpr const char* kBonusLevelWidgets[] = {
    "WGame_LZonesCount", "WGame_LTimeLeftCount", "WGame_LZones", "WGame_LTimeLeft",
    "WGame_LPrize",      "WGame_LBonusLevel",    "WGame_LPrizeCount", "WGame_FBonus"};

void ShowGameScreenWidgets(TProgression& p) {
  const TGame& game = p.Session.Game;
  const TLevel& level = p.Session.Level;
  const bool fromEditor = game.PlaySource == kPlayFromEditor;
  const bool bonus = game.LevelMode == kModeBonusLevel;
  SetVisible(p, "WGame_BAdd", true);
  SetVisible(p, "WGame_BMenu", !fromEditor);
  SetVisible(p, "WGame_BStop", fromEditor);
  SetVisible(p, "WGame_LLevelComplete", false);
  SetVisible(p, "WGame_LLevelPaid", false);
  SetVisible(p, "WGame_BContinue", false);
  // The save button waits for the first put-down (and never shows in a bonus level or in a
  // test play from the editor).
  SetVisible(p, "WGame_BSave", false);
  for (const char* widget : kBonusLevelWidgets) SetVisible(p, widget, bonus);
  if (bonus) SetCaption(p, "WGame_LPrizeCount", std::to_string(level.Gold));
  const TPlayer& player = game.Player;
  SetCaption(p, "WGame_LScoreCount", std::to_string(player.Score));
  const std::pair<const char*, int32_t> counters[] = {
      {"WGame_LFireCount", player.Fire}, {"WGame_LWaterCount", player.Water},
      {"WGame_LAirCount", player.Air}};
  for (const auto& [label, count] : counters) {
    // A bonus level has no element buttons, and its panels stand where the counters do.
    SetVisible(p, label, count > 0 && !bonus);
    SetCaption(p, label, std::to_string(count));
  }
}

}  // namespace

void LoadEpisodes(TProgression& p) {
  for (const uint8_t mode : {kModeClassic, kModeStacker}) {
    const std::string name(mode == kModeStacker ? kEpisodesStackerFile : kEpisodesClassicFile);
    std::string text, error;
    TEpisodeFile file;
    if (!p.Host.ReadGameFile(name, text)) {
      p.Session.Host.Log("Error LoadEpisodes: " + name + " is missing; the campaign is empty");
    } else if (!ReadEpisodeText(text, name, mode, file, error)) {
      p.Session.Host.Log("Error LoadEpisodes: " + error);
    }
    for (const std::string& note : file.Notes) p.Session.Host.Log("LoadEpisodes: " + note);
    SetCampaign(p.Session.Game, mode, std::move(file));
  }
}

namespace {

// The title the language gives the campaign level, or nothing.
std::string CampaignLevelTitle(const TGame& game, uint8_t mode, const std::string& file) {
  for (const TEpisod& episode : mode == kModeStacker ? game.StackerEpisodes : game.ClassicEpisodes)
    for (const TEpisodLevel& level : episode.Levels)
      if (level.FileName == file) return level.Title;
  return {};
}

}  // namespace

bool LoadCampaignLevel(TProgression& p, const std::string& file, uint8_t mode) {
  TPlaySession& s = p.Session;
  // The level loaded before (a retry loads the same pictures again) gives its pictures back.
  UnloadLevelPictures(p);
  ClearLevel(s.Level, s.Play);
  const std::string name = LevelFileName(file);
  std::string text;
  TLevelLoadResult result;
  TLevelLoadOptions options;
  options.LevelMode = mode == kModeStacker ? kModeStacker : kModeClassic;
  options.OnPlayingScreen = true;
  options.LoadPicture = false;
  bool ok = false;
  if (file.empty()) {
    result.Error = "no level file named";
  } else if (!p.Host.ReadGameFile(name, text)) {
    result.Error = name + ": the level file is missing";
  } else {
    ok = LoadLevelFromText(text, name, s.Geometry, options, s.Level, result);
  }
  if (!ok) {
    const std::string why = result.Error.empty() ? name : result.Error;
    s.Host.Log("Error LoadLevel: " + why);
    // The screen goes back to the title; without a word the player would not know why.
    p.Host.TellPlayer("This level cannot be played, it is damaged or missing (" + why +
                      "). Reinstalling Zorvane brings it back.");
    ClearLevelLists(s.Level);
    p.State.PlayingFile.clear();
    return false;
  }
  if (!s.Level.PictureName.empty()) p.Host.LoadPicture(s.Level.PictureName);
  if (!s.Level.Creature.empty()) p.Host.LoadPicture(s.Level.Creature);
  if (std::string title = CampaignLevelTitle(s.Game, mode, name); !title.empty()) s.Level.Title = std::move(title);
  p.State.PlayingFile = name;
  return true;
}

void StartLevel(TProgression& p, int32_t now) {
  TPlaySession& s = p.Session;
  TGame& game = s.Game;
  game.GameState = kStatePlaying;
  for (const char* picture : {"GamePlayBack.jpg", "DropSectionOff.png", "DropSectionOn.png",
                              "ElementAir.png", "ElementFire.png", "ElementWater.png"})
    p.Host.LoadPicture(picture);
  LoadBonusesOfMode(p);
  if (game.LevelMode == kModeStacker) {
    p.Host.LoadPicture("EndOfLevelLine.png");
    p.Host.LoadPicture("StackerUnderLine.png");
  }
  for (TShopPlace& place : game.Shop.Places)
    place.NotOwned = !std::any_of(game.Player.ActiveAmulets.begin(),
                                  game.Player.ActiveAmulets.end(),
                                  [&](const std::string& a) { return a == place.Name; });
  const TPlayer& player = game.Player;
  p.State.LevelStartPay = {player.Score, player.Money, player.Fire, player.Water, player.Air};
  s.Play.ElementAvailable = {player.Fire > 0, player.Air > 0, player.Water > 0};
  // The rules' start: scroll, zone statuses, free regions, drop section, amulets, timers.
  BeginPlay(s, now);
  ShowGameScreenWidgets(p);
  s.Host.PlaySound("LevelBegin");
  p.Host.PlayMusic(s.Level.Music);
  s.Host.RedrawAll();
}

TCampaignScreen PlayCurrentLevel(TProgression& p, int32_t now) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  ClampProgress(game);
  std::string file;
  uint8_t mode = kModeClassic;
  if (StackerCampaignPlayed(p)) {
    const int32_t index = NextStackerPlayable(game, player.CurrentLevelStacker);
    if (const TEpisodLevel* record = StackerLevelRecord(game, index)) {
      player.CurrentLevelStacker = index;
      file = record->FileName;
    }
    mode = kModeStacker;
  } else {
    file = ClassicLevelFile(game, player.CurrentLevel);
    player.CurrentLevelTemp = player.CurrentLevel;
    player.CurrentEpisodTemp = player.CurrentEpisod;
  }
  game.LevelMode = mode;
  game.PlaySource = kPlayCampaign;
  p.State.BonusLevelNext = false;
  p.State.FinishedLevel = -1;
  if (!LoadCampaignLevel(p, file, mode)) return ReturnToTitle(p);
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WGame");
  StartLevel(p, now);
  return TCampaignScreen::Playing;
}

void SaveCampaignPlayer(TProgression& p, uint8_t gameState) {
  TPlayer& player = p.Session.Game.Player;
  const int32_t rezim = CampaignRezim(p);
  StorePlayerMode(player, rezim);
  TSavedLevel& slot = SavedLevelOf(player, rezim);
  const bool inCampaignLevel = p.Session.Game.PlaySource == kPlayCampaign;
  if (gameState == kStatePlaying && inCampaignLevel)
    slot = CaptureSavedLevel(p.Session, p.State.PlayingFile);
  else if (gameState != kStatePlaying)
    slot = TSavedLevel{};
  player.SavedGame = slot.Present;
  p.Host.SavePlayer(player, gameState);
}

void SaveLevelInProgress(TProgression& p) {
  const TGame& game = p.Session.Game;
  if (game.GameState != kStatePlaying || game.PlaySource != kPlayCampaign) return;
  SaveCampaignPlayer(p, kStatePlaying);
  SetVisible(p, "WGame_BSave", false);
  // Play goes on from the saved board: the next put-down offers the save again.
  p.Session.Play.ShowSaveButton = true;
}

}  // namespace zv
