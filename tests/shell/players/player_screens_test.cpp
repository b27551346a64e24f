// The players' and high-score screens of the whole game on the headless display, for what a
// headless script cannot set up: names in the players file that no one could type, deleting
// a player who is not the current one, and clearing a table with players' scores still to be
// entered.
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "shell/players/high_scores.h"
#include "shell/players/players_file.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {
namespace {

using test::TScreensGame;

// Runs the whole game on the headless display and drives the change-player and high-score screens
// by clicking on them, after first writing the players file and the high-score file directly.
// ZV_NEED_SHIPPED_ARCHIVE is called before each test. WithPlayers writes a players file and loads
// it. Row reads one grid row as cell texts joined by "|", and ClickRow clicks the middle of a row,
// worked out from the grid's border and row height. Each test then compares rows, captions, the
// current player and the files left on disk.
struct PlayerScreens : ::testing::Test {
  void SetUp() override { ZV_NEED_SHIPPED_ARCHIVE(); }
};

// Starts a game whose players file is `xml` (plain XML).
void WithPlayers(TScreensGame& g, const std::string& xml) {
  // The file is written before LoadPlayer, so the game takes these players; the two frames let the
  // screens catch up.
  ASSERT_TRUE(SaveFileAtomically(g.Game.PlayersFile(), xml));
  g.Game.LoadPlayer(false);
  g.Frames(2);
}

std::string Row(TScreensGame& g, const char* grid, size_t row) {
  const auto* w = g.Game.Ui.GetObjectAs<TKelGrid>(grid);
  // A missing grid, or one with no columns, reads "(no grid)", which keeps it apart from an empty
  // row.
  if (w == nullptr || w->ColumnCount < 1) return "(no grid)";
  const size_t columns = static_cast<size_t>(w->ColumnCount);
  // A row beyond the filled cells reads "none": with 3 columns, row 1 needs 6 cells.
  if ((row + 1) * columns > w->Cells.size()) return "none";
  std::string text;
  for (size_t i = row * columns; i < (row + 1) * columns; ++i)
    text += (i == row * columns ? "" : "|") + WideToUtf8(w->Cells[i].Text);
  return text;
}

void ClickRow(TScreensGame& g, const char* grid, int row) {
  const auto* w = g.Game.Ui.GetObjectAs<TKelGrid>(grid);
  ASSERT_NE(w, nullptr);
  // The row centre is border + row × height + half a height: with border 1 and height 22, row 2 is
  // clicked 56 pixels below the top, 40 pixels in from the left.
  g.Click(w->ScreenX + 40, w->ScreenY + w->BorderWidth + row * w->RowsHeight + w->RowsHeight / 2);
}

TEST_F(PlayerScreens, NamesFromTheFileAreListedSafelyAndChosenAsTheyAre) {
  TScreensGame g;
  // A name with characters no one could type, and one with bytes that are no UTF-8.
  const std::string odd = "E/d\\&b";
  const std::string broken = "Zo\xff\xfe";
  WithPlayers(g, "<PlayersListXML CurrentPlayer=\"0\"><Player Name=\"Ann\"/>"
                 "<Player Name=\"" + odd + "\"><CurrentState><CurrentScore>77</CurrentScore>"
                 "<CurrentLevel>2</CurrentLevel></CurrentState></Player>"
                 "<Player Name=\"" + broken + "\"/></PlayersListXML>");
  ASSERT_TRUE(g.ClickWidget("WTitle_BChangePlayer"));
  ASSERT_EQ(g.TopForm(), "WChangePlayer");
  EXPECT_EQ(Row(g, "WChangePlayer_GPlayers", 0), "Ann");
  // The list drops '/', '\' and '&', so "E/d\&b" shows as "Edb".
  EXPECT_EQ(Row(g, "WChangePlayer_GPlayers", 1), "Edb");
  // Each of the two bytes that are not UTF-8 shows as '?'.
  EXPECT_EQ(Row(g, "WChangePlayer_GPlayers", 2), "Zo??");
  ClickRow(g, "WChangePlayer_GPlayers", 1);
  // Selecting a row shows that player's stored score without switching the player.
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WChangePlayer_LScoreCount", "Caption").AsText(), "77");
  EXPECT_EQ(g.Game.Game.Player.Name, "Ann") << "a click only selects the row";
  ASSERT_TRUE(g.ClickWidget("WChangePlayer_BDone"));
  EXPECT_EQ(g.TopForm(), "WTitle");
  // Done switches to the name exactly as it is stored in the file, not the cleaned-up form shown
  // in the list.
  EXPECT_EQ(g.Game.Game.Player.Name, odd);
  EXPECT_EQ(g.Game.Game.Player.CurrentScore, 77);
  g.Frames(2);
  // The welcome caption uses the cleaned-up form.
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WTitle_LWelcome", "Caption").AsText(), "Welcome, Edb");
  // No message box was raised along the way.
  EXPECT_TRUE(g.Boxes.empty());
}

TEST_F(PlayerScreens, DeletingAnotherPlayerKeepsTheCurrentOneAndCancelKeepsTheChoice) {
  TScreensGame g;
  // CurrentPlayer="1" makes Bo the current player, since the index counts from zero.
  WithPlayers(g, "<PlayersListXML CurrentPlayer=\"1\"><Player Name=\"Ann\"/><Player Name=\"Bo\">"
                 "<CurrentState><CurrentScore>500</CurrentScore></CurrentState></Player>"
                 "<Player Name=\"Cy\"/></PlayersListXML>");
  ASSERT_EQ(g.Game.Game.Player.Name, "Bo");
  ASSERT_TRUE(g.ClickWidget("WTitle_BChangePlayer"));
  // Row 2 is Cy, who is not the current player.
  ClickRow(g, "WChangePlayer_GPlayers", 2);
  ASSERT_TRUE(g.ClickWidget("WChangePlayer_BDelete"));
  ASSERT_EQ(g.TopForm(), "WDelete");
  ASSERT_TRUE(g.ClickWidget("WDelete_BOk"));
  EXPECT_EQ(g.TopForm(), "WChangePlayer");
  // Only two players are left, so row 2 is empty.
  EXPECT_EQ(Row(g, "WChangePlayer_GPlayers", 2), "none");
  EXPECT_EQ(g.Game.Game.Player.Name, "Bo");
  EXPECT_EQ(g.Game.Game.Player.CurrentScore, 500);
  ClickRow(g, "WChangePlayer_GPlayers", 0);
  // Cancel after selecting Ann leaves Bo as the current player.
  ASSERT_TRUE(g.ClickWidget("WChangePlayer_BCancel"));
  EXPECT_EQ(g.TopForm(), "WTitle");
  EXPECT_EQ(g.Game.Game.Player.Name, "Bo");

  TKelParser doc;
  std::string error;
  ASSERT_EQ(ReadPlayersFile(g.Game.PlayersFile(), doc, error), TPlayersRead::Read) << error;
  // On disk there are two players, and the index 1 still points to Bo, now the second of Ann and
  // Bo.
  EXPECT_EQ(PlayerCount(*PlayersRoot(doc)), 2);
  EXPECT_EQ(CurrentPlayerIndex(*PlayersRoot(doc)), 1);
}

TEST_F(PlayerScreens, ClearingATableRemovesThePlayersScoresStillToBeEntered) {
  TScreensGame g;
  const auto highScores = g.Game.HighScoresFile();
  THighScoreTables tables;
  AddHighScore(tables.Classic, "Old", 3000);
  AddHighScore(tables.Stacker, "Tower", 800);
  std::string error;
  ASSERT_TRUE(SaveHighScores(highScores, tables, error)) << error;
  // Ann has a pending 1200 with the Classic flag set, so she is listed next to the saved table.
  WithPlayers(g, "<PlayersListXML CurrentPlayer=\"0\"><Player Name=\"Ann\"><CurrentState>"
                 "<PrevScore>1200</PrevScore><HighScoreClassic>true</HighScoreClassic></CurrentState>"
                 "</Player></PlayersListXML>");
  ASSERT_TRUE(g.ClickWidget("WTitle_BHighScores"));
  ASSERT_EQ(g.TopForm(), "WHighScores");
  // Scores are shown with thousands separators: 3000 becomes "3,000".
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "1|Old|3,000");
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 1), "2|Ann|1,200");
  ASSERT_TRUE(g.ClickWidget("WHighScores_BClear"));
  ASSERT_EQ(g.TopForm(), "WClearHighScores");
  ASSERT_TRUE(g.ClickWidget("WClearHighScores_BOk"));
  EXPECT_EQ(g.TopForm(), "WHighScores");
  // Clearing removes the saved Classic entries and Ann's pending one. Her flag is cleared too, so
  // the entry does not come back.
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "none");
  EXPECT_FALSE(g.Game.Game.Player.HighScoreClassic);
  // The Stacker table is kept; the players' Classic entries are gone for good.
  ASSERT_EQ(LoadHighScores(highScores, tables, error), THighScoresRead::Read) << error;
  EXPECT_TRUE(tables.Classic.empty());
  ASSERT_EQ(tables.Stacker.size(), 1u);
  ASSERT_TRUE(g.ClickWidget("WHighScores_BOk"));
  ASSERT_TRUE(g.ClickWidget("WTitle_BHighScores"));
  // After reopening the screen the table is still empty, so the pending score was not added again.
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "none");
  // The Strategic button shows the Classic table and the Action button the Stacker table.
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WHighScores_RBStrategic", "Checked").AsText(), "True");
  // The tables are chosen by two radio buttons; a checked one ignores clicks.
  ASSERT_TRUE(g.ClickWidget("WHighScores_RBAction"));
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "1|Tower|800");
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WHighScores_RBAction", "Checked").AsText(), "True");
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WHighScores_RBStrategic", "Checked").AsText(), "False");
  // Clicking the checked button a second time keeps the same table.
  ASSERT_TRUE(g.ClickWidget("WHighScores_RBAction"));
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "1|Tower|800");
  ASSERT_TRUE(g.ClickWidget("WHighScores_RBStrategic"));
  EXPECT_EQ(Row(g, "WHighScores_GHighScores", 0), "none");
  EXPECT_TRUE(g.Boxes.empty());
}

TEST_F(PlayerScreens, ADamagedHighScoreFileIsKeptAsideAndThePlayerTold) {
  TScreensGame g;
  const auto highScores = g.Game.HighScoresFile();
  std::error_code ec;
  // Any .bad file left over is removed, so the check below reads only what this test wrote.
  std::filesystem::remove(highScores.string() + ".bad", ec);
  // This text is neither a rotated tag line nor empty, so the file counts as damaged.
  ASSERT_TRUE(SaveFileAtomically(highScores, "half a line"));
  ASSERT_TRUE(g.ClickWidget("WTitle_BHighScores"));
  EXPECT_EQ(g.TopForm(), "WMessage");
  // The message names the file that the damaged content was moved to.
  EXPECT_NE(g.Game.Ui.GetObjectValue("WMessage_LText", "Caption").AsText().find("HighScores.dat.bad"),
            std::string::npos);
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(highScores.string() + ".bad", kept));
  // The damaged content is kept byte for byte.
  EXPECT_EQ(kept, "half a line");
  ASSERT_TRUE(g.ClickWidget("WMessage_BOk"));
  // After OK, the high-score screen opens anyway.
  EXPECT_EQ(g.TopForm(), "WHighScores");
  std::filesystem::remove(highScores.string() + ".bad", ec);
}

}  // namespace
}  // namespace zv
