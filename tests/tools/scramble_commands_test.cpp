// zorvane-tool scramble and unscramble: binary-exact round trip with the players key, the
// same bytes as the game's scrambler, and one-line errors naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/files/scrambler.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder under the system temp folder, and TearDown removes it.
// Scratch files are written with Write, so the tests share no files.
class ScrambleCommands : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the current test's name, so two tests or two
    // runs with different seeds never share a folder.
    dir_ = fs::temp_directory_path() /
           ("zv_scramble_cmd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier crashed run with the same name is cleared first, so every test
    // starts from an empty folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // A failed save is recorded as a test failure but still returns the path, so the test goes on
    // and fails at the command.
    EXPECT_TRUE(SaveFileAtomically(p, std::string_view(bytes)));
    return p.string();
  }

  fs::path dir_;
};

TEST_F(ScrambleCommands, RoundTripWithThePlayersKeyIsByteExact) {
  // CR LF, NUL and high bytes must all survive, and the length is not a multiple of 8.
  using namespace std::string_literals;
  // The s literal keeps the embedded NUL. The text is 11 + 26 + 2 + 12 = 51 bytes, six 8-byte
  // blocks and 3 left over, which the next line checks.
  const std::string plain = "<Players>\r\n  <Player Name=\"B\xC3\xB6rk\"/>\r\n\0\xFF"s + "</Players>\r\n";
  ASSERT_EQ(plain.size() % 8, 3u);
  const std::string file = Write("players.dat", plain);

  std::ostringstream scrambled, err;
  // The output is compared as bytes, so the scrambled data goes to a string stream. The error text
  // is printed only if the exit code is not 0.
  ASSERT_EQ(RunTool({"scramble", file, "mkpqa71>"}, scrambled, err), 0) << err.str();
  EXPECT_TRUE(err.str().empty());

  // ScrambleStream with kPlayersKey gives the reference bytes. Equality means the key passed on
  // the command line scrambles exactly like that constant.
  TMemoryStream source(plain), expected;
  ScrambleStream(source, expected, kPlayersKey);
  EXPECT_EQ(scrambled.str(), expected.AsString());
  // This guards against a command that copies its input unchanged, which would also pass the round
  // trip.
  EXPECT_NE(scrambled.str(), plain);

  // The scrambled bytes go back to disk, so the unscramble command reads them from a file, as a
  // user would.
  const std::string stored = Write("players.scrambled", scrambled.str());
  std::ostringstream back;
  ASSERT_EQ(RunTool({"unscramble", stored, "mkpqa71>"}, back, err), 0) << err.str();
  EXPECT_EQ(back.str(), plain);
}

// RunScramble is called directly, so its arguments start at the file and carry no command word.
TEST_F(ScrambleCommands, EmptyFileAndEmptyKey) {
  const std::string empty = Write("empty.dat", "");
  std::ostringstream out, err;
  EXPECT_EQ(RunScramble({empty, "mkpqa71>"}, out, err), 0);
  EXPECT_TRUE(out.str().empty());

  // The 16-byte input is an exact multiple of 8, unlike the round-trip test's 51 bytes.
  const std::string file = Write("data.dat", "sixteen bytes!!!");
  std::ostringstream withEmptyKey, withDefault;
  // An empty key must give the same output as a one-character key made of kDefaultScrambleKey.
  EXPECT_EQ(RunScramble({file, ""}, withEmptyKey, err), 0);
  EXPECT_EQ(RunScramble({file, std::string(1, kDefaultScrambleKey)}, withDefault, err), 0);
  EXPECT_EQ(withEmptyKey.str(), withDefault.str());
}

// The cases cover a missing file for both commands, a folder given as a file, and too few or too
// many arguments. Each case names the text the error must contain.
TEST_F(ScrambleCommands, ErrorsAreOneLineAndExitOne) {
  const std::string missing = (dir_ / "no-such-file.dat").string();
  struct Case {
    Args args;
    std::string mentions;
  } cases[] = {
      {{"scramble", missing, "mkpqa71>"}, missing},
      {{"unscramble", missing, "mkpqa71>"}, missing},
      {{"scramble", dir_.string(), "mkpqa71>"}, dir_.string()},  // a folder, not a file
      {{"scramble", missing}, "usage"},
      {{"unscramble"}, "usage"},
      {{"scramble", missing, "k", "extra"}, "usage"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // The argument count is printed on failure, which tells the cases apart.
    EXPECT_EQ(RunTool(c.args, out, err), 1) << c.args.size();
    EXPECT_TRUE(out.str().empty());
    const std::string e = err.str();
    EXPECT_NE(e.find(c.mentions), std::string::npos) << e;
    // This must hold before the next line, where e.size() - 1 on an empty string would wrap
    // around.
    ASSERT_FALSE(e.empty());
    // The first newline is the last character, so the message is one line ending in a newline.
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e;  // exactly one line
  }
}

}  // namespace
}  // namespace zv::tool
