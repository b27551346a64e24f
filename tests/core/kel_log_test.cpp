// The library log's line stamps, the exception chain and the file it appends to.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"

namespace zv {
namespace {

// Milliseconds are split into minutes, seconds and remainder without padding; for example, 605007
// = 600000 + 5000 + 7 gives "{10:5:7} ". The trailing space separates the stamp from the message.
TEST(KelLog, StampIsMinutesSecondsMilliseconds) {
  struct Case {
    uint32_t ms;
    const char* stamp;
  } cases[] = {{0, "{0:0:0} "}, {61001, "{1:1:1} "}, {605007, "{10:5:7} "}, {999, "{0:0:999} "}};
  for (const Case& c : cases) EXPECT_EQ(TKelLog::Stamp(c.ms), c.stamp) << c.ms;
}

// The thrown message is logged first, then each KelGuard adds "Exception error in [name]" as the
// exception passes outward, so the outermost guard's line comes last and the exception still
// reaches the caller as TKelException.
TEST(KelLog, GuardChainsFailuresInnermostFirst) {
  KelLog().ClearRecent();
  EXPECT_THROW(KelGuard("Outer.Op", [] {
                 KelGuard("Inner.Op", []() -> int { throw TKelException("deep failure"); });
               }),
               TKelException);
  const auto& lines = KelLog().RecentLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("} deep failure"), std::string::npos);
  EXPECT_NE(lines[1].find("} Exception error in [Inner.Op]"), std::string::npos);
  EXPECT_NE(lines[2].find("} Exception error in [Outer.Op]"), std::string::npos);
}

// Opening the log empties the existing file, so "old run" disappears. Tick is replaced so that
// every stamp is {1:1:1}, each line ends in CRLF, and once Enabled is false Log writes nothing.
TEST(KelLog, FileStartsEmptyEachRunAndAppendsCrLfLines) {
  auto dir = std::filesystem::temp_directory_path() / "zv_kellog_test";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(SaveFileAtomically(dir / "KelInterface.log", std::string_view("old run\r\n")));
  TKelLog log(dir / "KelInterface.log", 0);
  log.Tick = [] { return 61001u; };
  log.Log("one");
  log.Log("two");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir / "KelInterface.log", text));
  EXPECT_EQ(text, "{1:1:1} one\r\n{1:1:1} two\r\n");
  log.Enabled = false;
  log.Log("three");
  ASSERT_TRUE(ReadWholeFile(dir / "KelInterface.log", text));
  EXPECT_EQ(text.find("three"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv
