// The players' screens: the first start's name, the list of players with its preview and
// counts, a new player, renaming and deleting. The list acts on the row the player selected;
// the current player changes only with Done (or a new player), so that Cancel leaves things
// as they were.
#include "shell/players/player_screens.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "game/progression/campaign.h"
#include "game/progression/player_modes.h"
#include "shell/kel_game_engine.h"
#include "shell/players/players_file.h"
#include "shell/screens/screens.h"
#include "ui/widgets/inputs/kel_edit.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

std::string NumberText(const TKelXMLTag* state, const char* element) {
  const TKelXMLTag* tag = state ? state->FindTag(element) : nullptr;
  return std::to_string(tag ? ParseInt(tag->Text) : 0);
}

TKelGrid* PlayersGrid(TScreenFlow& flow) {
  return flow.Game.Ui.GetObjectAs<TKelGrid>("WChangePlayer_GPlayers");
}

// The row selected in the list, or nullptr when there is none.
const TPlayerSummary* SelectedRow(TScreenFlow& flow) {
  const TKelGrid* grid = PlayersGrid(flow);
  const auto& rows = flow.PlayerScreens.Summaries;
  if (grid == nullptr || grid->Position() < 0 || static_cast<size_t>(grid->Position()) >= rows.size())
    return nullptr;
  return &rows[static_cast<size_t>(grid->Position())];
}

std::string SelectedName(TScreenFlow& flow) {
  const TPlayerSummary* row = SelectedRow(flow);
  return row ? row->Name : std::string();
}

std::string EditText(TScreenFlow& flow, const std::string& edit) {
  if (flow.Game.Ui.GetObjectByName(edit) == nullptr) return {};
  return flow.Game.Ui.GetObjectValue(edit, "Caption").AsText();
}

void ShowModeCounts(TScreenFlow& flow, const char* mode, const char* suffix, const std::string& level,
                    const std::string& score, const std::string& money) {
  const std::string s = suffix;
  flow.SetWidget("WChangePlayer_LLevelCount" + s, "Caption", level);
  flow.SetWidget("WChangePlayer_LScoreCount" + s, "Caption", score);
  flow.SetWidget("WChangePlayer_LMoneyCount" + s, "Caption", money);
  // A campaign the player has not begun shows nothing.
  const std::string visible = level != "0" ? "True" : "False";
  for (const std::string& widget : {std::string("WChangePlayer_L") + mode, "WChangePlayer_LLevel" + s,
                                   "WChangePlayer_LScore" + s, "WChangePlayer_LMoney" + s,
                                   "WChangePlayer_LLevelCount" + s, "WChangePlayer_LScoreCount" + s,
                                   "WChangePlayer_LMoneyCount" + s})
    flow.SetWidget(widget, "Visible", visible);
}

// The selected player's next level as a preview and the counts of both campaigns.
void ShowSelectedSummary(TScreenFlow& flow) {
  const TKelGrid* grid = PlayersGrid(flow);
  flow.PlayerScreens.RowShown = grid ? grid->Position() : -1;
  const TPlayerSummary* row = SelectedRow(flow);
  const TPlayerSummary none{};
  const TPlayerSummary& shown = row ? *row : none;
  std::string picture;
  if (!shown.Preview.empty()) {
    flow.Host.PreparePreview(shown.Preview, shown.LevelFile);
    if (flow.Game.Surfaces.FindSurface(shown.Preview) != nullptr) picture = shown.Preview;
  }
  for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
    flow.SetWidget("WChangePlayer_LSmallBack", property, picture);
  ShowModeCounts(flow, "Classic", "", row ? shown.Level : "0", shown.Score, shown.Money);
  ShowModeCounts(flow, "Stacker", "Stacker", row ? shown.LevelStacker : "0", shown.ScoreStacker,
                 shown.MoneyStacker);
}

// Fills the list from the players file and selects the row of `select` (the current player
// when empty).
void FillPlayersGrid(TScreenFlow& flow, std::string select = {}) {
  TKelGrid* grid = PlayersGrid(flow);
  if (grid == nullptr) return;
  TKelGameEngine& game = flow.Game;
  auto& rows = flow.PlayerScreens.Summaries;
  rows.clear();
  grid->ClearRows();
  if (!game.Folders.User.empty()) {
    TKelParser doc;
    const TPlayersOpen opened = OpenPlayersFile(game.PlayersFile(), doc);
    game.ReportPlayersFile(opened);
    if (opened.Read == TPlayersRead::Read) {
      const TKelXMLTag* root = PlayersRoot(doc);
      for (int32_t i = 0; i < PlayerCount(*root); ++i) rows.push_back(SummaryOfPlayer(*PlayerAt(*root, i), game.Game));
    }
  }
  // A name from the file is listed with the characters a name may have only; the rows keep
  // the name as the file has it.
  for (const TPlayerSummary& row : rows)
    grid->AddCells(Utf8ToWide("Text=\"" + SafePlayerName(row.Name) + "\";"));
  if (select.empty()) select = game.Game.Player.Name;
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const TPlayerSummary& r) { return r.Name == select; });
  grid->SetPosition(at == rows.end() ? 0 : static_cast<int32_t>(at - rows.begin()));
  ShowSelectedSummary(flow);
}

// Back to the title with no player: the name is asked.
void TitleAskingName(TScreenFlow& flow) {
  flow.ShowTitle();
  flow.Game.AskPlayerName();
}

// The list's Done: the selected player becomes the current one.
void DoneWithList(TScreenFlow& flow) {
  const std::string name = SelectedName(flow);
  flow.Game.Game.GameState = kStateTitle;
  if (name.empty()) {
    TitleAskingName(flow);
    return;
  }
  flow.Game.SelectPlayer(name);
}

// A fresh record for a new player: nothing won in either campaign.
TPlayer NewPlayerRecord(const std::string& name, int32_t rezim) {
  TPlayer fresh;
  fresh.Name = name;
  SelectPlayerMode(fresh, rezim);
  return fresh;
}

}  // namespace

TPlayerSummary SummaryOfPlayer(const TKelXMLTag& player, const TGame& game) {
  TPlayerSummary s;
  s.Name = PlayerName(player);
  const TKelXMLTag* state = player.FindTag("CurrentState");
  s.Level = NumberText(state, "CurrentLevel");
  s.Score = NumberText(state, "CurrentScore");
  s.Money = NumberText(state, "CurrentMoney");
  s.ScoreStacker = NumberText(state, "CurrentScoreStacker");
  s.MoneyStacker = NumberText(state, "CurrentMoneyStacker");
  const int32_t level = ParseInt(s.Level);
  s.LevelFile = ClassicLevelFile(game, level);
  if (!s.LevelFile.empty()) s.Preview = PreviewPictureName(TPreviewKind::Frag, s.LevelFile);
  // Stacker: the levels won, bonus levels not counted.
  const int32_t stacker = ParseInt(NumberText(state, "CurrentLevelStacker"));
  const auto& list = StackerCampaign(game);
  int32_t won = 0;
  for (int32_t i = 0; i < stacker && static_cast<size_t>(i) < list.size(); ++i)
    if (!list[static_cast<size_t>(i)].Bonus) ++won;
  s.LevelStacker = std::to_string(won);
  return s;
}

void TickPlayerList(TScreenFlow& flow) {
  const TKelGrid* grid = PlayersGrid(flow);
  if (grid != nullptr && grid->Position() != flow.PlayerScreens.RowShown) ShowSelectedSummary(flow);
}

void RegisterPlayerHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  TKelGameEngine& game = flow.Game;

  // The first start, or a players file without a current player.
  m.Add("WYourName_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WYourName_BOk_MouseUp", [&] {
      const std::string name = EditText(flow, "WYourName_EYourName");
      if (name.empty()) return;
      if (!game.CreatePlayer(name)) return;
      flow.HideForm("WYourName");
      flow.WelcomeShown = false;
    });
  });

  m.Add("WTitle_BChangePlayer_MouseUp", [&flow, &game] {
    flow.Guard("WTitle_BChangePlayer_MouseUp", [&] {
      flow.DeleteEffects({"efTitle.xml", "efBlickOnTitle.xml"});
      game.LoadPlayer(false);
      flow.PlayerScreens.OpenedWith = game.Game.Player.Name;
      FillPlayersGrid(flow);
    });
  });
  m.Add("WChangePlayer_GPlayers_MouseDown", [&flow] {
    flow.Guard("WChangePlayer_GPlayers_MouseDown", [&] { ShowSelectedSummary(flow); });
  });
  // Done hides the list by its script; a double click on a row does the same.
  m.Add("WChangePlayer_BDone_MouseUp", [&flow] {
    flow.Guard("WChangePlayer_BDone_MouseUp", [&] { DoneWithList(flow); });
  });
  m.Add("WChangePlayer_GPlayers_DblClick", [&flow] {
    flow.Guard("WChangePlayer_GPlayers_DblClick", [&] {
      flow.HideForm("WChangePlayer");
      DoneWithList(flow);
    });
  });
  m.Add("WChangePlayer_BCancel_MouseUp", [&flow, &game] {
    flow.Guard("WChangePlayer_BCancel_MouseUp", [&] {
      game.Game.GameState = kStateTitle;
      const std::string back = flow.PlayerScreens.OpenedWith;
      if (!back.empty() && back != game.Game.Player.Name) {
        game.SelectPlayer(back);
        return;
      }
      game.LoadPlayer(false);
    });
  });

  // Renaming: the rename dialog (opened by the button's script) shows the selected name.
  m.Add("WChangePlayer_BRename_MouseUp", [&flow, &game] {
    flow.Guard("WChangePlayer_BRename_MouseUp", [&] {
      const std::string name = SelectedName(flow);
      if (name.empty()) {
        flow.HideForm("WRenamePlayer");
        return;
      }
      flow.SetWidget("WRenamePlayer_EPlayerName", "Caption", SafePlayerName(name));
      flow.SetWidget("WRenamePlayer_EPlayerName", "Focused", "True");
      if (auto* edit = game.Ui.GetObjectAs<TKelEdit>("WRenamePlayer_EPlayerName")) edit->SelectAll();
    });
  });
  m.Add("WRenamePlayer_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WRenamePlayer_BOk_MouseUp", [&] {
      const std::string newName = EditText(flow, "WRenamePlayer_EPlayerName");
      const std::string oldName = SelectedName(flow);
      if (newName.empty()) return;
      if (newName == oldName || oldName.empty()) {
        flow.HideForm("WRenamePlayer");
        return;
      }
      if (!game.RenamePlayer(oldName, newName)) return;
      if (flow.PlayerScreens.OpenedWith == oldName) flow.PlayerScreens.OpenedWith = newName;
      FillPlayersGrid(flow, newName);
      flow.HideForm("WRenamePlayer");
    });
  });

  m.Add("WChangePlayer_BDelete_MouseUp", [&flow, &game] {
    if (!SelectedName(flow).empty()) game.Ui.ShowModal("WDelete");
  });
  m.Add("WDelete_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WDelete_BOk_MouseUp", [&] {
      const std::string name = SelectedName(flow);
      flow.HideForm("WDelete");
      if (name.empty()) return;
      game.DeletePlayer(name);
      if (game.Game.Player.Name.empty()) {
        // Nobody is left: the title asks for a name.
        TitleAskingName(flow);
        return;
      }
      // The current player's record is read again: when the deleted player was the current
      // one, the record still holds its progress, which must not be saved under another name.
      game.LoadPlayer(false);
      if (flow.PlayerScreens.OpenedWith == name) flow.PlayerScreens.OpenedWith = game.Game.Player.Name;
      FillPlayersGrid(flow);
    });
  });

  m.Add("WNewPlayer_BOk_MouseUp", [&flow, &game] {
    flow.Guard("WNewPlayer_BOk_MouseUp", [&] {
      const std::string name = EditText(flow, "WNewPlayer_ENewPlayer");
      if (name.empty()) return;
      // A refused name stays in the box to be corrected (the reason is on screen).
      const std::string problem = game.NameProblemText(name);
      if (!problem.empty()) {
        game.TellPlayer(problem);
        return;
      }
      flow.SetWidget("WNewPlayer_ENewPlayer", "Caption", "");
      if (!game.AddNewPlayer(name)) return;
      game.SelectPlayer(name);
      flow.ShowTitle();
      game.Game.Player = NewPlayerRecord(name, game.Options.Rezim);
      game.SavePlayer(kStateTitle);
      game.LoadPlayer(false);
    });
  });
}

}  // namespace zv
