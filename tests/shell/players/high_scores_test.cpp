// High scores: the order of entries, the rotated lines of "HighScores.dat", damaged lines,
// and the players' temporary entries that are listed but never written.
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "core/files/scrambler.h"
#include "shell/players/high_scores.h"
#include "shell/players/players_file.h"
#include "tests/core/save_faults.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// Checks the high-score tables: the index where AddHighScore places an entry, the rotated lines
// written by HighScoresText, and ReadHighScoresText reading them back while counting damaged
// lines. It also checks SaveHighScores and LoadHighScores under save faults, with a missing file
// and with junk. Finally it checks how players' pending previous scores become temporary entries.
// A temporary entry takes its place in a table in memory but is left out of the written text.
TEST(HighScores, EqualScoresKeepTheirOrderOfArrival) {
  THighScores table;
  EXPECT_EQ(AddHighScore(table, "a", 100), 0);
  EXPECT_EQ(AddHighScore(table, "b", 300), 0);
  // c ties a at 100 and goes after it: b(300), a(100), then c at index 2.
  EXPECT_EQ(AddHighScore(table, "c", 100), 2);
  EXPECT_EQ(AddHighScore(table, "d", 100), 3);
  EXPECT_EQ(AddHighScore(table, "e", 50), 4);
  // f at 200 goes between b and a at index 1, which gives the final order b f a c d e.
  EXPECT_EQ(AddHighScore(table, "f", 200), 1);
  std::string order;
  for (const auto& e : table) order += e.Name;
  EXPECT_EQ(order, "bfacde");
}

TEST(HighScores, FileLinesAreRotatedAndReadBack) {
  THighScoreTables tables;
  AddHighScore(tables.Classic, "Ann", 1500);
  // The last argument marks the entry as temporary.
  AddHighScore(tables.Classic, "Temp", 9999, true);
  AddHighScore(tables.Stacker, "Ёлка", -3);
  const std::string text = HighScoresText(tables);
  EXPECT_EQ(text.find("HighClassic"), std::string::npos) << "lines are stored rotated";
  // The first line, cut at its CRLF, unshifts to the plain tag, so each stored line ends in
  // "\r\n".
  EXPECT_EQ(UnshiftText(text.substr(0, text.find("\r\n"))),
            "<HighClassic name=\"Ann\" score=\"1500\" />");
  THighScoreTables back;
  // The return value counts damaged lines, and there are none here.
  EXPECT_EQ(ReadHighScoresText(text, back), 0);
  ASSERT_EQ(back.Classic.size(), 1u) << "a temporary entry is never written";
  // The comparison covers name, score and the temporary flag.
  EXPECT_EQ(back.Classic[0], (THighScore{"Ann", 1500, false}));
  ASSERT_EQ(back.Stacker.size(), 1u);
  // A non-Latin name and a negative score both survive the round trip.
  EXPECT_EQ(back.Stacker[0].Name, "Ёлка");
  EXPECT_EQ(back.Stacker[0].Score, -3);
}

TEST(HighScores, DamagedLinesAreCountedAndDropped) {
  const std::string good = ShiftText("<HighStacker name=\"B\" score=\"20\" />");
  // The line breaks mix "\n", "\r\n" and a bare "\r". The classic line has a score that is not a
  // number and the third line is neither tag, which makes two damaged lines; the empty lines at
  // the end are not counted.
  const std::string text = ShiftText("<HighClassic name=\"A\" score=\"12x\" />") + "\n" + good +
                           "\r\n" + ShiftText("nothing of either kind") + "\r" + "\r\n";
  THighScoreTables tables;
  EXPECT_EQ(ReadHighScoresText(text, tables), 2);
  EXPECT_TRUE(tables.Classic.empty());
  ASSERT_EQ(tables.Stacker.size(), 1u);
  EXPECT_EQ(tables.Stacker[0].Score, 20);
}

TEST(HighScores, AFullDiskOrAReadOnlyFolderKeepsTheSavedTables) {
  // Each save fault is tried in a fresh folder that already holds a good file.
  for (const test::TSaveFault fault : test::kSaveFaults) {
    test::TTempFolder folder;
    const auto file = folder.Path() / kHighScoresFileName;
    THighScoreTables tables;
    AddHighScore(tables.Classic, "Ann", 1500);
    std::string error;
    ASSERT_TRUE(SaveHighScores(file, tables, error)) << error;
    std::string before;
    ASSERT_TRUE(ReadWholeFile(file, before));
    // The child exits 1 when the save failed and said why.
    EXPECT_EQ(test::SaveUnderFault(fault, folder.Path(), [&] {
                THighScoreTables more = tables;
                // Forty extra Stacker entries make the text to save longer than the file already
                // saved.
                for (int i = 0; i < 40; ++i) AddHighScore(more.Stacker, "Player " + std::to_string(i), 100 * i);
                std::string why;
                // Gives false only when the save failed and also filled in why.
                return SaveHighScores(file, more, why) || why.empty();
              }),
              1)
        << test::FaultName(fault);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(file, after));
    // A failed save must leave the earlier file unchanged, byte for byte.
    EXPECT_EQ(after, before) << test::FaultName(fault);
    THighScoreTables back;
    EXPECT_EQ(LoadHighScores(file, back, error), THighScoresRead::Read) << test::FaultName(fault);
  }
}

TEST(HighScores, MissingAndDamagedFiles) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kHighScoresFileName;
  THighScoreTables tables;
  std::string error;
  // A file that does not exist yet is Missing, which is kept apart from Unreadable.
  EXPECT_EQ(LoadHighScores(file, tables, error), THighScoresRead::Missing);
  AddHighScore(tables.Classic, "Ann", 7);
  ASSERT_TRUE(SaveHighScores(file, tables, error)) << error;
  EXPECT_EQ(LoadHighScores(file, tables, error), THighScoresRead::Read);
  EXPECT_EQ(tables.Classic.size(), 1u);
  ASSERT_TRUE(SaveFileAtomically(file, std::string_view("\x01\x02\x03 junk")));
  // Junk written through the normal atomic save is Unreadable, and the error is filled in.
  EXPECT_EQ(LoadHighScores(file, tables, error), THighScoresRead::Unreadable);
  EXPECT_FALSE(error.empty());
}

TEST(HighScores, PlayersPreviousScoresAreTemporaryEntriesUntilTheirFlagIsCleared) {
  TKelParser doc;
  NewPlayersDocument(doc);
  TKelXMLTag& root = *PlayersRoot(doc);
  const struct {
    const char* name;
    const char* prev;
    const char* flag;
  } players[] = {{"Listed", "1200", "true"}, {"NoFlag", "900", "false"}, {"Zero", "0", "true"}};
  for (const auto& p : players) {
    AddPlayerElement(root, p.name);
    TKelXMLTag* state = root.Tags.back()->AddTag("CurrentState");
    state->AddTag("PrevScore", p.prev);
    state->AddTag("HighScoreClassic", p.flag);
  }
  THighScoreTables tables;
  AddHighScore(tables.Classic, "Saved", 1500);
  AddPlayersHighScores(root, tables);
  // The table holds Saved and Listed; Listed comes second because 1200 is less than 1500, and it
  // is marked temporary.
  ASSERT_EQ(tables.Classic.size(), 2u);
  EXPECT_EQ(tables.Classic[1], (THighScore{"Listed", 1200, true}));
  EXPECT_TRUE(tables.Stacker.empty());
  ClearPlayersHighScoreFlags(root, false);
  THighScoreTables again;
  AddPlayersHighScores(root, again);
  // Once the flags are cleared, the same players add nothing.
  EXPECT_TRUE(again.Classic.empty());
}

}  // namespace
}  // namespace zv
