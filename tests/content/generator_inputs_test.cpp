// The generators' description readers refuse malformed sources with a message naming the
// file and line, instead of baking something half-right.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/files/file_save.h"
#include "tools/content_common/desc_file.h"
#include "tools/fontbake/charset.h"

namespace zv::content_test {
namespace {

// ParseCharset reads each item as hex, either one code or an inclusive range, so "41-43" expands
// to 0x41, 0x42 and 0x43. The result puts the blank (0x20 = 32) first, then the remaining codes in
// ascending order with the duplicate "42" dropped: 32, 0x41, 0x42, 0x43, 0x416.
TEST(Charset, BlankFirstThenAscendingUniqueCodes) {
  const auto codes = fontbake::ParseCharset({"41-43", "20", "42", "416"});
  EXPECT_EQ(codes, (std::vector<int>{32, 0x41, 0x42, 0x43, 0x416}));
  EXPECT_EQ(fontbake::ParseCharset({"30"}).front(), 32) << "the blank is added when missing";
}

// Each item must throw: a range whose end is below its start, a non-hex digit, a five-digit code,
// code zero, a lone dash, a range with no end, and an empty item.
TEST(Charset, RefusesMalformedRanges) {
  for (const char* bad : {"7E-20", "G1", "10000", "0", "-", "20-", ""})
    EXPECT_THROW(fontbake::ParseCharset({bad}), std::runtime_error) << bad;
}

class DescFileTest : public ::testing::Test {
 protected:
  // The file name joins gtest's random seed with the test name, so two tests, or two runs with
  // different seeds, never share a file. Each path is recorded for removal in TearDown.
  std::string Write(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zv_desc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    EXPECT_TRUE(SaveFileAtomically(path, text));
    paths_.push_back(path);
    return path.string();
  }
  void TearDown() override {
    for (const auto& p : paths_) std::filesystem::remove(p);
  }
  std::vector<std::filesystem::path> paths_;
};

TEST_F(DescFileTest, ReadsRecordsKeysAndColours) {
  std::string error;
  // A record starts at an unindented line whose first word is one of the allowed heads ("button").
  // Indented lines are keys of that record, and "#" starts a comment even after a value.
  auto f = content::ReadDescFile(Write("# comment\nbutton Ok\n  size 120 34  # trailing\n  style gold\n"
                                       "button No\n  colour FF8000\n"),
                                 {"button"}, &error);
  ASSERT_TRUE(f) << error;
  ASSERT_EQ(f->records.size(), 2u);
  // Joined rejoins a key's several values with single spaces.
  EXPECT_EQ(f->records[0].Joined("size"), "120 34");
  EXPECT_EQ(f->records[0].Text("style"), "gold");
  // The colour is six hex digits, scaled to 0..1 per channel: FF gives 1.0, 80 (128) gives 128/255
  // and 00 gives 0. The third argument is the fallback used when the key is absent.
  const auto c = content::DescColour(f->records[1], "colour", "000000");
  EXPECT_DOUBLE_EQ(c.r, 1.0);
  EXPECT_NEAR(c.g, 128 / 255.0, 1e-9);
  EXPECT_DOUBLE_EQ(c.b, 0.0);
}

TEST_F(DescFileTest, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The three bad sources are a key before any record head, one key given twice in a record, and a
  // record head with no name. Each message must start with the path and a colon.
  for (const Case& c : {Case{"size 1 2\n", "before the first record"}, Case{"button A\nsize 1\nsize 2\n", "twice"},
                        Case{"button\n", "record head"}}) {
    std::string error;
    const std::string path = Write(c.text);
    EXPECT_FALSE(content::ReadDescFile(path, {"button"}, &error));
    EXPECT_NE(error.find(path + ":"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(content::ReadDescFile("/nonexistent/zv.txt", {"button"}, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DescFileTest, BadNumbersAndColoursThrowWithTheirPlace) {
  std::string error;
  // Reading succeeds because values are not checked until they are asked for. "1x" fails on the
  // second line of the file, and "12345" is only five hex digits.
  auto f = content::ReadDescFile(Write("font A\n size 1x\n fill 12345\n"), {"font"}, &error);
  ASSERT_TRUE(f) << error;
  try {
    content::DescInt(f->records[0], "size", 0);
    ADD_FAILURE() << "no error for 1x";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(content::DescColour(f->records[0], "fill", "000000"), std::runtime_error);
  // An absent key yields the given default instead of throwing.
  EXPECT_EQ(content::DescInt(f->records[0], "absent", 7), 7);
}

}  // namespace
}  // namespace zv::content_test
