// The input recorder writes a headless script: the seed first, the events in script words,
// and the time between them as waits that give the same frames on replay; what it writes
// reads back as a script.
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "shell/headless/headless_script.h"
#include "shell/headless/input_recorder.h"
#include "shell/headless/script_keys.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

using platform::TInputEvent;
using platform::TInputKind;

TInputEvent Mouse(TInputKind kind, int x, int y, int button = platform::kButtonLeft) {
  TInputEvent e;
  e.Kind = kind;
  e.X = x;
  e.Y = y;
  e.Button = button;
  return e;
}

TInputEvent Key(TInputKind kind, int key) {
  TInputEvent e;
  e.Kind = kind;
  e.Key = key;
  return e;
}

TEST(InputRecorder, WritesTheSeedEventsAndWaitsThatGiveTheSameFrames) {
  test::TTempFolder folder;
  const auto file = folder.Path() / "run.txt";
  TInputRecorder r;
  std::string error;
  ASSERT_TRUE(r.Open(file, 77, 1000, error)) << error;
  for (uint32_t t = 1016; t <= 1048; t += 16) r.Frame(t);  // three whole frames
  r.Frame(1052);                                         // the rest of a "wait 52"
  r.Event(Mouse(TInputKind::MouseDown, 10, 20), 1052);
  r.Event(Mouse(TInputKind::MouseUp, 10, 20), 1052);
  r.Frame(1062);  // a 10 ms rest, then another
  r.Frame(1072);
  TInputEvent wheel = Mouse(TInputKind::MouseWheel, 30, 40);
  wheel.WheelDelta = -240;
  r.Event(wheel, 1072);
  r.Event(Key(TInputKind::KeyDown, platform::kVkMenu), 1072);
  r.Event(Key(TInputKind::KeyDown, platform::kVkReturn), 1072);
  r.Event(Key(TInputKind::KeyUp, platform::kVkF1 + 11), 1072);
  r.Event(Key(TInputKind::KeyUp, 96), 1072);  // the keypad's 0 has no script name
  TInputEvent text;
  text.Kind = TInputKind::Text;
  text.Text = "say \"hi\"\\";
  r.Event(text, 1080);  // no frame between: the game had no focus
  TInputEvent focus;
  focus.Kind = TInputKind::FocusLost;
  r.Event(focus, 1080);
  r.Close(1100);

  std::string written;
  ASSERT_TRUE(ReadWholeFile(file, written));
  const std::string body = written.substr(written.find("seed 77\n"));
  EXPECT_EQ(body,
            "seed 77\n"
            "wait 48\nwait 4\nmove 10 20\ndown left\nup left\n"
            "wait 10\nwait 10\nmove 30 40\nwheel -2\n"
            "key alt down\nkey return down\nkey f12 up\n# key 96 up (no script name)\n"
            "wait 8\ntext \"say \\\"hi\\\"\\\\\"\nfocus lost\nwait 20\n# end of the recording\n");

  THeadlessScript script;
  ASSERT_TRUE(ParseHeadlessScript(written, "run.txt", script, error)) << error;
  EXPECT_EQ(script.Seed, 77u);
  EXPECT_EQ(script.Commands.front().Verb, "wait");
  bool sawText = false;
  for (const TScriptCommand& c : script.Commands)
    if (c.Verb == "text") sawText = c.Args.at(0) == "say \"hi\"\\";
  EXPECT_TRUE(sawText);
}

TEST(InputRecorder, EveryKeyWithAScriptNameReadsBackAsTheSameKey) {
  for (int code = 1; code < 256; ++code) {
    const std::string name = ScriptKeyName(code);
    if (name.empty()) continue;
    const auto chord = KeyOf(name);
    ASSERT_TRUE(chord.has_value()) << name;
    EXPECT_EQ(chord->Code, code) << name;
  }
  EXPECT_EQ(ScriptKeyName(platform::kVkA + 2), "c");
  EXPECT_EQ(ScriptKeyName(platform::kVkEscape), "escape");
}

}  // namespace
}  // namespace zv
