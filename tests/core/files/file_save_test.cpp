// Saving a file replaces it whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "core/files/file_save.h"
#include "tests/core/save_faults.h"

#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, named after it and wiped at start. Permissions are restored before
// removal, since some tests leave it read-only.
class FileSave : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_file_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(FileSave, ReplacesContentAndLeavesNoTemporaryFiles) {
  ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view("first")));
  ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view("second")));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "a.txt", text));
  EXPECT_EQ(text, "second");
  // Only "a.txt" remains, so no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileSave, FailureKeepsOldFileAndSaysWhy) {
  ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view("precious")));
  // The superuser would bypass the folder's permissions, and the save would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  // Without write permission on the folder, no file can be created there, so the save cannot
  // replace a.txt. The error must name the file.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(SaveFileAtomically(dir / "a.txt", std::string_view("lost?"), &error));
  EXPECT_NE(error.find("a.txt"), std::string::npos);
  fs::permissions(dir, fs::perms::owner_all);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "a.txt", text));
  EXPECT_EQ(text, "precious");
}

TEST_F(FileSave, FullDiskReportsFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  // Writing into a missing folder and appending to /dev/full both fail with a reason.
  std::string error;
  EXPECT_FALSE(SaveFileAtomically(dir / "missing" / "a.txt", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // Writes to /dev/full always fail with "no space left", standing in for a full disk.
  EXPECT_FALSE(AppendToFile("/dev/full", "x", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos);
}

TEST_F(FileSave, OnlyRegularFilesAreRead) {
  // A FIFO would block the reader for ever, a folder reads as nothing.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  // Both reading and appending refuse anything but a regular file. Reading reports "not a regular
  // file".
  for (const char* name : {"pipe", "folder"}) {
    std::string text, error;
    EXPECT_FALSE(ReadWholeFile(dir / name, text, &error)) << name;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(AppendToFile(dir / name, "x", &error)) << name;
  }
}

TEST_F(FileSave, StaleTemporariesOfTheGamesFilesAreRemoved) {
  // What a kill between creating the temporary and renaming it leaves behind.
  for (const char* name : {".options.cfg.a1B2c3", ".game.zxc.XyZ123", ".notes.txt.abcdef",
                           ".options.cfg.bak", "options.cfg"})
    ASSERT_TRUE(SaveFileAtomically(dir / name, std::string_view("x")));
  // A leftover matches only as "." + a listed name + "." + a six-character suffix.
  // ".notes.txt.abcdef" belongs to an unlisted name, and ".options.cfg.bak" has a three-character
  // suffix, so both stay along with the real file. The returned order is not fixed, hence the
  // sort.
  auto removed = RemoveStaleTemporaries(dir, {"options.cfg", "game.zxc"});
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{".game.zxc.XyZ123", ".options.cfg.a1B2c3"}));
  for (const char* kept : {".notes.txt.abcdef", ".options.cfg.bak", "options.cfg"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

// A kill after each step of the save: before the rename the old file is whole, after it the
// new one is; never a mix. What the kill left behind is removed by the next start.
TEST_F(FileSave, AKillAtAnyStepLeavesTheOldOrTheNewFileWhole) {
  const std::string oldText(5000, 'o'), newText(9000, 'n');
  // Each round first restores the old text, then kills a save of the new text at one step. The old
  // text is 5000 bytes and the new 9000, so a mix of both would show.
  for (TSaveStep at : {TSaveStep::TemporaryCreated, TSaveStep::Written, TSaveStep::Flushed, TSaveStep::Renamed,
                       TSaveStep::FolderFlushed}) {
    ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view(oldText)));
    // The step callback invokes the supplied kill when the save reports the chosen step.
    EXPECT_TRUE(test::KilledDuringSave([&](const std::function<void()>& kill) {
      const std::string_view bytes(newText);
      SaveFileAtomically(dir / "a.txt", std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                         nullptr, [&](TSaveStep step) {
                           if (step == at) kill();
                         });
    })) << int(at);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(dir / "a.txt", text));
    // This comparison relies on TSaveStep listing its steps in the order they happen. Up to the
    // rename the file holds the old text; from the rename on it holds the new text.
    EXPECT_EQ(text, at >= TSaveStep::Renamed ? newText : oldText) << int(at);
    // Cleaning up the killed save's temporary leaves only a.txt, so the next round starts from one
    // file.
    RemoveStaleTemporaries(dir, {"a.txt"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << int(at);
  }
}

TEST_F(FileSave, AFullDiskOrAReadOnlyFolderKeepsTheOldFile) {
  // Each fault in the list is applied in turn while a 4096-byte save runs, starting each time from
  // "precious".
  for (test::TSaveFault fault : test::kSaveFaults) {
    ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view("precious")));
    EXPECT_EQ(test::SaveUnderFault(fault, dir, [&] {
                std::string error;
                const bool ok = SaveFileAtomically(dir / "a.txt", std::string_view(std::string(4096, 'x')), &error);
                return ok || error.find("a.txt") == std::string::npos;  // a failure must name the file
              }),
              1)
        << test::FaultName(fault);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(dir / "a.txt", text));
    // Under every fault the old content and a lone file remain.
    EXPECT_EQ(text, "precious") << test::FaultName(fault);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << test::FaultName(fault);
  }
}

}  // namespace
}  // namespace zv
