// The players' screens and the high-score screens: the first start's name ("WYourName"), the
// list of players ("WChangePlayer") with its new, rename and delete dialogs, the high-score
// tables ("WHighScores", "WClearHighScores") and the name box at the end of a campaign
// ("WGameComplete"). What they remember between events is TPlayerScreens, kept by the
// screen flow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/xml/xml.h"
#include "game/game_state.h"
#include "shell/players/high_scores.h"

namespace zv {

class TScreenFlow;
class TKelGameEngine;

// One row of the player list: the name as the file holds it and what the list shows beside
// it, read from the player's element. Numbers are shown as numbers whatever the file holds;
// a level outside the campaign has no level file and no preview.
struct TPlayerSummary {
  std::string Name;
  std::string LevelFile;  // the Classic level to play next
  std::string Preview;    // its preview picture
  std::string Level, Score, Money;                       // Classic
  std::string LevelStacker, ScoreStacker, MoneyStacker;  // Stacker
};
TPlayerSummary SummaryOfPlayer(const TKelXMLTag& player, const TGame& game);

struct TPlayerScreens {
  std::vector<TPlayerSummary> Summaries;  // one per row of the list
  int32_t RowShown = -1;                  // the row whose summary is shown
  // The current player when the list was opened: Cancel goes back to it.
  std::string OpenedWith;
  bool HighScoresStacker = false;  // the table shown
  THighScoreTables Tables;
};

void RegisterPlayerHandlers(TScreenFlow& flow);
void RegisterHighScoreHandlers(TScreenFlow& flow);
// The list follows its selected row (clicks, keys, the wheel) with the summary beside it.
void TickPlayerList(TScreenFlow& flow);

// The high-score file into the tables with the players' entries still to be entered; a file
// that cannot be read is moved aside and the player told. False when such a file could not
// be moved aside: it must not be written over.
bool MakeHighScores(TKelGameEngine& game, THighScoreTables& tables, bool withPlayers);
// Writes the tables' entries that are not temporary; a failure is told to the player.
bool StoreHighScores(TKelGameEngine& game, const THighScoreTables& tables);
// Fills "WHighScores" with the table shown.
void FillHighScores(TScreenFlow& flow);
// Opens "WHighScores" with the table of a mode (the title's button, the end of a campaign),
// filled unless the caller fills it.
void OpenHighScores(TScreenFlow& flow, bool stacker, bool fill = true);

}  // namespace zv
