// The shipped play data: every campaign level (built from its description the way the build
// builds it) reads back as described (that each is won is measured by zv-levelstats into
// docs/levels.md, which levels_table_test checks), the campaigns list levels that exist in
// the right order of difficulty, the bonus
// files pay for every piece size of the set, and the amulet catalogue holds the twenty
// amulets of the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/files/file_save.h"
#include "game/catalogues/amulet_files.h"
#include "game/catalogues/bonus_files.h"
#include "game/catalogues/episode_files.h"
#include "game/game_state.h"
#include "game/levels/level_files.h"
#include "tests/game/geometry/test_geometry.h"
#include "tools/levelgen/level_source.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kArchive = fs::path(ZV_SOURCE_DIR) / "content" / "archive";
const fs::path kLevels = fs::path(ZV_SOURCE_DIR) / "content" / "levels";

std::string ArchiveText(const std::string& name) {
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(kArchive / name, text, &error)) << error;
  return text;
}

// A shipped level as the game reads it: its description built into a level file and read
// back by the game's level reader.
struct TShippedLevel {
  std::string File;
  levelgen::TLevelSource Source;
  std::string Document;
  TLevel Level;
};

const std::map<std::string, TShippedLevel>& ShippedLevels() {
  static const std::map<std::string, TShippedLevel> levels = [] {
    std::map<std::string, TShippedLevel> out;
    for (const fs::directory_entry& e : fs::directory_iterator(kLevels)) {
      if (e.path().extension() != ".txt") continue;
      TShippedLevel l;
      std::string text, error;
      EXPECT_TRUE(ReadWholeFile(e.path(), text, &error)) << error;
      EXPECT_TRUE(levelgen::ParseLevelSource(text, e.path().filename().string(), ShippedGeometry(),
                                             l.Source, error))
          << error;
      l.File = levelgen::LevelFileName(l.Source);
      l.Document = levelgen::LevelDocumentText(l.Source, ShippedGeometry());
      TLevelLoadOptions options;
      options.OnPlayingScreen = true;
      options.LoadPicture = false;
      TLevelLoadResult result;
      EXPECT_TRUE(LoadLevelFromText(l.Document, l.File, ShippedGeometry(), options, l.Level, result))
          << result.Error;
      EXPECT_TRUE(result.Skipped.empty()) << l.File << ": " << result.Skipped.front();
      out.emplace(l.File, std::move(l));
    }
    return out;
  }();
  return levels;
}

struct TCampaign {
  TEpisods Episodes;
  TAllLevels Levels;
};

TCampaign ReadCampaign(uint8_t mode) {
  TCampaign c;
  const std::string name(EpisodeFileForMode(mode));
  std::string error;
  t_Strings notes;
  EXPECT_TRUE(ReadEpisodesText(ArchiveText(name), name, mode, c.Episodes, c.Levels, error, &notes))
      << error;
  EXPECT_TRUE(notes.empty()) << notes.front();
  return c;
}

const TShippedLevel* Shipped(const std::string& file) {
  auto it = ShippedLevels().find(file);
  return it == ShippedLevels().end() ? nullptr : &it->second;
}

// Stacker towers carry a creature now and then (its picture is one artgen draws; the headless
// Stacker run sees it loaded with the level).
TEST(ShippedLevels, SomeStackerTowersCarryACreature) {
  int32_t creatures = 0;
  for (const auto& [file, l] : ShippedLevels()) {
    if (l.Level.Creature.empty()) continue;
    SCOPED_TRACE(file);
    ++creatures;
    EXPECT_EQ(l.Level.Kind, kLevelStacker);
    EXPECT_EQ(l.Level.Creature.rfind("Creature", 0), 0u) << l.Level.Creature;
    EXPECT_GT(l.Level.CreatureRect.Right, l.Level.CreatureRect.Left);
  }
  EXPECT_GE(creatures, 8);
}

TEST(ShippedLevels, EveryDescriptionBuildsALevelFileThatReadsBackTheSame) {
  ASSERT_GE(ShippedLevels().size(), 90u + 9u + 30u + 5u);
  for (const auto& [file, l] : ShippedLevels()) {
    SCOPED_TRACE(file);
    // Archive entries and the preview pictures named after them keep to 32 characters.
    EXPECT_LE(file.size(), 32u);
    EXPECT_LE(("previewfrag" + l.Source.Name + ".png").size(), 32u);
    EXPECT_EQ(l.Level.Kind, l.Source.Kind);
    EXPECT_EQ(l.Level.Title, l.Source.Level.Title);
    EXPECT_EQ(l.Level.Frags, l.Source.Level.Frags);
    EXPECT_EQ(l.Level.FragZones, l.Source.Level.FragZones);
    EXPECT_EQ(l.Level.FishkaWeights, l.Source.Level.FishkaWeights);
    EXPECT_EQ(l.Level.AddFishka, l.Source.Level.AddFishka);
    EXPECT_EQ(l.Level.TimerLose, l.Source.Level.TimerLose);
    EXPECT_EQ(l.Level.DeltaX, l.Source.Level.DeltaX);
    EXPECT_EQ(l.Level.DeltaY, l.Source.Level.DeltaY);
    EXPECT_FALSE(l.Level.PictureName.empty());
    // Classic zones are coloured by their number: at most one zone per colour region.
    if (l.Level.Kind == kLevelClassic) {
      EXPECT_LE(l.Source.ZoneCount, levelgen::kRegionCount);
    }
    if (l.Level.Kind == kLevelStacker) {
      // A level with a creature gets the creature's own zone after its zones.
      EXPECT_EQ(l.Level.Creature, l.Source.Level.Creature);
      const size_t creature = l.Level.Creature.empty() ? 0 : 1;
      ASSERT_EQ(l.Level.Zons.size(), static_cast<size_t>(l.Source.ZoneCount) + creature);
      if (creature) {
        EXPECT_TRUE(l.Level.Zons.back().IsCreature);
      }
      for (size_t z = 0; z + creature < l.Level.Zons.size(); ++z) {
        EXPECT_EQ(l.Level.Zons[z].FragImage, l.Source.ZoneRegions[z]);
        EXPECT_GE(l.Level.Zons[z].FragImage, 1);
        EXPECT_LE(l.Level.Zons[z].FragImage, levelgen::kRegionCount);
      }
    }
    if (l.Level.Kind == kLevelBonus) {
      EXPECT_TRUE(l.Level.Frags.empty());
      EXPECT_GT(l.Level.ZonesCount, 0);
      EXPECT_GT(l.Level.TimerLevel, 0);
      EXPECT_TRUE(std::any_of(l.Level.ZonesWeights.begin(), l.Level.ZonesWeights.end(),
                              [](int32_t w) { return w > 0; }));
    }
    // The bin reopens before a full tray is lost, so a patient player can always clear
    // pieces that fit nowhere.
    EXPECT_LT(l.Level.DropSection, l.Level.TimerLose);
  }
}

TEST(Campaigns, ListLevelsThatShipInTheirModesAndGetHarder) {
  struct TCase {
    uint8_t Mode;
    uint8_t Kind;
    size_t Episodes;
    size_t LevelsPerEpisode;
  };
  for (const TCase c : {TCase{kModeClassic, kLevelClassic, 9, 10}, TCase{kModeStacker, kLevelStacker, 1, 30}}) {
    SCOPED_TRACE(c.Mode == kModeClassic ? "Classic" : "Stacker");
    const TCampaign campaign = ReadCampaign(c.Mode);
    ASSERT_EQ(campaign.Episodes.size(), c.Episodes);
    std::set<std::string> names, maps, icons, backs;
    const TLevel* lastOfPrevious = nullptr;
    for (const TEpisod& e : campaign.Episodes) {
      SCOPED_TRACE(e.Name);
      EXPECT_FALSE(e.Name.empty());
      EXPECT_TRUE(maps.insert(e.Map).second) << "each episode has its own map";
      if (c.Mode == kModeClassic) {
        EXPECT_TRUE(icons.insert(e.Icon).second);
        EXPECT_TRUE(backs.insert(e.BackImage).second);
        ASSERT_FALSE(e.BonusLevel.empty()) << "the episode's bonus level";
        const TShippedLevel* bonus = Shipped(e.BonusLevel);
        ASSERT_NE(bonus, nullptr) << e.BonusLevel;
        EXPECT_EQ(bonus->Level.Kind, kLevelBonus);
        EXPECT_TRUE(names.insert(e.BonusLevel).second) << e.BonusLevel << " is listed twice";
      }
      std::set<std::pair<int32_t, int32_t>> mapCells;
      std::vector<const TLevel*> played;
      size_t sinceBonus = 0;
      for (const TEpisodLevel& l : e.Levels) {
        const TShippedLevel* level = Shipped(l.FileName);
        ASSERT_NE(level, nullptr) << l.FileName << " is listed but not shipped";
        EXPECT_TRUE(names.insert(l.FileName).second) << l.FileName << " is listed twice";
        EXPECT_EQ(level->Level.Kind, l.Bonus ? uint8_t{kLevelBonus} : c.Kind) << l.FileName;
        if (c.Mode == kModeClassic) {
          // Map tiles (a little more than 2 x 2 places) never overlap.
          for (const auto& [column, row] : mapCells)
            EXPECT_TRUE(std::abs(column - l.MapColumn) >= 3 || std::abs(row - l.MapRow) >= 3) << l.FileName;
          mapCells.insert({l.MapColumn, l.MapRow});
        }
        if (c.Mode == kModeStacker) {
          // A bonus level after every five towers.
          EXPECT_EQ(l.Bonus, sinceBonus == 5) << l.FileName;
          sinceBonus = l.Bonus ? 0 : sinceBonus + 1;
        }
        if (!l.Bonus) played.push_back(&level->Level);
      }
      ASSERT_EQ(played.size(), c.LevelsPerEpisode);
      // Through an episode a full tray is forgiven for less long, and the last level is
      // harder than the first: its pieces come faster or slide in on a slower conveyor (a
      // level whose shape is harder or easier than its neighbours' sets its own pace:
      // docs/levels.md measures the curve). No conveyor is slower than 52 pixels a second:
      // a slower one keeps the pieces sliding in while they are wanted and fills the tray.
      EXPECT_TRUE(played.back()->AddFishka < played.front()->AddFishka ||
                  played.back()->TrackSpeed < played.front()->TrackSpeed);
      for (size_t i = 1; i < played.size(); ++i)
        EXPECT_LE(played[i]->TimerLose, played[i - 1]->TimerLose) << "level " << i + 1;
      for (size_t i = 0; i < played.size(); ++i)
        EXPECT_GE(played[i]->TrackSpeed, 52) << "level " << i + 1;
      // An episode starts with a breather after the last one's hardest level: slower pieces
      // or a quicker conveyor.
      if (lastOfPrevious != nullptr) {
        EXPECT_TRUE(played.front()->AddFishka > lastOfPrevious->AddFishka ||
                    played.front()->TrackSpeed > lastOfPrevious->TrackSpeed);
      }
      lastOfPrevious = played.back();
    }
  }
}

TEST(BonusFiles, PayForEveryPieceSizeOfTheSet) {
  std::set<int32_t> sizes;
  for (const TFishkaType& t : ShippedGeometry().FishkaTypes) sizes.insert(t.FragsCount);
  auto positive = [](const TIntegers& weights) {
    return std::any_of(weights.begin(), weights.end(), [](int32_t w) { return w > 0; });
  };
  for (std::string_view name : {kBonusesClassicFile, kBonusesStackerFile, kBonusesBonusLevelFile}) {
    SCOPED_TRACE(std::string(name));
    TBonuses b;
    std::string error;
    t_Strings notes;
    ASSERT_TRUE(ReadBonusesText(ArchiveText(std::string(name)), name, b, error, &notes)) << error;
    EXPECT_TRUE(notes.empty()) << notes.front();
    for (int32_t size : sizes) {
      EXPECT_TRUE(ContainsInteger(size, b.FishkaScore.Frags)) << "score for " << size << " frags";
      EXPECT_TRUE(ContainsInteger(size, b.BigFishkaBonus.Frags)) << "gold for " << size << " frags";
    }
    EXPECT_TRUE(positive(b.FishkaBonus.Weights));
    EXPECT_TRUE(positive(b.ZonesBonus.Weights));
    EXPECT_TRUE(positive(b.FishkaBonusBig.Weights));
    EXPECT_GT(b.ShadowFishka.Gold, 0);
    // Several zones at once: 2, 3, ... without a gap.
    ASSERT_FALSE(b.MuitipleZones.CountZones.empty());
    for (size_t i = 0; i < b.MuitipleZones.CountZones.size(); ++i)
      EXPECT_EQ(b.MuitipleZones.CountZones[i], static_cast<int32_t>(i) + 2);
    // Every element can be won from a completed zone outside bonus levels.
    if (name != kBonusesBonusLevelFile) {
      for (int32_t idol : {kIdolFire, kIdolWater, kIdolAir}) {
        EXPECT_TRUE(ContainsInteger(idol, b.ZonesBonus.Idol)) << "element " << idol;
      }
    }
  }
}

TEST(AmuletCatalogue, HoldsTheTwentyAmuletsOfTheShopInItsOrder) {
  TAmulets amulets;
  std::string error;
  t_Strings notes;
  ASSERT_TRUE(ReadAmuletsText(ArchiveText(std::string(kAmuletsFile)), kAmuletsFile, amulets, error,
                              &notes))
      << error;
  EXPECT_TRUE(notes.empty()) << notes.front();
  ASSERT_EQ(amulets.size(), kShopAmulets.size());
  for (size_t i = 0; i < amulets.size(); ++i) {
    const TAmulet& a = amulets[i];
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.Name, kShopAmulets[i]);
    EXPECT_FALSE(a.Pict.empty());
    EXPECT_GT(a.Cost, 0);
    // Within an element the amulets cost more level by level.
    if (i % 4 != 0) {
      EXPECT_GT(a.Cost, amulets[i - 1].Cost);
    }
    EXPECT_EQ(a.Element, a.Name.substr(0, a.Name.size() - 1));
  }
  // What the rules read of each.
  auto at = [&](const char* name) { return FindAmulet(amulets, name); };
  for (const char* name : {"Economy1", "Economy2", "Economy3", "Economy4", "Fire1", "Fire2",
                           "Fire4", "Water1", "Water2", "Water4", "Air1", "Air2"})
    EXPECT_GT(at(name)->Power, 0) << name;
  EXPECT_GT(at("Earth1")->Time, 0);
  EXPECT_GT(at("Earth2")->Time, at("Earth1")->Time);
  EXPECT_GT(at("Air3")->Time, 0);
  EXPECT_GT(at("Air4")->BigBonusFishka, 0);
  EXPECT_TRUE(at("Fire3")->FireBigFish);
}

}  // namespace
}  // namespace zv::test
