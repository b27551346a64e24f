// Start-up failures that leave nothing to play with end with a message naming what is
// missing, before any window is opened: no shipped archive, an archive without the geometry.
// A missing display after a good start is reported as such.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/files/file_folder.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "platform/headless_display.h"
#include "shell/kel_game_engine.h"
#include "tests/shell/screens_fixture.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

struct TStartFixture : ::testing::Test {
  test::TTempFolder root;
  platform::TVirtualClock clock;
  int displaysMade = 0;
  TGameFolders Folders() const { return {root.Path() / "data", root.Path() / "user"}; }
  TDisplayFactory Headless() {
    return [this](const platform::TDisplayOptions& o, std::string*) -> std::unique_ptr<platform::Display> {
      ++displaysMade;
      return std::make_unique<platform::HeadlessDisplay>(o);
    };
  }
  void SetUp() override {
    KelLog().ShowMessage = nullptr;
    std::filesystem::create_directories(root.Path() / "data");
  }
  std::string StartMessage(TKelGameEngine& game) {
    try {
      game.FormCreate();
    } catch (const TKelException& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(TStartFixture, NoShippedArchiveNamesTheFileAndFolder) {
  TKelGameEngine game(Folders(), clock, Headless());
  game.Headless = true;
  const std::string message = StartMessage(game);
  EXPECT_NE(message.find("game.zxc"), std::string::npos) << message;
  EXPECT_NE(message.find((root.Path() / "data").string()), std::string::npos) << message;
  EXPECT_FALSE(game.Created);
  EXPECT_EQ(displaysMade, 0);
  // The log and the options folder exist all the same; options are not written by a failed start.
  EXPECT_TRUE(std::filesystem::exists(root.Path() / "user" / "Zorvane.log"));
  game.FormDestroy();
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "user" / "options.cfg"));
}

TEST_F(TStartFixture, AnArchiveWithoutTheGeometryNamesTheMissingEntry) {
  TFileFolder shipped = TFileFolder::NewFolder(root.Path() / "data" / "game.zxc");
  shipped.AddFile("readme.txt", 0, TMemoryStream(std::string_view("not a game")));
  shipped.Save();
  TKelGameEngine game(Folders(), clock, Headless());
  game.Headless = true;
  const std::string message = StartMessage(game);
  EXPECT_NE(message.find("SqrTri2_Points.dat"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::exists(root.Path() / "user" / "temp" / "game.zxc"));
  EXPECT_EQ(displaysMade, 0);
}

TEST_F(TStartFixture, NoDisplayAtAnyDepthIsLoggedAndEndsTheStart) {
  TKelGameEngine game(Folders(), clock, [this](const platform::TDisplayOptions& o, std::string* why) {
    ++displaysMade;
    EXPECT_TRUE(o.BitCount == 32 || o.BitCount == 16);
    if (why) *why = "no screen here";
    return std::unique_ptr<platform::Display>();
  });
  game.Headless = true;
  game.Created = true;  // as after a good first stage
  game.Options.FullScreenMode = 1;
  EXPECT_FALSE(game.FormActivate());
  EXPECT_EQ(displaysMade, 2);  // the chosen depth, then 16 bits
  EXPECT_FALSE(game.Initialised);
  bool logged = false;
  for (const std::string& line : game.Log.RecentLines())
    logged = logged || line.find("Error in init DirectX mode FullScreen=1") != std::string::npos;
  EXPECT_TRUE(logged);
}

// The shipped archive of the build with one entry's bytes replaced.
void ShipWithEntry(const std::filesystem::path& dest, const std::string& name,
                   const std::function<std::string(std::string)>& change) {
  TFileFolder real = TFileFolder::OpenFolder(test::ShippedArchiveFolder() / "game.zxc");
  TFileFolder out = TFileFolder::NewFolder(dest);
  for (const TDir& d : real.Dir) {
    TMemoryStream bytes;
    real.ReadEntry(d.Name, bytes);
    out.AddFile(d.Name, d.Kind, d.Name == name ? TMemoryStream(std::string_view(change(bytes.AsString()))) : bytes);
  }
  out.Save();
}

TEST_F(TStartFixture, ABrokenInterfaceDescriptionIsAMessageNotAnEmptyScreen) {
  if (!test::ShippedArchiveBuilt()) GTEST_SKIP() << "no shipped archive in this build";
  const struct {
    const char* What;
    std::function<std::string(std::string)> Change;
  } cases[] = {
      // Cut short before the game screen's form (the file's end holds forms of later
      // screens, so where half of it ends says nothing).
      {"cut short", [](std::string li) { return li.substr(0, li.find("<p n=\"Name\">WGame</p>")); }},
      {"a changed byte", [](std::string li) { li[li.find("\"Name\">WTitle<") + 8] = 'X'; return li; }},
      {"not XML", [](std::string) { return std::string("\x01\x02garbage"); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(root.Path() / "user");
    ShipWithEntry(root.Path() / "data" / "game.zxc", "Zorvane.li", c.Change);
    TKelGameEngine game(Folders(), clock, Headless());
    game.Headless = true;
    const std::string message = StartMessage(game);
    EXPECT_NE(message.find("The interface description Zorvane.li in "), std::string::npos) << c.What << ": " << message;
    EXPECT_NE(message.find("reinstall Zorvane"), std::string::npos) << c.What << ": " << message;
    EXPECT_FALSE(game.Created) << c.What << ": " << message;
    EXPECT_EQ(displaysMade, 0) << c.What;
    // The next start rebuilds the working copy rather than trusting it.
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "user" / "temp" / "game.zxc.sums")) << c.What;
  }
}

TEST_F(TStartFixture, StaleSaveTemporariesAreRemovedAtStart) {
  const auto user = root.Path() / "user";
  std::filesystem::create_directories(user / "temp");
  for (const auto& p : {user / ".options.cfg.Ab12Cd", user / "temp" / ".game.zxc.Zz99yy", user / ".bashrc.Ab12Cd"})
    std::ofstream(p) << "left by a kill";
  TKelGameEngine game(Folders(), clock, Headless());
  game.Headless = true;
  StartMessage(game);  // no shipped archive: the start fails after the clean-up
  EXPECT_FALSE(std::filesystem::exists(user / ".options.cfg.Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(user / "temp" / ".game.zxc.Zz99yy"));
  EXPECT_TRUE(std::filesystem::exists(user / ".bashrc.Ab12Cd"));
}

// Options that cannot be saved are the player's news once per cause; the game goes on and the
// old file stays as it was.
TEST_F(TStartFixture, OptionsThatCannotBeSavedAreShownOnceAndKeepTheOldFile) {
  const auto user = root.Path() / "user";
  std::filesystem::create_directories(user / "options.cfg");  // not a file the game can read
  TKelGameEngine game(Folders(), clock, Headless());
  game.Headless = true;
  EXPECT_FALSE(game.SaveOptions());
  EXPECT_FALSE(game.SaveOptions());
  int told = 0, logged = 0;
  for (const std::string& line : game.Log.RecentLines()) {
    told += line.find("Zorvane cannot save its options: ") != std::string::npos;
    logged += line.find("Error SaveOptions: ") != std::string::npos;
  }
  EXPECT_EQ(told, 1);
  EXPECT_EQ(logged, 2);
  EXPECT_TRUE(std::filesystem::is_directory(user / "options.cfg"));
}

}  // namespace
}  // namespace zv
