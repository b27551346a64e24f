// The interface description "Zorvane.li" as the game reads it: it loads without a complaint,
// it holds every form and widget the game's code names, every script names forms and objects
// that exist, and every button the file shows reaches a handler of the screen flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/kel_log.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "tests/shell/screens_fixture.h"
#include "ui/engine/kel_interface_object.h"
#include "ui/engine/ui_classes.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The quoted words of a source text that look like widget names: "W", a capital, name
// characters, at least one "_".
std::vector<std::string> WidgetLiterals(const std::string& code) {
  std::vector<std::string> names;
  for (size_t at = code.find("\"W"); at != std::string::npos; at = code.find("\"W", at + 1)) {
    size_t end = at + 1;
    while (end < code.size() && IsNameChar(code[end])) ++end;
    const std::string name = code.substr(at + 1, end - at - 1);
    if (end < code.size() && code[end] == '"' && name.size() > 2 && std::isupper(static_cast<unsigned char>(name[1])) &&
        name.find('_') != std::string::npos)
      names.push_back(name);
  }
  return names;
}

// The editors' dialogs reach handlers the editor enters (tests/editor checks them).
bool IsEditorWidget(const std::string& name) {
  for (std::string_view form : {"WEditor", "WLoadBackGround", "WLoadBackground_", "WShape"})
    if (name.starts_with(form)) return true;
  return false;
}

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool IsHandlerName(const std::string& name) {
  for (std::string_view event : {"_MouseUp", "_MouseDown", "_DblClick", "_Change", "_KeyDown", "_KeyPress", "_KeyUp"})
    if (EndsWith(name, event)) return true;
  return false;
}

struct TCommand {
  std::string Verb;
  std::map<std::string, std::string> Attributes;
  std::string Text;
};

// A script's commands as the engine reads them: ";" outside quotes ends one; a command is its
// name followed by name="value" attributes.
std::vector<TCommand> ScriptCommands(const std::string& script) {
  std::vector<TCommand> commands;
  std::string current;
  bool quoted = false;
  for (char c : script) {
    if (c == '"') quoted = !quoted;
    if (c != ';' || quoted) {
      current += c;
      continue;
    }
    TCommand command;
    command.Text = current;
    size_t i = 0;
    while (i < current.size() && IsNameChar(current[i])) command.Verb += current[i++];
    while (i < current.size()) {
      while (i < current.size() && current[i] == ' ') ++i;
      std::string name;
      while (i < current.size() && IsNameChar(current[i])) name += current[i++];
      if (name.empty() || i + 1 >= current.size() || current[i] != '=' || current[i + 1] != '"') break;
      const size_t close = current.find('"', i + 2);
      if (close == std::string::npos) break;
      command.Attributes[name] = current.substr(i + 2, close - i - 2);
      i = close + 1;
    }
    commands.push_back(std::move(command));
    current.clear();
  }
  return commands;
}

// A game form that is only constructed: its interface engine holds the description and the
// screen flow's handlers, with no archive, fonts or display.
struct TInterfaceOnly : ::testing::Test {
  platform::TVirtualClock clock;
  TKelGameEngine game{TGameFolders{}, clock, [](const platform::TDisplayOptions&, std::string*) {
                        return std::unique_ptr<platform::Display>();
                      }};
  std::unique_ptr<TScreenFlow> flow;
  std::vector<std::string> boxes;
  std::string text;

  void SetUp() override {
    KelLog().ShowMessage = [this](const std::string& m) { boxes.push_back(m); };
    KelLog().ClearRecent();
    RegisterInterfaceClasses();
    flow = std::make_unique<TScreenFlow>(game);
    flow->RegisterHandlers();
    std::string error;
    ASSERT_TRUE(ReadWholeFile(test::InterfaceSource(), text, &error)) << error;
    TMemoryStream stream{std::string_view(text)};
    game.Ui.LoadFromStream(stream);
  }
  void TearDown() override { KelLog().ShowMessage = nullptr; }

  bool Exists(const std::string& name) const { return game.Ui.GetObjectByName(name) != nullptr; }
  // Named in the file, also when its class comes with a later widget (edits, progress bars),
  // or the prefix of a family of widgets named by the code with a suffix ("WShop_B" + amulet).
  bool Described(const std::string& name) const {
    return Exists(name) || text.find("<p n=\"Name\">" + name) != std::string::npos;
  }
  std::string Prop(const std::string& object, const std::string& prop) const {
    return game.Ui.GetObjectValue(object, prop).AsText();
  }
};

TEST_F(TInterfaceOnly, LoadsWithoutAComplaint) {
  for (const std::string& line : KelLog().RecentLines()) ADD_FAILURE() << line;
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_GT(game.Ui.ObjectCount(), 150);
  EXPECT_NE(game.Ui.GetInfo().find("V1.0"), std::string::npos);
}

TEST_F(TInterfaceOnly, HoldsEveryScreenOfStartUpAndPlay) {
  for (const char* form : {"WGameLoading", "WTitle", "WResource", "WInstructions", "WGame", "WGameMenu",
                           "WQuitGame", "WAbortLevel", "WExitToMainMenu", "WGameOver", "WBonusLevelFailed",
                           "WBonusLevelComplete", "WBetweenLevel", "WBetweenLevelStacker", "WGameComplete",
                           "WContinue", "WHintBeforeBonusLevel", "WHintBonusFishka", "WHintBigBonusFishka",
                           "WHintShadowFishka"}) {
    const auto* f = game.Ui.GetObjectAs<TKelForm>(form);
    ASSERT_NE(f, nullptr) << form;
    EXPECT_EQ(f->Parent(), nullptr) << form << " is a top-level form";
    EXPECT_FALSE(f->Visible()) << form << " waits to be shown";
  }
}

// Every string literal of the game's code that names a widget of a form this file describes
// ("WGame_LScoreCount") must be there; names of the handlers ("..._MouseUp") are not widgets.
TEST_F(TInterfaceOnly, HoldsEveryWidgetTheCodeNames) {
  std::set<std::string> checked;
  for (const char* folder : {"shell", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZV_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string code, error;
      ASSERT_TRUE(ReadWholeFile(entry.path(), code, &error)) << error;
      for (const std::string& name : WidgetLiterals(code)) {
        const std::string form = name.substr(0, name.find('_'));
        if (IsHandlerName(name) || !Exists(form) || !checked.insert(name).second) continue;
        EXPECT_TRUE(Described(name)) << name << " (named in " << entry.path().filename().string() << ")";
      }
    }
  }
  EXPECT_GT(checked.size(), 40u);
}

// Scripts: forms they show or hide exist, objects they set exist and take the value, and
// every method they call is a handler of the screen flow. Buttons whose screens come later
// are hidden, so the game never offers a button that does nothing.
TEST_F(TInterfaceOnly, ScriptsReachFormsObjectsAndHandlers) {
  const std::set<std::string> later = {"WGame_BStop_MouseUp"};
  int methods = 0;
  for (const auto& object : game.Ui.Objects()) {
    const auto* w = dynamic_cast<const TKelInterfaceObject*>(object.get());
    if (w == nullptr || IsEditorWidget(w->Name())) continue;
    for (const char* event : {"OnMouseUp", "OnMouseDown", "OnMouseMove", "OnDblClick", "OnKeyDown"}) {
      for (TCommand& c : ScriptCommands(Prop(w->Name(), event))) {
        auto& a = c.Attributes;
        const std::string where = w->Name() + "." + event + ": " + c.Text;
        if (c.Verb == "ExecMethod") {
          ++methods;
          if (later.count(a["Method"]) != 0) {
            EXPECT_FALSE(w->Visible()) << where << " waits for its screen, so its button is hidden";
            EXPECT_FALSE(game.Ui.HostMethods.Contains(a["Method"])) << where;
          } else {
            EXPECT_TRUE(game.Ui.HostMethods.Contains(a["Method"])) << where;
          }
        } else if (c.Verb == "ShowModal" || c.Verb == "HideModal") {
          if (a.count("Form") != 0) {
            EXPECT_NE(game.Ui.GetObjectAs<TKelForm>(a["Form"]), nullptr) << where;
          }
        } else if (c.Verb == "SetProp") {
          ASSERT_TRUE(Exists(a["Object"])) << where;
          EXPECT_NO_THROW(game.Ui.SetObjectProperty(a["Object"], a["Prop"], a["Value"])) << where;
        } else if (c.Verb != "HideModalList" && c.Verb != "PlaySound") {
          ADD_FAILURE() << where << ": a command the engine does not know";
        }
      }
    }
  }
  EXPECT_GT(methods, 40);
}

TEST_F(TInterfaceOnly, TheHandlersOfTheScreenFlowAreEnteredByTheirNames) {
  for (const char* name :
       {"WTitle_BPlay_MouseUp", "WTitle_BPlayCustomLevel_MouseUp", "WTitle_BEdit_MouseUp",
        "WTitle_BInstructions_MouseUp", "WTitle_BQuit_MouseUp", "WQuitGame_BOk_MouseUp", "WGame_BMenu_MouseUp",
        "WGameMenu_BResume_MouseUp", "WGameMenu_BInstructions_MouseUp", "WGameMenu_BAbortLevel_MouseUp",
        "WGameMenu_BQuitGame_MouseUp", "WGameMenu_BQuit_MouseUp", "WGame_BAdd_MouseUp", "WGame_BSave_MouseUp",
        "WExitToMainMenu_BOk_MouseUp", "WInstructions_TFPage1_BPage2_MouseUp",
        "WInstructions_TFPage2_BPage1_MouseUp", "WInstructions_CBINstructionsOff_MouseUp",
        "WInstructions_TFPlay_BPlay_MouseUp", "WInstructions_TFOk_BOk_MouseUp",
        "WInstructions_TFPage1_TFClassic_BViewStacker_MouseUp",
        "WInstructions_TFPage1_TFStacker_BViewClassic_MouseUp", "WHintBonusFishka_BOk_MouseUp",
        "WHintBigBonusFishka_BOk_MouseUp", "WHintShadowFishka_BOk_MouseUp",
        "WHintBeforeBonusLevel_BPlay_MouseUp", "WYourName_BOk_MouseUp", "WTitle_BChangePlayer_MouseUp",
        "WChangePlayer_GPlayers_MouseDown", "WChangePlayer_BDone_MouseUp", "WChangePlayer_GPlayers_DblClick",
        "WChangePlayer_BCancel_MouseUp", "WChangePlayer_BRename_MouseUp", "WRenamePlayer_BOk_MouseUp",
        "WChangePlayer_BDelete_MouseUp", "WDelete_BOk_MouseUp", "WNewPlayer_BOk_MouseUp",
        "WTitle_BHighScores_MouseUp", "WHighScores_BViewClassic_MouseUp", "WHighScores_BViewStacker_MouseUp",
        "WHighScores_BClear_MouseUp", "WClearHighScores_BOk_MouseUp", "WHighScores_BOk_MouseUp",
        "WGameComplete_BOk_MouseUp"})
    EXPECT_TRUE(game.Ui.HostMethods.Contains(name)) << name;
}

// The check box's handler is spelled with a capital N by the design; the script's call
// reaches it because handlers are found ignoring case.
TEST_F(TInterfaceOnly, TheInstructionsCheckBoxReachesItsHandlerWhateverTheCase) {
  game.Game.Player.ShowInstructions = true;
  game.Ui.ShowModal("WInstructions");
  auto* box = game.Ui.GetObjectAs<TKelInterfaceObject>("WInstructions_CBInstructionsOff");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(Prop(box->Name(), "OnMouseUp").find("CBINstructionsOff"), std::string::npos);
  const int x = box->ScreenX + 5;
  const int y = box->ScreenY + 5;
  game.Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, x, y);
  game.Ui.MouseUp(TMouseButton::mbLeft, 0, x, y);
  EXPECT_EQ(Prop(box->Name(), "Checked"), "True");
  EXPECT_FALSE(game.Game.Player.ShowInstructions);
}

// The tab pages switch by the buttons' own scripts: only one page of a group is shown.
TEST_F(TInterfaceOnly, InstructionPagesSwitchByTheirScripts) {
  game.Ui.ShowModal("WInstructions");
  const auto visible = [&](const char* n) { return Prop(n, "Visible") == "True"; };
  ASSERT_TRUE(visible("WInstructions_TFPage1"));
  ASSERT_FALSE(visible("WInstructions_TFPage2"));
  game.Ui.AddScript("WInstructions_TFPage1_BPage2", Prop("WInstructions_TFPage1_BPage2", "OnMouseUp"));
  game.Ui.RunScripts();
  EXPECT_TRUE(visible("WInstructions_TFPage2"));
  EXPECT_FALSE(visible("WInstructions_TFPage1"));
  game.Ui.AddScript("x", Prop("WInstructions_TFPage2_BPage1", "OnMouseUp"));
  game.Ui.AddScript("y", Prop("WInstructions_TFPage1_TFClassic_BViewStacker", "OnMouseUp"));
  game.Ui.RunScripts();
  EXPECT_TRUE(visible("WInstructions_TFPage1"));
  EXPECT_TRUE(visible("WInstructions_TFPage1_TFStacker"));
  EXPECT_FALSE(visible("WInstructions_TFPage1_TFClassic"));
  EXPECT_TRUE(boxes.empty());
}

// No widget of the play screen lies over the tray, where a tall piece would hide under it
// and a click on the piece would press the button; all of them stay on the left panel.
TEST_F(TInterfaceOnly, PlayButtonsStayOffTheTrayAndTheBoard) {
  const auto rect = [&](const char* n) { return WidgetScreenRect(game.Ui, n); };
  for (const char* panel : {"WGame_BSave", "WGame_BAdd", "WGame_BMenu", "WGame_LScoreCount", "WGame_LGoldCount",
                            "WGame_LFireCount", "WGame_LWaterCount", "WGame_LAirCount"}) {
    EXPECT_LE(rect(panel).Right, 85) << panel << " stays on the left panel";
    EXPECT_LT(rect(panel).Right, kTrayRect.Left) << panel << " stays off the tray";
  }
}

}  // namespace
}  // namespace zv
