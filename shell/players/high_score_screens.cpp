// The high-score screens: the two tables (Classic and Stacker, one shown at a time), clearing
// the table shown, and entering the score at the end of a campaign. The tables are read
// fresh from "HighScores.dat" each time, so that a save never writes back fewer entries than
// the file holds; a file that cannot be read is moved aside first, never written over.
#include <string>

#include "core/text_helpers.h"
#include "game/progression/progression_steps.h"
#include "shell/kel_game_engine.h"
#include "shell/players/player_screens.h"
#include "shell/players/players_file.h"
#include "shell/screens/screens.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

bool Stacker(const TKelGameEngine& game) { return game.Options.Rezim == kModeStacker; }

// Sets the flag of a mode to "False" for every player of the players file and in the
// current player's record, so that the players' scores still to be entered leave the table.
void ClearPlayersFlags(TKelGameEngine& game, bool stacker) {
  (stacker ? game.Game.Player.HighScoreStacker : game.Game.Player.HighScoreClassic) = false;
  if (game.Folders.User.empty()) return;
  TKelParser doc;
  const TPlayersOpen opened = OpenPlayersFile(game.PlayersFile(), doc);
  game.ReportPlayersFile(opened);
  if (opened.Read != TPlayersRead::Read) return;
  ClearPlayersHighScoreFlags(*PlayersRoot(doc), stacker);
  std::string error;
  if (!WritePlayersFile(game.PlayersFile(), doc, error)) {
    game.WriteLog("Exception error in TKelGameEngine.SavePlayerState! " + error);
    game.TellPlayer(game.ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s", error));
  }
}

}  // namespace

bool MakeHighScores(TKelGameEngine& game, THighScoreTables& tables, bool withPlayers) {
  tables = {};
  if (game.Folders.User.empty()) return false;
  const auto file = game.HighScoresFile();
  std::string error;
  if (LoadHighScores(file, tables, error) == THighScoresRead::Unreadable) {
    game.WriteLog("Error LoadHighScores: " + error);
    std::string asideError;
    const auto aside = SetFileAside(file, asideError);
    if (!aside) {
      game.TellPlayer(game.ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s",
                                        error + "; " + asideError));
      return false;
    }
    // What could be read stays in the tables and goes into the new file with the next save.
    game.TellPlayer(game.ResourceText("WResource_LHighScoresAside",
                                      "The high-score file could not be read. It was kept as \u201c%s\u201d; the tables start anew.",
                                      aside->filename().string()));
  }
  if (withPlayers) {
    TKelParser doc;
    const TPlayersOpen opened = OpenPlayersFile(game.PlayersFile(), doc);
    game.ReportPlayersFile(opened);
    if (opened.Read == TPlayersRead::Read) AddPlayersHighScores(*PlayersRoot(doc), tables);
  }
  return true;
}

bool StoreHighScores(TKelGameEngine& game, const THighScoreTables& tables) {
  std::string error;
  if (SaveHighScores(game.HighScoresFile(), tables, error)) return true;
  game.WriteLog("Error SaveHighScores: " + error);
  game.TellPlayer(game.ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s", error));
  return false;
}

void FillHighScores(TScreenFlow& flow) {
  TPlayerScreens& s = flow.PlayerScreens;
  auto* grid = flow.Game.Ui.GetObjectAs<TKelGrid>("WHighScores_GHighScores");
  if (grid != nullptr) grid->ClearRows();
  MakeHighScores(flow.Game, s.Tables, true);
  const THighScores& table = s.Tables.Of(s.HighScoresStacker);
  if (grid != nullptr) {
    int32_t rank = 0;
    for (const THighScore& entry : table)
      grid->AddCells(Utf8ToWide("Text=\"" + std::to_string(++rank) + "\";Text=\"" + SafePlayerName(entry.Name) +
                                "\";Text=\"" + std::to_string(entry.Score) + "\";"));
  }
  const bool stacker = s.HighScoresStacker;
  // The radio button of the table shown is checked (which unchecks the other); the other
  // one, clicked, shows its table.
  flow.SetWidget(stacker ? "WHighScores_RBAction" : "WHighScores_RBStrategic", "Checked", "True");
  flow.SetWidget("WHighScores_LCaptionClassic", "Visible", stacker ? "False" : "True");
  flow.SetWidget("WHighScores_LCaptionStacker", "Visible", stacker ? "True" : "False");
}

void OpenHighScores(TScreenFlow& flow, bool stacker, bool fill) {
  flow.DeleteEffects({"efTitle.xml", "efBlickOnTitle.xml", "efOnHighscore.xml", "efOnHighscoreDead.xml"});
  flow.PlayerScreens.HighScoresStacker = stacker;
  if (!flow.FormShown("WHighScores")) flow.Game.Ui.ShowModal("WHighScores");
  if (fill) FillHighScores(flow);
}

void RegisterHighScoreHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  TKelGameEngine& game = flow.Game;

  m.Add("WTitle_BHighScores_MouseUp", [&flow, &game] {
    flow.Guard("WTitle_BHighScores_MouseUp", [&] { OpenHighScores(flow, Stacker(game)); });
  });
  m.Add("WHighScores_BViewClassic_MouseUp", [&flow] {
    flow.Guard("WHighScores_BViewClassic_MouseUp", [&] { OpenHighScores(flow, false); });
  });
  m.Add("WHighScores_BViewStacker_MouseUp", [&flow] {
    flow.Guard("WHighScores_BViewStacker_MouseUp", [&] { OpenHighScores(flow, true); });
  });
  m.Add("WHighScores_BClear_MouseUp", [&flow, &game] {
    const TPlayerScreens& s = flow.PlayerScreens;
    if (!s.Tables.Of(s.HighScoresStacker).empty())
      game.Ui.ShowModal("WClearHighScores");
  });
  m.Add("WClearHighScores_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WClearHighScores_BOk_MouseUp", [&] {
      const bool stacker = flow.PlayerScreens.HighScoresStacker;
      THighScoreTables tables;
      if (!MakeHighScores(game, tables, false)) return;
      tables.Of(stacker).clear();
      ClearPlayersFlags(game, stacker);
      StoreHighScores(game, tables);
      FillHighScores(flow);
    });
  });
  m.Add("WHighScores_BOk_MouseUp", [&flow, &game] {
    flow.HideForm("WHighScores");
    game.Game.GameState = kStateTitle;
  });

  // The end of a campaign: the score goes into the mode's table under the name typed (or
  // "Player"), the player is saved and the table shown over the title.
  m.Add("WGameComplete_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WGameComplete_BOk_MouseUp", [&] {
      std::string name = game.Ui.GetObjectByName("WGameComplete_EName") != nullptr
                             ? game.Ui.GetObjectValue("WGameComplete_EName", "Caption").AsText()
                             : std::string();
      if (name.empty()) name = "Player";
      const std::string problem = game.NameProblemText(name);
      if (!problem.empty()) {
        game.TellPlayer(problem);
        return;
      }
      const bool stacker = Stacker(game);
      TPlayer& player = game.Game.Player;
      const int32_t score = player.Score;
      flow.ClearPlayEffects();
      LeaveLevel(flow.Campaign());
      flow.AttachPlay(false);
      flow.ShowTitle();
      OpenHighScores(flow, stacker, false);
      // A message about the high-score file stands over the table.
      THighScoreTables tables;
      if (MakeHighScores(game, tables, false)) {
        AddHighScore(tables.Of(stacker), name, score);
        // The score is in the table for good: the player's entry still to be entered goes.
        if (StoreHighScores(game, tables)) (stacker ? player.HighScoreStacker : player.HighScoreClassic) = false;
      }
      if (stacker) {
        // The Stacker campaign starts again from its first level.
        player.ActiveAmulets.clear();
        player.AmuletsStacker.clear();
        player.CurrentLevelStacker = 0;
        player.CurrentEpisodStacker = 0;
        player.Fire = player.Air = player.Water = 0;
        player.Money = 0;
        player.Score = 0;
      }
      game.SavePlayer(kStateTitle);
      FillHighScores(flow);
    });
  });
}

}  // namespace zv
