// Putting pieces on the board and taking them back: the fit where the mouse holds the piece,
// turning, the put-down score paid once, zones completed with their rewards and sounds,
// several zones at once, winning, shadow pieces, and the removal of pieces.
#include <gtest/gtest.h>

#include "game/geometry/board_transform.h"
#include "game/play/board/placing.h"
#include "game/play/board/shadow_fishka.h"
#include "game/play/board/zones.h"
#include "game/play/bonuses/bonus_payout.h"
#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"
#include "tests/game/play/play_fixtures.h"

namespace zv::test {
namespace {

// Small, distinct values let each payout be traced to one entry. FishkaScore pairs scores with
// frag counts, so a 4-frag Sqr1 scores 10 and an 8-frag Rect1 scores 30. BigFishkaBonus gives 5
// gold for 8 frags, a completed zone pays 7, two zones at once pay 100 score and 20 money, and a
// shadow piece pays 3.
void SetBonusTables(TGame& game) {
  TBonuses& b = game.Bonuses;
  b.FishkaScore = {{10, 30}, {4, 8}};
  b.BigFishkaBonus = {{5}, {8}};
  b.ZonesBonus = {{7}, {1}, {1}, {"efZoneGold.xml"}};
  b.MuitipleZones = {{100, 300}, {20, 60}, {2, 3}, {"efMulti.xml", ""}};
  b.FishkaBonus = {{11, 0}, {1, 0}, {"efGemGold.xml", ""}};
  b.ShadowFishka = {3, "efShadow.xml"};
}

// The bonus tables are set after the harness has started, so they are the ones that later puts
// read.
std::unique_ptr<TPlayHarness> TwoZones(std::initializer_list<TCell> cells) {
  TLevel level = MakeLevel(cells, {{"Sqr1", 1}, {"Rect1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  auto h = StartedHarness(level);
  SetBonusTables(h->Game);
  return h;
}

TEST(Placing, PutDownScoresOnceAndACompletedZonePays) {
  // Cells (2,3) and (2,4) form zone 0, and (2,6) alone forms zone 1, so one square on (2,6)
  // completes exactly one zone.
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}, {2, 6, 1}});
  AddTrayPiece(*h, "Sqr1", 100);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(2, 6)));
  const TFishka& f = h->Play.Fishkas[0];
  EXPECT_EQ(f.State, kFishkaOnBoard);
  // A cell is 35 pixels, so cell (2,6) puts the piece's corner at (210, 70).
  EXPECT_EQ(f.X, 6 * 35);
  EXPECT_EQ(f.Y, 2 * 35);
  EXPECT_EQ(h->Game.Player.Score, 10);
  EXPECT_EQ(h->Game.Player.Money, 7);  // the zone's reward
  EXPECT_EQ(h->Game.Player.Fire, 1);
  EXPECT_EQ(h->Host.SoundCount("PutOnLevel"), 1);
  EXPECT_EQ(h->Host.SoundCount("ZonComplete"), 1);
  EXPECT_EQ(h->Host.SoundCount("PlusToFire"), 1);
  // The element flies from the zone to its counter.
  ASSERT_EQ(h->Host.EffectCount("efPowerToFire.xml"), 1);
  EXPECT_EQ(h->Host.FlightTargets, (std::vector<std::string>{"WGame_LFireCount"}));
  EXPECT_EQ(h->Host.EffectCount("efSparkleZone.xml"), 1);
  EXPECT_EQ(h->Host.EffectCount("efZoneGold.xml"), 1);
  EXPECT_EQ(h->Host.PropertyOf("WGame_LScoreCount", "Caption"), "10");
  EXPECT_EQ(h->Host.PropertyOf("WGame_BSave", "Visible"), "True");
  // Each frag of the cell now records piece 0, which is its index in Fishkas.
  for (int32_t frag : CellFrags(2, 6))
    EXPECT_EQ(h->Level.FragOwner[LevelFragIndex(h->Level, frag)], 0);
  EXPECT_TRUE(h->Level.ZonesStatus[1].Complete);
  EXPECT_FALSE(h->Level.AllZonesComplete);

  // Taken back the zone is open again; put again nothing more is paid.
  ASSERT_TRUE(h->TakeBackAt(FragNumber(2, 6, 2)));
  // Taking the piece back reopens zone 1 and frees its frags. Putting it again leaves score, money
  // and the ZonComplete count unchanged, so the put-down score and the zone reward are paid only
  // once.
  EXPECT_FALSE(h->Level.ZonesStatus[1].Complete);
  EXPECT_EQ(h->Play.Fishkas[0].State, kFishkaHeld);
  for (int32_t frag : CellFrags(2, 6)) EXPECT_EQ(h->Level.FragOwner[LevelFragIndex(h->Level, frag)], -1);
  ASSERT_TRUE(h->PutOnPlacement(CellFrags(2, 6)));
  EXPECT_EQ(h->Game.Player.Score, 10);
  EXPECT_EQ(h->Game.Player.Money, 7);
  EXPECT_EQ(h->Host.SoundCount("ZonComplete"), 1);
}

TEST(Placing, FillingEveryZoneWinsOnTheNextTick) {
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}, {2, 6, 1}});
  AddTrayPiece(*h, "Rect1", 100);
  AddTrayPiece(*h, "Sqr1", 300);
  TIntegers two = CellFrags(2, 3);
  for (int32_t f : CellFrags(2, 4)) two.push_back(f);
  // The second put also uses tray slot 0, because the Sqr1 moves into that slot once the Rect1 has
  // left the tray.
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", two));
  EXPECT_EQ(h->Game.Player.Score, 30);
  EXPECT_EQ(h->Game.Player.Money, 5 + 7);  // the big piece's gold and the zone's
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(2, 6)));
  EXPECT_TRUE(h->Level.AllZonesComplete);
  // Winning is deferred: CompleteAt is stamped with the current time, and Won only turns true on a
  // tick 20 later.
  EXPECT_EQ(h->Play.CompleteAt, h->Now());
  EXPECT_FALSE(h->Won());
  h->Tick(h->Now() + 20);
  EXPECT_TRUE(h->Won());
}

TEST(Placing, TwoZonesAtOncePayTheMultipleZonesEntry) {
  // Zone 0 is (2,3) and zone 1 is (2,4), so a single Rect1 completes both at once.
  auto h = TwoZones({{2, 3, 0}, {2, 4, 1}});
  AddTrayPiece(*h, "Rect1", 100);
  TIntegers two = CellFrags(2, 3);
  for (int32_t f : CellFrags(2, 4)) two.push_back(f);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", two));
  EXPECT_EQ(h->Host.SoundCount("ZonComplete2"), 1);
  EXPECT_EQ(h->Host.SoundCount("ZonComplete"), 0);
  EXPECT_EQ(h->Game.Player.Score, 30 + 100);
  // Money is 5 for the big piece, plus 7 for each of the two zones, plus 20 from the MuitipleZones
  // entry for two zones. ZonComplete2 plays in place of ZonComplete.
  EXPECT_EQ(h->Game.Player.Money, 5 + 2 * 7 + 20);
  EXPECT_EQ(h->Host.EffectCount("efMulti.xml"), 1);  // count - 1 times
}

TEST(Placing, AnOccupiedPlaceRefusesThePieceWithNoPlase) {
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}, {2, 6, 1}});
  AddTrayPiece(*h, "Sqr1", 100);
  AddTrayPiece(*h, "Sqr1", 300);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(2, 6)));
  ASSERT_TRUE(h->TakeTrayPiece(0));
  // The second square is refused on the occupied cell: NoPlase plays, the piece stays held and
  // Fits is false.
  EXPECT_FALSE(h->PutOnPlacement(CellFrags(2, 6)));
  EXPECT_EQ(h->Host.SoundCount("NoPlase"), 1);
  EXPECT_GE(h->Play.Held, 0);
  EXPECT_FALSE(h->Play.Fits);
  // Over a free cell the fit follows the mouse.
  h->MouseTo(h->FragScreenCentre(FragNumber(2, 3, 0)));
  // Moving 8 pixels below the frag's centre recomputes the fit, and the placement now starts at
  // frag (2,3,0).
  h->MouseTo({h->Session.Extra.Mouse.X, h->Session.Extra.Mouse.Y + 8});
  EXPECT_TRUE(h->Play.Fits);
  EXPECT_EQ(h->Play.Placement[0], FragNumber(2, 3, 0));
}

TEST(Placing, TurningFollowsTheRotationChainBothWays) {
  auto h = TwoZones({{2, 3, 0}});
  AddTrayPiece(*h, "Half1", 100);
  ASSERT_TRUE(h->TakeTrayPiece(0));
  // Three forward turns go Half1, Half2, Half3; backward turns then go Half2, Half1 and wrap to
  // Half4. Each of the five turns plays Rotate once.
  const std::pair<bool, const char*> steps[] = {
      {false, "Half2"}, {false, "Half3"}, {true, "Half2"}, {true, "Half1"}, {true, "Half4"}};
  for (const auto& [backwards, name] : steps) {
    ASSERT_TRUE(h->Turn(backwards));
    EXPECT_EQ(h->Held()->FishkaType, TypeNamed(name));
  }
  EXPECT_EQ(h->Host.SoundCount("Rotate"), 5);
  // The turned piece stays centred on the mouse.
  EXPECT_EQ(h->Held()->X, h->Session.Extra.Mouse.X - h->Held()->Width / 2);
}

TEST(Placing, AZoneWithoutFragsIsRewardedSilently) {
  // Only zones 0 and 2 have cells, yet ZonesStatus has three entries. The empty zone 1 starts
  // complete and rewarded, with no sound and no money. AllZonesComplete stays false because zones
  // 0 and 2 are still open.
  auto h = TwoZones({{2, 3, 0}, {2, 5, 2}});  // zone number 1 has no frags
  ASSERT_EQ(h->Level.ZonesStatus.size(), 3u);
  EXPECT_TRUE(h->Level.ZonesStatus[1].Complete);
  EXPECT_TRUE(h->Level.ZonesStatus[1].Rewarded);
  EXPECT_EQ(h->Host.SoundCount("ZonComplete"), 0);
  EXPECT_EQ(h->Game.Player.Money, 0);
  EXPECT_FALSE(h->Level.AllZonesComplete);
}

TEST(Placing, ABonusGemPaysFromTheFishkaBonusTable) {
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}});
  const int32_t f = AddTrayPiece(*h, "Sqr1", 100);
  // Cell (2,4) stays empty, so zone 0 is not completed and the money of 11 comes from the gem
  // alone. The gem is cleared to kNoBonusGem once it has paid.
  h->Play.Fishkas[f].BonusGem = kBonusGem;
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(2, 3)));
  EXPECT_EQ(h->Host.SoundCount("GetBonus"), 1);
  EXPECT_EQ(h->Host.SoundCount("Coints"), 1);
  EXPECT_EQ(h->Game.Player.Money, 11);
  EXPECT_EQ(h->Host.EffectCount("efGemGold.xml"), 1);
  EXPECT_EQ(h->Host.EffectCount("efSparkleFishka.xml"), 0);  // a gem piece has no sparkle
  EXPECT_EQ(h->Play.Fishkas[f].BonusGem, kNoBonusGem);
}

TEST(Scoring, EconomyAmuletsAddTheirPercentAndEditorPlayPaysNothing) {
  auto h = TwoZones({{2, 3, 0}});
  // Economy2 has a table entry but is not active, and Economy4 is active but has no entry in
  // Amulets.
  h->Game.Amulets = {Amulet("Economy1", 50), Amulet("Economy3", 10), Amulet("Economy2", 99)};
  h->Game.Player.ActiveAmulets = {"Economy1", "Economy3", "Economy4"};  // Economy4 unknown
  AddScore(h->Session, 100, 55);
  EXPECT_EQ(h->Game.Player.Score, 150);
  EXPECT_EQ(h->Game.Player.Money, 60);
  // In editor play AddScore leaves the score unchanged.
  h->Game.PlaySource = kPlayFromEditor;
  AddScore(h->Session, 100, 55);
  EXPECT_EQ(h->Game.Player.Score, 150);
}

TEST(Scoring, TablesThatLackAnEntryPayNothing) {
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}});
  // With lists of unequal length, Rect1's 8 frags find no score, so the score stays 0. With a zone
  // weight of zero no reward is chosen, so money is only the big piece's 5 and the elements stay
  // 0. Neither case writes a log line.
  h->Game.Bonuses.FishkaScore = {{10}, {4, 8}};  // no score for 8 frags: lists of unequal length
  h->Game.Bonuses.ZonesBonus = {{7}, {0}, {9}, {}};  // zero weight: nothing chosen
  AddTrayPiece(*h, "Rect1", 100);
  TIntegers two = CellFrags(2, 3);
  for (int32_t f : CellFrags(2, 4)) two.push_back(f);
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Rect1", two));
  EXPECT_EQ(h->Game.Player.Score, 0);
  EXPECT_EQ(h->Game.Player.Money, 5);
  EXPECT_EQ(h->Game.Player.Fire + h->Game.Player.Water + h->Game.Player.Air, 0);
  EXPECT_TRUE(h->Host.LogLines.empty());
}

TEST(ShadowPieces, FitBesideTheLevelAndAddAZone) {
  TLevel level = MakeLevel({{2, 3, 0}}, {{"Sqr1", 1}});
  level.TrackSpeed = 0;
  level.AddFishka = 1000000;
  auto h = StartedHarness(level);
  SetBonusTables(h->Game);
  const int32_t f = AddTrayPiece(*h, "Sqr1", 100);
  h->Play.Fishkas[f].Shadow = 1;
  ASSERT_TRUE(h->TakeTrayPiece(0));
  struct TCase {
    int32_t Row, Column;
    bool Fits;
  };
  // Beside the cell; away from it; over it; in column 20; below frag 1288.
  for (const TCase& c : {TCase{2, 5, false}, TCase{2, 3, false}, TCase{13, 0, false},
                         TCase{2, 20, false}, TCase{2, 4, true}}) {
    // Each case starts with a move to the corner, so every position is reached from the same
    // place.
    h->MouseTo({0, 0});
    h->MouseTo({h->FragScreenCentre(FragNumber(c.Row, c.Column, 0)).X,
                h->FragScreenCentre(FragNumber(c.Row, c.Column, 0)).Y + 8});
    EXPECT_EQ(h->Play.Fits, c.Fits) << c.Row << "," << c.Column;
  }
  // Clicking turns the shadow piece into level: its 4 frags join the level's 4 to make 8, and it
  // becomes zone 1, marked IsShadow. It pays 3 money and plays one efSparkleFrag per frag.
  h->Click();
  EXPECT_EQ(h->Play.Held, -1);
  EXPECT_TRUE(h->Play.Fishkas.empty());  // the shadow piece itself is gone
  EXPECT_EQ(h->Level.Frags.size(), 8u);
  ASSERT_EQ(h->Level.ZonesStatus.size(), 2u);
  EXPECT_TRUE(h->Level.ZonesStatus[1].IsShadow);
  EXPECT_EQ(h->Level.ZonesStatus[1].Frags, CellFrags(2, 4));
  EXPECT_EQ(h->Game.Player.Money, 3);
  EXPECT_EQ(h->Host.SoundCount("PutShadowOnLevel"), 1);
  EXPECT_EQ(h->Host.EffectCount("efSparkleFrag.xml"), 4);
  // A frag of cell (2,5), beside the new shadow cell, is now listed in OuterFrags.
  EXPECT_TRUE(ContainsInteger(FragNumber(2, 5, 3), h->Level.OuterFrags));
  EXPECT_EQ(h->Game.Locations.size(), 1u);
  // The new cell touches (2,3), so the free regions merge into one of 8 frags.
  EXPECT_EQ(h->Game.Locations[0].Count, 8);
}

TEST(ShadowPieces, TheEdgeOfTheShadowAreaIsFrag1288AndColumn19) {
  // A level cell at (14, 1) and (1, 18): the shadow cell (14, 0) holds frags past 1288; the
  // cell (1, 19) is the last column allowed.
  TLevel level = MakeLevel({{14, 1, 0}, {1, 18, 1}}, {{"Sqr1", 1}});
  auto h = StartedHarness(level);
  const int32_t sqr = TypeNamed("Sqr1");
  auto fitsAt = [&](int32_t row, int32_t column) {
    TFishka f;
    f.FishkaType = sqr;
    f.Shadow = 1;
    SizeFishkaToPicture(h->Session, f);
    const TPoint s = BoardToScreen({column * 35, row * 35}, {0, 0, 0});
    f.X = s.X;
    f.Y = s.Y;
    // ShadowFits is called directly on a piece that is not held, so only the position decides the
    // result.
    return ShadowFits(h->Session, f).Fits;
  };
  EXPECT_FALSE(fitsAt(14, 0));
  EXPECT_TRUE(fitsAt(1, 19));
  EXPECT_FALSE(fitsAt(1, 20));  // would touch nothing anyway, and column 20 is refused
}

// Piece 0 is on the board, piece 1 is in the tray and piece 2 is held.
TEST(DelFishka, LaterReferencesMoveDownAndTheRemovedOnesGo) {
  auto h = TwoZones({{2, 3, 0}, {2, 4, 0}});
  AddTrayPiece(*h, "Sqr1", 100);  // 0
  AddTrayPiece(*h, "Sqr1", 200);  // 1
  AddTrayPiece(*h, "Sqr1", 300);  // 2
  ASSERT_TRUE(PutTrayPiece(*h, 0, "Sqr1", CellFrags(2, 3)));  // piece 0 on the board
  ASSERT_TRUE(h->TakeTrayPiece(1));                          // piece 2 held
  ASSERT_EQ(h->Play.Held, 2);
  h->Level.Zons.resize(1);
  h->Level.Zons[0].Riders = {0, 1, 2};
  // Deleting piece 1 empties the tray stack, drops 1 from Riders and renumbers the later
  // references, so Held goes from 2 to 1 and rider 2 becomes 1.
  DelFishka(h->Session, 1);
  EXPECT_EQ(h->Play.Fishkas.size(), 2u);
  EXPECT_TRUE(h->Play.TStack.empty());
  EXPECT_EQ(h->Play.Held, 1);
  EXPECT_EQ(h->Level.Zons[0].Riders, (TIntegers{0, 1}));
  EXPECT_EQ(h->Level.FragOwner[LevelFragIndex(h->Level, FragNumber(2, 3, 0))], 0);
  // Deleting the board piece frees its frags, and the held piece moves down to index 0.
  DelFishka(h->Session, 0);
  EXPECT_EQ(h->Level.FragOwner[LevelFragIndex(h->Level, FragNumber(2, 3, 0))], -1);
  EXPECT_EQ(h->Play.Held, 0);
  // Deleting the held piece itself sets Held to -1. An index past the end, such as 5, changes
  // nothing.
  DelFishka(h->Session, 0);
  EXPECT_EQ(h->Play.Held, -1);
  DelFishka(h->Session, 5);  // nothing there
  EXPECT_TRUE(h->Play.Fishkas.empty());
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(PlayFailures, AreLoggedAsErrorAndPlayGoesOn) {
  auto h = StartedHarness(MakeLevel({{2, 3, 0}}, {{"Sqr1", 1}}));
  // GuardPlay catches the exception, logs "Error " followed by the given name, and returns false.
  // A call that does not throw returns true and logs nothing.
  const bool ok = GuardPlay(h->Session, "AddFishka", [] { throw std::runtime_error("broken"); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(h->Host.LogLines, (std::vector<std::string>{"Error AddFishka"}));
  EXPECT_TRUE(GuardPlay(h->Session, "DelFishka", [] {}));
  EXPECT_EQ(h->Host.LogLines.size(), 1u);
  // Returning a piece when nothing is held fails quietly; a tray with no room raises nothing.
  EXPECT_FALSE(PutFishkaBackInSteck(h->Session));
}

}  // namespace
}  // namespace zv::test
