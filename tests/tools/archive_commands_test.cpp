// zorvane-tool pack, list and extract: a folder survives the round trip byte for byte, and
// every bad input ends in one error line and exit code 1 without writing outside DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

namespace fs = std::filesystem;

// Holds the exit code and everything RunTool wrote to each stream in one call.
struct Result {
  int code;
  std::string out, err;
};

Result Tool(const Args& words) {
  std::ostringstream out, err;
  // RunTool writes to string streams rather than the console, so a test can read its output
  // directly.
  int code = RunTool(words, out, err);
  return {code, out.str(), err.str()};
}

class ArchiveCommands : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder is named after the running test, so tests do not share a folder, and remove_all
    // clears anything left by an earlier run.
    root = fs::temp_directory_path() /
           ("zv_archive_cmd_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
  }
  void TearDown() override { fs::remove_all(root); }

  void Put(const fs::path& p, const std::string& bytes) {
    ASSERT_TRUE(SaveFileAtomically(p, std::string_view(bytes)));
  }
  std::string Get(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s)) << p;
    return s;
  }
  std::string S(const fs::path& p) { return p.string(); }

  // The error is a single line starting with the command and naming the file.
  void ExpectError(const Result& r, const std::string& cmd, const std::string& file,
                   const std::string& problem) {
    EXPECT_EQ(r.code, 1);
    // rfind with position 0 only matches at the start, so the message must begin with
    // "zorvane-tool CMD: FILE: ". Counting '\n' then demands exactly one line.
    EXPECT_EQ(r.err.rfind("zorvane-tool " + cmd + ": " + file + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(problem), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }

  fs::path root;
};

TEST_F(ArchiveCommands, PackListExtractRoundTrip) {
  std::string allBytes;
  // allBytes holds each byte value from 0 to 255 once, so the round trip covers NULs and high
  // bytes.
  for (int i = 0; i < 256; ++i) allBytes.push_back(char(i));
  // The listing below gives kind 1 to "aim" and "b.aim" and kind 2 to every other name, including
  // "x.AIM", so the kind depends on the name exactly as written.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"b.aim", "<script/>"},  {"a.png", allBytes}, {"Z.xml", "<Z/>\r\n"},
      {"empty.dat", ""},       {"aim", "k"},        {"x.AIM", "upper case is not a script"},
  };
  for (const auto& [name, bytes] : files) Put(root / "src" / name, bytes);
  fs::create_directories(root / "src" / "sub");
  // A file inside a subfolder is left out of the archive; pack names the subfolder on stderr and
  // still exits 0.
  Put(root / "src" / "sub" / "deep.png", "not packed");

  Result pack = Tool({"pack", S(root / "src"), S(root / "game.zxc")});
  ASSERT_EQ(pack.code, 0) << pack.err;
  // The folder left out is named.
  EXPECT_EQ(pack.err, "zorvane-tool pack: " + S(root / "src" / "sub") +
                          ": not packed (a folder; pack takes the files directly in DIR)\n");

  Result list = Tool({"list", S(root / "game.zxc")});
  ASSERT_EQ(list.code, 0) << list.err;
  // Each line is name, kind and size separated by tabs, in byte order, so "Z.xml" comes before the
  // lower-case names. As a worked size, "<Z/>\r\n" is 6 bytes.
  EXPECT_EQ(list.out,
            "Z.xml\t2\t6\n"
            "a.png\t2\t256\n"
            "aim\t1\t1\n"
            "b.aim\t1\t9\n"
            "empty.dat\t2\t0\n"
            "x.AIM\t2\t26\n");

  // extract creates both missing folders of the target path.
  Result extract = Tool({"extract", S(root / "game.zxc"), S(root / "out" / "deeper")});
  ASSERT_EQ(extract.code, 0) << extract.err;
  size_t count = 0;
  // Counting the folder's entries shows that extract wrote the six files and nothing else.
  for (auto it = fs::directory_iterator(root / "out" / "deeper"); it != fs::directory_iterator();
       ++it)
    ++count;
  EXPECT_EQ(count, files.size());
  for (const auto& [name, bytes] : files) EXPECT_EQ(Get(root / "out" / "deeper" / name), bytes);

  // Packing the extracted folder gives the same archive byte for byte.
  ASSERT_EQ(Tool({"pack", S(root / "out" / "deeper"), S(root / "again.zxc")}).code, 0);
  EXPECT_EQ(Get(root / "again.zxc"), Get(root / "game.zxc"));
}

TEST_F(ArchiveCommands, ExtractNamedEntriesIgnoringCase) {
  Put(root / "src" / "a.png", "A");
  Put(root / "src" / "b.xml", "B");
  Put(root / "src" / "c.xml", "C");
  ASSERT_EQ(Tool({"pack", S(root / "src"), S(root / "game.zxc")}).code, 0);
  Result r = Tool({"extract", S(root / "game.zxc"), S(root / "out"), "C.XML", "a.png"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Get(root / "out" / "c.xml"), "C");
  EXPECT_EQ(Get(root / "out" / "a.png"), "A");
  EXPECT_FALSE(fs::exists(root / "out" / "b.xml"));
}

TEST_F(ArchiveCommands, PackWritesAnEmptyArchiveForAnEmptyFolderAndSkipsItsOwnOutput) {
  // The output file lies inside the folder being packed, and the archive of an empty folder is 8
  // bytes long.
  ASSERT_EQ(Tool({"pack", S(root / "src"), S(root / "src" / "game.zxc")}).code, 0);
  EXPECT_EQ(Get(root / "src" / "game.zxc"), std::string("\x39\x30\0\0\0\0\xFF\xFF", 8));
  // Packing again into the same place does not take the old archive in.
  ASSERT_EQ(Tool({"pack", S(root / "src"), S(root / "src" / "game.zxc")}).code, 0);
  // The size stays at 8 bytes, so the archive from the first run was not taken in as an entry.
  EXPECT_EQ(Get(root / "src" / "game.zxc").size(), 8u);
}

TEST_F(ArchiveCommands, PackErrors) {
  const std::string src = S(root / "src");
  ExpectError(Tool({"pack", S(root / "missing"), S(root / "o.zxc")}), "pack", S(root / "missing"),
              "not a folder");

  // The name is 33 characters long, one over the limit that the message states.
  const std::string longName(33, 'n');
  Put(root / "src" / longName, "x");
  ExpectError(Tool({"pack", src, S(root / "o.zxc")}), "pack", S(root / "src" / longName),
              "longer than 32 characters");
  fs::remove(root / "src" / longName);

  Put(root / "src" / "A.png", "1");
  Put(root / "src" / "a.png", "2");
  // "A.png" and "a.png" differ only in case, so they collide. The error names a.png, the one found
  // to collide.
  ExpectError(Tool({"pack", src, S(root / "o.zxc")}), "pack", S(root / "src" / "a.png"),
              "Cannot add file (dublicate)");
  fs::remove(root / "src" / "A.png");

  ExpectError(Tool({"pack", src, S(root / "no" / "such" / "o.zxc")}), "pack",
              S(root / "no" / "such" / "o.zxc"), "cannot");
  // None of the failed packs left an o.zxc behind.
  EXPECT_FALSE(fs::exists(root / "o.zxc"));

  // With too few words the tool prints its usage and exits with code 1.
  Result usage = Tool({"pack", src});
  EXPECT_EQ(usage.code, 1);
  EXPECT_NE(usage.err.find("usage"), std::string::npos);
}

TEST_F(ArchiveCommands, ListAndExtractRefuseBrokenArchives) {
  const std::string broken = S(root / "broken.zxc");
  // These 8 bytes differ in one byte from the empty archive's, and both list and extract refuse
  // the file.
  Put(broken, std::string("\x39\x31\0\0\0\0\xFF\xFF", 8));
  ExpectError(Tool({"list", broken}), "list", broken, "Cannot open FileFolder (broked label)");
  ExpectError(Tool({"extract", broken, S(root / "out")}), "extract", broken, "broked label");
  ExpectError(Tool({"list", S(root / "none.zxc")}), "list", S(root / "none.zxc"), "cannot open");

  // An entry that runs past the end of the file.
  TFileFolder f = TFileFolder::NewFolder(root / "short.zxc");
  f.AddFile("a.png", 2, TMemoryStream(std::string_view("0123456789")));
  f.Save();
  std::string bytes = Get(root / "short.zxc");
  // Cutting off the last byte leaves the only entry's data one byte short, so extract fails and
  // writes nothing.
  Put(root / "short.zxc", bytes.substr(0, bytes.size() - 1));
  ExpectError(Tool({"extract", S(root / "short.zxc"), S(root / "out")}), "extract",
              S(root / "short.zxc"), "Cannot load file (wrong file size)");
  EXPECT_FALSE(fs::exists(root / "out" / "a.png"));
}

TEST_F(ArchiveCommands, ExtractReplacesExistingFilesOnlyWhenAsked) {
  Put(root / "src" / "a.png", "new A");
  Put(root / "src" / "b.png", "new B");
  ASSERT_EQ(Tool({"pack", S(root / "src"), S(root / "game.zxc")}).code, 0);
  fs::create_directories(root / "out");
  Put(root / "out" / "b.png", "my own B");
  // Every target is checked before anything is written, so the clash on b.png also keeps a.png
  // from being written. --force lets both be replaced.
  ExpectError(Tool({"extract", S(root / "game.zxc"), S(root / "out")}), "extract", S(root / "out" / "b.png"),
              "already exists (give --force to replace it)");
  EXPECT_EQ(Get(root / "out" / "b.png"), "my own B");
  EXPECT_FALSE(fs::exists(root / "out" / "a.png"));  // nothing written at all
  const Result forced = Tool({"extract", S(root / "game.zxc"), S(root / "out"), "--force"});
  ASSERT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(Get(root / "out" / "b.png"), "new B");
  EXPECT_EQ(Get(root / "out" / "a.png"), "new A");
}

TEST_F(ArchiveCommands, ListRefusesEntriesPastTheEndAndShowsNoControlBytes) {
  TFileFolder f = TFileFolder::NewFolder(root / "short.zxc");
  f.AddFile("a.png", 2, TMemoryStream(std::string_view("0123456789")));
  f.Save();
  const std::string bytes = Get(root / "short.zxc");
  Put(root / "short.zxc", bytes.substr(0, bytes.size() - 1));
  // list checks each entry against the length of the file as well, and names the entry that does
  // not fit.
  ExpectError(Tool({"list", S(root / "short.zxc")}), "list", S(root / "short.zxc"),
              "entry \"a.png\" lies beyond the end of the file");

  // An escape sequence in a name (clear the screen, set the title) and a C1 control.
  TFileFolder h = TFileFolder::NewFolder(root / "hostile.zxc");
  // The names carry ESC and BEL bytes, a C1 control in its two-byte UTF-8 form, and a plain é. The
  // expected listing turns each control character into a single '?', the two-byte C1 included, and
  // leaves é as it is.
  h.AddFile("\x1b[2J\x1b]0;owned\x07.png", 2, TMemoryStream(std::string_view("x")));
  h.AddFile("c1\xC2\x9B" "31m.png", 2, TMemoryStream(std::string_view("y")));
  h.AddFile("caf\xC3\xA9.png", 2, TMemoryStream(std::string_view("z")));
  h.Save();
  const Result list = Tool({"list", S(root / "hostile.zxc")});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out, "?[2J?]0;owned?.png\t2\t1\nc1?31m.png\t2\t1\ncaf\xC3\xA9.png\t2\t1\n");
  // A requested name that contains ESC is not in the archive; the error that reports it must carry
  // no ESC byte.
  const Result missing = Tool({"extract", S(root / "hostile.zxc"), S(root / "out"), "\x1b[31mred"});
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
}

TEST_F(ArchiveCommands, ExtractRefusesUnsafeNamesAndUnknownNames) {
  // The names include path separators of both kinds, "." and "..", an empty name, an embedded NUL
  // and an absolute path.
  const std::vector<std::string> unsafe = {"../evil", "a/b", "a\\b", "..", ".", "",
                                           std::string("a\0b", 3), "/abs"};
  for (const std::string& name : unsafe) {
    SCOPED_TRACE(name);
    const fs::path archive = root / "hostile.zxc";
    TFileFolder f = TFileFolder::NewFolder(archive);
    f.AddFile("fine.txt", 2, TMemoryStream(std::string_view("ok")));
    f.AddFile(name, 2, TMemoryStream(std::string_view("bad")));
    f.Save();
    // The whole extract is refused with an error naming the archive. fine.txt is not written
    // either, though it was added first.
    ExpectError(Tool({"extract", S(archive), S(root / "out" / "in")}), "extract", S(archive),
                "unsafe entry name");
    EXPECT_FALSE(fs::exists(root / "out" / "in" / "fine.txt"));  // nothing written at all
    EXPECT_FALSE(fs::exists(root / "out" / "evil"));
    // The safe entry alone can still be taken out.
    EXPECT_EQ(Tool({"extract", S(archive), S(root / "out" / "in"), "FINE.TXT"}).code, 0);
    fs::remove_all(root / "out");
  }

  Put(root / "src" / "a.png", "A");
  ASSERT_EQ(Tool({"pack", S(root / "src"), S(root / "game.zxc")}).code, 0);
  // One unknown name among those asked for fails the whole call before a.png is written.
  ExpectError(Tool({"extract", S(root / "game.zxc"), S(root / "out"), "a.png", "b.png"}), "extract",
              S(root / "game.zxc"), "no entry named \"b.png\"");
  EXPECT_FALSE(fs::exists(root / "out" / "a.png"));

  // DIR exists as a file.
  Put(root / "plain", "x");
  // The DIR path already exists as a plain file, so the folder cannot be created.
  ExpectError(Tool({"extract", S(root / "game.zxc"), S(root / "plain")}), "extract",
              S(root / "plain"), "cannot create folder");
}

}  // namespace
}  // namespace zv::tool
