// The soak run: a loop that looks at the screen shown and answers it, with random input mixed
// into play.
#include "shell/headless/headless_soak.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <random>
#include <unistd.h>

#include "platform/input_event.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

// The button that moves each screen on, as a player would press it.
struct TScreenAnswer {
  // Name of the top modal form this entry answers, compared exactly with the string TopFormName
  // returns.
  const char* Form;
  // Widget that ClickWidget clicks; if no widget has this name, the screen counts as unanswered
  // and Escape is pressed instead.
  const char* Button;
  bool EndsLevel;  // the level just ended: it counts
};
// Searched in order, and the first entry whose Form matches wins. RunSoak counts a level only for
// entries with EndsLevel set. RunCampaign also splits those into won and lost.
constexpr TScreenAnswer kAnswers[] = {
    {"WInstructions", "WInstructions_TFPlay_BPlay", false},
    {"WContinue", "WContinue_BNewGame", false},
    {"WGameOver", "WGameOver_BOk", true},
    {"WBonusLevelFailed", "WBonusLevelFailed_BOk", true},
    {"WBonusLevelComplete", "WBonusLevelComplete_BOk", true},
    {"WGameComplete", "WGameComplete_BOk", false},
    {"WHighScores", "WHighScores_BOk", false},
    {"WMessage", "WMessage_BOk", false},
    {"WBetweenLevel", "WBetweenLevel_BPlay", false},
    {"WBetweenLevelStacker", "WBetweenLevelStacker_BPlay", false},
    {"WHintBonusFishka", "WHintBonusFishka_BOk", false},
    {"WHintBigBonusFishka", "WHintBigBonusFishka_BOk", false},
    {"WHintShadowFishka", "WHintShadowFishka_BOk", false},
    {"WHintBeforeBonusLevel", "WHintBeforeBonusLevel_BPlay", false},
    {"WGameMenu", "WGameMenu_BResume", false},
    {"WAbortLevel", "WAbortLevel_BCancel", false},
    {"WExitToMainMenu", "WExitToMainMenu_BCancel", false},
    {"WQuitGame", "WQuitGame_BCancel", false},
};

// Keys a player presses during play that leave the game running.
constexpr int kPlayKeys[] = {platform::kVkSpace, platform::kVkLeft, platform::kVkRight, platform::kVkUp,
                             platform::kVkDown, platform::kVkReturn, platform::kVkA, platform::kVk0 + 5};

// Gives an empty string when no modal form is up, so the screen dispatch falls through to the
// unmatched branch, which presses Escape.
std::string TopFormName(TKelGameEngine& game) {
  const TKelForm* top = game.Ui.TopModal();
  return top == nullptr ? std::string() : top->Name();
}

// Clicks the centre of the widget's screen rectangle: a rect 100..200 across and 40..60 down gets
// a click at (150, 50). Returns false without clicking when no widget has the name, and callers
// use that to tell whether a screen was answered.
bool ClickWidget(TKelGameEngine& game, const TSoakHands& hands, const std::string& name) {
  if (game.Ui.GetObjectByName(name) == nullptr) return false;
  const TRect r = WidgetScreenRect(game.Ui, name);
  hands.Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, platform::kButtonLeft);
  return true;
}

// The first start asks the player's name: a name is typed in the box and confirmed.
bool AnswerYourName(TKelGameEngine& game, const TSoakHands& hands, const std::string& top) {
  // Handles only the name dialog, and only when the runner can type text. Otherwise it returns
  // false so the caller tries the other screens.
  if (top != "WYourName" || !hands.Type) return false;
  // The edit box is clicked first so that it is the focused widget the typed text goes to.
  ClickWidget(game, hands, "WYourName_EYourName");
  hands.Type("Soak");
  hands.Wait(100);
  ClickWidget(game, hands, "WYourName_BOk");
  hands.Wait(300);
  return true;
}

// The level-complete overlay's Continue: the level counts as played and won.
void ContinueAfterWin(TKelGameEngine& game, const TSoakHands& hands, int& levels, int& won) {
  // Levels and wins are counted only when the Continue button exists; the wait runs either way.
  if (ClickWidget(game, hands, "WGame_BContinue")) {
    ++levels;
    ++won;
  }
  hands.Wait(300);
}

// True only when the engine is not closing, the screens exist, the state is playing and the
// frame's play points at the screens' session. Random input and the bot act only while this holds.
bool InPlay(TKelGameEngine& game) {
  return !game.Closing && game.Screens && game.Game.GameState == kStatePlaying &&
         game.Frame.Play == &game.Screens->Session;
}

// Random input of a player who is not playing well: a click anywhere but the buttons that
// leave the level, the wheel, a key, the game menu and back, a focus loss.
void RandomInput(TKelGameEngine& game, const TSoakHands& hands, std::mt19937& rng) {
  // Six equally likely actions; case 5 falls to the default, a wait of 0 to 299 ms.
  switch (rng() % 6) {
    case 0: {
      // Click positions span an 800x600 area.
      const int x = int(rng() % 800), y = int(rng() % 600);
      const TRect menu = WidgetScreenRect(game.Ui, "WGame_BMenu");
      // Random clicks within 4 pixels of the game-menu button are dropped; the menu is opened only
      // on purpose, in case 3.
      if (x >= menu.Left - 4 && x <= menu.Right + 4 && y >= menu.Top - 4 && y <= menu.Bottom + 4) return;
      // One random click in four uses the right button.
      hands.Click(x, y, rng() % 4 == 0 ? platform::kButtonRight : platform::kButtonLeft);
      return;
    }
    case 1:
      hands.Move(int(rng() % 800), int(rng() % 600));
      // Wheel notches range from -2 to 2.
      hands.Wheel(int(rng() % 5) - 2);
      return;
    case 2:
      hands.Key(kPlayKeys[rng() % std::size(kPlayKeys)]);
      return;
    case 3:
      // Opens the game menu and resumes at once; nothing happens when the menu button is absent.
      if (ClickWidget(game, hands, "WGame_BMenu")) {
        hands.Wait(100);
        ClickWidget(game, hands, "WGameMenu_BResume");
      }
      return;
    case 4:
      hands.Focus(false);
      hands.Wait(200);
      hands.Focus(true);
      hands.Wait(50);
      // If the game menu is on top once focus returns, Resume closes it so that play goes on.
      if (TopFormName(game) == "WGameMenu") ClickWidget(game, hands, "WGameMenu_BResume");
      return;
    default:
      hands.Wait(int(rng() % 300));
      return;
  }
}

// Sums the element counts of each surface's pixel and alpha buffers; the report prints this
// divided by 1024 as KB.
long SurfaceBytes(const TKelGameEngine& game) {
  long bytes = 0;
  for (const TSurface& s : game.Surfaces.Surfaces) bytes += long(s.Pixels.size() + s.Alpha.size());
  return bytes;
}

}  // namespace

// Reads the second field of /proc/self/statm, the resident pages, and scales it by the page size
// in KB: 5000 pages of 4096 bytes give 20000 KB. Returns 0 when the file cannot be read.
long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Each round inspects the state once and takes one branch. Play is checked first, then the
// level-complete state, the name dialog, the title and finally the answer table.
TSoakResult RunSoak(TKelGameEngine& game, const TSoakHands& hands, int levels, uint32_t seed,
                    std::ostream& report) {
  TSoakResult result;
  std::mt19937 rng(seed);
  bool stacker = false;  // the campaign the title starts next
  int idle = 0;          // rounds without a level ending or play going on
  const auto figures = [&] {
    report << "soak: " << result.Levels << " levels (" << result.Won << " won), surfaces "
           << game.Surfaces.Surfaces.size() << " (" << SurfaceBytes(game) / 1024 << " KB), resident "
           << ResidentKilobytes() / 1024 << " MB" << std::endl;  // a run killed midway keeps its lines
  };
  // A baseline line before any level, so that later lines show whether memory grows.
  figures();
  while (result.Levels < levels) {
    if (game.Closing) {
      result.Failure = "the game closed";
      break;
    }
    // Only the play branch resets idle, so rounds spent on the level-complete overlay, dialogs or
    // the title all count. The run fails on the 401st such round in a row.
    if (++idle > 400) {
      result.Failure = "stuck on " + (TopFormName(game).empty() ? std::string("no form") : TopFormName(game)) +
                       " in state " + std::to_string(game.Game.GameState);
      break;
    }
    // Lets the figures print only on a round that changed the level count, and only when the new
    // count is a multiple of 10.
    const int before = result.Levels;
    const std::string top = TopFormName(game);
    if (InPlay(game)) {
      idle = 0;
      // Three random actions; then the bot plays for up to 20000 ms, but only if the random input
      // left the level running.
      for (int i = 0; i < 3; ++i) RandomInput(game, hands, rng);
      if (InPlay(game)) hands.Bot(20000);
    } else if (game.Game.GameState == kStateLevelCompleted) {
      ContinueAfterWin(game, hands, result.Levels, result.Won);
    } else if (AnswerYourName(game, hands, top)) {
    } else if (top == "WTitle") {
      // The mode switch: the two campaigns take turns.
      ClickWidget(game, hands, stacker ? "WTitle_BPlayCustomLevel" : "WTitle_BPlay");
      // The campaigns alternate: the next title visit presses the other Play button.
      stacker = !stacker;
      hands.Wait(300);
    } else {
      bool answered = false;
      for (const TScreenAnswer& a : kAnswers)
        if (top == a.Form) {
          answered = ClickWidget(game, hands, a.Button);
          if (answered && a.EndsLevel) ++result.Levels;
          break;
        }
      // An unknown screen, or a known one whose button is missing, gets Escape and a shorter wait
      // of 200 ms instead of 500.
      if (!answered) hands.Key(platform::kVkEscape);
      hands.Wait(answered ? 500 : 200);
    }
    // Ending level 10 prints the figures; later rounds that leave the count at 10 do not print
    // again.
    if (result.Levels != before && result.Levels % 10 == 0) figures();
  }
  figures();
  return result;
}

// Plays with the bot alone, for up to 60000 ms per round, until the game-complete dialog shows. A
// return to the title after the campaign has started counts as failure.
TCampaignRunResult RunCampaign(TKelGameEngine& game, const TSoakHands& hands, bool stacker, int maxLevels,
                               std::ostream& report) {
  TCampaignRunResult result;
  int idle = 0;
  bool started = false;
  std::string episode;
  while (!result.Complete) {
    if (game.Closing) {
      result.Failure = "the game closed";
      break;
    }
    // The test is strictly greater: with maxLevels 50 the run fails only once 51 levels are
    // counted.
    if (result.Levels > maxLevels) {
      result.Failure = "not complete after " + std::to_string(maxLevels) + " levels";
      break;
    }
    if (++idle > 400) {
      result.Failure = "stuck on " + (TopFormName(game).empty() ? std::string("no form") : TopFormName(game)) +
                       " in state " + std::to_string(game.Game.GameState);
      break;
    }
    const std::string top = TopFormName(game);
    if (InPlay(game)) {
      idle = 0;
      hands.Bot(60000);
    } else if (game.Game.GameState == kStateLevelCompleted) {
      ContinueAfterWin(game, hands, result.Levels, result.Won);
    } else if (top == "WGameComplete") {
      // Setting Complete ends the loop at its next check, without clicking the dialog.
      result.Complete = true;
    } else if (AnswerYourName(game, hands, top)) {
    } else if (top == "WTitle") {
      if (started) {
        result.Failure = "back at the title before the campaign was complete";
        break;
      }
      // started is true only if the Play button was found and clicked, so a title shown after that
      // means the campaign ended early.
      started = ClickWidget(game, hands, stacker ? "WTitle_BPlayCustomLevel" : "WTitle_BPlay");
      hands.Wait(300);
    } else {
      const TEpisods& episodes = game.Game.ClassicEpisodes;
      // A negative episode index is clamped to 0, and the bounds check below keeps an index past
      // the list from being read.
      const size_t shown = static_cast<size_t>(std::max(game.Game.Player.CurrentEpisod, 0));
      // Reports once per episode change, only in the Classic campaign and only on the
      // between-level screen.
      if (!stacker && top == "WBetweenLevel" && shown < episodes.size() && episodes[shown].Name != episode) {
        episode = episodes[shown].Name;
        report << "campaign: " << result.Levels << " levels (" << result.Won << " won, " << result.Lost
               << " lost), now " << episode << std::endl;
      }
      bool answered = false;
      for (const TScreenAnswer& a : kAnswers)
        if (top == a.Form) {
          answered = ClickWidget(game, hands, a.Button);
          // A level-ending answer counts as won only on WBonusLevelComplete; game over and a
          // failed bonus level count as lost.
          if (answered && a.EndsLevel) {
            ++result.Levels;
            (top == "WBonusLevelComplete" ? result.Won : result.Lost) += 1;
          }
          break;
        }
      if (!answered) hands.Key(platform::kVkEscape);
      hands.Wait(answered ? 500 : 200);
    }
  }
  report << "campaign: " << result.Levels << " levels (" << result.Won << " won, " << result.Lost << " lost)"
         << (result.Complete ? ", the game is complete" : "") << std::endl;
  return result;
}

}  // namespace zv
