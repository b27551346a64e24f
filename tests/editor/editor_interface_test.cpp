// The editor's forms in "Zorvane.li": every script of an editor dialog reaches a form that
// exists and a handler the level editor enters, and every widget the editor's code names is
// described.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "editor/level_editor.h"
#include "platform/clock.h"
#include "shell/kel_game_engine.h"
#include "ui/engine/kel_interface_object.h"
#include "ui/engine/ui_classes.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Handlers that another part of the game enters: their buttons stay hidden until it does.
bool EnteredElsewhere(const std::string& method) { return method == "WEditorParameters_BSelect_MouseUp"; }

// The prefixes "WLoadBackGround" and "WLoadBackground_" differ in the case of one letter, so both
// spellings count as editor widgets.
bool IsEditorWidget(const std::string& name) {
  for (std::string_view form : {"WEditor", "WLoadBackGround", "WLoadBackground_"})
    if (name.starts_with(form)) return true;
  return false;
}

struct TEditorInterface : ::testing::Test {
  platform::TVirtualClock clock;
  // The display factory returns an empty pointer.
  TKelGameEngine game{TGameFolders{}, clock, [](const platform::TDisplayOptions&, std::string*) {
                        return std::unique_ptr<platform::Display>();
                      }};
  std::unique_ptr<TScreenFlow> flow;
  std::shared_ptr<IScreenExtension> editor;
  std::string text;

  // Screen flow handlers and then the level editor's handlers are registered before the interface
  // text is loaded from the source tree, so HostMethods holds them when the tests run.
  void SetUp() override {
    RegisterInterfaceClasses();
    flow = std::make_unique<TScreenFlow>(game);
    flow->RegisterHandlers();
    editor = MakeLevelEditor(*flow);
    editor->RegisterHandlers();
    std::string error;
    ASSERT_TRUE(ReadWholeFile(fs::path(ZV_SOURCE_DIR) / "content" / "archive" / "Zorvane.li", text, &error)) << error;
    TMemoryStream stream{std::string_view(text)};
    game.Ui.LoadFromStream(stream);
  }
};

// "ExecMethod Method=\"X\";" and "ShowModal Form=\"F\";" of a script.
std::vector<std::pair<std::string, std::string>> Commands(const std::string& script) {
  // Each double-quoted value is paired with the text from the preceding ';', or the start of the
  // script, up to its opening quote. For example, "ShowModal Form=\"F\";ExecMethod Method=\"X\";"
  // gives ("ShowModal Form=", "F") and ("ExecMethod Method=", "X"); a quote with no closing
  // partner ends the scan.
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  while ((at = script.find('"', at)) != std::string::npos) {
    const size_t close = script.find('"', at + 1);
    if (close == std::string::npos) break;
    const size_t verbStart = script.rfind(';', at);
    const std::string head = script.substr(verbStart == std::string::npos ? 0 : verbStart + 1, at - (verbStart == std::string::npos ? 0 : verbStart + 1));
    out.emplace_back(head, script.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  return out;
}

TEST_F(TEditorInterface, EveryScriptOfTheEditorsDialogsReachesItsHandlerAndForms) {
  int methods = 0;
  for (const auto& object : game.Ui.Objects()) {
    const auto* w = dynamic_cast<const TKelInterfaceObject*>(object.get());
    // Only interface objects whose names carry one of the editor prefixes are checked.
    if (w == nullptr || !IsEditorWidget(w->Name())) continue;
    for (const char* event : {"OnMouseUp", "OnMouseDown", "OnChange"}) {
      // Only sliders have OnChange.
      if (std::string_view(event) == "OnChange" && w->Name().find("_S") == std::string::npos) continue;
      for (const auto& [head, value] : Commands(game.Ui.GetObjectValue(w->Name(), event).AsText())) {
        const std::string where = w->Name() + "." + event + ": " + head + value;
        // An ExecMethod target must be a registered host method. For a handler that another part
        // of the game enters, the widget must instead start hidden.
        if (head.find("ExecMethod") != std::string::npos) {
          ++methods;
          if (EnteredElsewhere(value))
            EXPECT_FALSE(w->Visible()) << where;
          else
            EXPECT_TRUE(game.Ui.HostMethods.Contains(value)) << where;
        } else if (head.find("Modal") != std::string::npos) {
          // Any command containing "Modal" must name an object that the loaded interface holds.
          EXPECT_NE(game.Ui.GetObjectByName(value), nullptr) << where;
        }
      }
    }
  }
  // Requiring more than 60 ExecMethod commands keeps the test from passing when the loop finds no
  // editor widgets at all.
  EXPECT_GT(methods, 60);
}

TEST_F(TEditorInterface, EveryWidgetTheEditorNamesIsDescribed) {
  for (const auto& entry : fs::directory_iterator(fs::path(ZV_SOURCE_DIR) / "editor")) {
    std::ifstream in(entry.path());
    std::stringstream code;
    code << in.rdbuf();
    const std::string s = code.str();
    // Each string literal that begins with "W" in the editor's source files is read as a name made
    // of letters, digits and '_'.
    for (size_t at = s.find("\"W"); at != std::string::npos; at = s.find("\"W", at + 1)) {
      size_t end = at + 1;
      while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
      const std::string name = s.substr(at + 1, end - at - 1);
      // Literals that do not end right after the name are skipped, as are names without '_',
      // handler names ending in _MouseUp, _MouseDown or _Change, and prefixes ending in '_'.
      if (s[end] != '"' || name.find('_') == std::string::npos || name.ends_with("_MouseUp") ||
          name.ends_with("_MouseDown") || name.ends_with("_Change") || name.ends_with("_"))
        continue;
      // A remaining name passes if the loaded interface has an object of that name or the raw
      // interface text holds it as a Name property.
      EXPECT_TRUE(game.Ui.GetObjectByName(name) != nullptr ||
                  text.find("<p n=\"Name\">" + name) != std::string::npos)
          << entry.path().filename() << ": " << name;
    }
  }
}

}  // namespace
}  // namespace zv
