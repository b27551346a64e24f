// The catalogue readers: bonus tables (group replacement, defaults, elements), the amulet
// catalogue (defaults and flags), the episode files of both campaigns (bonus levels, map
// cells, running numbers, the user folder's copy), and what each does with broken files.
#include <gtest/gtest.h>

#include <string>

#include "core/files/file_save.h"
#include "game/catalogues/amulet_files.h"
#include "game/catalogues/bonus_files.h"
#include "game/catalogues/episode_files.h"
#include "game/game_state.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv::test {
namespace {

// ---- Bonus files --------------------------------------------------------------------------

constexpr const char* kAllGroups = R"(<Bonuses>
  <FishkaBonus><E Gold="10" Weights="3" Effect="efA.xml"/><E Gold="20" Weights="1"/></FishkaBonus>
  <ZonesBonus><E Gold="5" Weights="2" Idol="Fire"/><E Weights="1" Idol="Air" Effect="efB.xml"/></ZonesBonus>
  <FishkaBonusBig><E Gold="0" Weights="4" Idol="Water"/></FishkaBonusBig>
  <BigFishkaBonus><E Gold="1" Frags="6"/><E Gold="3" Frags="12"/></BigFishkaBonus>
  <FishkaScore><E Score="25" Frags="4"/></FishkaScore>
  <ShadowFishka><E Gold="15" Effect="efS.xml"/><E Gold="99"/></ShadowFishka>
  <MuitipleZones><E Score="100" ExtraGold="10" CountZones="2" Effect="efM.xml"/></MuitipleZones>
</Bonuses>)";

// Absent numbers read as 0 and absent Effect as empty: for example, the second ZonesBonus entry
// has no Gold and gives 0. ShadowFishka holds single values, not lists.
TEST(BonusFile, ReadsEveryGroupWithAbsentAttributesAsZeroOrEmpty) {
  TBonuses b;
  std::string error;
  // The file name given here only prefixes notes and errors; the text itself is parsed from
  // memory.
  ASSERT_TRUE(ReadBonusesText(kAllGroups, "b.xml", b, error)) << error;
  EXPECT_EQ(b.FishkaBonus.Gold, (TIntegers{10, 20}));
  EXPECT_EQ(b.FishkaBonus.Weights, (TIntegers{3, 1}));
  EXPECT_EQ(b.FishkaBonus.Effect, (t_Strings{"efA.xml", ""}));
  EXPECT_EQ(b.ZonesBonus.Gold, (TIntegers{5, 0}));
  EXPECT_EQ(b.ZonesBonus.Idol, (TIntegers{kIdolFire, kIdolAir}));
  EXPECT_EQ(b.ZonesBonus.Effect, (t_Strings{"", "efB.xml"}));
  EXPECT_EQ(b.FishkaBonusBig.Idol, (TIntegers{kIdolWater}));
  EXPECT_EQ(b.BigFishkaBonus.Frags, (TIntegers{6, 12}));
  EXPECT_EQ(b.BigFishkaBonus.Gold, (TIntegers{1, 3}));
  EXPECT_EQ(b.FishkaScore.Score, (TIntegers{25}));
  EXPECT_EQ(b.ShadowFishka.Gold, 15);  // the first entry only
  EXPECT_EQ(b.ShadowFishka.Effect, "efS.xml");
  EXPECT_EQ(b.MuitipleZones.CountZones, (TIntegers{2}));
  EXPECT_EQ(b.MuitipleZones.ExtraGold, (TIntegers{10}));
}

TEST(BonusFile, AGroupPresentReplacesItsTableAndAnAbsentOneKeepsIt) {
  TBonuses b;
  std::string error;
  ASSERT_TRUE(ReadBonusesText(kAllGroups, "b.xml", b, error)) << error;
  // The second read goes into the same tables. It names only FishkaScore and an empty ZonesBonus,
  // so every other group must survive it.
  ASSERT_TRUE(ReadBonusesText("<Bonuses><FishkaScore><E Score=\"7\" Frags=\"1\"/></FishkaScore>"
                              "<ZonesBonus/></Bonuses>",
                              "c.xml", b, error))
      << error;
  EXPECT_EQ(b.FishkaScore.Score, (TIntegers{7}));
  EXPECT_TRUE(b.ZonesBonus.Gold.empty());  // present but empty: an empty table
  EXPECT_TRUE(b.ZonesBonus.Idol.empty());
  EXPECT_EQ(b.FishkaBonus.Gold, (TIntegers{10, 20}));  // absent: kept
  EXPECT_EQ(b.ShadowFishka.Gold, 15);
}

// Earth matches no idol name, so it is read as kIdolNone and a note names the file, group, entry
// index and the text. An empty Idol also reads as kIdolNone but produces no note.
TEST(BonusFile, AnIdolNamingNoElementAddsNoneAndIsNoted) {
  TBonuses b;
  std::string error;
  t_Strings notes;
  ASSERT_TRUE(ReadBonusesText("<Bonuses><ZonesBonus><E Gold=\"1\" Weights=\"1\" Idol=\"Earth\"/>"
                              "<E Weights=\"1\" Idol=\"\"/></ZonesBonus></Bonuses>",
                              "z.xml", b, error, &notes))
      << error;
  EXPECT_EQ(b.ZonesBonus.Idol, (TIntegers{kIdolNone, kIdolNone}));
  ASSERT_EQ(notes.size(), 1u);  // the empty one is simply no element
  EXPECT_NE(notes[0].find("z.xml: group \"ZonesBonus\" entry 0"), std::string::npos) << notes[0];
  EXPECT_NE(notes[0].find("Earth"), std::string::npos);
}

// Each broken text is read after a good read and must fail with a message locating the fault,
// leaving the good tables in place.
TEST(BonusFile, ABrokenFileNamesThePlaceAndChangesNoTable) {
  struct TCase {
    std::string Text;
    std::string Expected;
  };
  // In the second case an empty FishkaBonus comes before the faulty entry. FishkaBonus still
  // holding {10, 20} afterwards shows that no group is replaced before the whole file has read.
  // Entry 0's bare <E/> reads fine; "2x" fails because of its trailing text.
  const TCase cases[] = {
      {"<Bonuses><FishkaScore><E Score=\"ten\" Frags=\"1\"/></FishkaScore></Bonuses>",
       "b.xml: group \"FishkaScore\" entry 0: attribute \"Score\" is \"ten\", not a number"},
      {"<Bonuses><FishkaBonus/><MuitipleZones><E/><E CountZones=\"2x\"/></MuitipleZones></Bonuses>",
       "b.xml: group \"MuitipleZones\" entry 1: attribute \"CountZones\""},
      {"<Rewards/>", "b.xml: element \"Bonuses\": missing"},
  };
  for (const TCase& c : cases) {
    TBonuses b;
    std::string error;
    ASSERT_TRUE(ReadBonusesText(kAllGroups, "b.xml", b, error));
    EXPECT_FALSE(ReadBonusesText(c.Text, "b.xml", b, error)) << c.Text;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    EXPECT_EQ(b.FishkaBonus.Gold, (TIntegers{10, 20})) << c.Text;  // nothing replaced
    EXPECT_EQ(b.MuitipleZones.CountZones, (TIntegers{2})) << c.Text;
  }
}

// A missing file returns false and sets missing while leaving the tables from the earlier read.
// After the file is written, the same call succeeds into a fresh set of tables and clears missing.
TEST(BonusFile, AMissingFileLeavesTheTables) {
  TTempFolder folder("bonus_missing");
  TBonuses b;
  std::string error;
  ASSERT_TRUE(ReadBonusesText(kAllGroups, "b.xml", b, error));
  bool missing = false;
  EXPECT_FALSE(LoadBonuses(folder.Path() / "BonusesClassic.xml", nullptr, b, error, nullptr, &missing));
  EXPECT_TRUE(missing);
  EXPECT_EQ(b.FishkaBonus.Gold, (TIntegers{10, 20}));
  ASSERT_TRUE(SaveFileAtomically(folder.Path() / "BonusesClassic.xml", std::string_view(kAllGroups)));
  TBonuses fresh;
  EXPECT_TRUE(LoadBonuses(folder.Path() / "BonusesClassic.xml", nullptr, fresh, error, nullptr, &missing))
      << error;
  EXPECT_FALSE(missing);
  EXPECT_EQ(fresh.FishkaScore.Frags, (TIntegers{4}));
}

// Each mode has its own bonus file name.
TEST(BonusFile, TheFileOfEachMode) {
  EXPECT_EQ(BonusFileForMode(kModeClassic), "BonusesClassic.xml");
  EXPECT_EQ(BonusFileForMode(kModeStacker), "BonusesStacker.xml");
  EXPECT_EQ(BonusFileForMode(kModeBonusLevel), "BonusesBonusLevel.xml");
}

// ---- Amulets ------------------------------------------------------------------------------

TEST(AmuletFile, ReadsEveryAttributeInFileOrderWithDefaults) {
  // Flags accept any case of true or false ("TRUE", "True"). Absent numbers read as 0 and absent
  // flags as false, as the first entry shows.
  TAmulets a;
  std::string error;
  ASSERT_TRUE(ReadAmuletsText(
      R"(<Shop><NewMirrowAmulets>
        <A Name="Fire3" Cost="500" Pict="lantern3.png" Element="Fire" FireBigFish="true"/>
        <A Name="Air4" Cost="800" Pict="AmuletAir4.png" Element="Air" BigBonusFishka="30"
           Power="2" Time="7" UseStack="TRUE" CreateShadow="false" TakeBack="True"
           MakeShadow="true" FireOtherFish="false"/>
      </NewMirrowAmulets></Shop>)",
      "Amulets.xml", a, error))
      << error;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].Name, "Fire3");
  EXPECT_EQ(a[0].Cost, 500);
  EXPECT_EQ(a[0].Pict, "lantern3.png");
  EXPECT_TRUE(a[0].FireBigFish);
  EXPECT_EQ(a[0].Power, 0);
  EXPECT_EQ(a[0].Time, 0);
  EXPECT_FALSE(a[0].TakeBack);
  EXPECT_EQ(a[1].BigBonusFishka, 30);
  EXPECT_EQ(a[1].Power, 2);
  EXPECT_EQ(a[1].Time, 7);
  EXPECT_TRUE(a[1].UseStack);
  EXPECT_FALSE(a[1].CreateShadow);
  EXPECT_TRUE(a[1].TakeBack);
  EXPECT_TRUE(a[1].MakeShadow);
  // FindAmulet returns a pointer into the catalogue itself, or nullptr when no name matches.
  EXPECT_EQ(FindAmulet(a, "Air4"), &a[1]);
  EXPECT_EQ(FindAmulet(a, "Air1"), nullptr);
}

// The catalogue starts with one entry, Economy1, and must keep it whole after each failed read. A
// missing Name is reported with an empty name in the message, and "yes" is rejected as a flag
// value.
TEST(AmuletFile, ABrokenEntryFailsTheFileAndKeepsTheCatalogue) {
  struct TCase {
    std::string Text;
    std::string Expected;
  };
  const TCase cases[] = {
      {R"(<NewMirrowAmulets><A Cost="5"/></NewMirrowAmulets>)",
       "Amulets.xml: amulet 0 (\"\"): attribute \"Name\": missing"},
      {R"(<NewMirrowAmulets><A Name="Fire1"/><A Name="Fire2" Cost="lots"/></NewMirrowAmulets>)",
       "Amulets.xml: amulet 1 (\"Fire2\"): attribute \"Cost\" is \"lots\", not a number"},
      {R"(<NewMirrowAmulets><A Name="Fire1" TakeBack="yes"/></NewMirrowAmulets>)",
       "attribute \"TakeBack\" is \"yes\", not true or false"},
      {"<Amulets/>", "Amulets.xml: element \"NewMirrowAmulets\": missing"},
  };
  for (const TCase& c : cases) {
    TAmulets a(1);
    a[0].Name = "Economy1";
    std::string error;
    EXPECT_FALSE(ReadAmuletsText(c.Text, "Amulets.xml", a, error)) << c.Text;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Name, "Economy1");
  }
}

// A repeated name does not fail the read. It is noted with its index, and lookups return the
// earlier entry (Power 1, not 9).
TEST(AmuletFile, ANameGivenTwiceIsNotedAndTheFirstIsFound) {
  TAmulets a;
  std::string error;
  t_Strings notes;
  ASSERT_TRUE(ReadAmuletsText(R"(<NewMirrowAmulets><A Name="Air1" Power="1"/>
                                 <A Name="Air1" Power="9"/></NewMirrowAmulets>)",
                              "Amulets.xml", a, error, &notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("amulet 1 (\"Air1\")"), std::string::npos) << notes[0];
  EXPECT_EQ(FindAmulet(a, "Air1")->Power, 1);
}

// ---- Episodes -----------------------------------------------------------------------------

constexpr const char* kClassicEpisodes = R"(<NewMirrowLevels>
  <Episod Name="Night" KolLevel="2" Map="Map1.jpg" BackImage="Back1.jpg" Icon="I1.png" IconShiftLeft="4" IconShiftTop="-3">
    <Level Name="a.xml" XInMap="1" YInMap="13"/>
    <Level Name="bonus1.xml" Bonus="true"/>
    <Level Name="b.xml" XInMap="20" YInMap="2"/>
  </Episod>
  <Episod Name="Dawn" KolLevel="1" Map="Map2.jpg">
    <Level Name="c.xml" XInMap="5" YInMap="6"/>
  </Episod>
</NewMirrowLevels>)";

// In classic mode the Bonus child becomes the episode's BonusLevel and is left out of Levels. Map
// cells are stored minus 1 (XInMap 1 becomes column 0, YInMap 13 becomes row 12). Ordinals run on
// across episodes, so Dawn's only level is 2. The flat list holds the three normal levels in file
// order.
TEST(EpisodeFile, ClassicTakesTheBonusChildApartAndNumbersTheLevelsAcrossEpisodes) {
  TEpisods episodes;
  TAllLevels levels;
  std::string error;
  t_Strings notes;
  ASSERT_TRUE(ReadEpisodesText(kClassicEpisodes, "c.xml", kModeClassic, episodes, levels, error, &notes))
      << error;
  EXPECT_TRUE(notes.empty()) << notes.front();
  ASSERT_EQ(episodes.size(), 2u);
  const TEpisod& night = episodes[0];
  EXPECT_EQ(night.Name, "Night");
  EXPECT_EQ(night.KolLevel, 2);
  EXPECT_EQ(night.Map, "Map1.jpg");
  EXPECT_EQ(night.BackImage, "Back1.jpg");
  EXPECT_EQ(night.Icon, "I1.png");
  EXPECT_EQ(night.IconShiftLeft, 4);
  EXPECT_EQ(night.IconShiftTop, -3);
  EXPECT_EQ(night.BonusLevel, "bonus1.xml");
  ASSERT_EQ(night.Levels.size(), 2u);  // one entry fewer than its children
  EXPECT_EQ(night.Levels[0].FileName, "a.xml");
  EXPECT_EQ(night.Levels[0].MapColumn, 0);  // stored minus 1
  EXPECT_EQ(night.Levels[0].MapRow, 12);
  EXPECT_EQ(night.Levels[1].FileName, "b.xml");
  EXPECT_EQ(night.Levels[1].Ordinal, 1);
  EXPECT_EQ(night.Levels[1].MapColumn, 19);
  EXPECT_EQ(episodes[1].Levels[0].Ordinal, 2);
  EXPECT_TRUE(episodes[1].BonusLevel.empty());
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].FileName, "a.xml");
  EXPECT_EQ(levels[1].FileName, "b.xml");
  EXPECT_EQ(levels[2].FileName, "c.xml");
}

// In stacker mode the bonus level stays in Levels with its flag set. It takes the number of the
// next normal level without advancing the count: 0, 1, 1. A level without map attributes gets
// kNoMapCell.
TEST(EpisodeFile, StackerKeepsBonusLevelsInTheListAndCountsOnlyTheOthers) {
  TEpisods episodes;
  TAllLevels levels;
  std::string error;
  ASSERT_TRUE(ReadEpisodesText(R"(<NewMirrowLevels><Episod Name="T" KolLevel="2" Map="M.jpg">
      <Level Name="s1.xml"/><Level Name="sb.xml" Bonus="true"/><Level Name="s2.xml"/>
      </Episod></NewMirrowLevels>)",
                               "s.xml", kModeStacker, episodes, levels, error))
      << error;
  ASSERT_EQ(episodes.size(), 1u);
  const auto& l = episodes[0].Levels;
  ASSERT_EQ(l.size(), 3u);
  EXPECT_FALSE(l[0].Bonus);
  EXPECT_TRUE(l[1].Bonus);
  EXPECT_EQ(l[0].Ordinal, 0);
  EXPECT_EQ(l[1].Ordinal, 1);  // the next normal level's number
  EXPECT_EQ(l[2].Ordinal, 1);
  EXPECT_EQ(l[2].MapColumn, kNoMapCell);
  EXPECT_EQ(levels.size(), 3u);
  EXPECT_TRUE(episodes[0].BonusLevel.empty());
}

// Two levels are dropped: a Name that climbs out of the folder, and a missing Name. ok.xml is
// kept, but XInMap 21 and YInMap 0 are outside the accepted range, so both cells become
// kNoMapCell; the classic file shows 20 and 1 are accepted. The first bonus level wins over the
// second. KolLevel 5 against one listed level is only noted. Six notes in all.
TEST(EpisodeFile, UnusableEntriesAreLeftOutOrCorrectedAndNoted) {
  TEpisods episodes;
  TAllLevels levels;
  std::string error;
  t_Strings notes;
  ASSERT_TRUE(ReadEpisodesText(R"(<NewMirrowLevels><Episod Name="E" KolLevel="5" Map="M.jpg">
      <Level Name="../../players.dat" XInMap="1" YInMap="1"/>
      <Level XInMap="1" YInMap="1"/>
      <Level Name="ok.xml" XInMap="21" YInMap="0"/>
      <Level Name="b1.xml" Bonus="true"/><Level Name="b2.xml" Bonus="true"/>
      </Episod></NewMirrowLevels>)",
                               "e.xml", kModeClassic, episodes, levels, error, &notes))
      << error;
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].FileName, "ok.xml");
  EXPECT_EQ(episodes[0].Levels[0].MapColumn, kNoMapCell);
  EXPECT_EQ(episodes[0].Levels[0].MapRow, kNoMapCell);
  EXPECT_EQ(episodes[0].BonusLevel, "b1.xml");
  const std::string all = [&] {
    std::string s;
    for (const std::string& n : notes) s += n + "\n";
    return s;
  }();
  EXPECT_EQ(notes.size(), 6u) << all;
  for (const char* expected : {"level 0 (\"../../players.dat\"): attribute \"Name\" is not a usable",
                               "level 1 (\"\"): attribute \"Name\"", "\"XInMap\" is 21",
                               "\"YInMap\" is 0", "a second bonus level",
                               "\"KolLevel\" is 5 but 1 levels are listed"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

// Each text fails. The error begins with the file name, and the one episode and two levels present
// beforehand are left untouched.
TEST(EpisodeFile, ABrokenFileLeavesTheCampaignAsItWas) {
  for (const char* text : {R"(<NewMirrowLevels><Episod Name="E" KolLevel="two"/></NewMirrowLevels>)",
                           R"(<NewMirrowLevels><Episod><Level Name="a.xml" XInMap="x"/></Episod></NewMirrowLevels>)",
                           "<Episodes/>"}) {
    TEpisods episodes(1);
    TAllLevels levels(2);
    std::string error;
    EXPECT_FALSE(ReadEpisodesText(text, "e.xml", kModeClassic, episodes, levels, error)) << text;
    EXPECT_EQ(error.rfind("e.xml: ", 0), 0u) << error;
    EXPECT_EQ(episodes.size(), 1u);
    EXPECT_EQ(levels.size(), 2u);
  }
}

// Episode 0 lists levels 0 and 1, episode 1 lists none, and episode 2 lists 2 to 4. Level numbers
// past the end (5, 99) fall in the last episode, and an empty campaign gives -1.
TEST(EpisodeFile, TheEpisodeOfALevelFollowsTheListsNotKolLevel) {
  TEpisods episodes(3);
  episodes[0].KolLevel = 9;  // wrong on purpose
  episodes[0].Levels.resize(2);
  episodes[2].Levels.resize(3);
  struct TCase {
    int32_t Level, Episode;
  };
  for (const TCase c : {TCase{0, 0}, TCase{1, 0}, TCase{2, 2}, TCase{4, 2}, TCase{5, 2}, TCase{99, 2}})
    EXPECT_EQ(EpisodeOfLevel(episodes, c.Level, kModeClassic), c.Episode) << c.Level;
  EXPECT_EQ(EpisodeOfLevel({}, 0, kModeClassic), -1);
}

// The user folder is read first and the shipped data folder is the fallback. A broken user copy is
// noted rather than failing the load. With neither readable, the load fails and both lists end
// empty.
TEST(EpisodeFile, TheUserFoldersCopyComesFirstAndABrokenOneFallsBackToTheShippedOne) {
  TTempFolder user("episodes_user"), data("episodes_data");
  const std::string name(kEpisodesClassicFile);
  ASSERT_TRUE(SaveFileAtomically(data.Path() / name, std::string_view(kClassicEpisodes)));
  TEpisods episodes;
  TAllLevels levels;
  std::string error;
  t_Strings notes;
  // No user copy: the shipped one.
  ASSERT_TRUE(LoadEpisodeFile(user.Path(), nullptr, data.Path(), kModeClassic, episodes, levels,
                              error, &notes))
      << error;
  EXPECT_EQ(levels.size(), 3u);
  // A user copy that reads wins.
  ASSERT_TRUE(SaveFileAtomically(user.Path() / name,
                                 std::string_view(R"(<NewMirrowLevels><Episod Name="Mine" KolLevel="1" Map="m.jpg">
                                 <Level Name="mine.xml" XInMap="1" YInMap="1"/></Episod></NewMirrowLevels>)")));
  ASSERT_TRUE(LoadEpisodeFile(user.Path(), nullptr, data.Path(), kModeClassic, episodes, levels,
                              error, &notes));
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].FileName, "mine.xml");
  // A broken user copy is noted and the shipped one is read.
  ASSERT_TRUE(SaveFileAtomically(user.Path() / name, std::string_view("<NewMirrowLevels><Episod KolLevel=\"?\"/>"
                                                                      "</NewMirrowLevels>")));
  notes.clear();
  ASSERT_TRUE(LoadEpisodeFile(user.Path(), nullptr, data.Path(), kModeClassic, episodes, levels,
                              error, &notes));
  EXPECT_EQ(levels.size(), 3u);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("shipped episodes are used instead"), std::string::npos) << notes[0];
  // Neither: an empty campaign.
  std::filesystem::remove(data.Path() / name);
  // The broken user copy is still in place, so with the shipped file removed there is nothing left
  // to read.
  EXPECT_FALSE(LoadEpisodeFile(user.Path(), nullptr, data.Path(), kModeClassic, episodes, levels,
                               error, &notes));
  EXPECT_TRUE(episodes.empty());
  EXPECT_TRUE(levels.empty());
}

// ReadEpisodeText reads into one TEpisodeFile; SetCampaign moves it into the game lists of the
// given mode only, leaving the stacker lists empty.
TEST(EpisodeFile, SetCampaignFillsTheModesLists) {
  TEpisodeFile file;
  std::string error;
  ASSERT_TRUE(ReadEpisodeText(kClassicEpisodes, "c.xml", kModeClassic, file, error)) << error;
  TGame game;
  SetCampaign(game, kModeClassic, std::move(file));
  EXPECT_EQ(game.ClassicEpisodes.size(), 2u);
  EXPECT_EQ(game.ClassicLevels.size(), 3u);
  EXPECT_TRUE(game.StackerLevels.empty());
}

}  // namespace
}  // namespace zv::test
