// Saving a file replaces it whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/file_save.h"

#include <unistd.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the temporary directory. The folder is first wiped,
// which clears leftovers from an earlier run of the same test.
class FileSave : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_file_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The folder's permissions are restored first, because a test that made it read-only would
    // otherwise keep remove_all from deleting its contents.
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
  // A single entry left in the folder shows that the replacement's temporary file did not remain
  // beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileSave, FailureKeepsOldFileAndSaysWhy) {
  ASSERT_TRUE(SaveFileAtomically(dir / "a.txt", std::string_view("precious")));
  // The superuser can write into a read-only folder, so the failure could not be provoked.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  // With read and search but no write permission, no file can be created in the folder. The save
  // fails while the existing file stays readable.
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
  // Writes to /dev/full fail with "no space left", imitating a full disk.
  EXPECT_FALSE(AppendToFile("/dev/full", "x", &error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos);
}

}  // namespace
}  // namespace zv
