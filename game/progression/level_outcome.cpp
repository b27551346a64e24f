// The end of a level: won (LevelComplete), lost (the statistics, RetryAfterLose), a bonus
// level's end (AfterBonusLevel) and an aborted level (AbortLevel).
#include <algorithm>
#include <optional>

#include "game/progression/campaign.h"
#include "game/progression/progression.h"
#include "game/progression/progression_steps.h"

namespace zv {

namespace {

void WriteStatistics(TProgression& p, int32_t now, bool lost) {
  const TGame& game = p.Session.Game;
  TStatisticsKind kind = TStatisticsKind::Classic;
  if (game.PlaySource == kPlayBonusLevel || game.LevelMode == kModeBonusLevel)
    kind = TStatisticsKind::Bonus;
  else if (game.LevelMode == kModeStacker)
    kind = TStatisticsKind::Stacker;
  p.Host.WriteLog(StatisticsLine(game.Player.Name, kind, p.State.PlayingFile,
                                 now - game.LevelStart, lost),
                  "Stat.log");
}

void EndLevelEffects(TProgression& p) {
  for (const char* effect :
       {"efSparkleLoc.xml", "efElementFire.xml", "efElementWater.xml", "efElementAir.xml",
        "DropFishkaBonus"})
    p.Session.Host.EndEffect(effect);
}

// The level-complete overlay of the game screen (game state 9), which tells what the level
// paid.
void ShowCompleteOverlay(TProgression& p) {
  const TPlayer& player = p.Session.Game.Player;
  const TCampaignState::TLevelPay& start = p.State.LevelStartPay;
  // Score and gold from what the level started with (a retry goes back to those; a level
  // continued from a save counts from its own start).
  p.State.LevelPaid = {player.Score - player.PrevScore, player.Money - player.PrevMoney, player.Fire - start.Fire,
                       player.Water - start.Water, player.Air - start.Air};
  p.Session.Game.GameState = kStateLevelCompleted;
  for (const char* widget : {"WGame_BAdd", "WGame_BSave", "WGame_BMenu"}) SetVisible(p, widget, false);
  SetVisible(p, "WGame_LLevelComplete", true);
  SetVisible(p, "WGame_BContinue", true);
}

// The end of a campaign. The dialog stands over the finished picture as the level-complete
// overlay does: the play buttons go; the progress (the last level's place on the map, the
// score) is saved, so that the map shows the campaign finished when the player comes back.
TCampaignScreen ShowGameComplete(TProgression& p) {
  TGame& game = p.Session.Game;
  game.GameState = kStateModal;
  p.State.GameComplete = true;
  p.State.BonusLevelNext = false;
  for (const char* widget : {"WGame_BAdd", "WGame_BSave", "WGame_BMenu"}) SetVisible(p, widget, false);
  KeepPrevScore(p);
  (StackerCampaignPlayed(p) ? game.Player.HighScoreStacker : game.Player.HighScoreClassic) = true;
  SaveCampaignPlayer(p, kStateModal);
  SetCaption(p, "WGameComplete_EName", game.Player.Name);
  SetCaption(p, "WGameComplete_LYourScoreCount", std::to_string(game.Player.Score));
  p.Session.Host.ShowForm("WGameComplete");
  return TCampaignScreen::GameComplete;
}

// The finished level's mosaic piece: its map cell is marked and the pieces the player put
// there are kept for the map's picture of it.
void MarkLevelOnMap(TProgression& p, int32_t level) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  const TEpisodLevel* record = ClassicLevelRecord(game, level);
  if (!record || level < 0) return;
  const size_t episode = static_cast<size_t>(EpisodeOfClassicLevel(game, level));
  if (player.MapFrags.size() <= episode) player.MapFrags.resize(episode + 1);
  std::vector<TMapFrag>& marks = player.MapFrags[episode];
  const bool marked = std::any_of(marks.begin(), marks.end(), [&](const TMapFrag& m) {
    return m.Column == record->MapColumn && m.Row == record->MapRow;
  });
  if (!marked) marks.push_back({1, record->MapColumn, record->MapRow});
  if (player.FishkiInMap.size() <= static_cast<size_t>(level))
    player.FishkiInMap.resize(static_cast<size_t>(level) + 1);
  std::vector<TMapFishka>& pieces = player.FishkiInMap[static_cast<size_t>(level)];
  pieces.clear();
  for (const TFishka& f : p.Session.Play.Fishkas)
    if (f.State == kFishkaOnBoard) pieces.push_back({f.FishkaType, f.X, f.Y});
}

TCampaignScreen CompleteClassicLevel(TProgression& p) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  if (player.CurrentLevelTemp == player.CurrentLevel) {
    MarkLevelOnMap(p, player.CurrentLevel);
    p.State.FinishedLevel = player.CurrentLevel;
    player.CurrentLevel += 1;
    player.CurrentEpisodTemp = player.CurrentEpisod;
    if (player.CurrentLevel >= ClassicLevelCount(game)) {
      player.CurrentLevel = std::max(ClassicLevelCount(game) - 1, 0);
      player.CurrentEpisod = EpisodeOfClassicLevel(game, player.CurrentLevel);
      return ShowGameComplete(p);
    }
    player.CurrentEpisod = EpisodeOfClassicLevel(game, player.CurrentLevel);
    player.LevelInEpisode = LevelInEpisodeOf(game, player.CurrentLevel);
    if (player.CurrentEpisod != player.CurrentEpisodTemp) {
      p.State.BonusLevelFile = EpisodeBonusLevelFile(game, player.CurrentEpisodTemp);
      p.State.BonusLevelNext = !p.State.BonusLevelFile.empty();
    }
  }
  ShowCompleteOverlay(p);
  KeepPrevScore(p);
  player.HighScoreClassic = true;
  SaveCampaignPlayer(p, kStateLevelCompleted);
  return TCampaignScreen::LevelCompleteOverlay;
}

TCampaignScreen CompleteStackerLevel(TProgression& p) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  player.CurrentLevelStacker += 1;
  if (player.CurrentLevelStacker >= StackerLevelCount(game)) {
    player.CurrentLevelStacker = LastStackerPlayable(game);
    return ShowGameComplete(p);
  }
  ShowCompleteOverlay(p);
  KeepPrevScore(p);
  player.HighScoreStacker = true;
  const TEpisodLevel* due = StackerLevelRecord(game, player.CurrentLevelStacker);
  if (due && due->Bonus) {
    p.State.BonusLevelNext = true;
    p.State.BonusLevelFile = due->FileName;
    player.CurrentLevelStacker += 1;
  }
  SaveCampaignPlayer(p, kStateLevelCompleted);
  return TCampaignScreen::LevelCompleteOverlay;
}

TCampaignScreen CompleteBonusLevel(TProgression& p) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  game.GameState = kStateModal;
  const int32_t gold = p.Session.Level.Gold;
  SetCaption(p, "WBonusLevelComplete_LPrizeCount", "+" + std::to_string(gold));
  p.Session.Host.ShowForm("WBonusLevelComplete");
  player.Money = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(player.Money) + gold, INT32_MIN, INT32_MAX));
  KeepPrevScore(p);
  SaveCampaignPlayer(p, kStateModal);
  return TCampaignScreen::BonusLevelComplete;
}

// The campaign's mode comes back after a bonus level.
void BackToCampaign(TProgression& p) {
  TGame& game = p.Session.Game;
  game.PlaySource = kPlayCampaign;
  game.LevelMode = StackerCampaignPlayed(p) ? kModeStacker : kModeClassic;
  p.State.BonusLevelNext = false;
  p.State.BonusLevelFile.clear();
}

}  // namespace

TCampaignScreen LevelComplete(TProgression& p, int32_t now) {
  TPlaySession& s = p.Session;
  TGame& game = s.Game;
  if (game.GameState != kStatePlaying) return TCampaignScreen::Unchanged;  // already ended
  s.Host.StopMusic();
  const bool bonus = game.PlaySource == kPlayBonusLevel || game.LevelMode == kModeBonusLevel;
  s.Host.PlaySound(bonus ? "LevelBonusComplete" : "LevelComplete");
  EndLevelEffects(p);
  WriteStatistics(p, now, false);
  TCampaignScreen screen = TCampaignScreen::LevelCompleteOverlay;
  if (game.PlaySource == kPlayBonusLevel) {
    screen = CompleteBonusLevel(p);
  } else if (game.PlaySource == kPlayCampaign) {
    screen = StackerCampaignPlayed(p) ? CompleteStackerLevel(p) : CompleteClassicLevel(p);
  } else {
    ShowCompleteOverlay(p);  // a test play from the editor, a custom level
  }
  s.Level.TrackSpeed = 0;
  return screen;
}

void LevelLost(TProgression& p, int32_t now) { WriteStatistics(p, now, true); }

namespace {

// Where a level that is not a campaign level goes when it is lost or aborted: a bonus level
// back to its campaign, a test play to the editor, a custom level to its list. Nothing for a
// campaign level, which the caller handles.
std::optional<TCampaignScreen> LeaveOutsideCampaign(TProgression& p, int32_t now) {
  TGame& game = p.Session.Game;
  switch (game.PlaySource) {
    case kPlayBonusLevel:
      return AfterBonusLevel(p, false, now);
    case kPlayFromEditor:
      RestorePrevScore(p);
      return TCampaignScreen::LevelEditor;
    case kPlayCampaign:
      return std::nullopt;
    default:
      RestorePrevScore(p);
      LeaveLevel(p);
      game.GameState = kStateCustomLevelList;
      return TCampaignScreen::CustomLevelList;
  }
}

}  // namespace

TCampaignScreen RetryAfterLose(TProgression& p, int32_t now) {
  if (const auto screen = LeaveOutsideCampaign(p, now)) return *screen;
  TGame& game = p.Session.Game;
  RestorePrevScore(p);
  LeaveLevel(p);
  // The same level again: the one being played (a replayed Classic level included).
  const std::string file = p.State.PlayingFile;
  const uint8_t mode = StackerCampaignPlayed(p) ? kModeStacker : kModeClassic;
  game.LevelMode = mode;
  if (!LoadCampaignLevel(p, file, mode)) return ReturnToTitle(p);
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WGame");
  StartLevel(p, now);
  return TCampaignScreen::Playing;
}

TCampaignScreen AfterBonusLevel(TProgression& p, bool won, int32_t now) {
  (void)now;
  if (!won) RestorePrevScore(p);
  LeaveLevel(p);
  BackToCampaign(p);
  if (!StackerCampaignPlayed(p)) {
    const TCampaignScreen screen = ShowBetweenLevels(p);
    // A bonus level won is a level won: the map opens with the same jingle.
    if (won) p.Host.PlayJingle(kWinJingle);
    return screen;
  }
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  // The bonus level may have been the campaign's last entry.
  if (NextStackerPlayable(game, player.CurrentLevelStacker) >= StackerLevelCount(game) &&
      CampaignPlayable(game, kModeStacker)) {
    player.CurrentLevelStacker = LastStackerPlayable(game);
    return ShowGameComplete(p);
  }
  return ShowStackerBetweenLevels(p);
}

TCampaignScreen AbortLevel(TProgression& p, int32_t now) {
  if (const auto screen = LeaveOutsideCampaign(p, now)) return *screen;
  RestorePrevScore(p);
  LeaveLevel(p);
  return StackerCampaignPlayed(p) ? ShowStackerBetweenLevels(p) : ShowBetweenLevels(p);
}

}  // namespace zv
