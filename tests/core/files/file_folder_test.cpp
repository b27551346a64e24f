// The asset archive: byte-exact layout, the open checks in order, lookups ignoring case,
// hostile directory entries, and saves that replace the file whole or not at all.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "tests/core/save_faults.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets a fresh folder named after the test. Write and Read move whole archives in and
// out as byte vectors.
class FileFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("zv_file_folder_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const Bytes& bytes, const std::string& name = "game.zxc") {
    fs::path p = dir / name;
    EXPECT_TRUE(SaveFileAtomically(p, bytes));
    return p;
  }
  Bytes Read(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s));
    return Bytes(s.begin(), s.end());
  }

  fs::path dir;
};

// Hand-made archives, independent of the writer under test.
void Put16(Bytes& b, uint16_t v) {
  // Little-endian: the low byte comes first, so 0x3039 is stored as 39 30.
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// The 8-byte header is four 16-bit fields: label, version, entry count and the count's check
// value.
Bytes Header(uint16_t label, uint16_t version, uint16_t n, uint16_t check) {
  Bytes b;
  Put16(b, label);
  Put16(b, version);
  Put16(b, n);
  Put16(b, check);
  return b;
}
// One directory entry of 48 bytes: a length byte, a 32-byte name field, 3 reserved bytes, a 32-bit
// offset, a 32-bit size, a 16-bit kind and 2 reserved bytes (1+32+3+4+4+2+2). Offsets count from
// the start of the data area.
struct RawEntry {
  std::string name;
  uint32_t offset;
  uint32_t size;
  uint16_t kind = 2;
  uint8_t lengthByte = 0xFF;  // 0xFF: the name's own length
  Bytes reserved1 = {0, 0, 0};
  Bytes reserved2 = {0, 0};
};
void PutEntry(Bytes& b, const RawEntry& e) {
  b.push_back(e.lengthByte == 0xFF ? uint8_t(e.name.size()) : e.lengthByte);
  std::string field = e.name;
  // The name is zero-padded or cut to exactly 32 bytes.
  field.resize(32, '\0');
  b.insert(b.end(), field.begin(), field.end());
  b.insert(b.end(), e.reserved1.begin(), e.reserved1.end());
  Put32(b, e.offset);
  Put32(b, e.size);
  Put16(b, e.kind);
  b.insert(b.end(), e.reserved2.begin(), e.reserved2.end());
}
Bytes Archive(const std::vector<RawEntry>& entries, const std::string& data) {
  // The check value is the complement of the count, cut to 16 bits: 2 entries give 0xFFFD and 0
  // entries give 0xFFFF. The data follows the directory directly.
  Bytes b = Header(0x3039, 0, uint16_t(entries.size()), uint16_t(~entries.size()));
  for (const RawEntry& e : entries) PutEntry(b, e);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The exception text, or "opened" on success, so each case compares a single string.
std::string OpenError(const fs::path& p) {
  try {
    TFileFolder::OpenFolder(p);
  } catch (const TKelException& e) {
    return e.what();
  }
  return "opened";
}

std::string Text(const TMemoryStream& s) { return s.AsString(); }

TEST_F(FileFolderTest, EmptyArchiveIsEightBytes) {
  TFileFolder f = TFileFolder::NewFolder(dir / "new.zxc");
  EXPECT_FALSE(fs::exists(dir / "new.zxc"));  // nothing on disk until Save
  // A new archive's data starts right after the 8-byte header.
  EXPECT_EQ(f.DataStart, 8);
  f.Save();
  EXPECT_EQ(Read(dir / "new.zxc"), (Bytes{0x39, 0x30, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}));
  TFileFolder g = TFileFolder::OpenFolder(dir / "new.zxc");
  EXPECT_TRUE(g.Dir.empty());
  EXPECT_EQ(g.DataStart, 8);
}

TEST_F(FileFolderTest, TwoEntriesAreStoredInOrderWithoutGaps) {
  TFileFolder f = TFileFolder::NewFolder(dir / "game.zxc");
  f.AddFile("a.png", 2, TMemoryStream(std::string_view("ABC")));
  f.AddFile("b.xml", 2, TMemoryStream(std::string_view("<x/>\n")));
  EXPECT_EQ(f.Header.Count, 2);
  EXPECT_EQ(f.Header.CountCheck, 0xFFFD);
  EXPECT_EQ(f.MemFiles[0].State, kFileAdded);
  f.Save();
  // 104 = 8-byte header + 2 entries × 48 bytes. Offsets 0 and 3 show the data packed back to back,
  // for 104 + 3 + 5 = 112 bytes in all.
  EXPECT_EQ(f.DataStart, 104);
  EXPECT_EQ(f.Dir[0].Offset, 0);
  EXPECT_EQ(f.Dir[1].Offset, 3);

  Bytes expected = Archive({{"a.png", 0, 3}, {"b.xml", 3, 5}}, "ABC<x/>\n");
  Bytes got = Read(dir / "game.zxc");
  EXPECT_EQ(got, expected);
  ASSERT_EQ(got.size(), 112u);
  EXPECT_EQ(got[104], 'A');

  TFileFolder g = TFileFolder::OpenFolder(dir / "game.zxc");
  ASSERT_EQ(g.Dir.size(), 2u);
  EXPECT_EQ(g.DataStart, 104);
  EXPECT_EQ(g.Dir[1].Name, "b.xml");
  EXPECT_EQ(g.Dir[1].Offset, 3);
  EXPECT_EQ(g.Dir[1].Size, 5);
  EXPECT_EQ(g.Dir[1].Kind, 2);
  // Opening reads only the directory. Each entry's bytes stay unread until LoadFile or LoadAll.
  for (const TMemFiles& m : g.MemFiles) {
    EXPECT_EQ(m.State, kFileNotLoaded);
    EXPECT_EQ(m.Stream.Size(), 0u);
  }
  g.LoadFile("b.xml");
  EXPECT_EQ(g.MemFiles[1].State, kFileLoaded);
  EXPECT_EQ(Text(g.MemFiles[1].Stream), "<x/>\n");
  EXPECT_EQ(g.MemFiles[0].State, kFileNotLoaded);
  g.LoadAll();
  EXPECT_EQ(Text(g.MemFiles[0].Stream), "ABC");
}

TEST_F(FileFolderTest, OpenChecksComeInOrderWithTheirMessages) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // The header claims two entries, but the file holds only one.
  Bytes oneEntryShort = Header(0x3039, 0, 2, 0xFFFD);
  PutEntry(oneEntryShort, {"a", 0, 0});
  // The checks run in a fixed order: at least 8 bytes, then the label, then version 0, then the
  // count's complement, then a directory of count × 48 bytes fitting in the file. Each case breaks
  // an earlier check together with later ones, which pins down that order.
  const std::vector<Case> cases = {
      {"empty file", {}, "Cannot open FileFolder (wrong file size)"},
      {"seven bytes", {0x39, 0x30, 0, 0, 0, 0, 0xFF}, "Cannot open FileFolder (wrong file size)"},
      // A wrong label wins over a wrong version and sizing.
      {"label", Header(0x3930, 7, 1, 1), "Cannot open FileFolder (broked label)"},
      {"version before sizing", Header(0x3039, 1, 1, 1), "Cannot open FileFolder (wrong version)"},
      {"high version", Header(0x3039, 0x8000, 0, 0xFFFF), "Cannot open FileFolder (wrong version)"},
      {"complement", Header(0x3039, 0, 1, 0xFFFF), "Cannot open FileFolder (wrong sizing)"},
      {"complement of empty", Header(0x3039, 0, 0, 0), "Cannot open FileFolder (wrong sizing)"},
      {"truncated directory", oneEntryShort, "Cannot open Dir (wrong size)"},
      {"directory of a huge count", Header(0x3039, 0, 0xFFFF, 0), "Cannot open Dir (wrong size)"},
      {"version 0 opens", Header(0x3039, 0, 0, 0xFFFF), "opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenError(Write(c.bytes)), c.message);
  }
}

TEST_F(FileFolderTest, MissingFileFailsNamingIt) {
  // A missing archive's message includes its name.
  std::string message = OpenError(dir / "nowhere.zxc");
  EXPECT_NE(message.find("nowhere.zxc"), std::string::npos) << message;
  // A folder is not an archive either.
  EXPECT_NE(OpenError(dir), "opened");
}

// IndexOf compares names with only A to Z folded to lower case. Byte 0xC4 and byte 0xE4 therefore
// stay different names, and a prefix like "a.pn" matches nothing.
TEST_F(FileFolderTest, NamesIgnoreAsciiCaseOnly) {
  TFileFolder f = TFileFolder::NewFolder(dir / "game.zxc");
  f.AddFile("a.png", 2, TMemoryStream(std::string_view("1")));
  f.AddFile("\xC4.png", 2, TMemoryStream(std::string_view("2")));
  EXPECT_EQ(f.IndexOf("A.PNG"), 0);
  EXPECT_EQ(f.IndexOf("a.png"), 0);
  EXPECT_EQ(f.IndexOf("a.pn"), -1);
  EXPECT_EQ(f.IndexOf("\xE4.png"), -1);  // only A to Z are lowered
  EXPECT_EQ(f.IndexOf("\xC4.PNG"), 1);
  try {
    f.AddFile("A.PNG", 2, TMemoryStream());
    FAIL() << "duplicate accepted";
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Cannot add file (dublicate)");
  }
  // A rejected duplicate leaves both the directory and the header count unchanged.
  EXPECT_EQ(f.Dir.size(), 2u);
  EXPECT_EQ(f.Header.Count, 2);
}

TEST_F(FileFolderTest, LongNamesAreCutToThirtyTwoCharacters) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789.png";
  ASSERT_EQ(forty.size(), 40u);
  TFileFolder f = TFileFolder::NewFolder(dir / "game.zxc");
  f.AddFile(forty, 1, TMemoryStream(std::string_view("x")));
  // A 40-character name is stored as its first 32 characters. Lookups must then use the cut name,
  // because the full name no longer matches.
  EXPECT_EQ(f.Dir[0].Name, forty.substr(0, 32));
  EXPECT_EQ(f.IndexOf(forty), -1);
  EXPECT_EQ(f.IndexOf(forty.substr(0, 32)), 0);
  // Another long name with the same first 32 characters would be stored the same way.
  EXPECT_THROW(f.AddFile(forty.substr(0, 32) + "OTHER", 1, TMemoryStream()), TKelException);
  f.Save();
  Bytes b = Read(dir / "game.zxc");
  // Byte 8, the first byte after the header, is the length byte. Bytes 9 to 40 hold the name
  // field.
  EXPECT_EQ(b[8], 32);
  EXPECT_EQ(std::string(b.begin() + 9, b.begin() + 41), forty.substr(0, 32));
}

TEST_F(FileFolderTest, LengthByteAboveThirtyTwoReadsTheWholeField) {
  const std::string field = "0123456789abcdef0123456789ABCDEF";
  // Length byte 200 exceeds the 32-byte field, and the reader takes the whole field as the name.
  fs::path p = Write(Archive({{field, 0, 1, 2, 200}}, "z"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  EXPECT_EQ(f.Dir[0].Name, field);
  f.LoadFile(field);
  EXPECT_EQ(Text(f.MemFiles[0].Stream), "z");
}

// The offset and size are read as signed 32-bit values, so sizes with the top bit set are
// negative. 5 + 6 = 11 ends past the 10 data bytes. 0x7FFFFFF0 + 0x7FFFFFF0 overflows a signed
// 32-bit sum.
TEST_F(FileFolderTest, BadEntriesFailLoadingAndLeaveTheSlotEmpty) {
  struct Case {
    const char* what;
    uint32_t offset, size;
  };
  // The data area holds 10 bytes.
  const std::vector<Case> cases = {
      {"negative size", 0, 0xFFFFFFFFu},
      {"most negative size", 0, 0x80000000u},
      {"huge size", 0, 0x7FFFFFFFu},
      {"one byte past the end", 5, 6},
      {"offset past the end", 11, 0},
      {"negative offset", 0xFFFFFF98u, 4},  // -104 would read the directory
      {"offset+size passes 2^31", 0x7FFFFFF0u, 0x7FFFFFF0u},
  };
  // Entry 0 is valid, so the bad cases occupy slots 1 to 7.
  std::vector<RawEntry> entries = {{"good", 2, 3}};
  for (const Case& c : cases) entries.push_back({c.what, c.offset, c.size});
  fs::path p = Write(Archive(entries, "0123456789"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    TMemFiles& slot = f.MemFiles[i + 1];
    // Filling the slot with bytes first shows that a failed load empties it, not merely that it
    // leaves it alone.
    slot.Stream.Write("stale");
    try {
      f.LoadFile(cases[i].what);
      FAIL() << "loaded";
    } catch (const TKelException& e) {
      EXPECT_STREQ(e.what(), "Cannot load file (wrong file size)");
    }
    EXPECT_EQ(slot.Stream.Size(), 0u);
    EXPECT_EQ(slot.State, kFileNotLoaded);
  }
  // "good" is found case-insensitively. Offset 2 and size 3 within "0123456789" give "234".
  f.LoadFile("GOOD");
  EXPECT_EQ(Text(f.MemFiles[0].Stream), "234");
  // LoadAll throws, because at least one entry is bad.
  EXPECT_THROW(f.LoadAll(), TKelException);
}

TEST_F(FileFolderTest, EntryEndingExactlyAtTheFileEndLoads) {
  // An end of exactly 10, the data length, is accepted, as is a zero-length entry at offset 10.
  // The limit is inclusive.
  fs::path p = Write(Archive({{"last", 6, 4}, {"none", 10, 0}}, "0123456789"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  f.LoadAll();
  EXPECT_EQ(Text(f.MemFiles[0].Stream), "6789");
  EXPECT_EQ(f.MemFiles[1].Stream.Size(), 0u);
  EXPECT_EQ(f.MemFiles[1].State, kFileLoaded);
}

TEST_F(FileFolderTest, UnknownNameAndVanishedFileFailLoading) {
  fs::path p = Write(Archive({{"a", 0, 1}}, "x"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  try {
    f.LoadFile("b");
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Cannot load file (wrong file name)");
  }
  // Loading reads the archive from disk each time, so deleting it makes the next load fail. The
  // message names the archive, and the slot stays not loaded.
  fs::remove(p);
  try {
    f.LoadFile("a");
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_NE(std::string(e.what()).find("game.zxc"), std::string::npos) << e.what();
  }
  EXPECT_EQ(f.MemFiles[0].State, kFileNotLoaded);
}

TEST_F(FileFolderTest, SaveOfOpenedArchiveKeepsOldBytesThenAddsNewOnes) {
  // Stored out of order with reserved bytes and kinds set: all must survive a rewrite.
  RawEntry first{"first.aim", 3, 2, 1, 0xFF, {7, 8, 9}, {0xAB, 0xCD}};
  RawEntry second{"second.png", 0, 3, 0x1234};
  fs::path p = Write(Archive({first, second}, "SSSFF"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  f.LoadFile("second.png");  // one loaded, one not: Save reads the rest itself
  f.AddFile("third.xml", 2, TMemoryStream(std::string_view("TTTT")));
  f.Save();

  // Save writes the data in directory order. first.aim moves to offset 0, second.png to 2 and
  // third.xml to 5, while kinds and reserved bytes are copied unchanged.
  RawEntry f2 = first, s2 = second;
  f2.offset = 0;
  s2.offset = 2;
  RawEntry third{"third.xml", 5, 4};
  EXPECT_EQ(Read(p), Archive({f2, s2, third}, "FFSSSTTTT"));

  TFileFolder g = TFileFolder::OpenFolder(p);
  EXPECT_EQ(g.Dir[0].Reserved1, (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_EQ(g.Dir[0].Reserved2, (std::array<uint8_t, 2>{0xAB, 0xCD}));
  EXPECT_EQ(g.Dir[1].Kind, 0x1234);
  TMemoryStream out;
  // ReadEntry finds the name ignoring case and returns the stream rewound to position 0. For an
  // unknown name it returns false.
  ASSERT_TRUE(g.ReadEntry("THIRD.XML", out));
  EXPECT_EQ(Text(out), "TTTT");
  EXPECT_EQ(out.Position(), 0u);
  EXPECT_FALSE(g.ReadEntry("fourth", out));
}

TEST_F(FileFolderTest, EntriesDifferingOnlyInCaseKeepTheirOwnBytes) {
  // A name lookup would resolve "a.PNG" to entry 0 as well. Save must copy each entry by its own
  // position, or both would get "11".
  fs::path p = Write(Archive({{"A.png", 0, 2}, {"a.PNG", 2, 3}}, "11222"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  f.Save();
  TFileFolder g = TFileFolder::OpenFolder(p);
  g.LoadAll();
  EXPECT_EQ(Text(g.MemFiles[0].Stream), "11");
  EXPECT_EQ(Text(g.MemFiles[1].Stream), "222");
}

TEST_F(FileFolderTest, AddedEntryIsNotOverwrittenByLoadFile) {
  fs::path p = Write(Archive({{"old", 0, 3}}, "OLD"));
  TFileFolder f = TFileFolder::OpenFolder(p);
  f.AddFile("new", 2, TMemoryStream(std::string_view("NEW")));
  f.LoadFile("new");  // not in the file yet: reading at offset 0 would give "OLD"
  EXPECT_EQ(Text(f.MemFiles[1].Stream), "NEW");
  // An added entry keeps kFileAdded, so the next Save still writes its bytes.
  EXPECT_EQ(f.MemFiles[1].State, kFileAdded);
}

TEST_F(FileFolderTest, AddFileFromDisk) {
  ASSERT_TRUE(SaveFileAtomically(dir / "pic.png", std::string_view("\x89PNG")));
  TFileFolder f = TFileFolder::NewFolder(dir / "game.zxc");
  // Adding from a path reads the whole file into the entry. The entry's size is the file's length,
  // 4 bytes.
  f.AddFile("pic.png", 2, dir / "pic.png");
  EXPECT_EQ(Text(f.MemFiles[0].Stream), "\x89PNG");
  EXPECT_EQ(f.Dir[0].Size, 4);
  try {
    f.AddFile("gone.png", 2, dir / "gone.png");
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_NE(std::string(e.what()).find("gone.png"), std::string::npos) << e.what();
  }
  // A failed read of the source file adds no entry.
  EXPECT_EQ(f.Dir.size(), 1u);
}

TEST_F(FileFolderTest, EntryCountStopsAtTheLargestSixteenBitValue) {
  Bytes b = Header(0x3039, 0, 0xFFFF, 0);
  RawEntry e{"", 0, 0};
  // 65535 entries named "0" to "65534". The check value 0 is the 16-bit complement of 0xFFFF.
  for (int i = 0; i < 0xFFFF; ++i) {
    e.name = std::to_string(i);
    PutEntry(b, e);
  }
  TFileFolder f = TFileFolder::OpenFolder(Write(b));
  ASSERT_EQ(f.Dir.size(), 0xFFFFu);
  // 8 + 48 × 65535 = 3145688 bytes before the data.
  EXPECT_EQ(f.DataStart, 8 + 48 * 0xFFFF);
  try {
    // One more entry would not fit the 16-bit count. It is refused, and the count stays at 0xFFFF.
    f.AddFile("one more", 2, TMemoryStream());
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Cannot add file (too many files)");
  }
  EXPECT_EQ(f.Header.Count, 0xFFFF);
}

TEST(FileFolderLayout, OffsetsMustFitSignedThirtyTwoBits) {
  const uint64_t max = 0x7FFFFFFF;
  std::vector<int32_t> offsets;
  // The offsets are running sums of the sizes: 0, 0+3, 3+5, 8+0 give 0, 3, 8, 8.
  ASSERT_TRUE(LayOutFileFolder({3, 5, 0, 1}, offsets));
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 3, 8, 8}));
  // An entry may end exactly at 0x7FFFFFFF. Sizes {max, 1, 0} fail because the second entry ends
  // at max + 1. A lone size of max + 1 fails for the same reason, and three maxima overflow the
  // signed sum.
  ASSERT_TRUE(LayOutFileFolder({max, 0}, offsets));
  EXPECT_EQ(offsets.back(), 0x7FFFFFFF);
  EXPECT_FALSE(LayOutFileFolder({max, 1, 0}, offsets));
  EXPECT_FALSE(LayOutFileFolder({max + 1}, offsets));
  EXPECT_FALSE(LayOutFileFolder({max, max, max}, offsets));
}

// A file size limit makes writing fail even for root, like a full disk would.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The current limits are saved, and only the soft limit is lowered, so the destructor can
    // restore them.
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    // By default a write past the limit raises SIGXFSZ, which ends the process. With the signal
    // ignored, the write fails with an error instead, and Save can report it.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(FileFolderTest, SavingIntoAReadOnlyFolderKeepsOldArchive) {
  const Bytes original = Archive({{"x", 0, 2}}, "xx");
  const fs::path p = Write(original);
  EXPECT_EQ(test::SaveUnderFault(test::TSaveFault::ReadOnlyFolder, dir, [&] {
              TFileFolder f = TFileFolder::OpenFolder(p);
              f.AddFile("more", 2, TMemoryStream(std::string(64, 'm')));
              f.Save();
              return true;
            }),
            2);  // Save threw
  // The archive on disk is byte-for-byte the one written before the failed save.
  EXPECT_EQ(Read(p), original);
}

TEST_F(FileFolderTest, FailedSaveKeepsOldArchiveAndLayout) {
  // Stored out of order, so a save that failed half way must not leave new offsets behind.
  Bytes original = Archive({{"x", 3, 2}, {"y", 0, 3}}, "yyyxx");
  fs::path p = Write(original);
  TFileFolder f = TFileFolder::OpenFolder(p);
  f.AddFile("big", 2, TMemoryStream(std::string(4096, 'b')));
  {
    // 512 bytes is less than the new archive with its 4096 bytes of 'b', so writing fails partway
    // through. The limit ends at the closing brace, before the checks read files.
    FileSizeLimit limit(512);
    EXPECT_THROW(f.Save(), TKelException);
  }
  EXPECT_EQ(Read(p), original);
  // After the failure, entry "x" still has its old offset 3. Using new offsets would read the
  // wrong bytes from the unchanged file.
  EXPECT_EQ(f.Dir[0].Offset, 3);
  EXPECT_EQ(f.DataStart, 8 + 48 * 2);  // still the layout of the file on disk
  f.MemFiles[0].Stream.Clear();
  // Reloading "x" through the old offset and DataStart gives "xx".
  f.LoadFile("x");
  EXPECT_EQ(Text(f.MemFiles[0].Stream), "xx");
  // The folder holds only the archive.
  size_t files = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace zv
