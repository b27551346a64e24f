// Named objects and engines: creation by class name, unique names, deletion, parents,
// setting and reading properties by name, and the chain of messages failures leave in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/kel_object.h"
#include "kel_test_widgets.h"

namespace zv {
namespace {

using test_widgets::TTestLabel;
using test_widgets::TTestWidget;

// Log lines written since the fixture started, without their "{m:s:ms} " stamps.
std::vector<std::string> LoggedTexts() {
  // Drops everything up to and including the first "} ", which is the stamp; a line without one is
  // kept whole.
  std::vector<std::string> texts;
  for (const std::string& line : KelLog().RecentLines()) {
    size_t brace = line.find("} ");
    texts.push_back(brace == std::string::npos ? line : line.substr(brace + 2));
  }
  return texts;
}

// Each test gets a fresh engine. SetUp registers the test classes (a repeat registration adds
// nothing) and clears the recent log lines, so a test sees only the lines it causes.
class KelEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    test_widgets::RegisterTestWidgets();
    KelLog().ClearRecent();
  }

  // Adds a TTestWidget and returns it.
  TTestWidget& Add(const std::string& name, const std::string& parent = "") {
    // The dynamic_cast on a reference throws std::bad_cast if the object at that index is not a
    // TTestWidget.
    int index = engine.AddObject(name, parent, "TTestWidget");
    EXPECT_GE(index, 0);
    return dynamic_cast<TTestWidget&>(*engine.Object(index));
  }

  // Names in array order, so tests can check how indexes move after deletions.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& o : engine.Objects()) names.push_back(o->Name());
    return names;
  }

  TKelEngine engine;
};

// AddObject returns the new object's array index, counting from 0 in order of addition. The parent
// name is only stored here; it is not resolved into a pointer.
TEST_F(KelEngineTest, AddObjectByClassNameCreatesNamesAndOwns) {
  EXPECT_EQ(engine.AddObject("WTitle", "", "TTestWidget"), 0);
  EXPECT_EQ(engine.AddObject("WTitle_LCaption", "WTitle", "TTestLabel"), 1);
  TKelObject* label = engine.GetObjectByName("WTitle_LCaption");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ClassName(), "TTestLabel");
  EXPECT_EQ(label->Engine(), &engine);
  EXPECT_EQ(label->ParentName, "WTitle");
  EXPECT_EQ(label->Parent(), nullptr);  // resolved only by SetParent(s)
  EXPECT_NE(engine.GetObjectAs<TTestLabel>("WTitle_LCaption"), nullptr);
  EXPECT_EQ(engine.GetObjectAs<TTestLabel>("WTitle"), nullptr);

  // Unknown and abstract classes create nothing and report nothing.
  EXPECT_EQ(engine.AddObject("WGhost", "", "TTestBase"), -1);
  EXPECT_EQ(engine.AddObject("WGhost", "", "ttestwidget"), -1);
  EXPECT_EQ(engine.ObjectCount(), 2);
  EXPECT_TRUE(KelLog().RecentLines().empty());
}

// Lookup needs an exact, case-sensitive name. Registering the same infos again changes nothing.
// RegisterClass throws std::invalid_argument for an abstract info, for a name already bound to
// another info, and for an info whose created object reports a different ClassInfo; none of these
// failures changes the count.
TEST_F(KelEngineTest, ClassRegistryIsCaseSensitiveAndIdempotent) {
  TKelClassReg& reg = KelClassReg();
  EXPECT_EQ(reg.GetClassByName("TKelObject"), &TKelObject::ClassInfo());
  EXPECT_EQ(reg.GetClassByName("TTestLabel"), &TTestLabel::ClassInfo());
  EXPECT_EQ(reg.GetClassByName("ttestlabel"), nullptr);
  EXPECT_EQ(reg.GetClassByName("TTestBase"), nullptr);
  EXPECT_EQ(reg.GetClassByName(""), nullptr);

  size_t count = reg.Classes().size();
  test_widgets::RegisterTestWidgets();
  EXPECT_EQ(reg.Classes().size(), count);

  EXPECT_THROW(reg.RegisterClass(test_widgets::TTestBase::ClassInfo()), std::invalid_argument);
  static const TKelClassInfo impostor =
      MakeClassInfo<TTestWidget>("TTestLabel", &TKelObject::ClassInfo(), {});
  EXPECT_THROW(reg.RegisterClass(impostor), std::invalid_argument);  // name taken
  static const TKelClassInfo forgetful =
      MakeClassInfo<TTestWidget>("TForgetful", &TTestWidget::ClassInfo(), {});
  EXPECT_THROW(reg.RegisterClass(forgetful), std::invalid_argument);  // reports another info
  EXPECT_EQ(reg.Classes().size(), count);
}

// The engine logs the clash, then TKelObject.SetName logs its own line and throws with that text.
// The first object keeps the name and index 0, and the second keeps its old name.
TEST_F(KelEngineTest, DuplicateNameFailsWithBothMessagesAndFirstKeepsIt) {
  TTestWidget& first = Add("WTitle");
  TTestWidget& second = Add("WOptions");
  KelLog().ClearRecent();
  try {
    second.SetName("WTitle");
    FAIL() << "a duplicate name must fail";
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Exception error in [TKelObject.SetName]");
  }
  EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{
                               "[TKelEngine.SetName] The name \"WTitle\" is present!",
                               "Exception error in [TKelObject.SetName]"}));
  EXPECT_EQ(first.Name(), "WTitle");
  EXPECT_EQ(second.Name(), "WOptions");
  EXPECT_EQ(engine.GetObjectIndexByName("WTitle"), 0);

  // Renaming to the current name is no change and no failure.
  KelLog().ClearRecent();
  // Setting an object's current name is a no-op, while a name differing only in case is a
  // different name and is accepted.
  first.SetName("WTitle");
  EXPECT_TRUE(KelLog().RecentLines().empty());
  // Names compare case-sensitively.
  second.SetName("wtitle");
  EXPECT_EQ(engine.GetObjectIndexByName("wtitle"), 1);
}

// AddObject creates the label, and naming it fails. The new object is removed again, so only the
// two earlier objects remain and no nameless entry is left behind. The unknown parent "WMain"
// plays no part, and three log lines stack up from the inside out.
TEST_F(KelEngineTest, FailedAddObjectRemovesTheNewObjectAgain) {
  Add("WTitle");
  Add("WOptions");
  KelLog().ClearRecent();
  try {
    engine.AddObject("WTitle", "WMain", "TTestLabel");
    FAIL() << "a duplicate name must fail";
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Exception error in [TKelEngine.AddObject (ObjectName: \"WTitle\") ]");
  }
  EXPECT_EQ(LoggedTexts(),
            (std::vector<std::string>{
                "[TKelEngine.SetName] The name \"WTitle\" is present!",
                "Exception error in [TKelObject.SetName]",
                "Exception error in [TKelEngine.AddObject (ObjectName: \"WTitle\") ]"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"WTitle", "WOptions"}));
  EXPECT_EQ(engine.GetObjectByName(""), nullptr);  // no nameless ghost
}

// Deleting shifts every later object down one index. Indexes outside the array and unknown names
// are ignored silently.
TEST_F(KelEngineTest, DeleteObjectClosesTheGap) {
  Add("A");
  Add("B");
  Add("C");
  engine.DeleteObject(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(engine.GetObjectIndexByName("B"), 0);
  EXPECT_EQ(engine.GetObjectIndexByName("C"), 1);

  engine.DeleteObject(2);   // outside: nothing
  engine.DeleteObject(-1);  // outside: nothing
  engine.DeleteObject(std::string("Missing"));
  EXPECT_EQ(engine.ObjectCount(), 2);

  engine.DeleteObject(std::string("C"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  // An index past the end returns nullptr rather than failing.
  EXPECT_EQ(engine.Object(1), nullptr);
  EXPECT_TRUE(KelLog().RecentLines().empty());
}

// SetParents searches the whole array by name. A missing parent or a parent equal to the object's
// own name leaves Parent null, and deleting a parent clears its children's links.
TEST_F(KelEngineTest, ParentsResolveByNameAndDeletingAParentClearsTheLinks) {
  TTestWidget& child = Add("WTitle_BPlay", "WTitle");
  TTestWidget& orphan = Add("WLost_BOk", "WLost");
  TTestWidget& selfish = Add("WSelf", "WSelf");
  TTestWidget& form = Add("WTitle");
  engine.SetParents();
  EXPECT_EQ(child.Parent(), &form);  // a parent later in the array is found as well
  EXPECT_EQ(orphan.Parent(), nullptr);
  EXPECT_EQ(selfish.Parent(), nullptr);  // its own parent would make parent walks endless
  EXPECT_EQ(form.Parent(), nullptr);

  engine.DeleteObject(std::string("WTitle"));
  // Under the address sanitizer a stale link would be a use after free here.
  EXPECT_EQ(child.Parent(), nullptr);
  engine.SetParents();
  EXPECT_EQ(child.Parent(), nullptr);
}

// Property names and enum values match regardless of case, "TRUE" goes through the bool setter
// (one write), "1.9" stored into an int keeps 1, and an enum reads back in its table spelling.
// Object names stay case-sensitive, so "wtitle" returns false without logging.
TEST_F(KelEngineTest, SetObjectPropertyIgnoresCaseOfNamesAndValues) {
  TTestWidget& w = Add("WTitle");
  EXPECT_TRUE(engine.SetObjectProperty("WTitle", "visible", "TRUE"));
  EXPECT_TRUE(w.GetVisible());
  EXPECT_EQ(w.VisibleWrites, 1);
  EXPECT_TRUE(engine.SetObjectProperty("WTitle", "Alpha", "255"));
  EXPECT_EQ(w.Alpha, 255);
  EXPECT_TRUE(engine.SetObjectProperty("WTitle", "Left", "1.9"));
  EXPECT_EQ(w.Left, 1);
  EXPECT_TRUE(engine.SetObjectProperty("WTitle", "BlendingMode", "bmavrbump"));
  EXPECT_EQ(engine.GetObjectValue("WTitle", "BlendingMode").AsText(), "bmAvrBump");
  EXPECT_TRUE(KelLog().RecentLines().empty());

  // A name that no object bears: false, and nothing in the log.
  EXPECT_FALSE(engine.SetObjectProperty("wtitle", "Visible", "True"));
  EXPECT_FALSE(engine.SetObjectProperty("WNone", "NoSuch", "x"));
  EXPECT_TRUE(KelLog().RecentLines().empty());
}

// The failures are: "1" is not bool text, 300 exceeds a byte, the property is unknown, the int is
// empty, and CursorPosition has no setter. Each logs an inner line naming the object, property and
// value, then the outer line it throws with. Visible and Alpha remain unchanged.
TEST_F(KelEngineTest, FailedPropertyWritesLogBothMessages) {
  TTestWidget& w = Add("WTitle");
  struct Case {
    const char* prop;
    const char* value;
  } cases[] = {{"Visible", "1"}, {"Alpha", "300"}, {"Caption2", "Play"}, {"Left", ""},
               {"CursorPosition", "5"}};
  for (const Case& c : cases) {
    KelLog().ClearRecent();
    try {
      engine.SetObjectProperty("WTitle", c.prop, c.value);
      ADD_FAILURE() << c.prop << " = " << c.value << " must fail";
    } catch (const TKelException& e) {
      EXPECT_STREQ(e.what(), "Exception error in [TKelEngine.SetObjectProperty]");
    }
    EXPECT_EQ(LoggedTexts(),
              (std::vector<std::string>{
                  "Exception error in [TKelEngine.SetObjectProperty (SetPropValue)] Object Name: "
                  "\"WTitle\" Property: \"" + std::string(c.prop) + "\" Value: " + c.value,
                  "Exception error in [TKelEngine.SetObjectProperty]"}));
  }
  EXPECT_FALSE(w.GetVisible());
  EXPECT_EQ(w.Alpha, 0);
}

// Writing Name as a property goes through SetName, so a clash produces SetName's two lines
// followed by SetObjectProperty's two, and the object keeps "WShop".
TEST_F(KelEngineTest, NameWrittenByPropertyRunsSetNameAndItsChecks) {
  Add("WTitle");
  TTestWidget& other = Add("WOptions");
  EXPECT_TRUE(engine.SetObjectProperty("WOptions", "NAME", "WShop"));
  EXPECT_EQ(other.Name(), "WShop");
  KelLog().ClearRecent();
  EXPECT_THROW(engine.SetObjectProperty("WShop", "Name", "WTitle"), TKelException);
  EXPECT_EQ(LoggedTexts(),
            (std::vector<std::string>{
                "[TKelEngine.SetName] The name \"WTitle\" is present!",
                "Exception error in [TKelObject.SetName]",
                "Exception error in [TKelEngine.SetObjectProperty (SetPropValue)] Object Name: "
                "\"WShop\" Property: \"Name\" Value: WTitle",
                "Exception error in [TKelEngine.SetObjectProperty]"}));
  EXPECT_EQ(other.Name(), "WShop");
}

// The result is a TKelValue: ints compare as numbers and print in decimal, the UTF-16 Text reads
// back as "Bob", and a bool reads as "True". A missing object gives a null value without logging,
// while an unknown or write-only property throws with two log lines.
TEST_F(KelEngineTest, GetObjectValueGivesNumbersNamesAndText) {
  TTestWidget& w = Add("WGame_LScoreCount");
  w.Left = -3;
  w.Caption = "1500";
  w.Text = u"Bob";
  w.SetVisible(true);

  TKelValue left = engine.GetObjectValue("WGame_LScoreCount", "left");
  EXPECT_EQ(left, TKelValue(-3));
  EXPECT_EQ(left.AsText(), "-3");
  EXPECT_EQ(engine.GetObjectValue("WGame_LScoreCount", "Caption").AsText(), "1500");
  EXPECT_EQ(engine.GetObjectValue("WGame_LScoreCount", "Text").AsText(), "Bob");
  TKelValue visible = engine.GetObjectValue("WGame_LScoreCount", "Visible");
  EXPECT_EQ(visible.AsText(), "True");
  EXPECT_TRUE(visible.AsBool());
  EXPECT_EQ(engine.GetObjectValue("WGame_LScoreCount", "Name").AsText(), "WGame_LScoreCount");

  // A missing object is null, reads as empty text, and is not reported.
  TKelValue missing = engine.GetObjectValue("WNone", "Caption");
  EXPECT_TRUE(missing.IsNull());
  EXPECT_EQ(missing.AsText(), "");
  EXPECT_FALSE(missing.AsBool());
  EXPECT_TRUE(KelLog().RecentLines().empty());

  for (const char* prop : {"NoSuch", "Metrics"}) {
    KelLog().ClearRecent();
    try {
      engine.GetObjectValue("WGame_LScoreCount", prop);
      ADD_FAILURE() << prop << " must fail";
    } catch (const TKelException& e) {
      EXPECT_STREQ(e.what(), "Exception error in [TKelEngine.GetObjectValue]");
    }
    EXPECT_EQ(LoggedTexts(),
              (std::vector<std::string>{
                  "Exception error in [TKelEngine.GetObjectValue (GetPropValue)] Object Name: "
                  "\"WGame_LScoreCount\" Property: \"" + std::string(prop) + "\"",
                  "Exception error in [TKelEngine.GetObjectValue]"}));
  }
}

// Clear removes every object, so names can be reused and indexes start again at 0.
TEST_F(KelEngineTest, ClearEmptiesAndObjectsCanBeAddedAgain) {
  Add("A");
  Add("B");
  engine.Clear();
  EXPECT_EQ(engine.ObjectCount(), 0);
  EXPECT_EQ(engine.GetObjectByName("A"), nullptr);
  EXPECT_EQ(engine.AddObject("A", "", "TTestWidget"), 0);
}

// Adding a ready-made object skips the name check, so two objects named "A" can coexist, and name
// lookup finds the first. A null pointer throws TKelException.
TEST_F(KelEngineTest, AddObjectByObjectAppendsWithoutNameCheck) {
  Add("A");
  auto loose = std::make_unique<TTestWidget>();
  loose->SetName("A");  // not held by an engine yet: nothing to clash with
  TKelObject* raw = loose.get();
  EXPECT_EQ(engine.AddObject(std::move(loose)), 1);
  EXPECT_EQ(raw->Engine(), &engine);
  EXPECT_EQ(engine.GetObjectIndexByName("A"), 0);  // the first of that name
  EXPECT_THROW(engine.AddObject(std::unique_ptr<TKelObject>()), TKelException);
}

// Assign copies Tag, and the unowned copy takes the source's engine, but Name and ParentName are
// not copied. An object already held by another engine keeps that engine.
TEST_F(KelEngineTest, AssignCopiesTagButNotNames) {
  TTestWidget& source = Add("WTemplate", "WLanguage");
  source.Tag = 17;
  TTestWidget copy;
  copy.SetName("WLanguage_B1");
  copy.Assign(source);
  EXPECT_EQ(copy.Tag, 17);
  EXPECT_EQ(copy.Engine(), &engine);
  EXPECT_EQ(copy.Name(), "WLanguage_B1");
  EXPECT_EQ(copy.ParentName, "");

  TKelEngine other;
  TTestWidget& held = dynamic_cast<TTestWidget&>(
      *other.Object(other.AddObject(std::make_unique<TTestWidget>())));
  held.Assign(source);
  EXPECT_EQ(held.Engine(), &other);  // stays with the engine that owns it
}

}  // namespace
}  // namespace zv
