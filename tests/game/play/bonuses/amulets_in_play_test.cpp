// Every amulet of the shipped catalogue acts in play once the player owns it: each is played
// with and without it on the same level and the same random draws, and what its rule changes
// differs — score and gold (Economy), the bin (Earth), the pieces the Fire power destroys and
// burns, the regions the Water power fills and where its pieces come from, the gems of the
// Air power and of new pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/catalogues/amulet_files.h"
#include "game/play/board/placing.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/bonuses/element_powers.h"
#include "game/play/session/game_tick.h"
#include "game/play/tray/drop_section.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

const TAmulets& ShippedAmulets() {
  static const TAmulets amulets = [] {
    TAmulets out;
    std::string text, error;
    EXPECT_TRUE(ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/content/archive/Amulets.xml", text, &error)) << error;
    EXPECT_TRUE(ReadAmuletsText(text, "Amulets.xml", out, error)) << error;
    return out;
  }();
  return amulets;
}

// A started harness on a level, owning the amulet (none when empty) from the start.
std::unique_ptr<TPlayHarness> Playing(const TLevel& level, const std::string& amulet, uint64_t seed = 11) {
  auto h = std::make_unique<TPlayHarness>(ShippedGeometry(), seed);
  h->Game.Amulets = ShippedAmulets();
  if (!amulet.empty()) h->Game.Player.ActiveAmulets.push_back(amulet);
  h->SetLevel(level);
  EXPECT_TRUE(h->Start(1000));
  return h;
}

TLevel QuietLevel(std::initializer_list<TCell> cells) {
  TLevel level = MakeLevel(cells, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  return level;
}

// A tray of pieces of growing size, for the Fire power.
void FillTray(TPlayHarness& h, int32_t pieces) {
  const char* types[] = {"Tri1", "Half1", "Sqr1", "Rect1", "Long1"};
  for (int32_t i = 0; i < pieces; ++i) AddTrayPiece(h, types[i % 5], 60.0 + 95 * i);
}

int32_t ScoreOf100(const std::string& amulet) {
  auto h = Playing(QuietLevel({{3, 3, 0}}), amulet);
  AddScore(h->Session, 100, 0);
  return h->Game.Player.Score;
}

int32_t GoldOf100(const std::string& amulet) {
  auto h = Playing(QuietLevel({{3, 3, 0}}), amulet);
  AddScore(h->Session, 0, 100);
  return h->Game.Player.Money;
}

// How long the bin stays closed after a drop.
int32_t BinClosedMs(const std::string& amulet) {
  auto h = Playing(QuietLevel({{3, 3, 0}}), amulet);
  AddTrayPiece(*h, "Sqr1", 300);
  if (!h->TakeTrayPiece(0)) return -1;
  h->MouseTo({40, 140});
  h->Click();
  const int32_t dropped = h->Now();
  while (!h->Play.DropOpen && h->Now() - dropped < 20000) h->Advance(20, 20);
  return h->Now() - dropped;
}

// 1 when a click on the closed bin gives the dropped piece back, as a shadow piece: 2.
int32_t TakenBackFromBin(const std::string& amulet) {
  auto h = Playing(QuietLevel({{3, 3, 0}}), amulet);
  AddTrayPiece(*h, "Sqr1", 300);
  if (!h->TakeTrayPiece(0)) return -1;
  h->MouseTo({40, 140});
  h->Click();
  h->Advance(500);
  h->MouseTo({40, 120});
  h->Click();
  if (h->Play.Held < 0) return 0;
  return h->Held()->Shadow ? 2 : 1;
}

// A tray of nine pieces after the Fire power.
std::unique_ptr<TPlayHarness> AfterFire(const std::string& amulet) {
  auto h = Playing(QuietLevel({{3, 3, 0}}), amulet);
  FillTray(*h, 9);
  h->Game.Player.Fire = 1;
  UseElementPower(h->Session, kElementFire);
  return h;
}

int32_t FireDestroyed(const std::string& amulet) { return 9 - static_cast<int32_t>(AfterFire(amulet)->TraySize()); }

// The area of the pieces left on the tray after Fire: the biggest first leaves less.
int32_t FireLeftArea(const std::string& amulet) {
  auto h = AfterFire(amulet);
  int32_t area = 0;
  for (size_t i = 0; i < h->TraySize(); ++i) area += h->TrayPiece(i)->Width * h->TrayPiece(i)->Height;
  return area;
}

int32_t FireBurning(const std::string& amulet) {
  auto h = AfterFire(amulet);
  int32_t burning = 0;
  for (size_t i = 0; i < h->TraySize(); ++i) burning += h->TrayPiece(i)->Burning;
  return burning;
}

// Ten separate single cells: the rain fills one per drop of its count.
TLevel TenCells() {
  return QuietLevel({{2, 1, 0}, {2, 3, 1}, {2, 5, 2}, {2, 7, 3}, {2, 9, 4},
                     {5, 1, 5}, {5, 3, 6}, {5, 5, 7}, {5, 7, 8}, {5, 9, 9}});
}

int32_t RainedCells(const std::string& amulet) {
  auto h = Playing(TenCells(), amulet);
  h->Game.Player.Water = 1;
  UseElementPower(h->Session, kElementWater);
  return static_cast<int32_t>(std::count_if(h->Level.FragOwner.begin(), h->Level.FragOwner.end(),
                                             [](int32_t o) { return o >= 0; })) / 4;
}

int32_t TrayAfterRain(const std::string& amulet) {
  auto h = Playing(TenCells(), amulet);
  for (int32_t i = 0; i < 4; ++i) AddTrayPiece(*h, "Sqr1", 60.0 + 95 * i);
  h->Game.Player.Water = 1;
  UseElementPower(h->Session, kElementWater);
  return static_cast<int32_t>(h->TraySize());
}

int32_t FragsAfterRain(const std::string& amulet) {
  auto h = Playing(QuietLevel({{6, 6, 0}, {6, 7, 0}}), amulet);
  h->Game.Player.Water = 1;
  UseElementPower(h->Session, kElementWater);
  h->Advance(2600);
  return static_cast<int32_t>(h->Level.Frags.size());
}

// The gems the Air power gives to a tray of eight pieces without one, and the big ones among
// them (over `rounds` levels with their own draws).
std::pair<int32_t, int32_t> AirPower(const std::string& amulet, int32_t rounds) {
  int32_t gems = 0, big = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    auto h = Playing(QuietLevel({{3, 3, 0}}), amulet, 11 + static_cast<uint64_t>(round));
    FillTray(*h, 8);
    for (size_t i = 0; i < h->TraySize(); ++i) h->TrayPiece(i)->BonusGem = kNoBonusGem;
    h->Game.Player.Air = 1;
    UseElementPower(h->Session, kElementAir);
    for (size_t i = 0; i < h->TraySize(); ++i) {
      gems += h->TrayPiece(i)->BonusGem != kNoBonusGem;
      big += h->TrayPiece(i)->BonusGem == kBigBonusGem;
    }
  }
  return {gems, big};
}
int32_t AirGems(const std::string& amulet) { return AirPower(amulet, 1).first; }
int32_t AirBigGems(const std::string& amulet) { return AirPower(amulet, 10).second; }

// Gems on 300 new pieces.
int32_t NewPieceGems(const std::string& amulet) {
  TLevel level = QuietLevel({{3, 3, 0}});
  level.TimeBonusFishka = 0.2;
  auto h = Playing(level, amulet);
  int32_t gems = 0;
  for (int32_t i = 0; i < 300; ++i) {
    const int32_t f = AddTrayPiece(*h, "Sqr1");
    gems += f >= 0 && h->Play.Fishkas[static_cast<size_t>(f)].BonusGem != kNoBonusGem;
    if (f >= 0) DelFishka(h->Session, f);
  }
  return gems;
}

struct TAmuletCase {
  const char* Name;
  std::function<int32_t(const std::string&)> Measure;
  int32_t Without;  // the value without the amulet; with it the value must differ
};

TEST(AmuletsInPlay, EachAmuletChangesWhatItsRuleDoes) {
  ASSERT_EQ(ShippedAmulets().size(), 20u);
  const TAmuletCase cases[] = {
      {"Economy1", ScoreOf100, 100},   {"Economy2", ScoreOf100, 100},   {"Economy3", GoldOf100, 100},
      {"Economy4", GoldOf100, 100},    {"Earth1", BinClosedMs, -1},     {"Earth2", BinClosedMs, -1},
      {"Earth3", TakenBackFromBin, 0}, {"Earth4", TakenBackFromBin, 0}, {"Fire1", FireDestroyed, 3},
      {"Fire2", FireDestroyed, 3},     {"Fire3", FireLeftArea, -1},     {"Fire4", FireBurning, 0},
      {"Water1", RainedCells, 3},      {"Water2", RainedCells, 3},      {"Water3", TrayAfterRain, 4},
      {"Water4", FragsAfterRain, 8},   {"Air1", AirGems, 3},            {"Air2", AirGems, 3},
      {"Air3", NewPieceGems, -1},      {"Air4", AirBigGems, 0},
  };
  for (const TAmuletCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t without = c.Measure(""), with = c.Measure(c.Name);
    if (c.Without >= 0) {
      EXPECT_EQ(without, c.Without);
    }
    EXPECT_NE(with, without);
    const TAmulet* a = FindAmulet(ShippedAmulets(), c.Name);
    ASSERT_NE(a, nullptr);
    const std::string name = c.Name;
    // The direction and size each rule gives.
    if (name == "Economy1" || name == "Economy2") {
      EXPECT_EQ(with, 100 + a->Power);
    }
    if (name == "Economy3" || name == "Economy4") {
      EXPECT_EQ(with, 100 + a->Power);
    }
    if (name == "Earth1" || name == "Earth2") {
      EXPECT_LT(with, without);
    }
    if (name == "Earth3") {
      EXPECT_EQ(with, 1);
    }
    if (name == "Earth4") {
      EXPECT_EQ(with, 2);
    }
    if (name == "Fire1" || name == "Fire2") {
      EXPECT_EQ(with, 3 + a->Power);
    }
    if (name == "Fire3") {
      EXPECT_LT(with, without);
    }
    if (name == "Fire4") {
      EXPECT_EQ(with, a->Power);
    }
    if (name == "Water1" || name == "Water2") {
      EXPECT_EQ(with, 3 + a->Power);
    }
    if (name == "Water3") {
      EXPECT_LT(with, without);
    }
    if (name == "Water4") {
      EXPECT_GT(with, without);
    }
    if (name == "Air1" || name == "Air2") {
      EXPECT_EQ(with, 3 + a->Power);
    }
    if (name == "Air3") {
      EXPECT_GT(with, without);
    }
    if (name == "Air4") {
      EXPECT_GT(with, 0);  // big gems among them
    }
  }
}

}  // namespace
}  // namespace zv::test
