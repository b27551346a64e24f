// The first-start install of the working archive: made once with progress, then used as it
// is; a working copy that is cut short, garbage or lacks entries of the shipped archive is
// rebuilt; a missing or damaged shipped archive is a message naming the file and what to do.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/kel_exception.h"
#include "render/archive_install.h"
#include "tests/render/png_morf_test_util.h"

namespace zv {
namespace {

using namespace zv::test;

class ArchiveInstall : public ::testing::Test {
protected:
  ScratchDir dir;
  fs::path data = dir.Path / "share";
  fs::path user = dir.Path / "user";
  fs::path working = user / "temp" / "game.zxc";

  void SetUp() override {
    fs::create_directories(data);
    Ship({{"Gem._JPG", JpegBytes(Pic(4, 4, 3, std::vector<uint8_t>(48, 90)))},
          {"Gem._PNG", PngBytes(Pic(4, 4, 1, std::vector<uint8_t>(16, 128)))},
          {"Zorvane.li", "<Interface/>"}});
  }
  void Ship(const Entries& entries) { WriteArchive(data / "game.zxc", entries); }

  std::string Failure() {
    try {
      InstallGameArchive(data, user);
    } catch (const TKelException& e) {
      return e.what();
    }
    return "(no exception)";
  }
};

TEST_F(ArchiveInstall, FirstStartInstallsWithProgressThenUsesTheCopy) {
  int calls = 0, last = -1;
  TArchiveInstall r = InstallGameArchive(data, user, [&](const std::string&, int p) { ++calls, last = p; });
  EXPECT_TRUE(r.Installed);
  EXPECT_FALSE(r.Rebuilt);
  EXPECT_EQ(r.WorkingArchive, working);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(last, 100);
  EXPECT_EQ(EntryNames(working), (std::vector<std::string>{"Gem.PNG", "Zorvane.li"}));
  EXPECT_EQ(WorkingArchiveProblem(working, data / "game.zxc"), "");

  calls = 0;
  r = InstallGameArchive(data, user, [&](const std::string&, int) { ++calls; });
  EXPECT_FALSE(r.Installed);
  EXPECT_EQ(calls, 0);
  // Once installed, the shipped archive is not needed any more.
  fs::remove(data / "game.zxc");
  EXPECT_FALSE(InstallGameArchive(data, user).Installed);
}

TEST_F(ArchiveInstall, BrokenWorkingCopiesAreRebuilt) {
  const struct {
    const char* What;
    std::function<void(const fs::path&)> Break;
    std::string Problem;
  } cases[] = {
      {"cut short",
       [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 10); },
       "entry Zorvane.li lies beyond the end of the file"},
      {"garbage", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "xyzxyzxyzxyz"; },
       "Cannot open FileFolder (broked label)"},
      {"empty file", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); },
       "Cannot open FileFolder (wrong file size)"},
      {"an older version", [](const fs::path& p) { WriteArchive(p, {{"Zorvane.li", "<Interface/>"}}); },
       "entry Gem.PNG is missing"},
  };
  for (const auto& c : cases) {
    InstallGameArchive(data, user);
    c.Break(working);
    TArchiveInstall r = InstallGameArchive(data, user);
    EXPECT_TRUE(r.Installed) << c.What;
    EXPECT_TRUE(r.Rebuilt) << c.What;
    EXPECT_EQ(r.Problem, c.Problem) << c.What;
    EXPECT_EQ(WorkingArchiveProblem(working, data / "game.zxc"), "") << c.What;
  }
}

TEST_F(ArchiveInstall, MissingOrDamagedShippedArchiveSaysWhatToDo) {
  fs::remove(data / "game.zxc");
  EXPECT_EQ(Failure(), "game.zxc is missing from " + data.string() + ": reinstall Zorvane");
  EXPECT_FALSE(fs::exists(working));

  { std::ofstream(data / "game.zxc") << "12345678"; }
  EXPECT_EQ(Failure(), "game.zxc in " + data.string() + " is damaged (Cannot open FileFolder (broked label)): reinstall Zorvane");
  EXPECT_FALSE(fs::exists(working));

  // A damaged working copy with nothing to rebuild it from.
  fs::create_directories(working.parent_path());
  { std::ofstream(working) << "broken"; }
  fs::remove(data / "game.zxc");
  EXPECT_EQ(Failure(), "The working archive " + working.string() +
                           " is damaged (Cannot open FileFolder (wrong file size)) and game.zxc is missing from " +
                           data.string() + ": reinstall Zorvane");
}

TEST_F(ArchiveInstall, ADamagedShippedArchiveDoesNotCostAGoodWorkingCopy) {
  InstallGameArchive(data, user);
  { std::ofstream(data / "game.zxc", std::ios::trunc) << "damaged"; }
  TArchiveInstall r = InstallGameArchive(data, user);
  EXPECT_FALSE(r.Installed);
  EXPECT_FALSE(r.Rebuilt);
  EXPECT_EQ(EntryNames(working), (std::vector<std::string>{"Gem.PNG", "Zorvane.li"}));
}

TEST_F(ArchiveInstall, AFailedInstallLeavesNoWorkingCopy) {
  // The colour part is missing: the runner stops, and nothing half-made remains.
  Ship({{"Gem._PNG", PngBytes(Pic(4, 4, 1, std::vector<uint8_t>(16, 128)))}});
  EXPECT_EQ(Failure(), "game.zxc in " + data.string() + " is damaged (File Gem._JPG does not exist!): reinstall Zorvane");
  EXPECT_FALSE(fs::exists(working));

  // A folder that cannot be made (a file stands where "temp" should be).
  Ship({{"Zorvane.li", "<Interface/>"}});
  fs::create_directories(user);
  { std::ofstream(user / "temp") << "in the way"; }
  const std::string m = Failure();
  EXPECT_EQ(m.rfind("Cannot install " + working.string() + " from " + (data / "game.zxc").string() +
                        " (Can not create folder " + (user / "temp").string() + ":", 0),
            0u)
      << m;
  EXPECT_NE(m.find("check that the folder is writable and the disk has room, or reinstall Zorvane"), std::string::npos) << m;
}

}  // namespace
}  // namespace zv
