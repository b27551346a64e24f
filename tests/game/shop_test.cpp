// The shop between levels: its places for the catalogue, asking about an amulet with and
// without the gold for it, buying once and only once, the player's row on later visits, and
// the way back to the between-level screen of the mode.
#include <gtest/gtest.h>

#include <cstring>

#include "game/progression/shop.h"
#include "tests/game/progression_fixtures.h"

namespace zv::test {
namespace {

// Builds the shop catalogue from kShopAmulets, taking each name's last character as its level: the
// cost is 100 times that digit, and the picture depends on the prefix. For example, "Economy2"
// gets ring2_1.png, "Air3" gets AmuletAir3.png, and "Earth2" falls through to bowl2.png at cost
// 200. Every name must end in a single digit for std::stoi to parse it.
TAmulets Catalogue() {
  TAmulets amulets;
  for (const char* name : kShopAmulets) {
    TAmulet a;
    a.Name = name;
    const std::string n(name);
    const std::string level = n.substr(n.size() - 1);
    a.Pict = n.rfind("Economy", 0) == 0 ? (level == "2" ? "ring2_1.png" : "ring" + level + ".png")
             : n.rfind("Air", 0) == 0   ? "AmuletAir" + level + ".png"
                                        : "bowl" + level + ".png";
    a.Cost = 100 * std::stoi(level);
    amulets.push_back(a);
  }
  return amulets;
}

// Every test starts between levels with this catalogue and 250 gold.
class ShopTest : public ::testing::Test {
protected:
  void SetUp() override {
    rig.H.Game.Amulets = Catalogue();
    rig.H.Game.GameState = kStateBetweenLevels;
    // PrevMoney is set alongside Money so that a test can see whether buying moves it too.
    rig.Player().Money = rig.Player().PrevMoney = 250;
  }
  // Maps a name to its index in kShopAmulets, which is also its index in shop.Places and in the
  // catalogue; returns -1 for a name that is not listed.
  int32_t Place(const std::string& name) const {
    for (size_t i = 0; i < kShopAmulets.size(); ++i)
      if (kShopAmulets[i] == name) return static_cast<int32_t>(i);
    return -1;
  }
  std::string Prop(const std::string& widget, const std::string& property) const {
    return rig.H.Host.PropertyOf(widget, property);
  }
  TCampaignRig rig;
  TShopState shop;
};

// Effect files rename some prefixes (Economy to Ring, Water to Bowl, Air to AirAmulet), and a
// prefix that is not known gives an empty name. The info panel name drops a leading "small" or
// "Small".
TEST(ShopPictures, SmallPicturesEffectsAndPanelsFollowTheirNames) {
  TAmulet ring;
  ring.Name = "Economy2";
  ring.Pict = "ring2_1.png";
  EXPECT_EQ(AmuletSmallPicture(ring), "smallring2_1.png");
  TAmulet air;
  air.Name = "Air3";
  air.Pict = "AmuletAir3.png";
  EXPECT_EQ(AmuletSmallPicture(air), "SmallAmuletAir3.png");
  EXPECT_EQ(AmuletEffectFile("Economy1"), "efRing1.xml");
  EXPECT_EQ(AmuletEffectFile("Earth4"), "efEarth4.xml");
  EXPECT_EQ(AmuletEffectFile("Fire2"), "efFire2.xml");
  EXPECT_EQ(AmuletEffectFile("Water3"), "efBowl3.xml");
  EXPECT_EQ(AmuletEffectFile("Air1"), "efAirAmulet1.xml");
  EXPECT_EQ(AmuletEffectFile("Wind1"), "");
  EXPECT_EQ(AmuletInfoPanel("Fire1"), "WAmuletInfo_TFFire1");
  EXPECT_EQ(AmuletInfoPanel("smallFire1"), "WAmuletInfo_TFFire1");
  EXPECT_EQ(AmuletInfoPanel("SmallAmuletAir2"), "WAmuletInfo_TFAmuletAir2");
}

TEST_F(ShopTest, OpensWithTheGoldAndTheOwnedAmuletsInThePlayersRow) {
  // An amulet the player already owns opens as a bought place: its button is hidden and its label
  // shows the small picture. Fire2 takes the bowl picture from Catalogue.
  rig.Player().ActiveAmulets = {"Fire2"};
  OpenShop(rig.P, shop);
  EXPECT_EQ(rig.H.Game.GameState, kStateShop);
  EXPECT_TRUE(rig.FormShown("WShop"));
  EXPECT_EQ(Prop("WShop_LMoneyCount", "Caption"), "250");
  // There is one place for each of the 20 kShopAmulets entries.
  ASSERT_EQ(shop.Places.size(), 20u);
  EXPECT_TRUE(shop.Places[static_cast<size_t>(Place("Fire2"))].Bought);
  EXPECT_EQ(Prop("WShop_BFire2", "Visible"), "False");
  EXPECT_EQ(Prop("WShop_LFire2", "Visible"), "True");
  EXPECT_EQ(Prop("WShop_LFire2", "Picture"), "smallbowl2.png");
  EXPECT_EQ(Prop("WShop_BFire1", "Visible"), "True");
  EXPECT_EQ(Prop("WShop_LFire1", "Visible"), "False");
}

TEST_F(ShopTest, AskingShowsTheBuyButtonOnlyWhenTheGoldSuffices) {
  OpenShop(rig.P, shop);
  const struct {
    const char* Name;
    int32_t Money;
    bool Buy;
  } cases[] = {{"Water2", 200, true}, {"Water2", 199, false}, {"Air1", 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name + std::string(" with ") + std::to_string(c.Money));
    rig.Player().Money = c.Money;
    // The count is read before asking, so exactly one more of the expected sound must follow.
    const int32_t sounds = rig.H.Host.SoundCount(c.Buy ? "SelectAmulet" : "NoMoney");
    AskAmulet(rig.P, shop, Place(c.Name), rig.Now());
    EXPECT_EQ(rig.H.Host.SoundCount(c.Buy ? "SelectAmulet" : "NoMoney"), sounds + 1);
    EXPECT_EQ(Prop("WAmuletInfo_TFButtons1", "Visible"), c.Buy ? "True" : "False");
    EXPECT_EQ(Prop("WAmuletInfo_TFButtons2", "Visible"), c.Buy ? "False" : "True");
    EXPECT_EQ(Prop(std::string("WAmuletInfo_TF") + c.Name, "Visible"), "True");
    // The expected cost comes from the name's last digit: "Water2" gives '2' - '0' = 2, so "200".
    EXPECT_EQ(Prop("WAmuletInfo_LCostCount", "Caption"), std::to_string(100 * (c.Name[std::strlen(c.Name) - 1] - '0')));
    EXPECT_EQ(rig.H.Game.SelectedAmulet.Name, c.Name);
    EXPECT_EQ(rig.H.Host.Forms.back(), "WAmuletInfo");
    // Asking again while it is selected does nothing.
    const size_t forms = rig.H.Host.Forms.size();
    AskAmulet(rig.P, shop, Place(c.Name), rig.Now());
    EXPECT_EQ(rig.H.Host.Forms.size(), forms);
    // The panel has to be closed and hidden before the next case asks about another amulet.
    CloseAmuletInfo(rig.P, shop);
    EXPECT_EQ(Prop(std::string("WAmuletInfo_TF") + c.Name, "Visible"), "False");
  }
}

TEST_F(ShopTest, BuyingTakesTheCostOnceAndTheAmuletFliesToThePlayersRow) {
  OpenShop(rig.P, shop);
  AskAmulet(rig.P, shop, Place("Earth2"), rig.Now());
  // Earth2 costs 200 of the 250 gold, which leaves 50.
  ASSERT_TRUE(BuyAmulet(rig.P, shop, 5000));
  EXPECT_FALSE(BuyAmulet(rig.P, shop, 5010));  // a second click of the button buys nothing
  EXPECT_EQ(rig.Player().Money, 50);
  EXPECT_EQ(rig.Player().PrevMoney, 50);  // losing the next level cannot give the gold back
  EXPECT_EQ(rig.Player().ActiveAmulets, (t_Strings{"Earth2"}));
  EXPECT_EQ(rig.H.Host.SoundCount("BuyAmulet"), 1);
  EXPECT_EQ(rig.H.Host.SoundCount("MoveAmulet"), 1);
  EXPECT_EQ(Prop("WShop_LMoneyCount", "Caption"), "50");
  EXPECT_EQ(Prop("WShop_BEarth2", "Visible"), "False");
  EXPECT_FALSE(rig.Host.SaveStates.empty());  // the purchase is kept
  // The small picture shows in the row once the flight has ended.
  LandFlyingAmulet(rig.P, shop, 5000 + kAmuletFlightMs - 1);
  EXPECT_EQ(shop.Flying, Place("Earth2"));
  LandFlyingAmulet(rig.P, shop, 5000 + kAmuletFlightMs);
  EXPECT_EQ(shop.Flying, -1);
  EXPECT_EQ(Prop("WShop_LEarth2", "Visible"), "True");
  // A bought place cannot be asked again, and stays bought on the next visit.
  const size_t forms = rig.H.Host.Forms.size();
  AskAmulet(rig.P, shop, Place("Earth2"), rig.Now());
  EXPECT_EQ(rig.H.Host.Forms.size(), forms);
  // Reopening the shop rebuilds the places from ActiveAmulets, so the purchase has to survive
  // that.
  OpenShop(rig.P, shop);
  EXPECT_TRUE(shop.Places[static_cast<size_t>(Place("Earth2"))].Bought);
  EXPECT_EQ(Prop("WShop_LEarth2", "Visible"), "True");
}

TEST_F(ShopTest, NotEnoughGoldBuysNothing) {
  // 99 gold is one short of Economy1's cost of 100.
  rig.Player().Money = 99;
  OpenShop(rig.P, shop);
  AskAmulet(rig.P, shop, Place("Economy1"), rig.Now());
  EXPECT_EQ(rig.H.Host.SoundCount("NoMoney"), 1);
  EXPECT_FALSE(BuyAmulet(rig.P, shop, 100));
  EXPECT_EQ(rig.Player().Money, 99);
  EXPECT_TRUE(rig.Player().ActiveAmulets.empty());
}

TEST_F(ShopTest, ClosingReturnsToTheMapOfTheModeAndTheDebugKeysChangeTheGold) {
  OpenShop(rig.P, shop);
  // One step up adds 10000, taking 250 to 10250. Two steps down reach 0 rather than going
  // negative: 10250 to 250, then to 0.
  ChangeShopGold(rig.P, shop, +1);
  EXPECT_EQ(rig.Player().Money, 10250);
  EXPECT_EQ(Prop("WShop_LMoneyCount", "Caption"), "10250");
  ChangeShopGold(rig.P, shop, -1);
  ChangeShopGold(rig.P, shop, -1);
  EXPECT_EQ(rig.Player().Money, 0);
  // With no mode set in the rig, closing leads to the WBetweenLevel screen and its game state.
  EXPECT_EQ(CloseShop(rig.P, shop), TCampaignScreen::BetweenLevels);
  EXPECT_EQ(rig.H.Game.GameState, kStateBetweenLevels);
  EXPECT_EQ(rig.H.Host.Forms.back(), "WBetweenLevel");
}

}  // namespace
}  // namespace zv::test
