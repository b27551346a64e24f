// Saving the players file is killed (SIGKILL) at every system call it makes: a child process
// saves while the test stops it at each system-call entry and exit in turn and kills it there.
// After every kill the file holds the old content or the new one, whole. The whole game's
// "Save" on the play screen is killed the same way: the game, with a piece on the board, is
// forked at the moment the button is pressed; the same Save also meets a full disk and a
// read-only folder.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "core/files/file_save.h"
#include "game/play/harness/play_bot.h"
#include "game/progression/player_modes.h"
#include "shell/players/player_store.h"
#include "shell/players/players_file.h"
#include "tests/core/save_faults.h"
#include "tests/shell/screens_fixture.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

TPlayer PlayerWithProgress(bool levelInProgress) {
  TPlayer p;
  p.Name = "Ada";
  p.CurrentLevel = levelInProgress ? 5 : 4;
  p.CurrentScore = levelInProgress ? 2500 : 2000;
  p.MapFrags = {{{1, 2, 3}}};
  if (levelInProgress) {
    p.SavedClassic.Present = true;
    p.SavedClassic.LevelFile = "c05.xml";
    p.SavedClassic.Fishkas = {{3, 170, 92, {10, 11, 12}}};
    p.SavedClassic.CompleteZones = {1};
  }
  SelectPlayerMode(p, 1);
  return p;
}

// Runs save() in a traced child, killing it at system-call stop number `stopAt`. True when
// the child was killed there; false when it finished first.
bool SaveKilledAt(int stopAt, const std::function<void()>& save) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    save();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);  // stopped by its own SIGSTOP
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  for (int stop = 0;; ++stop) {
    if (stop == stopAt) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return true;
    }
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
  }
}

bool TracingWorks() {
  const pid_t child = ::fork();
  if (child == 0) {
    const long ok = ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::_exit(ok == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void KillAtEveryStep(const std::filesystem::path& file, const std::string* oldBytes,
                     const std::function<void()>& save, const std::string& newBytes) {
  int kills = 0;
  for (int stopAt = 0;; ++stopAt) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (oldBytes) {
      ASSERT_TRUE(SaveFileAtomically(file, *oldBytes));
    }
    const bool killed = SaveKilledAt(stopAt, save);
    std::string now;
    if (!std::filesystem::exists(file)) {
      EXPECT_EQ(oldBytes, nullptr) << "the file vanished after a kill at stop " << stopAt;
    } else {
      ASSERT_TRUE(ReadWholeFile(file, now));
      EXPECT_TRUE(now == newBytes || (oldBytes && now == *oldBytes))
          << "a kill at stop " << stopAt << " left " << now.size() << " bytes";
      TKelParser doc;
      std::string error;
      EXPECT_EQ(ReadPlayersFile(file, doc, error), TPlayersRead::Read) << error;
    }
    if (!killed) {
      EXPECT_EQ(now, newBytes) << "the save that ran to its end wrote the new file";
      break;
    }
    ++kills;
  }
  EXPECT_GT(kills, 5) << "the save made system calls";
}

std::string BytesOfStoredPlayer(const std::filesystem::path& folder, const std::string* oldBytes,
                                TPlayer player) {
  const auto file = folder / "reference.dat";
  if (oldBytes) {
    EXPECT_TRUE(SaveFileAtomically(file, *oldBytes));
  }
  TPlayersOpen opened;
  std::string error, bytes;
  EXPECT_TRUE(StorePlayerInFile(file, player, 1, opened, error)) << error;
  EXPECT_TRUE(ReadWholeFile(file, bytes));
  return bytes;
}

TEST(PlayersKill, ALevelSavedInProgressIsKilledAtEveryStep) {
  if (!TracingWorks()) GTEST_SKIP() << "system calls cannot be traced here";
  test::TTempFolder folder;
  const auto file = folder.Path() / kPlayersFileName;
  const std::string oldBytes = BytesOfStoredPlayer(folder.Path(), nullptr, PlayerWithProgress(false));
  const std::string newBytes = BytesOfStoredPlayer(folder.Path(), &oldBytes, PlayerWithProgress(true));
  ASSERT_NE(oldBytes, newBytes);
  KillAtEveryStep(file, &oldBytes, [&] {
    TPlayer player = PlayerWithProgress(true);
    TPlayersOpen opened;
    std::string error;
    StorePlayerInFile(file, player, 1, opened, error);
  }, newBytes);
}

TEST(PlayersKill, TheFirstPlayersFileIsKilledAtEveryStep) {
  if (!TracingWorks()) GTEST_SKIP() << "system calls cannot be traced here";
  test::TTempFolder folder;
  const auto file = folder.Path() / kPlayersFileName;
  const std::string newBytes = BytesOfStoredPlayer(folder.Path(), nullptr, PlayerWithProgress(false));
  KillAtEveryStep(file, nullptr, [&] {
    TPlayer player = PlayerWithProgress(false);
    TPlayersOpen opened;
    std::string error;
    StorePlayerInFile(file, player, 1, opened, error);
  }, newBytes);
}

// The bot's mouse as the window's events of the whole game.
class TGameHand : public TPlayerHand {
public:
  explicit TGameHand(test::TScreensGame& g) : g_(g) {}
  void MoveTo(TPoint screen) override { g_.Move(screen.X, screen.Y); }
  void Click(int32_t button, int32_t) override {
    g_.Click(g_.Game.Mouse.X, g_.Game.Mouse.Y, button == 1 ? platform::kButtonRight : platform::kButtonLeft);
  }

private:
  test::TScreensGame& g_;
};

int32_t PiecesOnBoard(const TPlaySession& s) {
  return static_cast<int32_t>(std::count_if(s.Play.Fishkas.begin(), s.Play.Fishkas.end(),
                                            [](const TFishka& f) { return f.State == kFishkaOnBoard; }));
}

// A Classic level in play with a piece on the board, put by the bot with the mouse (the
// fixture's levels are small): what the play screen's Save writes.
void PlayAPieceDown(test::TScreensGame& g) {
  g.Game.SaveShowInstructions(false);
  ASSERT_TRUE(g.ClickWidget("WTitle_BPlay"));
  ASSERT_EQ(g.State(), kStatePlaying);
  TGameHand hand(g);
  TBotResult result;
  for (int step = 0; step < 400 && PiecesOnBoard(g.Flow->Session) < 1; ++step) {
    g.Frames(8);
    BotMove(g.Flow->Session, hand, result);
  }
  ASSERT_GE(PiecesOnBoard(g.Flow->Session), 1);
  ASSERT_EQ(g.State(), kStatePlaying);
}

// The play screen's Save on a full disk and in a read-only folder: the players file keeps
// what it held, the player reads why on screen, and play goes on after the message.
TEST(PlayersKill, TheGamesSaveOfALevelInProgressSurvivesAFullDiskAndAReadOnlyFolder) {
  ZV_NEED_SHIPPED_ARCHIVE();
  test::TScreensGame g;
  ASSERT_NO_FATAL_FAILURE(PlayAPieceDown(g));
  const auto file = g.Game.PlayersFile();
  std::string oldBytes;
  ASSERT_TRUE(ReadWholeFile(file, oldBytes));
  for (const test::TSaveFault fault : test::kSaveFaults) {
    // In the child: true when the save failed, was told and the level plays on.
    const int outcome = test::SaveUnderFault(fault, file.parent_path(), [&] {
      g.Game.Ui.HostMethods.Call("WGame_BSave_MouseUp");
      g.Frames(2);
      if (g.TopForm() != "WMessage") return false;
      if (g.Game.Ui.GetObjectValue("WMessage_LText", "Caption").AsText().find("could not be saved") == std::string::npos)
        return false;
      if (!g.ClickWidget("WMessage_BOk")) return false;
      g.Frames(2);
      return g.State() == kStatePlaying && g.TopForm() == "WGame";
    });
    EXPECT_EQ(outcome, 0) << test::FaultName(fault);
    std::string now;
    ASSERT_TRUE(ReadWholeFile(file, now));
    EXPECT_EQ(now, oldBytes) << test::FaultName(fault);
  }
  // With room again the level in progress is saved.
  g.Game.Ui.HostMethods.Call("WGame_BSave_MouseUp");
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(file, saved));
  EXPECT_NE(saved, oldBytes);
}

TEST(PlayersKill, TheGamesSaveOfALevelInProgressIsKilledAtEveryStep) {
  ZV_NEED_SHIPPED_ARCHIVE();
  if (!TracingWorks()) GTEST_SKIP() << "system calls cannot be traced here";
  test::TScreensGame g;
  ASSERT_NO_FATAL_FAILURE(PlayAPieceDown(g));

  const auto file = g.Game.PlayersFile();
  std::string oldBytes, newBytes;
  ASSERT_TRUE(ReadWholeFile(file, oldBytes));
  const auto save = [&] { g.Game.Ui.HostMethods.Call("WGame_BSave_MouseUp"); };
  ASSERT_FALSE(SaveKilledAt(INT_MAX, save));
  ASSERT_TRUE(ReadWholeFile(file, newBytes));
  ASSERT_NE(oldBytes, newBytes);
  TKelParser doc;
  std::string error;
  ASSERT_EQ(ReadPlayersBytes(newBytes, doc, error), TPlayersRead::Read) << error;
  const TKelXMLTag* player = PlayerAt(*PlayersRoot(doc), 0);
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->FindTag("SaveInLevelClassic"), nullptr) << "the level in progress is in the file";

  KillAtEveryStep(file, &oldBytes, save, newBytes);
}

}  // namespace
}  // namespace zv
