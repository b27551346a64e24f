// The between-level screens: their data, ContinueAfterLevel, the bonus level's hint, the
// episode map and its arrows, the Stacker screen and the way back to the title.
#include "game/progression/between_levels.h"

#include <algorithm>

#include "game/player_model.h"
#include "game/progression/campaign.h"
#include "game/progression/progression.h"
#include "game/progression/progression_steps.h"

namespace zv {

namespace {

// Checks the cell against the kMapColumns × kMapRows grid. Level records placed off the grid get
// no map cell.
bool InsideMap(int32_t column, int32_t row) {
  return column >= 0 && column < kMapColumns && row >= 0 && row < kMapRows;
}

// An episode with no MapFrags list is never marked. Marks with Value 0 do not count, and duplicate
// marks make no difference.
bool MarkedOnMap(const TPlayer& player, int32_t episode, int32_t column, int32_t row) {
  if (episode < 0 || static_cast<size_t>(episode) >= player.MapFrags.size()) return false;
  const std::vector<TMapFrag>& marks = player.MapFrags[static_cast<size_t>(episode)];
  return std::any_of(marks.begin(), marks.end(), [&](const TMapFrag& m) {
    return m.Value != 0 && m.Column == column && m.Row == row;
  });
}

// Sets the map screen's captions, arrows and preview from the view.
void ShowMapView(TProgression& p, const TEpisodeMapView& view) {
  SetCaption(p, "WBetweenLevel_LEpisod", view.Name);
  SetCaption(p, "WBetweenLevel_LLevelCount", std::to_string(view.LevelNumber));
  SetCaption(p, "WBetweenLevel_LTitle", view.NextTitle);
  SetCaption(p, "WBetweenLevel_LScoreCount", view.Score);
  SetCaption(p, "WBetweenLevel_LGoldCount", view.Gold);
  // Once the campaign is finished, the next-level line, its title and the Play button are hidden
  // and LAllWon is shown instead.
  for (const char* next : {"WBetweenLevel_LLevel", "WBetweenLevel_LLevelCount", "WBetweenLevel_LTitle",
                           "WBetweenLevel_BPlay"})
    SetVisible(p, next, !view.Finished);
  SetVisible(p, "WBetweenLevel_LAllWon", view.Finished);
  SetVisible(p, "WBetweenLevel_BArrowLeft", view.LeftArrow);
  SetVisible(p, "WBetweenLevel_BArrowRight", view.RightArrow);
  for (const TMapCell& cell : view.Cells)
    if (cell.State != TMapCellState::Hidden) p.Host.PreparePreview(cell.Picture, cell.LevelFile);
  // The next preview is prepared from the level file of CurrentLevel. All three picture properties
  // get it, so the button looks the same under hover and press.
  if (!view.NextPreview.empty()) {
    p.Host.PreparePreview(view.NextPreview, ClassicLevelFile(p.Session.Game,
                                                             p.Session.Game.Player.CurrentLevel));
    for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
      p.Session.Host.SetProperty("WBetweenLevel_LSmallBack", property, view.NextPreview);
  }
  p.Session.Host.RedrawAll();
}

}  // namespace

// True only when CurrentLevel has reached the last campaign level and that level's map cell is
// marked. With no last-level record, for example no levels at all, it is false.
bool ClassicCampaignFinished(const TGame& game) {
  const int32_t last = ClassicLevelCount(game) - 1;
  const TEpisodLevel* record = ClassicLevelRecord(game, last);
  return record != nullptr && game.Player.CurrentLevel >= last &&
         MarkedOnMap(game.Player, EpisodeOfClassicLevel(game, last), record->MapColumn, record->MapRow);
}

TEpisodeMapView EpisodeMapView(const TGame& game, int32_t episode, int32_t flyingLevel) {
  const TPlayer& player = game.Player;
  TEpisodeMapView view;
  // With no episodes the view keeps its default fields, including no cells and no arrows.
  if (game.ClassicEpisodes.empty()) return view;
  const int32_t reached = EpisodeOfClassicLevel(game, player.CurrentLevel);
  view.Episode = std::clamp(episode, 0, static_cast<int32_t>(game.ClassicEpisodes.size()) - 1);
  const TEpisod& e = game.ClassicEpisodes[static_cast<size_t>(view.Episode)];
  view.Name = e.Name;
  view.Map = e.Map;
  view.BackImage = e.BackImage;
  view.LeftArrow = view.Episode > 0;
  // The right arrow shows only up to the episode that holds CurrentLevel, so no episode beyond the
  // one reached can be browsed.
  view.RightArrow = view.Episode < reached;
  view.LevelNumber = player.CurrentLevel + 1;
  if (const TEpisodLevel* next = ClassicLevelRecord(game, player.CurrentLevel)) view.NextTitle = next->Title;
  view.Score = std::to_string(player.Score);
  view.Gold = std::to_string(player.Money);
  view.Finished = ClassicCampaignFinished(game);
  view.NextPreview = PreviewPictureName(TPreviewKind::Frag, ClassicLevelFile(game, player.CurrentLevel));
  // The first campaign level of the episode.
  int32_t first = 0;
  // Example: earlier episodes with 5 and 6 campaign levels make episode 2 start at level 11.
  for (int32_t i = 0; i < view.Episode; ++i)
    first += static_cast<int32_t>(EpisodeCampaignLevels(game.ClassicEpisodes[i]).size());
  const std::vector<const TEpisodLevel*> levels = EpisodeCampaignLevels(e);
  for (size_t i = 0; i < levels.size(); ++i) {
    const TEpisodLevel& l = *levels[i];
    // A skipped cell still advances i, so the level numbers of the later cells stay correct.
    if (!InsideMap(l.MapColumn, l.MapRow)) continue;
    TMapCell cell;
    cell.Level = first + static_cast<int32_t>(i);
    cell.Column = l.MapColumn;
    cell.Row = l.MapRow;
    cell.LevelFile = l.FileName;
    // A level counts as played when it lies before CurrentLevel or its cell is marked on this
    // episode's map.
    const bool played = cell.Level < player.CurrentLevel ||
                        MarkedOnMap(player, view.Episode, l.MapColumn, l.MapRow);
    if (played) {
      cell.State = TMapCellState::Played;
      cell.Picture = PreviewPictureName(TPreviewKind::Fish, l.FileName);
      // A finished campaign stays at its last level, which is played: the preview shows it
      // as the player left it, not as a level still to play.
      if (cell.Level == player.CurrentLevel) view.NextPreview = cell.Picture;
    } else if (cell.Level == player.CurrentLevel) {
      cell.State = TMapCellState::Next;
      cell.Picture = PreviewPictureName(TPreviewKind::Frag, l.FileName);
    } else {
      // Neither played nor next: the cell keeps its default state and shows kHiddenLevelSign.
      // ShowMapView skips hidden cells when preparing previews.
      cell.Picture = kHiddenLevelSign;
    }
    view.Cells.push_back(std::move(cell));
  }
  // The flying level is kept only when it lies within this episode's range of levels.
  if (flyingLevel >= first && flyingLevel < first + static_cast<int32_t>(levels.size()))
    view.FlyingLevel = flyingLevel;
  return view;
}

TStackerLevelView StackerLevelView(const TGame& game, const std::string& levelTitle) {
  TStackerLevelView view;
  const int32_t index = NextStackerPlayable(game, game.Player.CurrentLevelStacker);
  const TEpisodLevel* record = StackerLevelRecord(game, index);
  view.Score = std::to_string(game.Player.Score);
  view.Gold = std::to_string(game.Player.Money);
  // Without a playable record, the view carries only the score and gold, and its Picture stays
  // empty. The caller then sets no preview.
  if (!record) return view;
  view.Index = index;
  view.LevelFile = record->FileName;
  view.Picture = PreviewPictureName(TPreviewKind::Frag, record->FileName);
  std::string title;
  if (static_cast<size_t>(index) < game.StackerLevels.size())
    title = game.StackerLevels[static_cast<size_t>(index)].DisplayName;
  // The display name falls back to the loaded level's title, and the caption reads as "number.
  // title".
  if (title.empty()) title = levelTitle;
  view.Title = std::to_string(StackerLevelNumber(game, index)) + ". " + title;
  return view;
}

TCampaignScreen ShowBetweenLevels(TProgression& p) {
  TGame& game = p.Session.Game;
  // Progress is clamped before the map is built from CurrentEpisodTemp and FinishedLevel.
  ClampProgress(game);
  game.GameState = kStateBetweenLevels;
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WBetweenLevel");
  p.Host.PlayMusic(kTitleMusic);
  ShowMapView(p, EpisodeMapView(game, game.Player.CurrentEpisodTemp, p.State.FinishedLevel));
  return TCampaignScreen::BetweenLevels;
}

void ShowEpisode(TProgression& p, int32_t delta) {
  ClampProgress(p.Session.Game);
  const TPlayer& player = p.Session.Game.Player;
  // Example: with CurrentEpisod 2, stepping right from episode 2 clamps back to 2 and redraws the
  // same map.
  ShowEpisodeAt(p, std::clamp(player.CurrentEpisodTemp + delta, 0, player.CurrentEpisod));
}

bool ShowEpisodeAt(TProgression& p, int32_t episode) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  ClampProgress(game);
  // An episode outside 0..CurrentEpisod is refused, leaving CurrentEpisodTemp and the screen
  // unchanged.
  if (episode < 0 || episode > player.CurrentEpisod) return false;
  player.CurrentEpisodTemp = episode;
  ShowMapView(p, EpisodeMapView(game, player.CurrentEpisodTemp, p.State.FinishedLevel));
  return true;
}

TCampaignScreen ShowStackerBetweenLevels(TProgression& p) {
  TGame& game = p.Session.Game;
  TPlayer& player = game.Player;
  const int32_t index = NextStackerPlayable(game, player.CurrentLevelStacker);
  const TEpisodLevel* record = StackerLevelRecord(game, index);
  if (!record) return ReturnToTitle(p);
  player.CurrentLevelStacker = index;
  game.LevelMode = kModeStacker;
  game.PlaySource = kPlayCampaign;
  // The level must be loaded before StackerLevelView, which reads its title from p.Session.Level.
  // A missing record or a failed load goes back to the title screen.
  if (!LoadCampaignLevel(p, record->FileName, kModeStacker)) return ReturnToTitle(p);
  game.GameState = kStateBetweenLevels;
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WBetweenLevelStacker");
  const TStackerLevelView view = StackerLevelView(game, p.Session.Level.Title);
  if (!view.Picture.empty()) {
    p.Host.PreparePreview(view.Picture, view.LevelFile);
    p.Session.Host.SetProperty("WBetweenLevelStacker_LSmallBack", "Picture", view.Picture);
  }
  SetCaption(p, "WBetweenLevelStacker_LTitle", view.Title);
  SetCaption(p, "WBetweenLevelStacker_LScoreCount", view.Score);
  SetCaption(p, "WBetweenLevelStacker_LGoldCount", view.Gold);
  p.Session.Host.RedrawAll();
  return TCampaignScreen::StackerBetweenLevels;
}

TCampaignScreen ContinueAfterLevel(TProgression& p, int32_t now) {
  (void)now;
  TGame& game = p.Session.Game;
  if (game.GameState != kStateLevelCompleted) return TCampaignScreen::Unchanged;
  // From the editor, the level is not left here. LeaveLevel runs only for the other sources.
  if (game.PlaySource == kPlayFromEditor) return TCampaignScreen::LevelEditor;
  if (game.PlaySource != kPlayCampaign) {
    LeaveLevel(p);
    game.GameState = kStateCustomLevelList;
    return TCampaignScreen::CustomLevelList;
  }
  LeaveLevel(p);
  if (p.State.BonusLevelNext) {
    // The flag is cleared before loading, so a bonus level that fails to load is not tried again.
    p.State.BonusLevelNext = false;
    if (LoadCampaignLevel(p, p.State.BonusLevelFile, kModeBonusLevel)) {
      const TLevel& level = p.Session.Level;
      game.PlaySource = kPlayBonusLevel;
      game.GameState = kStateModal;
      // The hint shows the bonus level's zone count, time limit and gold. The element counters of
      // the game form are hidden.
      SetCaption(p, "WHintBeforeBonusLevel_LShapesCount", std::to_string(level.ZonesCount));
      SetCaption(p, "WHintBeforeBonusLevel_LTimeCount", MinutesSeconds(level.TimerLevel));
      SetCaption(p, "WHintBeforeBonusLevel_LPrizeCount", std::to_string(level.Gold));
      for (const char* label : {"WGame_LFireCount", "WGame_LWaterCount", "WGame_LAirCount"})
        SetVisible(p, label, false);
      p.Session.Host.ShowForm("WHintBeforeBonusLevel");
      return TCampaignScreen::BonusLevelHint;
    }
    // A bonus level that cannot be read is left out; the campaign goes on.
    p.State.BonusLevelFile.clear();
  }
  // Stacker campaign play goes to its own screen without the win jingle. The jingle plays only
  // over the classic map.
  if (StackerCampaignPlayed(p)) return ShowStackerBetweenLevels(p);
  const TCampaignScreen screen = ShowBetweenLevels(p);
  p.Host.PlayJingle(kWinJingle);
  return screen;
}

TCampaignScreen StartBonusLevel(TProgression& p, int32_t now) {
  TGame& game = p.Session.Game;
  // Starts only after the bonus hint, when a bonus level's file has been recorded as playing.
  if (game.PlaySource != kPlayBonusLevel || p.State.PlayingFile.empty())
    return TCampaignScreen::Unchanged;
  game.LevelMode = kModeBonusLevel;
  p.Session.Level.CurrentY = 0;
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WGame");
  StartLevel(p, now);
  return TCampaignScreen::Playing;
}

TCampaignScreen ReturnToTitle(TProgression& p) {
  TGame& game = p.Session.Game;
  UnloadLevelPictures(p);
  // The bonus flag is cleared along with the level, so a later ContinueAfterLevel cannot start a
  // stale bonus level.
  ClearLevel(p.Session.Level, p.Session.Play);
  p.State.BonusLevelNext = false;
  game.GameState = kStateTitle;
  p.Host.CloseAllForms();
  p.Session.Host.ShowForm("WTitle");
  p.Host.LoadPicture("BetweenLevelsBack.jpg");
  p.Session.Host.StartEffect({"efTitle.xml", "efTitle.xml", 0, 0, "", 0});
  p.Session.Host.RedrawAll();
  return TCampaignScreen::Title;
}

}  // namespace zv
