// The pack screens in the running game: the music list of the level editor's parameters, and
// a pack save that fails on a full disk, which leaves the pack whole and tells the player on
// screen. Screenshots go to <build>/screens-shots.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "core/files/file_save.h"
#include "game/packs/level_pack_store.h"
#include "tests/shell/screens_fixture.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {
namespace {

using test::TScreensGame;

std::string Caption(TScreensGame& g, const std::string& widget) {
  return g.Game.Ui.GetObjectValue(widget, "Caption").AsText();
}

TEST(PackScreens, TheMusicListShowsTheGamesMusicByTitle) {
  ZV_NEED_SHIPPED_ARCHIVE();
  TScreensGame g;
  FillMusicList(*g.Flow, "zorvane-night.xm");
  g.Frames(2);
  EXPECT_EQ(g.TopForm(), "WLoadMusic");
  EXPECT_EQ(Caption(g, "WLoadMusic_EFileName"), "Night");
  const auto* grid = g.Game.Ui.GetObjectAs<TKelGrid>("WLoadMusic_GFiles");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->RowCount, 4);
  EXPECT_EQ(grid->Position(), 2);
  ASSERT_NE(grid->LinkedSlider(), nullptr);  // the list's scroll bar follows the music shown
  EXPECT_EQ(grid->LinkedSlider()->Position(), 2);
  EXPECT_TRUE(g.Shot("packs-music"));
  // A click on the first row puts its title into the field.
  const auto* w = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WLoadMusic_GFiles");
  g.Click(w->ScreenX + 40, w->ScreenY + 5 + 11);
  g.Frames(2);
  EXPECT_EQ(Caption(g, "WLoadMusic_EFileName"), "Meadow");
  ASSERT_TRUE(g.ClickWidget("WLoadMusic_BCancel"));
  EXPECT_NE(g.TopForm(), "WLoadMusic");
}

// The file size limit stands in for a full disk: every write past it fails, as ENOSPC would.
class TFullDisk {
public:
  explicit TFullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(PackScreens, AFailedSaveKeepsThePackAndTellsThePlayer) {
  ZV_NEED_SHIPPED_ARCHIVE();
  const std::filesystem::path folder = LevelPacksFolder(test::SharedUserFolder());
  std::filesystem::remove_all(folder);
  TScreensGame g;
  std::string error;
  ASSERT_TRUE(CreateLevelPack(folder, "Full", kPackClassic, "Ann", 1, error)) << error;
  TLevelPack pack;
  for (const char* name : {"One", "Two"}) {
    TLevel level;
    TLevelLoadResult result;
    ASSERT_TRUE(LoadLevel(std::filesystem::path(ZV_TEST_FIXTURES) / "levels" / "classic_two_columns.xml", nullptr,
                          g.Game.Geometry, {}, level, result))
        << result.Error;
    ASSERT_TRUE(SaveLevelInPack(folder, "Full", name, level, g.Game.Geometry.FishkaTypes, nullptr, pack, error))
        << error;
  }
  std::string before;
  ASSERT_TRUE(ReadWholeFile(folder / "Full.xml", before));

  ASSERT_TRUE(g.ClickWidget("WTitle_BEdit"));
  g.Frames(3);
  ASSERT_EQ(g.TopForm(), "WLoadCustom");
  // The tree's third line: the pack's second level.
  const auto* tree = g.Game.Ui.GetObjectAs<TKelInterfaceObject>("WLoadCustom_TCustom");
  g.Click(tree->ScreenX + 50, tree->ScreenY + 2 * 22 + 11);
  g.Frames(2);
  ASSERT_TRUE(g.Flow->WidgetVisible("WLoadCustom_BShiftUp"));
  {
    TFullDisk full(static_cast<rlim_t>(before.size() / 2));
    ASSERT_TRUE(g.ClickWidget("WLoadCustom_BShiftUp"));
  }
  g.Frames(2);
  EXPECT_EQ(g.TopForm(), "WMessage");
  EXPECT_NE(Caption(g, "WMessage_LText").find("could not be saved"), std::string::npos) << Caption(g, "WMessage_LText");
  EXPECT_TRUE(g.Shot("packs-save-failed"));
  std::string after;
  ASSERT_TRUE(ReadWholeFile(folder / "Full.xml", after));
  EXPECT_EQ(after, before);
  // With room again the move is made.
  ASSERT_TRUE(g.ClickWidget("WMessage_BOk"));
  ASSERT_TRUE(g.ClickWidget("WLoadCustom_BShiftUp"));
  ASSERT_TRUE(ReadLevelPackNamed(folder, "Full", pack, error));
  EXPECT_EQ(pack.Levels[0].Name, "Two");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv
