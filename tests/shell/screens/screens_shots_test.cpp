// Screenshots of every screen of start-up and play, saved into <build>/screens-shots for a
// person to look at: the loading screen, the title, the instruction pages, play, the game
// menu and its questions, the end of a level, the bonus level, the campaign's question and
// its end, the screens between levels. Each shot is checked for the form's own pixels.
#include <gtest/gtest.h>

#include "game/play/board/placing.h"
#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {
namespace {

using test::TScreensGame;

// The screen's colour at a point, as the frame holds it.
uint32_t PixelAt(TScreensGame& g, int x, int y) {
  const TSurface* frame = g.Game.Surfaces.FindSurface(kMemorySurface);
  if (frame == nullptr) return 0;
  const TPixelColor c = g.Game.Surfaces.GetPixel(*frame, x, y);
  return (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
}

void ShowOver(TScreensGame& g, const char* form) {
  g.Game.Ui.ShowModal(form);
  g.Frames(2);
}

void Shot(TScreensGame& g, const std::string& name) { EXPECT_TRUE(g.Shot(name)) << name; }

TEST(ScreenShots, EveryScreenOfStartUpAndPlay) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  g.Move(20, 20);
  g.Frames(3);
  Shot(g, "01-title");

  // The loading screen as start-up shows it, over the title for the shot.
  g.Flow->Host.LoadPicture("loadingscreen.jpg");
  ShowOver(g, "WGameLoading");
  Shot(g, "00-loading");
  g.Game.Ui.HideModal("WGameLoading");

  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  Shot(g, "02-instructions-classic");
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFPage1_TFClassic_BViewStacker"));
  Shot(g, "03-instructions-stacker");
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFPage1_BPage2"));
  Shot(g, "04-instructions-gems");
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFPage2_BPage1"));
  ASSERT_TRUE(g.ClickWidget("WInstructions_TFPlay_BPlay"));

  // Play: a few pieces in the tray, one on the mouse over the board.
  TPlaySession& s = g.Flow->Session;
  g.Frames(30);
  for (int i = 0; i < 6; ++i) {
    ASSERT_GE(AddFishka(s), 0);
    g.Frames(120);
  }
  g.Move(300, 300);
  g.Key(kKeySpace);
  g.Move(320, 260);
  g.Frames(2);
  Shot(g, "05-play");
  EXPECT_NE(PixelAt(g, 40, 578), PixelAt(g, 40, 300)) << "the menu button on the plaque";

  g.Click(300, 40);  // the piece goes back into the tray
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  Shot(g, "06-game-menu");
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BAbortLevel"));
  Shot(g, "07-abort-level");
  ASSERT_TRUE(g.ClickWidget("WAbortLevel_BCancel"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BQuit"));
  Shot(g, "08-exit-to-title");
  ASSERT_TRUE(g.ClickWidget("WExitToMainMenu_BCancel"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BQuitGame"));
  Shot(g, "09-quit-game");
  ASSERT_TRUE(g.ClickWidget("WQuitGame_BCancel"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BResume"));

  // The level is lost, and played again.
  LevelLose(s);
  g.Frames(2);
  Shot(g, "10-game-over");
  ASSERT_TRUE(g.ClickWidget("WGameOver_BOk"));

  // The level is won: the overlay, then the bonus level's hint and the bonus level.
  s.Play.CompleteAt = g.Flow->Now();
  g.Frames(3);
  Shot(g, "11-level-complete");
  ASSERT_TRUE(g.ClickWidget("WGame_BContinue"));
  Shot(g, "12-bonus-level-hint");
  ASSERT_TRUE(g.ClickWidget("WHintBeforeBonusLevel_BPlay"));
  g.Frames(120);
  Shot(g, "13-bonus-level");
  g.Flow->SetWidget("WBonusLevelComplete_LPrizeCount", "Caption", "+250");
  g.Game.Game.GameState = kStateModal;
  ShowOver(g, "WBonusLevelComplete");
  Shot(g, "14-bonus-level-complete");
  g.Game.Ui.HideModal("WBonusLevelComplete");
  ShowOver(g, "WBonusLevelFailed");
  Shot(g, "15-bonus-level-failed");
  ASSERT_TRUE(g.ClickWidget("WBonusLevelFailed_BOk"));
  EXPECT_EQ(g.TopForm(), "WBetweenLevel");
  g.Frames(2);
  Shot(g, "16-between-levels");

  for (const char* hint : {"WHintBonusFishka", "WHintBigBonusFishka", "WHintShadowFishka"}) {
    ASSERT_TRUE(g.ClickWidget("WBetweenLevel_BPlay"));
    g.Game.Game.GameState = kStateModal;
    ShowOver(g, hint);
    Shot(g, std::string("17-") + hint);
    ASSERT_TRUE(g.ClickWidget(std::string(hint) + "_BOk"));
    EXPECT_EQ(g.State(), kStatePlaying);
    ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
    ASSERT_TRUE(g.ClickWidget("WGameMenu_BAbortLevel"));
    ASSERT_TRUE(g.ClickWidget("WAbortLevel_BOk"));
  }
  ASSERT_TRUE(g.ClickWidget("WBetweenLevel_BQuit"));

  // The campaign has progress: the question at the title.
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  Shot(g, "18-continue");
  ASSERT_TRUE(g.ClickWidget("WContinue_BCancel"));

  // The Stacker tower's next level.
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlayCustomLevel"));
  if (g.TopForm() == "WContinue") {
    ASSERT_TRUE(g.ClickWidget("WContinue_BNewGame"));
  }
  if (g.TopForm() == "WInstructions") {
    ASSERT_TRUE(g.ClickWidget("WInstructions_TFPlay_BPlay"));
  }
  g.Frames(60);
  Shot(g, "19-stacker-play");
  ASSERT_TRUE(g.ClickWidget("WGame_BMenu"));
  ASSERT_TRUE(g.ClickWidget("WGameMenu_BAbortLevel"));
  ASSERT_TRUE(g.ClickWidget("WAbortLevel_BOk"));
  EXPECT_EQ(g.TopForm(), "WBetweenLevelStacker");
  Shot(g, "20-between-levels-stacker");

  // The end of a campaign.
  g.Flow->SetWidget("WGameComplete_LYourScoreCount", "Caption", "12480");
  ShowOver(g, "WGameComplete");
  Shot(g, "21-game-complete");
  ASSERT_TRUE(g.ClickWidget("WGameComplete_BOk"));
  EXPECT_EQ(g.TopForm(), "WHighScores");
  Shot(g, "22-high-scores");
  ASSERT_TRUE(g.ClickWidget("WHighScores_BOk"));
  EXPECT_EQ(g.TopForm(), "WTitle");
  EXPECT_TRUE(g.Boxes.empty()) << g.Boxes.front();
}

}  // namespace
}  // namespace zv
