// Start-up failures that leave nothing to play with end with a message naming what is
// missing, before any window is opened: no shipped archive, an archive without the geometry.
// A missing display after a good start is reported as such.
#include <gtest/gtest.h>

#include "core/file_folder.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "platform/headless_display.h"
#include "shell/kel_game_engine.h"
#include "shell_test_util.h"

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

}  // namespace
}  // namespace zv
