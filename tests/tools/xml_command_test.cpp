// zorvane-tool xml: prints the writer's bytes for a file, one error line for bad input,
// usage for wrong arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/files/file_save.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

namespace fs = std::filesystem;

// Each test works in a temp folder named after the test, cleared before and removed after.
class XmlCommand : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_xml_cmd_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, std::string_view text) {
    fs::path p = dir / name;
    EXPECT_TRUE(SaveFileAtomically(p, text));
    return p.string();
  }

  // Both streams are emptied before each call, so a test that calls Run in a loop checks only that
  // call's output. RunXml takes the file without the command word.
  int Run(const Args& args) {
    out.str("");
    err.str("");
    return RunXml(args, out, err);
  }

  fs::path dir;
  std::ostringstream out, err;
};

// The input mixes LF and a bare CR, a comment and an empty element. The expected output has CR LF
// after every line, tab indents, no comment and "<c />" for the empty pair.
TEST_F(XmlCommand, PrintsWhatTheWriterWrites) {
  std::string f = Write("a.xml",
                        "<?xml version=\"1.0\"?>\n<a x=\"1\">\n  <!-- c -->\n  <b>t &amp; u</b><c></c>\r"
                        "</a>");
  EXPECT_EQ(Run({f}), 0);
  EXPECT_EQ(out.str(),
            "<?xml version=\"1.0\"?>\r\n<a x=\"1\">\r\n\t<b>t &amp; u</b>\r\n\t<c />\r\n</a>\r\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(XmlCommand, OutputIsBinaryExact) {
  // An explicit length of 11 covers the 3 + 4 + 4 bytes. The two-byte character, 0x01 and 0xFF
  // must come out unchanged, followed only by CR LF (13 bytes).
  std::string f = Write("u.xml", std::string("<u>\xC3\xA9\x01\xFF</u>", 11));
  EXPECT_EQ(Run({f}), 0);
  EXPECT_EQ(out.str(), std::string("<u>\xC3\xA9\x01\xFF</u>\r\n", 13));
}

// Through the table the first word "xml" picks the command, and the rest is the same as calling
// RunXml.
TEST_F(XmlCommand, RunsThroughTheToolTable) {
  std::string f = Write("t.xml", "<t/>");
  EXPECT_EQ(RunTool({"xml", f}, out, err), 0);
  EXPECT_EQ(out.str(), "<t />\r\n");
}

// Each bad document gives exit 1, nothing on standard output and exactly "zorvane-tool xml:
// <path>: <parser message>" plus a newline.
TEST_F(XmlCommand, BadInputGivesOneLineAndExitOne) {
  struct Case {
    const char* name;
    const char* text;
    const char* problem;
  } cases[] = {
      {"comment.xml", "<a><!-- open", "[TKelXMLTag.MakeTypifiedLines] Comments started, but never ended!"},
      {"head.xml", "<?xml version=\"1.0\"", "[TKelXMLTag.MakeTypifiedLines] XML Head started, but never ended!"},
      {"empty.xml", "  \r\n", "[TKelXMLTag.BuildTree] The document is empty!"},
  };
  for (const Case& c : cases) {
    std::string f = Write(c.name, c.text);
    EXPECT_EQ(Run({f}), 1) << c.name;
    EXPECT_EQ(out.str(), "") << c.name;
    EXPECT_EQ(err.str(), "zorvane-tool xml: " + f + ": " + c.problem + "\n") << c.name;
  }
  // A missing file's message text comes from the reader, so only the prefix and the single newline
  // are checked.
  std::string missing = (dir / "missing.xml").string();
  EXPECT_EQ(Run({missing}), 1);
  EXPECT_EQ(err.str().rfind("zorvane-tool xml: " + missing + ": ", 0), 0u) << err.str();
  std::string message = err.str();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
}

// No file or two files both print the same usage line to standard error and exit 1.
TEST_F(XmlCommand, WrongArgumentCountPrintsUsage) {
  for (const Args& args : {Args{}, Args{"a.xml", "b.xml"}}) {
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Usage: zorvane-tool xml FILE\n");
  }
}

}  // namespace
}  // namespace zv::tool
