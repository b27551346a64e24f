// options.cfg: the INI reader's semantics (case, first key wins, line ends, hex numbers), the
// option defaults and clamps, the write order and the "$" colours, keeping unknown lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_save.h"
#include "shell/startup/game_options.h"
#include "shell/startup/ini_file.h"
#include "tests/core/save_faults.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// The three texts differ in line end (CRLF, LF, a lone CR), in the case of section and key names,
// and in spaces around the section name and the value, yet each must give the same numbers. The
// reader therefore trims names and values and compares names without regard to case. A key asked
// for in a section that lacks it, such as SoundVolume under Colors, falls back to the default 9.
TEST(IniFile, ReadsSectionsAndKeysIgnoringCaseWithAnyLineEnd) {
  for (const char* text : {"[Options]\r\nSoundVolume=40\r\nmusicvolume = 7 \r\n",
                           "[options]\nSOUNDVOLUME=40\nMusicVolume=7\n",
                           "[ Options ]\rSoundVolume=40\rMusicVolume=7"}) {
    TIniFile ini(text);
    EXPECT_EQ(ini.ReadInteger("Options", "SoundVolume", 0), 40) << text;
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "MusicVolume", 0), 7) << text;
    EXPECT_EQ(ini.ReadInteger("Options", "Missing", 9), 9) << text;
    EXPECT_EQ(ini.ReadInteger("Colors", "SoundVolume", 9), 9) << text;
  }
}

TEST(IniFile, FirstOfTwoEqualKeysWinsAndCommentsAreNoKeys) {
  // In [A], ";X=1" is a comment line, "X=2" is the first match and "x=3" also matches because keys
  // ignore case, but it loses since the first key wins. [B] keeps its own X.
  TIniFile ini("[A]\n;X=1\nX=2\nx=3\n[B]\nX=4\n");
  EXPECT_EQ(ini.ReadString("A", "X", ""), "2");
  EXPECT_EQ(ini.ReadString("B", "X", ""), "4");
  EXPECT_EQ(ini.ReadString("A", ";X", "none"), "none");
}

TEST(IniFile, IntegersAsTheReaderTakesThem) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // "$FF" and "0x10" are both read as hex. "$FFFFFFFF" fills 32 bits and wraps to -1, while
  // "$100000000" needs nine digits and "2147483648" is one past INT32_MAX, so both give nullopt.
  // Trailing text, an empty string, a lone "$" and a decimal point are refused whole rather than
  // read in part.
  const Case cases[] = {{"12", 12},         {" -5 ", -5},          {"$FF", 255},
                        {"$1000", 4096},    {"0x10", 16},          {"$FFFFFFFF", -1},
                        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
                        {"2147483648", std::nullopt}, {"12abc", std::nullopt},
                        {"", std::nullopt}, {"$", std::nullopt},   {"1.5", std::nullopt},
                        {"$100000000", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

TEST(IniFile, HexColoursHaveAtLeastTwoUpperCaseDigits) {
  // IniHex pads to at least two digits, so 5 gives "$05", and writes a negative number as its
  // 32-bit pattern. The last check shows ParseIniInteger reads its output back unchanged.
  EXPECT_EQ(IniHex(0), "$00");
  EXPECT_EQ(IniHex(5), "$05");
  EXPECT_EQ(IniHex(255), "$FF");
  EXPECT_EQ(IniHex(4096), "$1000");
  EXPECT_EQ(IniHex(-1), "$FFFFFFFF");
  EXPECT_EQ(ParseIniInteger(IniHex(0x12AB34)), 0x12AB34);
}

TEST(IniFile, WritingReplacesInPlaceAppendsToItsSectionAndUsesCrLf) {
  TIniFile ini("; my notes\n[Options]\nSoundVolume=1\nMine=yes\n[Other]\nZ=1\n");
  // The lookup ignores case, so this rewrites the existing line in place, and the line keeps its
  // written spelling "SoundVolume".
  ini.WriteInteger("options", "soundvolume", 50);
  // A new key goes at the end of its own section, ahead of [Other], rather than at the end of the
  // file.
  ini.WriteString("Options", "FilePict", "a.png");
  // A section that does not exist yet is appended at the end of the text together with its key.
  ini.WriteString("Colors", "Color0", "$FF");
  // The expected text shows each CR and each LF in a value turned into a space. The value then
  // stays on one line and cannot open a [Hack] section, which the re-read on the last line
  // confirms.
  ini.WriteString("Options", "Evil", "x\r\n[Hack]\r\ny=1");
  // Every line is written back with CRLF, including the untouched comment and the [Other] section.
  EXPECT_EQ(ini.Text(),
            "; my notes\r\n[Options]\r\nSoundVolume=50\r\nMine=yes\r\nFilePict=a.png\r\n"
            "Evil=x  [Hack]  y=1\r\n[Other]\r\nZ=1\r\n[Colors]\r\nColor0=$FF\r\n");
  EXPECT_FALSE(TIniFile(ini.Text()).HasSection("Hack"));
}

TEST(GameOptions, MissingFileGivesDefaultsAndSavingLeavesOutTheReadOnlyKeys) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kOptionsFileName;
  TGameOptions o;
  o.SoundVolume = 3;
  std::string error;
  // A missing file is not an error: the load returns true and resets every field to its default,
  // so the 3 set above becomes 100.
  ASSERT_TRUE(LoadOptionsFile(file, o, &error)) << error;
  EXPECT_EQ(o.SoundVolume, 100);
  EXPECT_EQ(o.WindowModeX, 200);
  EXPECT_EQ(o.BitsPerPixel, 32);
  EXPECT_EQ(o.FilePict2, "screen2.png");
  EXPECT_EQ(o.GridTransparency, 255);
  EXPECT_EQ(o.Rezim, 1);
  o.Colors[1] = 255;
  o.Colors[9] = 4096;
  ASSERT_TRUE(SaveOptionsFile(file, o, &error)) << error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  // The key order here is fixed, and the colours are written through IniHex, so 255 becomes "$FF"
  // and 4096 becomes "$1000". Keys that the next test reads, such as ScreenWidth and
  // GameFolderDir, are absent because only the keys listed here are written.
  EXPECT_EQ(text,
            "[Options]\r\nSoundVolume=100\r\nMusicVolume=100\r\nWindowModeX=200\r\n"
            "WindowModeY=200\r\nFullScreenMode=0\r\nBitsPerPixel=32\r\nDebugMode=0\r\n"
            "FilePict=pict2.png\r\nFilePict2=screen2.png\r\nScreen=1\r\nLoadinLevel=\r\n"
            "LoadinLevelPack=\r\nLoadinLevelDebugMode=\r\nLoadinLevelPackDebugMode=\r\n"
            "GridTransparency=255\r\nRezim=1\r\n[Colors]\r\nColor0=$00\r\nColor1=$FF\r\n"
            "Color2=$00\r\nColor3=$00\r\nColor4=$00\r\nColor5=$00\r\nColor6=$00\r\n"
            "Color7=$00\r\nColor8=$00\r\nColor9=$1000\r\n");
  TGameOptions back;
  ASSERT_TRUE(LoadOptionsFile(file, back, &error));
  // The "$" colours read back through ParseIniInteger give the same array that was saved.
  EXPECT_EQ(back.Colors, o.Colors);
}

TEST(GameOptions, ValuesOutOfRangeAreBroughtIntoRangeAndReadOnlyKeysAreKept) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kOptionsFileName;
  // Every value here is out of range or unknown. DebugMode is given a value that turns Debug() on,
  // and MyOwnKey is a key the game does not read.
  ASSERT_TRUE(SaveFileAtomically(file, std::string_view(
      "[Options]\nSoundVolume=250\nMusicVolume=-4\nScreen=300\nGridTransparency=-1\n"
      "BitsPerPixel=24\nFullScreenMode=7\nRezim=9\nScreenWidth=1024\nGameFolderDir=dbg\n"
      "DebugMode=806\nLoadinLevel=My level.xml\nMyOwnKey=kept\n")));
  TGameOptions o;
  std::string error;
  ASSERT_TRUE(LoadOptionsFile(file, o, &error)) << error;
  // The clamps, traced: SoundVolume 250 becomes 100, MusicVolume -4 becomes 0, Screen 300 becomes
  // 255 and GridTransparency -1 becomes 0. BitsPerPixel 24 is not taken and becomes 32,
  // FullScreenMode 7 becomes 1 and Rezim 9 becomes 1.
  EXPECT_EQ(o.SoundVolume, 100);
  EXPECT_EQ(o.MusicVolume, 0);
  EXPECT_EQ(o.Screen, 255);
  EXPECT_EQ(o.GridTransparency, 0);
  EXPECT_EQ(o.BitsPerPixel, 32);
  EXPECT_EQ(o.FullScreenMode, 1);
  EXPECT_EQ(o.Rezim, 1);
  EXPECT_EQ(o.ScreenWidth, 1024);
  EXPECT_EQ(o.GameFolderDir, "dbg");
  EXPECT_TRUE(o.Debug());
  EXPECT_EQ(o.LoadinLevel, "My level.xml");
  // Saving edits the text of the file it read, so the lines it does not write (MyOwnKey and
  // ScreenWidth) stay as they were.
  ASSERT_TRUE(SaveOptionsFile(file, o, &error)) << error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  const TIniFile saved(text);
  EXPECT_EQ(saved.ReadString("Options", "SoundVolume", ""), "100");
  EXPECT_EQ(saved.ReadString("Options", "MyOwnKey", ""), "kept");
  EXPECT_EQ(saved.ReadString("Options", "ScreenWidth", ""), "1024");  // as it was, not written
}

TEST(GameOptions, SavingIntoAFolderThatIsMissingFailsAndSaysWhere) {
  test::TTempFolder folder;
  std::string error;
  // Two folders of the path are missing, so the save fails, and the error names options.cfg.
  EXPECT_FALSE(SaveOptionsFile(folder.Path() / "no" / "such" / kOptionsFileName, TGameOptions{}, &error));
  EXPECT_NE(error.find("options.cfg"), std::string::npos) << error;
}

TEST(GameOptions, AByteOrderMarkIsNoPartOfTheFirstSection) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kOptionsFileName;
  // The text starts with the UTF-8 byte order mark.
  ASSERT_TRUE(SaveFileAtomically(file, std::string_view("\xEF\xBB\xBF[Options]\r\nSoundVolume=40\r\n")));
  TGameOptions o;
  std::string error;
  ASSERT_TRUE(LoadOptionsFile(file, o, &error)) << error;
  EXPECT_EQ(o.SoundVolume, 40);
  ASSERT_TRUE(SaveOptionsFile(file, o, &error)) << error;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(file, text));
  // If the mark were read as part of the section name, [Options] would not be found on saving, and
  // a second [Options] section would be appended.
  EXPECT_EQ(text.find("[Options]"), text.rfind("[Options]")) << "a second section was appended";
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF[Options]", 0), 0u) << "the mark is written back";
  // Two marks (found by fuzz_ini): the second is part of the first line, read and written the same.
  const TIniFile twice("\xEF\xBB\xBF\xEF\xBB\xBF[Options]\r\nSoundVolume=40\r\n");
  // Only the first mark is dropped, so the first section's name begins with the second mark and no
  // "Options" section exists. The text still passes a read and a write unchanged.
  EXPECT_EQ(TIniFile(twice.Text()).Text(), twice.Text());
  EXPECT_FALSE(twice.HasSection("Options"));
}

// A file that is there but cannot be read keeps the player's settings: the run uses the
// defaults and saving leaves it alone. A FIFO stands for it (root reads any permission) and
// must not hang the start either.
TEST(GameOptions, AnUnreadableFileIsKeptAndTheRunUsesTheDefaults) {
  test::TTempFolder folder;
  const auto file = folder.Path() / kOptionsFileName;
  // A FIFO is not a regular file. The load refuses it without reading from it, since a read-side
  // open of a FIFO blocks until a writer appears.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  TGameOptions o;
  o.SoundVolume = 3;
  std::string error;
  // Even a failed load leaves the defaults in place: the 3 set above becomes 100.
  EXPECT_FALSE(LoadOptionsFile(file, o, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(o.SoundVolume, 100);
  o.SoundVolume = 20;
  // Saving will not replace a file that could not be read; the error says it is kept, and the FIFO
  // is still there afterwards.
  EXPECT_FALSE(SaveOptionsFile(file, o, &error));
  EXPECT_NE(error.find("kept"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_fifo(file));

  if (::geteuid() == 0) return;  // root reads a file without read permission
  const auto locked = folder.Path() / "locked.cfg";
  ASSERT_TRUE(SaveFileAtomically(locked, std::string_view("[Options]\nSoundVolume=7\n")));
  // With no permissions at all, both load and save fail. After the owner's rights are restored,
  // the file still holds its first text byte for byte.
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  EXPECT_FALSE(LoadOptionsFile(locked, o, &error));
  EXPECT_FALSE(SaveOptionsFile(locked, o, &error));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(locked, text));
  EXPECT_EQ(text, "[Options]\nSoundVolume=7\n");
}

TEST(GameOptions, AFullDiskOrAReadOnlyFolderKeepsTheSavedOptions) {
  // For each fault the case starts over in a fresh folder with a good first save. Inside the fault
  // the lambda is true when the save succeeded or when its error does not name options.cfg.
  for (test::TSaveFault fault : test::kSaveFaults) {
    test::TTempFolder folder;
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
    const auto file = folder.Path() / kOptionsFileName;
    TGameOptions o;
    o.SoundVolume = 42;
    std::string error;
    ASSERT_TRUE(SaveOptionsFile(file, o, &error)) << error;
    std::string before;
    ASSERT_TRUE(ReadWholeFile(file, before));
    EXPECT_EQ(test::SaveUnderFault(fault, folder.Path(), [&] {
                TGameOptions changed = o;
                changed.SoundVolume = 7;
                // The empty default level name becomes 300 characters, so the changed text is
                // longer than the file it would replace.
                changed.LoadinLevel = std::string(300, 'L');
                std::string why;
                return SaveOptionsFile(file, changed, &why) || why.find("options.cfg") == std::string::npos;
              }),
              1)
        << test::FaultName(fault);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(file, after));
    // Under every fault, the file still holds the bytes of the first save.
    EXPECT_EQ(after, before) << test::FaultName(fault);
  }
}

}  // namespace
}  // namespace zv
