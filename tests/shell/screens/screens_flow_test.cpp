// The screen flow on a whole headless game: the title's buttons into play, the game menu and
// back, aborting and leaving a level, a lost level, a won level and the bonus level's hint,
// the saved campaign's question, the keys of play and the debug keys, the title's hover
// effects, and the pause that keeps the conveyor from racing.
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/file_save.h"

#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"
#include "shell/effects/effects_manager.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {
namespace {

using test::ServeEndlessEffects;
using test::TScreensGame;

void UseEndlessEffects(TScreensGame& g) {
  ServeEndlessEffects(*g.Game.Frame.Effects, [](const std::string& name) { return name.rfind("ef", 0) == 0; });
  // The shipped effects already running end, and the title starts its effects again from
  // the endless ones.
  g.Game.Frame.Effects->DeleteAllScreenEffects(g.Game.Frame.Effects->Main);
  g.Flow->TitleEffectFailed = false;
}

// The player has seen the instructions: the title's play buttons start the game at once.
void SkipInstructions(TScreensGame& g) {
  g.Game.SaveShowInstructions(false);
}

bool Running(TScreensGame& g, const char* effect) { return g.Flow->Host.IsEffectRunning(effect); }

int LogCount(TScreensGame& g, const std::string& text) {
  int n = 0;
  for (const std::string& line : g.Game.Log.RecentLines()) n += line.find(text) != std::string::npos;
  return n;
}

struct ScreenFlow : ::testing::Test {
  void SetUp() override { ZV_NEED_SHIPPED_ARCHIVE(); }
};

// Title -> instructions (a new player sees them first) -> play -> game menu -> resume ->
// game menu -> abort -> the episode map.
TEST_F(ScreenFlow, TitleIntoPlayThroughTheMenuAndAbort) {
  TScreensGame g;
  ASSERT_EQ(g.State(), kStateTitle);
  ASSERT_EQ(g.TopForm(), "WTitle");
  ASSERT_TRUE(g.Game.Game.Player.ShowInstructions);

  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  EXPECT_EQ(g.TopForm(), "WInstructions");
  EXPECT_EQ(g.State(), kStateModal);
  EXPECT_TRUE(g.Flow->WidgetVisible("WInstructions_TFPlay"));
  EXPECT_FALSE(g.Flow->WidgetVisible("WInstructions_TFOk"));
  EXPECT_EQ(g.Game.Options.Rezim, 1);

  ASSERT_TRUE(g.ClickWidget("WInstructions_TFPlay_BPlay"));
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_EQ(g.TopForm(), "WGame");
  EXPECT_EQ(g.Game.Game.LevelMode, kModeClassic);
  EXPECT_EQ(g.Game.Game.PlaySource, kPlayCampaign);
  EXPECT_FALSE(g.Flow->Level.Frags.empty());
  EXPECT_EQ(g.Game.Frame.Play, &g.Flow->Session);
  g.Frames(10);
  EXPECT_FALSE(g.Flow->Play.TStack.empty()) << "the first piece came on the first tick";

  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  EXPECT_EQ(g.TopForm(), "WGameMenu");
  EXPECT_EQ(g.State(), kStateModal);
  EXPECT_TRUE(g.Flow->Paused());
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BResume"));
  EXPECT_EQ(g.TopForm(), "WGame");
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_FALSE(g.Flow->Paused());

  g.Game.Game.Player.Score += 500;  // as if the level had paid something
  // Effects play started under names of their own (a put-down sparkle named after its piece,
  // a gem's pay-out) do not follow the player off the level: the screens after it draw the
  // effects over their forms.
  UseEndlessEffects(g);
  for (const char* name : {"SparkleFishka3", "PutBonusFishka5", ""})
    g.Flow->Host.StartEffect({name, "efSparkleFishka.xml", 300, 300, "", 0});
  ASSERT_TRUE(Running(g, "SparkleFishka3"));
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BAbortLevel"));
  EXPECT_EQ(g.TopForm(), "WAbortLevel");
  ASSERT_TRUE(g.ClickWidget("WAbortLevel_BCancel"));
  EXPECT_EQ(g.TopForm(), "WGameMenu");
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BAbortLevel"));
  ASSERT_TRUE(g.ClickWidget("WAbortLevel_BOk"));
  EXPECT_EQ(g.State(), kStateBetweenLevels);
  EXPECT_EQ(g.TopForm(), "WBetweenLevel");
  EXPECT_EQ(g.Game.Game.Player.Score, 0) << "score goes back to the level's start";
  EXPECT_EQ(g.Game.Frame.Play, nullptr);
  EXPECT_TRUE(g.Boxes.empty()) << g.Boxes.front();
  for (const char* name : {"SparkleFishka3", "PutBonusFishka5", ""}) EXPECT_FALSE(Running(g, name)) << name;

  ASSERT_TRUE(g.ClickWidget("WBetweenLevel_BQuit"));
  EXPECT_EQ(g.State(), kStateTitle);
  EXPECT_EQ(g.TopForm(), "WTitle");
}

TEST_F(ScreenFlow, TheMenuLeadsBackToTheTitleAfterAsking) {
  TScreensGame g;
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlayCustomLevel"));
  ASSERT_EQ(g.State(), kStatePlaying);
  EXPECT_EQ(g.Game.Game.LevelMode, kModeStacker);
  EXPECT_EQ(g.Game.Options.Rezim, 2);
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BQuit"));
  EXPECT_EQ(g.TopForm(), "WExitToMainMenu");
  ASSERT_TRUE(g.ClickWidget("WExitToMainMenu_BCancel"));
  EXPECT_EQ(g.TopForm(), "WGameMenu");
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BQuit"));
  ASSERT_TRUE(g.ClickWidget("WExitToMainMenu_BOk"));
  EXPECT_EQ(g.State(), kStateTitle);
  EXPECT_EQ(g.TopForm(), "WTitle");
  EXPECT_EQ(g.Game.Ui.ModalList().size(), 1u);
  EXPECT_TRUE(g.Flow->Level.Frags.empty()) << "the level was released";

  ASSERT_TRUE(g.ClickWidget("WTitle_BQuit"));
  EXPECT_TRUE(g.Game.Closing);
}

TEST_F(ScreenFlow, InstructionsGoBackWhereTheyWereOpened) {
  TScreensGame g;
  ASSERT_TRUE(g.ClickWidget("WTitle_BInstructions"));
  EXPECT_EQ(g.TopForm(), "WInstructions");
  EXPECT_TRUE(g.Flow->WidgetVisible("WInstructions_TFOk"));
  EXPECT_FALSE(g.Flow->WidgetVisible("WInstructions_TFPlay"));
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFOk_BOk"));
  EXPECT_EQ(g.State(), kStateTitle);
  EXPECT_EQ(g.TopForm(), "WTitle");

  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  ASSERT_EQ(g.State(), kStatePlaying);
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BInstructions"));
  EXPECT_EQ(g.TopForm(), "WInstructions");
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFOk_BOk"));
  EXPECT_EQ(g.TopForm(), "WGameMenu");
  EXPECT_TRUE(g.Flow->FormShown("WGame"));
  EXPECT_EQ(g.State(), kStateModal);
  EXPECT_TRUE(g.Flow->Paused()) << "play stays paused under the menu";
}

// A paused level does not move: after ten seconds under the game menu the conveyor goes on
// from where it stood, and a full tray is not lost at once.
TEST_F(ScreenFlow, ThePauseKeepsTheConveyorFromRacing) {
  TScreensGame g;
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  g.Frames(5);
  ASSERT_FALSE(g.Flow->Play.TStack.empty());
  const TFishka& piece = g.Flow->Play.Fishkas[static_cast<size_t>(g.Flow->Play.TStack[0])];
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  const double before = piece.PosX;
  g.Frames(600);  // ten seconds
  EXPECT_EQ(piece.PosX, before);
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BResume"));
  g.Frames(1);
  EXPECT_LT(before - piece.PosX, 5.0) << "one frame's worth of conveyor, not ten seconds'";
  EXPECT_EQ(g.State(), kStatePlaying);
}

// Losing the focus during play opens the game menu; elsewhere it only pauses.
TEST_F(ScreenFlow, LosingTheFocusInPlayOpensTheMenu) {
  TScreensGame g;
  g.Flow->PauseOrOpenGameMenu();
  EXPECT_EQ(g.TopForm(), "WTitle");
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  g.Flow->PauseOrOpenGameMenu();
  EXPECT_EQ(g.TopForm(), "WGameMenu");
  EXPECT_EQ(g.State(), kStateModal);
}

TEST_F(ScreenFlow, SpaceAndTheDigitsTakeTrayPieces) {
  TScreensGame g;
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  TPlaySession& s = g.Flow->Session;
  while (s.Play.TStack.size() < 3) ASSERT_GE(AddFishka(s), 0);
  while (s.Play.TStack.size() > 3) s.Play.TStack.pop_back();
  const TIntegers tray = s.Play.TStack;
  g.Move(400, 300);
  // The keys count the pieces the player sees: new pieces still beyond the edge are not there.
  g.Key(platform::kVk0 + 1);
  EXPECT_EQ(s.Play.Held, -1) << "no piece is on screen yet";
  for (size_t i = 0; i < tray.size(); ++i) {
    TFishka& f = s.Play.Fishkas[static_cast<size_t>(tray[i])];
    f.PosX = f.TargetX = kTrayLeft + 80.0 * static_cast<double>(i);
    f.X = static_cast<int32_t>(f.PosX);
  }

  g.Key(platform::kVk0 + 5);
  EXPECT_EQ(s.Play.Held, -1) << "5 with three pieces takes nothing";
  g.Key(platform::kVk0 + 3);
  ASSERT_EQ(s.Play.Held, tray[2]);
  const TFishka& held = s.Play.Fishkas[static_cast<size_t>(s.Play.Held)];
  EXPECT_NEAR(held.X + held.Width / 2, 400, 1) << "the piece follows the mouse at once";
  g.Key(platform::kVk0 + 1);
  EXPECT_EQ(s.Play.Held, tray[2]) << "nothing more is taken while a piece is held";

  // The wheel towards the player turns the held piece to its next rotation.
  const int32_t type = s.Play.Fishkas[static_cast<size_t>(s.Play.Held)].FishkaType;
  const TFishkaType* t = FishkaTypeAt(s, type);
  ASSERT_NE(t, nullptr);
  int32_t next = -1;
  for (size_t i = 0; i < s.Geometry.FishkaTypes.size(); ++i)
    if (s.Geometry.FishkaTypes[i].Name == t->NextName) next = static_cast<int32_t>(i);
  g.Wheel(-kWheelDelta);
  EXPECT_EQ(s.Play.Fishkas[static_cast<size_t>(s.Play.Held)].FishkaType, next);

  // Back into the tray by a click on it, then Space takes the first piece.
  g.Click(300, 40);
  EXPECT_EQ(s.Play.Held, -1);
  g.Frames(30);  // it slides back into its place
  const int32_t first = s.Play.TStack.front();
  g.Key(kKeySpace);
  EXPECT_EQ(s.Play.Held, first);
}

// Space with an empty tray and a level that names no pieces takes nothing (and reads no piece
// that is not there).
TEST_F(ScreenFlow, SpaceWithNothingToAddTakesNothing) {
  TScreensGame g;
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  TPlaySession& s = g.Flow->Session;
  s.Play.TStack.clear();
  s.Level.FishkaWeights.clear();
  g.Key(kKeySpace);
  EXPECT_EQ(s.Play.Held, -1);
  EXPECT_TRUE(s.Play.TStack.empty());
}

TEST_F(ScreenFlow, AltEnterSwitchesFullScreenAndEnterAloneDoesNothing) {
  TScreensGame g;
  ASSERT_FALSE(g.Game.Display->IsFullScreen());
  g.Key(kKeyReturn);
  EXPECT_FALSE(g.Game.Display->IsFullScreen());
  g.Key(kKeyReturn, kShiftAlt);
  EXPECT_TRUE(g.Game.Display->IsFullScreen());
  EXPECT_EQ(g.Game.Options.FullScreenMode, 1);
  g.Key(kKeyReturn, kShiftAlt);
  EXPECT_FALSE(g.Game.Display->IsFullScreen());
}

// A lost level: "Try again" plays it once more with the score of its start.
TEST_F(ScreenFlow, ALostLevelIsPlayedAgain) {
  TScreensGame g;
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  g.Game.Game.Player.Score = 777;
  LevelLose(g.Flow->Session);
  g.Frames();
  EXPECT_EQ(g.TopForm(), "WGameOver");
  EXPECT_EQ(g.State(), kStateModal);
  ASSERT_TRUE(g.ClickWidget("WGameOver_BOk"));
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_EQ(g.TopForm(), "WGame");
  EXPECT_EQ(g.Game.Game.Player.Score, 0);
}

// A won level (the debug key F1) shows the overlay; Continue at the end of the episode offers
// its bonus level, whose Play button starts it.
TEST_F(ScreenFlow, AWonLevelLeadsToTheBonusLevel) {
  TScreensGame g(true);
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  g.Key(platform::kVkF1);
  g.Frames(2);
  EXPECT_EQ(g.State(), kStateLevelCompleted);
  EXPECT_TRUE(g.Flow->WidgetVisible("WGame_BContinue"));
  EXPECT_FALSE(g.Flow->WidgetVisible("WGame_BMenu"));
  EXPECT_FALSE(g.ClickWidget("WGame_BMenu")) << "hidden: the level is finishing";
  ASSERT_TRUE(g.ClickWidget("WGame_BContinue"));
  EXPECT_EQ(g.TopForm(), "WHintBeforeBonusLevel");
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WHintBeforeBonusLevel_LPrizeCount", "Caption").AsText(), "250");
  ASSERT_TRUE(g.ClickWidget("WHintBeforeBonusLevel_BPlay"));
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_EQ(g.Game.Game.LevelMode, kModeBonusLevel);
  EXPECT_TRUE(g.Flow->WidgetVisible("WGame_LTimeLeftCount"));
  EXPECT_TRUE(g.Flow->WidgetVisible("WGame_FBonus"));
  EXPECT_EQ(g.Game.Game.Player.CurrentLevel, 1);
}

// With progress the campaign asks: go on, begin again, or cancel.
TEST_F(ScreenFlow, ACampaignWithProgressAsksFirst) {
  TScreensGame g;
  SkipInstructions(g);
  g.Game.Game.Player.CurrentLevel = 1;
  g.Game.Game.Player.CurrentScore = 300;
  g.Game.Game.Player.Score = 300;
  g.Game.SavePlayer(kStateTitle);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  EXPECT_EQ(g.TopForm(), "WContinue");
  ASSERT_TRUE(g.ClickWidget("WContinue_BCancel"));
  EXPECT_EQ(g.State(), kStateTitle);
  EXPECT_EQ(g.TopForm(), "WTitle");
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  ASSERT_TRUE(g.ClickWidget("WContinue_BNewGame"));
  EXPECT_EQ(g.State(), kStatePlaying);
  EXPECT_EQ(g.Game.Game.Player.CurrentLevel, 0);
  EXPECT_EQ(g.Game.Game.Player.Score, 0);
  EXPECT_TRUE(g.Boxes.empty()) << g.Boxes.front();
}

TEST_F(ScreenFlow, DebugKeysNeedTheDebugMode) {
  {
    TScreensGame g;
    SkipInstructions(g);
    ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
    const int32_t gold = g.Game.Game.Player.Money;
    g.Key(platform::kVkF1 + 5);
    g.Key(platform::kVkF1);
    g.Key(platform::kVkF1 + 11);
    g.Frames(2);
    EXPECT_EQ(g.Game.Game.Player.Money, gold);
    EXPECT_EQ(g.State(), kStatePlaying);
    EXPECT_FALSE(std::filesystem::exists(test::SharedUserFolder() / "CurrentSurfaces.log"));
  }
  TScreensGame g(true);
  SkipInstructions(g);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  const int32_t gold = g.Game.Game.Player.Money;
  g.Key(platform::kVkF1 + 5);
  EXPECT_EQ(g.Game.Game.Player.Money, gold + 10000);
  EXPECT_EQ(g.Game.Game.Player.Fire, 100);
  EXPECT_TRUE(g.Flow->WidgetVisible("WGame_LWaterCount"));
  EXPECT_EQ(g.Game.Ui.GetObjectValue("WGame_LGoldCount", "Caption").AsText(), std::to_string(gold + 10000));

  g.Key(platform::kVkF1 + 11);
  std::string report;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(test::SharedUserFolder() / "CurrentSurfaces.log", report, &error)) << error;
  EXPECT_NE(report.find("cursor.png"), std::string::npos);
  EXPECT_NE(report.find("Total surfaces size: "), std::string::npos);
  std::filesystem::remove(test::SharedUserFolder() / "CurrentSurfaces.log");
}

TEST(SurfaceReport, LinesArePaddedAsTheReportHasThem) {
  EXPECT_EQ(SurfaceReportLine(1, "cursor.png", "cursor.png", 4096),
            "1  cursor.png                     cursor.png                           4096");
  EXPECT_EQ(SurfaceReportLine(120, "MemorySurface", "", 1920000),
            "120MemorySurface                                                    1920000");
}

// The title's buttons glow while the mouse is over them and leave a trail when it leaves;
// coming back while the trail still runs glows again beside it.
TEST_F(ScreenFlow, TitleButtonsGlowAndLeaveATrail) {
  TScreensGame g;
  UseEndlessEffects(g);
  g.Frames(2);
  EXPECT_TRUE(Running(g, "efTitle.xml"));
  EXPECT_TRUE(Running(g, "efBlickOnTitle.xml"));

  const auto* quit = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WTitle_BQuit");
  ASSERT_NE(quit, nullptr);
  g.Move(quit->ScreenX + 10, quit->ScreenY + 10);
  g.Frames();
  EXPECT_TRUE(Running(g, "efOnQuit.xml"));
  EXPECT_FALSE(Running(g, "efOnQuitDead.xml"));
  g.Move(5, 5);
  g.Frames();
  EXPECT_FALSE(Running(g, "efOnQuit.xml"));
  EXPECT_TRUE(Running(g, "efOnQuitDead.xml"));
  g.Move(quit->ScreenX + 10, quit->ScreenY + 10);
  g.Frames();
  EXPECT_TRUE(Running(g, "efOnQuit.xml"));
  EXPECT_TRUE(Running(g, "efOnQuitDead.xml"));

  // The Stacker button ends both of its effects and the title's before the next screen.
  const auto* stacker = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WTitle_BPlayCustomLevel");
  g.Move(stacker->ScreenX + 10, stacker->ScreenY + 10);
  g.Frames();
  g.Move(5, 5);
  g.Frames();
  g.Move(stacker->ScreenX + 10, stacker->ScreenY + 10);
  g.Frames();
  ASSERT_TRUE(Running(g, "efOnStacker.xml"));
  ASSERT_TRUE(Running(g, "efOnStackerDead.xml"));
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlayCustomLevel"));
  EXPECT_FALSE(Running(g, "efOnStacker.xml"));
  EXPECT_FALSE(Running(g, "efOnStackerDead.xml"));
  EXPECT_FALSE(Running(g, "efBlickOnTitle.xml"));
}

// The title's effects are drawn over the forms: a dialog over the title (here the players
// list, reached past the Options button) ends them, and the title starts its own again once
// it is on top.
TEST_F(ScreenFlow, NoTitleEffectRunsOverADialog) {
  TScreensGame g;
  UseEndlessEffects(g);
  g.Frames(2);
  const auto* options = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WTitle_BOptions");
  ASSERT_NE(options, nullptr);
  g.Move(options->ScreenX + 10, options->ScreenY + 10);
  g.Frames();
  ASSERT_TRUE(Running(g, "efOnOptions.xml"));
  const auto* player = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WTitle_BChangePlayer");
  ASSERT_NE(player, nullptr);
  g.Move(player->ScreenX + player->Width() / 2, player->ScreenY + player->Height() / 2);
  g.Frames();
  ASSERT_TRUE(Running(g, "efOnOptionsDead.xml"));
  ASSERT_TRUE(g.ClickWidget("WTitle_BChangePlayer"));
  g.Frames();
  ASSERT_EQ(g.TopForm(), "WChangePlayer");
  for (const TTitleButton& b : kTitleButtons) {
    EXPECT_FALSE(Running(g, b.Hover)) << b.Hover;
    EXPECT_FALSE(Running(g, b.Leave)) << b.Leave;
  }
  EXPECT_FALSE(Running(g, "efTitle.xml"));
  // Hovering where a title button lies under the dialog starts nothing.
  g.Move(options->ScreenX + 10, options->ScreenY + 10);
  g.Frames(3);
  EXPECT_FALSE(Running(g, "efOnOptions.xml"));
  ASSERT_TRUE(g.ClickWidget("WChangePlayer_BCancel"));
  g.Frames(2);
  ASSERT_EQ(g.TopForm(), "WTitle");
  EXPECT_TRUE(Running(g, "efTitle.xml"));
}

// Without the effect files a title effect is asked for once, not on every frame.
TEST_F(ScreenFlow, AMissingTitleEffectIsNotAskedForEveryFrame) {
  TScreensGame g;
  const auto* quit = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WTitle_BQuit");
  g.Move(quit->ScreenX + 10, quit->ScreenY + 10);
  g.Frames(30);
  EXPECT_LE(LogCount(g, "efOnQuit.xml"), 1);
  EXPECT_LE(LogCount(g, "efTitle.xml"), 2);
}

}  // namespace
}  // namespace zv
