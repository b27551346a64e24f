// The players file: every value of the player record through a scrambled file and back, plain
// files read, damaged files kept aside, the current-player rules, adding, renaming and
// deleting players, the names a player may type, and a player saved over an existing file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_save.h"
#include "core/files/scrambler.h"
#include "game/progression/player_modes.h"
#include "shell/players/player_record.h"
#include "shell/players/player_store.h"
#include "shell/players/players_file.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// A player with a different value in every field the file keeps.
TPlayer FullPlayer() {
  TPlayer p;
  p.Name = "Ada";
  p.CurrentLevel = 7;
  p.CurrentEpisod = 1;
  p.CurrentLevelTemp = 6;
  p.CurrentEpisodTemp = 1;
  p.CurrentScore = 1200;
  p.CurrentMoney = 340;
  p.ClassicPrevScore = 1100;
  p.ClassicPrevMoney = 300;
  p.CurrentLevelStacker = 3;
  p.CurrentEpisodStacker = 2;
  p.CurrentScoreStacker = 9000;
  p.CurrentMoneyStacker = 55;
  p.PrevScoreStacker = 8000;
  p.PrevMoneyStacker = 44;
  p.HighScoreClassic = true;
  p.HighScoreStacker = false;
  p.ShowInstructions = false;
  p.ShowHints = true;
  // 0b101 is 5, a mask with a clear bit between two set ones, so a value read back as any other
  // number fails the comparison.
  p.HintsShowed = 0b101;
  p.PowerFire = 1;
  p.PowerAir = 2;
  p.PowerWater = 3;
  p.PowerFireStacker = 4;
  p.PowerAirStacker = 5;
  p.PowerWaterStacker = 6;
  p.Amulets = {"Economy1", "Fire2"};
  p.AmuletsStacker = {"Air4"};
  // Each inner list is one episode and each triple is Value, Column, Row in the order
  // ExpectSameRecord compares them. The empty middle episode checks that a gap between filled
  // episodes survives the file.
  p.MapFrags = {{{1, 0, 0}, {1, 19, 12}}, {}, {{1, 4, 7}}};
  p.FishkiInMap = {{{2, 100, 120}, {5, 140, 160}}, {}, {{1, 10, 20}}};
  p.SavedClassic.Present = true;
  p.SavedClassic.LevelFile = "c07.xml";
  p.SavedClassic.FragsShadow = {8000, 8001};
  p.SavedClassic.CompleteZones = {0, 3};
  // Each piece is type, X, Y and then its FragsBusy numbers, the same layout as the Fishka
  // attributes and FragsBusy text in the plain-file test below.
  p.SavedClassic.Fishkas = {{4, 170, 92, {10, 11, 12}}, {1, 85, 180, {40}}};
  p.SavedStacker.Present = true;
  // The two fractional values check that zone positions keep their fraction and are not cut to
  // whole numbers.
  p.SavedStacker.Zones = {{12.5, 300.25, 17, 2, {0, 1, 4}}};
  p.SavedStacker.Fishkas = {{3, 200, 400, {5, 6}}};
  // Mode 1 fills the play values (Score, Money, Fire, ActiveAmulets, SavedGame) from the Classic
  // fields. ReadBack, with its default mode 1, has to produce the same values for ExpectSameRecord
  // to pass.
  SelectPlayerMode(p, 1);
  return p;
}

// Builds a fresh one-player document, writes the record into that player's element for mode
// `rezim`, and returns the bytes the file would hold.
std::string FileBytesOf(TPlayer player, int32_t rezim = 1) {
  TKelParser doc;
  NewPlayersDocument(doc);
  AddPlayerElement(*PlayersRoot(doc), player.Name);
  WritePlayerElement(*PlayerAt(*PlayersRoot(doc), 0), player, rezim);
  return PlayersFileBytes(doc);
}

// The name comes from the element through PlayerName before the rest of the record is read. EXPECT
// rather than ASSERT lets the caller's comparison still report which fields differ.
TPlayer ReadBack(const std::string& bytes, int32_t rezim = 1) {
  TKelParser doc;
  std::string error;
  EXPECT_EQ(ReadPlayersBytes(bytes, doc, error), TPlayersRead::Read) << error;
  TPlayer p;
  const TKelXMLTag* element = PlayerAt(*PlayersRoot(doc), 0);
  p.Name = PlayerName(*element);
  ReadPlayerElement(*element, p, rezim);
  return p;
}

// Compares field by field, so a failure names the field that was lost.
void ExpectSameRecord(const TPlayer& a, const TPlayer& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.CurrentLevel, b.CurrentLevel);
  EXPECT_EQ(a.CurrentEpisod, b.CurrentEpisod);
  EXPECT_EQ(a.CurrentLevelTemp, b.CurrentLevelTemp);
  EXPECT_EQ(a.CurrentEpisodTemp, b.CurrentEpisodTemp);
  EXPECT_EQ(a.CurrentScore, b.CurrentScore);
  EXPECT_EQ(a.CurrentMoney, b.CurrentMoney);
  EXPECT_EQ(a.ClassicPrevScore, b.ClassicPrevScore);
  EXPECT_EQ(a.ClassicPrevMoney, b.ClassicPrevMoney);
  EXPECT_EQ(a.CurrentLevelStacker, b.CurrentLevelStacker);
  EXPECT_EQ(a.CurrentEpisodStacker, b.CurrentEpisodStacker);
  EXPECT_EQ(a.CurrentScoreStacker, b.CurrentScoreStacker);
  EXPECT_EQ(a.CurrentMoneyStacker, b.CurrentMoneyStacker);
  EXPECT_EQ(a.PrevScoreStacker, b.PrevScoreStacker);
  EXPECT_EQ(a.PrevMoneyStacker, b.PrevMoneyStacker);
  EXPECT_EQ(a.HighScoreClassic, b.HighScoreClassic);
  EXPECT_EQ(a.HighScoreStacker, b.HighScoreStacker);
  EXPECT_EQ(a.ShowInstructions, b.ShowInstructions);
  EXPECT_EQ(a.ShowHints, b.ShowHints);
  EXPECT_EQ(a.HintsShowed, b.HintsShowed);
  EXPECT_EQ(a.PowerFire, b.PowerFire);
  EXPECT_EQ(a.PowerAir, b.PowerAir);
  EXPECT_EQ(a.PowerWater, b.PowerWater);
  EXPECT_EQ(a.PowerFireStacker, b.PowerFireStacker);
  EXPECT_EQ(a.PowerAirStacker, b.PowerAirStacker);
  EXPECT_EQ(a.PowerWaterStacker, b.PowerWaterStacker);
  EXPECT_EQ(a.Amulets, b.Amulets);
  EXPECT_EQ(a.AmuletsStacker, b.AmuletsStacker);
  // Nine episodes are compared, and an episode missing from either side counts as empty. A record
  // with three entries therefore matches one read back with nine entries whose extra six are
  // empty. ASSERT stops before indexing a shorter list.
  for (size_t e = 0; e < 9; ++e) {
    const auto& x = e < a.MapFrags.size() ? a.MapFrags[e] : std::vector<TMapFrag>{};
    const auto& y = e < b.MapFrags.size() ? b.MapFrags[e] : std::vector<TMapFrag>{};
    ASSERT_EQ(x.size(), y.size()) << "episode " << e;
    for (size_t k = 0; k < x.size(); ++k) {
      EXPECT_EQ(x[k].Value, y[k].Value);
      EXPECT_EQ(x[k].Column, y[k].Column);
      EXPECT_EQ(x[k].Row, y[k].Row);
    }
  }
  EXPECT_EQ(a.FishkiInMap, b.FishkiInMap);
  EXPECT_EQ(a.SavedClassic, b.SavedClassic);
  EXPECT_EQ(a.SavedStacker, b.SavedStacker);
  // These are the play values that SelectPlayerMode or ReadPlayerElement derive for the chosen
  // mode, so they are checked as well as the stored fields.
  EXPECT_EQ(a.Score, b.Score);
  EXPECT_EQ(a.Money, b.Money);
  EXPECT_EQ(a.Fire, b.Fire);
  EXPECT_EQ(a.ActiveAmulets, b.ActiveAmulets);
  EXPECT_EQ(a.SavedGame, b.SavedGame);
}

TEST(PlayersFile, EveryValueOfThePlayerSurvivesTheScrambledFile) {
  const TPlayer player = FullPlayer();
  const std::string bytes = FileBytesOf(player);
  TMemoryStream raw(bytes);
  // Two checks that the file is scrambled: the plain-text test fails, and the root element's name
  // does not appear anywhere in the bytes.
  EXPECT_FALSE(IsPlainText(raw)) << "the file is written scrambled";
  EXPECT_EQ(bytes.find("PlayersListXML"), std::string::npos);
  ExpectSameRecord(ReadBack(bytes), player);
}

TEST(PlayersFile, StackerValuesBecomeThePlayValuesInStackerMode) {
  // Mode 2 takes the Stacker fields: CurrentScoreStacker 9000 becomes Score, CurrentMoneyStacker
  // 55 becomes Money, PrevScoreStacker 8000 becomes PrevScore, PowerFireStacker 4 becomes Fire,
  // AmuletsStacker becomes ActiveAmulets, and SavedStacker.Present sets SavedGame.
  const TPlayer back = ReadBack(FileBytesOf(FullPlayer()), 2);
  EXPECT_EQ(back.Score, 9000);
  EXPECT_EQ(back.Money, 55);
  EXPECT_EQ(back.PrevScore, 8000);
  EXPECT_EQ(back.Fire, 4);
  EXPECT_EQ(back.ActiveAmulets, t_Strings{"Air4"});
  EXPECT_TRUE(back.SavedGame);
}

TEST(PlayersFile, PlainXmlIsReadWithAnyLineEndAndMissingValuesTakeDefaults) {
  // The same document is read once with CRLF line ends and once with LF line ends.
  for (const char* eol : {"\r\n", "\n"}) {
    const std::string text = std::string("<PlayersListXML CurrentPlayer=\"1\">") + eol +
                             "<Player Name=\"A\"/>" + eol + "<Player Name=\"B\">" + eol +
                             "<CurrentState><CurrentLevel>4</CurrentLevel>"
                             "<ShowHints>false</ShowHints></CurrentState>" +
                             eol + "</Player>" + eol + "</PlayersListXML>" + eol;
    TKelParser doc;
    std::string error;
    ASSERT_EQ(ReadPlayersBytes(text, doc, error), TPlayersRead::Read) << error;
    const TKelXMLTag* root = PlayersRoot(doc);
    ASSERT_EQ(CurrentPlayerIndex(*root), 1);
    TPlayer p;
    // Player B has only CurrentLevel and ShowHints. ShowInstructions comes out true and
    // CurrentScore 0 as defaults, and with no saved level the temp level copies CurrentLevel.
    ReadPlayerElement(*PlayerAt(*root, 1), p, 1);
    EXPECT_EQ(p.CurrentLevel, 4);
    EXPECT_FALSE(p.ShowHints);
    EXPECT_TRUE(p.ShowInstructions);
    EXPECT_EQ(p.CurrentScore, 0);
    EXPECT_EQ(p.CurrentLevelTemp, 4) << "no saved level: the temp level is the current one";
  }
}

TEST(PlayersFile, ListsWhoseCountDisagreesReadOnlyTheNumbersPresent) {
  // Each list begins with a count and only the numbers actually present are kept. "9 1 2" gives
  // {1, 2}, and "100 5" gives {5}. The negative count in "-4 1 2" gives an empty list. In "5 1 2 3
  // 4" only the whole triple {1, 2, 3} is kept and the lone 4 is dropped.
  const std::string text =
      "<PlayersListXML CurrentPlayer=\"0\"><Player Name=\"A\">"
      "<SaveInLevelClassic><FragsShadow>9 1 2 </FragsShadow>"
      "<FishkasOnLevel><Fishka Type=\"1\" X=\"2\" Y=\"3\"><FragsBusy>100 5 </FragsBusy></Fishka>"
      "</FishkasOnLevel><ShowCompleteZon>-4 1 2</ShowCompleteZon></SaveInLevelClassic>"
      "<MapFrags1><Frags>0 0 1 </Frags></MapFrags1>"
      "<FishkiInMap><Level0>5 1 2 3 4 </Level0></FishkiInMap>"
      "</Player></PlayersListXML>";
  TKelParser doc;
  std::string error;
  ASSERT_EQ(ReadPlayersBytes(text, doc, error), TPlayersRead::Read);
  TPlayer p;
  ReadPlayerElement(*PlayerAt(*PlayersRoot(doc), 0), p, 1);
  EXPECT_EQ(p.SavedClassic.FragsShadow, (TIntegers{1, 2}));
  ASSERT_EQ(p.SavedClassic.Fishkas.size(), 1u);
  EXPECT_EQ(p.SavedClassic.Fishkas[0].FragsBusy, TIntegers{5});
  EXPECT_TRUE(p.SavedClassic.CompleteZones.empty());
  // The element MapFrags1 lands at index 0 of MapFrags.
  ASSERT_EQ(p.MapFrags.size(), 1u);
  ASSERT_EQ(p.MapFrags[0].size(), 1u);
  EXPECT_EQ(p.MapFrags[0][0].Row, 2);
  ASSERT_EQ(p.FishkiInMap.size(), 1u);
  EXPECT_EQ(p.FishkiInMap[0], (std::vector<TMapFishka>{{1, 2, 3}}));
}

TEST(PlayersFile, DocumentsThatAreNoPlayersFileAreUnreadable) {
  // The cases are: empty input, binary junk, a wrong root element, an unterminated root tag, text
  // with no element, and a player element never closed. Each one must also leave an error message.
  const char* cases[] = {"", "\x01\x02garbage\xff", "<Other/>", "<PlayersListXML",
                         "plain words, no element",
                         "<PlayersListXML CurrentPlayer=\"0\"><Player Name=\"A\">"};
  for (const char* text : cases) {
    TKelParser doc;
    std::string error;
    EXPECT_EQ(ReadPlayersBytes(text, doc, error), TPlayersRead::Unreadable) << text;
    EXPECT_FALSE(error.empty());
  }
  // A truncated scrambled file.
  TPlayer player = FullPlayer();
  const std::string bytes = FileBytesOf(player);
  TKelParser doc;
  std::string error;
  // Half of a scrambled file must be rejected, not read as a partial player list.
  EXPECT_EQ(ReadPlayersBytes(bytes.substr(0, bytes.size() / 2), doc, error),
            TPlayersRead::Unreadable);
}

TEST(PlayersFile, CurrentPlayerRules) {
  struct Case {
    const char* attribute;
    int players;
    int32_t expected;
  };
  // The rules the table encodes: no attribute gives -1; an index inside the list gives itself; 2
  // or 7 with only two players falls back to 0; any negative gives -1; and with no players every
  // value gives -1.
  const Case cases[] = {{nullptr, 2, -1}, {"0", 2, 0}, {"1", 2, 1}, {"2", 2, 0},
                        {"7", 2, 0},      {"-1", 2, -1}, {"-5", 2, -1}, {"0", 0, -1}};
  for (const Case& c : cases) {
    TKelParser doc;
    TKelXMLTag* root = doc.AddTag(kPlayersRoot);
    if (c.attribute) root->AddAttribute("CurrentPlayer", c.attribute);
    for (int i = 0; i < c.players; ++i) AddPlayerElement(*root, "P" + std::to_string(i));
    EXPECT_EQ(CurrentPlayerIndex(*root), c.expected) << (c.attribute ? c.attribute : "none");
  }
}

TEST(PlayersFile, AddRenameDeleteKeepNamesUniqueWithCaseCounting) {
  TKelParser doc;
  NewPlayersDocument(doc);
  TKelXMLTag& root = *PlayersRoot(doc);
  // Names are compared with case: "ann" is added next to "Ann", but a second "Ann" is refused.
  // Renaming to a name already taken is refused too.
  EXPECT_TRUE(AddPlayerElement(root, "Ann"));
  EXPECT_TRUE(AddPlayerElement(root, "ann"));
  EXPECT_FALSE(AddPlayerElement(root, "Ann"));
  EXPECT_EQ(PlayerCount(root), 2);
  EXPECT_FALSE(RenamePlayerElement(root, 1, "Ann"));
  EXPECT_TRUE(RenamePlayerElement(root, 1, "Bob"));
  EXPECT_EQ(FindPlayer(root, "Bob"), 1);
  // Bob is current at index 1. Deleting Ann at index 0 moves Bob to index 0, and the current index
  // follows him there.
  SetCurrentPlayerIndex(root, 1);
  EXPECT_TRUE(DeletePlayerElement(root, "Ann"));
  EXPECT_EQ(CurrentPlayerIndex(root), 0);
  EXPECT_EQ(PlayerName(*PlayerAt(root, 0)), "Bob");
  EXPECT_TRUE(DeletePlayerElement(root, "Bob"));
  EXPECT_EQ(PlayerCount(root), 0);
  EXPECT_EQ(CurrentPlayerIndex(root), -1) << "no players left: the next start asks for a name";
  // The file without players reads again.
  TKelParser back;
  std::string error;
  // A list with no players must read back. So must a plain file that starts with an XML
  // declaration and has a self-closing root.
  ASSERT_EQ(ReadPlayersBytes(PlayersFileBytes(doc), back, error), TPlayersRead::Read) << error;
  EXPECT_EQ(PlayerCount(*PlayersRoot(back)), 0);
  EXPECT_EQ(ReadPlayersBytes("<?xml version=\"1.0\"?>\r\n<PlayersListXML CurrentPlayer=\"0\"/>", back,
                             error),
            TPlayersRead::Read);
}

TEST(PlayerNames, WhatAPlayerMayType) {
  const struct {
    const char* name;
    bool good;
  } cases[] = {{"Ann", true},          {"Анна Мария", true},     {"Jo-Jo 2", true},
               {"", false},            {"   ", false},           {"a\"b", false},
               {"a<b", false},         {"a>b", false},           {"a&b", false},
               {"../etc", false},      {"a\\b", false},          {"line\nbreak", false},
               {"tab\there", false},   {"\xff\xfe", false},      {"Sixteen letters!", true},
               {"Seventeen letters", false}, {"x score=\"9\"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(PlayerNameProblem(c.name).empty(), c.good) << c.name;
}

TEST(PlayerNames, NamesFromAFileAreShownSafely) {
  // Quotes, angle brackets and the newline are dropped, an invalid byte becomes "?", 40 letters
  // are cut to kMaxPlayerNameLength, and Cyrillic passes unchanged.
  EXPECT_EQ(SafePlayerName("Ann"), "Ann");
  EXPECT_EQ(SafePlayerName("a\"<b>\n"), "ab");
  EXPECT_EQ(SafePlayerName("\xff" "x"), "?x");
  EXPECT_EQ(SafePlayerName(std::string(40, 'z')), std::string(kMaxPlayerNameLength, 'z'));
  EXPECT_EQ(SafePlayerName("Ёлка"), "Ёлка");
}

TEST(PlayersStore, UnreadableFileIsKeptAsideUnderANewNameAndANewFileStarted) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kPlayersFileName;
  // "players.dat.bad" already exists with other content, so the damaged file must go to
  // "players.dat.bad2" and the older file must keep its bytes.
  ASSERT_TRUE(SaveFileAtomically(folder.Path() / "players.dat.bad", std::string_view("older")));
  ASSERT_TRUE(SaveFileAtomically(file, std::string_view("\x01\x02 damaged")));
  TPlayer player = FullPlayer();
  TPlayersOpen opened;
  std::string error;
  ASSERT_TRUE(StorePlayerInFile(file, player, 1, opened, error)) << error;
  EXPECT_EQ(opened.Read, TPlayersRead::Unreadable);
  ASSERT_TRUE(opened.Aside.has_value());
  EXPECT_EQ(opened.Aside->filename(), "players.dat.bad2");
  std::string kept, older;
  ASSERT_TRUE(ReadWholeFile(*opened.Aside, kept));
  ASSERT_TRUE(ReadWholeFile(folder.Path() / "players.dat.bad", older));
  EXPECT_EQ(kept, "\x01\x02 damaged");
  EXPECT_EQ(older, "older");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  // After setting the damaged file aside, the store starts a new file that holds just this player.
  ExpectSameRecord(ReadBack(bytes), FullPlayer());
}

TEST(PlayersStore, SavingOnePlayerKeepsTheOthersAndTheirOrder) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kPlayersFileName;
  TKelParser doc;
  NewPlayersDocument(doc);
  AddPlayerElement(*PlayersRoot(doc), "First");
  // Tags.back() is the "First" element just added. Its unknown child must survive a save of
  // another player.
  PlayersRoot(doc)->Tags.back()->AddTag("Custom", "kept");
  AddPlayerElement(*PlayersRoot(doc), "Ada");
  SetCurrentPlayerIndex(*PlayersRoot(doc), 1);
  std::string error;
  ASSERT_TRUE(WritePlayersFile(file, doc, error));
  TPlayer player = FullPlayer();
  TPlayersOpen opened;
  // StorePlayerInFile replaces Ada's element by name. It keeps First in place and keeps the
  // current index at 1.
  ASSERT_TRUE(StorePlayerInFile(file, player, 1, opened, error)) << error;
  TKelParser back;
  ASSERT_EQ(ReadPlayersFile(file, back, error), TPlayersRead::Read);
  const TKelXMLTag* root = PlayersRoot(back);
  ASSERT_EQ(PlayerCount(*root), 2);
  EXPECT_EQ(CurrentPlayerIndex(*root), 1);
  EXPECT_EQ(PlayerAt(*root, 0)->FindTag("Custom")->Text, "kept");
  // The replaced children come in the order the game writes them.
  const TKelXMLTag* ada = PlayerAt(*root, 1);
  // The element has at least four children. Only the first two and the last are checked for order.
  ASSERT_GE(ada->Tags.size(), 4u);
  EXPECT_EQ(ada->Tags[0]->Name, "CurrentState");
  EXPECT_EQ(ada->Tags[1]->Name, "SaveInLevelClassic");
  EXPECT_EQ(ada->Tags.back()->Name, "FishkiInMap");
}

TEST(PlayersStore, AFileOnlySpelledPlayersDatWithACapitalIsFound) {
  test::TTempFolder folder;
  // When only "Players.dat" exists it is found. Once "players.dat" exists as well, the lowercase
  // name is chosen.
  ASSERT_TRUE(SaveFileAtomically(folder.Path() / "Players.dat", std::string_view("x")));
  EXPECT_EQ(PlayersFilePath(folder.Path()).filename(), "Players.dat");
  ASSERT_TRUE(SaveFileAtomically(folder.Path() / "players.dat", std::string_view("x")));
  EXPECT_EQ(PlayersFilePath(folder.Path()).filename(), "players.dat");
}

}  // namespace
}  // namespace zv
