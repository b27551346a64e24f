// The first-start install of the working archive: made once with progress, then used as it
// is; a working copy that is cut short, garbage or lacks entries of the shipped archive is
// rebuilt; a missing or damaged shipped archive is a message naming the file and what to do.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <string>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "render/compose/archive_install.h"
#include "tests/core/save_faults.h"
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
  EXPECT_EQ(Failure(), "game.zxc in " + data.string() + " is damaged (File Gem._JPG does not exist! (Gem._PNG needs it)): reinstall Zorvane");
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
  EXPECT_NE(m.find("check that the folder is writable and the disk has room"), std::string::npos) << m;
}

// Flips one byte inside the named entry of an archive file.
void ChangeByteOf(const fs::path& archive, const std::string& entry) {
  TFileFolder f = TFileFolder::OpenFolder(archive);
  const TDir& d = f.Dir[size_t(f.IndexOf(entry))];
  std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(f.DataStart + d.Offset + d.Size / 2);
  const char c = char(file.get());
  file.seekp(f.DataStart + d.Offset + d.Size / 2);
  file.put(char(c ^ 0x55));
}

TEST_F(ArchiveInstall, AChangedByteOrAnUpgradedShippedArchiveRebuildsTheCopy) {
  InstallGameArchive(data, user);
  ASSERT_TRUE(fs::exists(working.string() + ".sums"));
  ChangeByteOf(working, "Zorvane.li");
  TArchiveInstall r = InstallGameArchive(data, user);
  EXPECT_TRUE(r.Rebuilt);
  EXPECT_EQ(r.Problem, "entry Zorvane.li is damaged (its checksum differs)");
  EXPECT_EQ(WorkingArchiveProblem(working, data / "game.zxc"), "");

  // An upgrade ships other bytes under the same names.
  Ship({{"Gem._JPG", JpegBytes(Pic(4, 4, 3, std::vector<uint8_t>(48, 200)))},
        {"Gem._PNG", PngBytes(Pic(4, 4, 1, std::vector<uint8_t>(16, 128)))},
        {"Zorvane.li", "<Interface Version=\"2\"/>"}});
  r = InstallGameArchive(data, user);
  EXPECT_TRUE(r.Rebuilt);
  EXPECT_EQ(r.Problem, "it was built from another game.zxc");
  TFileFolder f = TFileFolder::OpenFolder(working);
  TMemoryStream li;
  ASSERT_TRUE(f.ReadEntry("Zorvane.li", li));
  EXPECT_EQ(li.AsString(), "<Interface Version=\"2\"/>");
  EXPECT_FALSE(InstallGameArchive(data, user).Installed);
}

TEST_F(ArchiveInstall, ChecksumsThatAreMissingOrBrokenAreMadeAgain) {
  const fs::path sums = working.string() + ".sums";
  for (const char* content : std::initializer_list<const char*>{"", "ZorvaneArchiveSums 1\nshipped x 0\n", nullptr}) {
    InstallGameArchive(data, user);
    if (content)
      std::ofstream(sums, std::ios::trunc) << content;
    else
      fs::remove(sums);
    TArchiveInstall r = InstallGameArchive(data, user);
    EXPECT_TRUE(r.Rebuilt) << (content ? content : "(none)");
    EXPECT_TRUE(fs::exists(sums));
  }
  // Without the shipped archive a whole copy without checksums is used as it is; a copy whose
  // recorded bytes changed cannot be rebuilt and says so.
  fs::remove(sums);
  fs::rename(data / "game.zxc", dir.Path / "aside.zxc");
  EXPECT_FALSE(InstallGameArchive(data, user).Rebuilt);
  fs::rename(dir.Path / "aside.zxc", data / "game.zxc");
  InstallGameArchive(data, user);
  fs::remove(data / "game.zxc");
  ChangeByteOf(working, "Gem.PNG");
  EXPECT_EQ(Failure(), "The working archive " + working.string() +
                           " is damaged (entry Gem.PNG is damaged (its checksum differs)) and game.zxc is missing from " +
                           data.string() + ": reinstall Zorvane");
}

TEST_F(ArchiveInstall, TheShippedArchiveIsNeverTheWorkingCopy) {
  // The game unpacked into the user folder's "temp/" and started with that user folder.
  const fs::path unpacked = user / "temp";
  fs::create_directories(unpacked);
  fs::copy_file(data / "game.zxc", unpacked / "game.zxc");
  const auto before = fs::file_size(unpacked / "game.zxc");
  data = unpacked;
  const std::string m = Failure();
  EXPECT_NE(m.find("move the game to another folder, or start it with another --data-dir"), std::string::npos) << m;
  EXPECT_EQ(fs::file_size(unpacked / "game.zxc"), before);
  EXPECT_EQ(EntryNames(unpacked / "game.zxc"), (std::vector<std::string>{"Gem._JPG", "Gem._PNG", "Zorvane.li"}));
}

TEST_F(ArchiveInstall, MessagesTellUnreadableFromDamagedFromAFullDisk) {
  // Not a regular file (root reads any permission): unreadable, and no hang.
  fs::rename(data / "game.zxc", dir.Path / "aside.zxc");
  ASSERT_EQ(::mkfifo((data / "game.zxc").c_str(), 0644), 0);
  std::string m = Failure();
  EXPECT_EQ(m.rfind("game.zxc in " + data.string() + " cannot be read (", 0), 0u) << m;
  EXPECT_NE(m.find("check its permissions, or reinstall Zorvane"), std::string::npos) << m;
  fs::remove(data / "game.zxc");

  // Entries whose bytes are no pictures: damaged, not a disk problem.
  Ship({{"Gem._JPG", "not a jpeg"}, {"Gem._PNG", "not a png"}});
  m = Failure();
  EXPECT_EQ(m.rfind("game.zxc in " + data.string() + " is damaged (", 0), 0u) << m;
  EXPECT_EQ(m.find("disk"), std::string::npos) << m;

  // A working copy that is a FIFO is replaced, not read for ever.
  fs::rename(dir.Path / "aside.zxc", data / "game.zxc");
  fs::create_directories(working.parent_path());
  ASSERT_EQ(::mkfifo(working.c_str(), 0644), 0);
  TArchiveInstall r = InstallGameArchive(data, user);
  EXPECT_TRUE(r.Rebuilt);
  EXPECT_TRUE(fs::is_regular_file(working));
}

// An upgrade whose rebuild cannot be written keeps the old copy, which is whole: the game
// runs on it and says why; a full disk never costs the player a working game.
TEST_F(ArchiveInstall, AnOutOfDateCopyIsKeptWhenTheRebuildCannotBeWritten) {
  fs::permissions(dir.Path, fs::perms(0755));
  InstallGameArchive(data, user);
  fs::permissions(user, fs::perms(0755));
  fs::permissions(working.parent_path(), fs::perms(0755));
  std::string before;
  ASSERT_TRUE(ReadWholeFile(working, before));
  Ship({{"Gem._JPG", JpegBytes(Pic(4, 4, 3, std::vector<uint8_t>(48, 200)))},
        {"Gem._PNG", PngBytes(Pic(4, 4, 1, std::vector<uint8_t>(16, 128)))},
        {"Zorvane.li", "<Interface Version=\"2\"/>"}});
  for (test::TSaveFault fault : test::kSaveFaults) {
    EXPECT_EQ(test::SaveUnderFault(fault, working.parent_path(), [&] {
                const TArchiveInstall r = InstallGameArchive(data, user);
                return r.Warning.find("the game runs on the old one") != std::string::npos && !r.Rebuilt;
              }),
              0)
        << test::FaultName(fault);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(working, after));
    EXPECT_EQ(after, before) << test::FaultName(fault);
  }
  EXPECT_TRUE(InstallGameArchive(data, user).Rebuilt);  // room again: the upgrade is made
}

}  // namespace
}  // namespace zv
