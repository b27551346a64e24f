// Loading interface files: every check of the loader with its message (and what was created
// before it kept), defaults lines, property failures, overlays with saved values, the
// version line and the reading state.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/engine/ui_classes.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

// This builds a minimal valid form object named name, parented to Screen, used around the broken
// piece in the loader cases.
std::string Form(const std::string& name) {
  return "<o c=\"TKelForm\"><p n=\"Name\">" + name + "</p><p n=\"ParentName\">Screen</p></o>";
}

// Each case holds a whole document, the log line it must produce and the object names that must
// exist afterwards, in order.
struct LoaderCase {
  const char* what;
  std::string document;      // the whole file
  std::string message;       // the line the log must end with; empty: none expected
  std::vector<std::string> created;
};

std::vector<LoaderCase> LoaderCases() {
  // Each broken piece sits between form WA and form WZ. Where the expected list is {"WA"}, the
  // check stops loading before WZ. Where it ends with WZ, loading went on.
  const std::string head = "<KelInterface>" + Form("WA");
  const std::string tail = Form("WZ") + "</KelInterface>";
  const std::string p = "[TKelInterfaceEngine.CreateInterfaceObjects] ";
  return {
      {"no element", "<?xml version=\"1.0\"?>", p + "XML file does not has tags!", {}},
      {"wrong root", "<Other>" + Form("WA") + "</Other>", p + "XML file does not has \"KelInterface\" tag!", {}},
      {"empty root", "<Anything/>", "", {}},
      {"wrong tag", head + "<x/>" + tail, p + "KelInterface XML file contains wrong tag!", {"WA"}},
      {"two attributes", head + "<o c=\"TKelForm\" d=\"1\"><p n=\"Name\">WB</p></o>" + tail,
       p + "Tag <o> has wrong number of attributes!", {"WA"}},
      {"no attribute", head + "<o><p n=\"Name\">WB</p></o>" + tail,
       p + "Tag <o> has wrong number of attributes!", {"WA"}},
      {"not c", head + "<o k=\"TKelForm\"><p n=\"Name\">WB</p></o>" + tail,
       p + "Tag <o> does not has \"c\" attribute!", {"WA"}},
      {"no subtags", head + "<o c=\"TKelForm\"/>" + tail, p + "Tag <o> does not has subtags!", {"WA"}},
      {"wrong subtag", head + "<o c=\"TKelForm\"><q n=\"Name\">WB</q></o>" + tail,
       p + "[ClassName:TKelForm] Tag <o> contains wrong subtag!", {"WA"}},
      {"p two attributes", head + "<o c=\"TKelLabel\"><p n=\"Name\" x=\"1\">WB</p></o>" + tail,
       p + "[ClassName:TKelLabel] Tag <p> has wrong number of attributes!", {"WA"}},
      {"p no attribute", head + "<o c=\"TKelLabel\"><p>WB</p></o>" + tail,
       p + "[ClassName:TKelLabel] Tag <p> has wrong number of attributes!", {"WA"}},
      {"not n", head + "<o c=\"TKelLabel\"><p m=\"Name\">WB</p></o>" + tail,
       p + "[ClassName:TKelLabel] Tag <p> does not has \"n\" attribute!", {"WA"}},
      {"defaults not DefLine", head + "<o c=\"TKelDefaults\"><p n=\"Color\">1</p></o>" + tail,
       p + "[ClassName:TKelDefaults] Tag <p> has wrong \"n\" attribute value!", {"WA"}},
      {"no parent name", head + "<o c=\"TKelLabel\"><p n=\"Name\">WB</p></o>" + tail,
       p + "[ClassName:TKelLabel] Attribute <n> does not has Name: \"ParentName\" or \"Name\"!", {"WA"}},
      {"empty name", head + "<o c=\"TKelLabel\"><p n=\"Name\"></p><p n=\"ParentName\">WA</p></o>" + tail,
       p + "[ClassName:TKelLabel] Attribute <n> does not has Name: \"ParentName\" or \"Name\"!", {"WA"}},
      // Not violations: an unknown class creates nothing, a duplicate name is logged, and
      // loading goes on.
      {"unknown class", head + "<o c=\"TNoSuchWidget\"><p n=\"Name\">WB</p><p n=\"ParentName\">WA</p></o>" + tail,
       "", {"WA", "WZ"}},
      {"duplicate name", head + Form("WA") + tail,
       "Exception error in [TKelEngine.AddObject (ObjectName: \"WA\") ]", {"WA", "WZ"}},
  };
}

// Each document is loaded into a fresh engine. The log is checked only when a message is expected,
// and the created names must match exactly, in creation order.
TEST(InterfaceLoader, EveryCheckLogsItsMessageAndKeepsWhatWasCreated) {
  for (const LoaderCase& c : LoaderCases()) {
    TRecordingUi ui;
    ui.LoadText(c.document);
    if (!c.message.empty()) {
      EXPECT_TRUE(LogHas(c.message)) << c.what << ": " << c.message;
    }
    std::vector<std::string> names;
    for (const auto& object : ui.Ui.Objects()) names.push_back(object->Name());
    EXPECT_EQ(names, c.created) << c.what;
  }
}

// A default line sets Color and Caption on labels made both before and after it. WOwn's own Color
// 7 wins, and the check box, another class, keeps Color 0.
TEST(InterfaceLoader, DefaultsFillInWithoutOverriding) {
  TRecordingUi ui;
  ui.LoadText(
      "<KelInterface>" + Form("WF") +
      "<o c=\"TKelLabel\"><p n=\"Name\">WBefore</p><p n=\"ParentName\">WF</p></o>"
      "<o c=\"TKelDefaults\"><p n=\"DefLine\">TKelLabel;Color;255</p>"
      "<p n=\"DefLine\"> TKelLabel ; Caption ;HI; THERE</p></o>"
      "<o c=\"TKelLabel\"><p n=\"Name\">WOwn</p><p n=\"ParentName\">WF</p><p n=\"Color\">7</p></o>"
      "<o c=\"TKelLabel\"><p n=\"Name\">WAfter</p><p n=\"ParentName\">WF</p></o>"
      "<o c=\"TKelCheckBox\"><p n=\"Name\">WBox</p><p n=\"ParentName\">WF</p></o>"
      "</KelInterface>");
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WBefore")->Color, 255);
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WOwn")->Color, 7);
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WAfter")->Color, 255);
  // The value part keeps its own semicolon, "HI; THERE", because only the first two semicolons
  // split a DefLine.
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WAfter")->Caption(), "HI; THERE");
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelLabel>("WBox")->Color, 0);  // another class
}

TEST(InterfaceLoader, DefLinesAreSplitAtTheirFirstTwoSemicolons) {
  KelLog().ClearRecent();
  // Class and property are trimmed, but the value keeps its leading spaces and later semicolons: "
  // 1;2".
  EXPECT_EQ(DefLinePars(" TKelLabel ; Color ;  1;2"),
            (std::vector<std::string>{"TKelLabel", "Color", "  1;2"}));
  // With only one semicolon the result is empty and the split logs that the semicolon was not
  // found.
  EXPECT_TRUE(DefLinePars("TKelLabel;Color").empty());
  EXPECT_TRUE(LogHas("[TKelInterfaceEngine.DefLinePars] \";\" not found!"));
  TRecordingUi ui;
  // A DefLine with no semicolon logs at ApplyDefaultLine, and loading continues, so WF is still
  // created.
  ui.LoadText("<KelInterface><o c=\"TKelDefaults\"><p n=\"DefLine\">TKelLabel</p></o>" + Form("WF") +
              "</KelInterface>");
  EXPECT_TRUE(LogHas("[TKelInterfaceEngine.ApplyDefaultLine] DefLine does not have 3 parameters!"));
  EXPECT_NE(ui.Ui.GetObjectByName("WF"), nullptr);
}

// A bad value (Width "wide") and an unknown property (Colour) each send one message through
// ShowMessage. The later Height is still set, and the root's Version attribute appears in GetInfo.
TEST(InterfaceLoader, APropertyFailureIsShownAndTheRestStillSet) {
  TRecordingUi ui;
  std::vector<std::string> shown;
  KelLog().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
  ui.LoadText("<KelInterface Version=\"2.5\"><o c=\"TKelForm\"><p n=\"Name\">WF</p>"
              "<p n=\"ParentName\">Screen</p><p n=\"Width\">wide</p><p n=\"Colour\">1</p>"
              "<p n=\"Height\">40</p></o></KelInterface>");
  // The hook captures the local vector by reference, so it is cleared before the vector goes out
  // of scope.
  KelLog().ShowMessage = nullptr;
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Exception error in [TKelInterfaceEngine.SetPropByTag] [Name:WF] [Property:Width] [Value:wide]",
                       "Exception error in [TKelInterfaceEngine.SetPropByTag] [Name:WF] [Property:Colour] [Value:1]"}));
  EXPECT_EQ(ui.Ui.GetObjectAs<TKelForm>("WF")->Height(), 40);
  EXPECT_NE(ui.Ui.GetInfo().find("KelInterafce XML file: V2.5"), std::string::npos);
  EXPECT_EQ(ui.Ui.GetInfo(),
            "KelInterfaceInfo:\r\n\t\tKelInterafce XML file: V2.5\r\n\t\tKelInterfaceEngine: V4.00 "
            "(25.05.06)\r\n\t\tKelInterfaceClasses: V4.00 (25.05.06)");
}

// WA has TabOrder 1 and WB has TabOrder 0, so the form's focus list is ordered {WB, WA}. After
// loading, State is empty and no object is marked Dirty.
TEST(InterfaceLoader, TabOrdersAreOnlyStoredWhileReadingAndFormsBuildTheirFocusLists) {
  TRecordingUi ui;
  ui.LoadText("<KelInterface>" + Form("WF") +
              "<o c=\"TTestFocusable\"><p n=\"Name\">WA</p><p n=\"ParentName\">WF</p><p n=\"TabOrder\">1</p></o>"
              "<o c=\"TTestFocusable\"><p n=\"Name\">WB</p><p n=\"ParentName\">WF</p><p n=\"TabOrder\">0</p></o>"
              "</KelInterface>");
  auto* form = ui.Ui.GetObjectAs<TKelForm>("WF");
  auto* a = ui.Ui.GetObjectAs<TKelFocusedObject>("WA");
  auto* b = ui.Ui.GetObjectAs<TKelFocusedObject>("WB");
  EXPECT_EQ(form->FocusList, (std::vector<TKelFocusedObject*>{b, a}));
  EXPECT_EQ(ui.Ui.State, "");
  for (const auto& object : ui.Ui.Objects())
    EXPECT_FALSE(dynamic_cast<TKelInterfaceObject*>(object.get())->Dirty) << object->Name();
}

// Two overlays change WL's Caption. Only the first keeps a record, holding the value from before
// any overlay, "HELLO". The overlay line for WMissing adds no record.
TEST(InterfaceLoader, OverlaysSaveTheFirstValueAndRestoreIt) {
  TRecordingUi ui;
  ui.LoadText("<KelInterface>" + Form("WF") +
              "<o c=\"TKelLabel\"><p n=\"Name\">WL</p><p n=\"ParentName\">WF</p><p n=\"Caption\">HELLO</p>"
              "<p n=\"Color\">5</p></o></KelInterface>");
  auto overlay = [&](const std::string& caption) {
    TMemoryStream s("<KelInterface><o c=\"TKelLabel\"><p n=\"Name\">WL</p><p n=\"Caption\">" + caption +
                    "</p></o><o c=\"TKelLabel\"><p n=\"Name\">WMissing</p><p n=\"Caption\">X</p></o>"
                    "</KelInterface>");
    ui.Ui.LoadPropsFromStream(s);
  };
  overlay("HALLO");
  overlay("HEJ");
  auto* label = ui.Ui.GetObjectAs<TKelLabel>("WL");
  EXPECT_EQ(label->Caption(), "HEJ");
  ASSERT_EQ(ui.Ui.ModProps.Tags.size(), 1u);
  EXPECT_EQ(ui.Ui.ModProps.Tags[0]->Text, "HELLO");
  EXPECT_EQ(ui.Ui.ModProps.Tags[0]->GetAttribute(0)->Name, "Object");
  // Restoring sets Caption back to "HELLO" and leaves Color, which no overlay touched, at 5.
  ui.Ui.RestoreModProps();
  EXPECT_EQ(label->Caption(), "HELLO");
  EXPECT_EQ(label->Color, 5);
  EXPECT_EQ(ui.Ui.ModProps.Tags.size(), 1u);  // the records stay

  // From a file, as the language files come.
  const auto path = std::filesystem::temp_directory_path() / "zv_ui_overlay_test.lng";
  ASSERT_TRUE(SaveFileAtomically(path, std::string_view("<KelInterface><o c=\"TKelLabel\"><p n=\"Name\">WL</p>"
                                                        "<p n=\"Color\">9</p></o></KelInterface>")));
  // An overlay file sets Color to 9, and the restore brings back the loaded value 5.
  ui.Ui.LoadPropsFromFile(path);
  std::filesystem::remove(path);
  EXPECT_EQ(label->Color, 9);
  ui.Ui.RestoreModProps();
  EXPECT_EQ(label->Color, 5);
  // AddModProp returns false for "color" on WL once the file overlay has stored a Color record for
  // it.
  EXPECT_FALSE(ui.Ui.AddModProp("WL", "color", "1"));  // one record per object and property
}

// A second load adds its objects to those already there, giving 2 objects.
TEST(InterfaceLoader, LoadingAgainAddsObjects) {
  TRecordingUi ui;
  ui.LoadText("<KelInterface>" + Form("WA") + "</KelInterface>");
  ui.LoadText("<KelInterface>" + Form("WB") + "</KelInterface>");
  EXPECT_EQ(ui.Ui.ObjectCount(), 2);
}

// The class order list has 16 entries, from TKelForm to TKelTree. Entries with an Info function
// must be registered in the same relative order. The abstract bases TKelInterfaceObject and
// TKelFocusedObject cannot be looked up by name.
TEST(InterfaceClasses, RegisteredInTheToolkitsOrder) {
  TRecordingUi ui;
  const auto order = InterfaceClassOrder();
  ASSERT_EQ(order.size(), 16u);
  std::vector<std::string> expected;
  for (const auto& entry : order) {
    if (entry.Info == nullptr) continue;
    EXPECT_EQ(entry.Info().Name, entry.Name);
    expected.emplace_back(entry.Name);
  }
  EXPECT_EQ(order[0].Name, "TKelForm");
  EXPECT_EQ(order[15].Name, "TKelTree");
  EXPECT_GE(expected.size(), 9u);
  std::vector<std::string> registered;
  // Only the registry classes named in the order list are kept, in registry order, so other
  // registered test classes do not affect the comparison.
  for (const TKelClassInfo* cls : KelClassReg().Classes())
    if (std::find(expected.begin(), expected.end(), cls->Name) != expected.end())
      registered.push_back(cls->Name);
  EXPECT_EQ(registered, expected);
  EXPECT_EQ(KelClassReg().GetClassByName("TKelInterfaceObject"), nullptr);
  EXPECT_EQ(KelClassReg().GetClassByName("TKelFocusedObject"), nullptr);
  // The Info names are checked again after the registry lookups, so those lookups must not change
  // what Info reports.
  for (const auto& entry : order)
    if (entry.Info != nullptr) {
      EXPECT_EQ(entry.Info().Name, entry.Name);
    }
}

}  // namespace
}  // namespace zv::test
