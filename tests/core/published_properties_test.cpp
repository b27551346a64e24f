// Published properties: text conversions, lookup through ancestors ignoring case, reading
// and writing through fields, getters and setters, defaults and the read-by-name value.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/published_properties.h"
#include "kel_test_widgets.h"

namespace zv {
namespace {

using test_widgets::TTestBlend;
using test_widgets::TTestLabel;
using test_widgets::TTestWidget;

// ParsePropInteger truncates toward zero before checking the range. So "-0.5" becomes 0 and fits a
// byte, "-1.9" becomes -1 and does not, and "255.9" becomes 255 and fits.
TEST(PropertyText, IntegersAreDecimalNumbersTruncatedAndRangeChecked) {
  struct Case {
    const char* text;
    std::optional<int32_t> integer;  // as a 32-bit integer property
    std::optional<int32_t> byte;     // as a byte property
  } cases[] = {
      {"5", 5, 5},
      {"1.9", 1, 1},
      {"-1.9", -1, std::nullopt},
      {"-0.5", 0, 0},
      {"255", 255, 255},
      {"255.9", 255, 255},
      {"256", 256, std::nullopt},
      {"300", 300, std::nullopt},
      {"-1", -1, std::nullopt},
      {" 12 ", 12, 12},
      {"+7", 7, 7},
      {"1e2", 100, 100},
      {"2147483647", 2147483647, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", INT32_MIN, std::nullopt},
      {"-2147483648.9", INT32_MIN, std::nullopt},
      {"1e400", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"$FF", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"True", std::nullopt, std::nullopt},
  };
  // Each text is parsed twice, once against the full 32-bit range and once against 0 to 255.
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePropInteger(c.text, INT32_MIN, INT32_MAX), c.integer) << c.text;
    EXPECT_EQ(ParsePropInteger(c.text, 0, 255), c.byte) << c.text;
  }
}

// Only True and False, in any letter case, are accepted. Digits, other words and even a leading
// space are refused, unlike the integers, which allow spaces around them.
TEST(PropertyText, BooleansAreTrueOrFalseInAnyCaseOnly) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  } cases[] = {{"True", true},        {"TRUE", true},         {"true", true},
               {"False", false},      {"fAlSe", false},       {"1", std::nullopt},
               {"0", std::nullopt},   {"-1", std::nullopt},   {"yes", std::nullopt},
               {" True", std::nullopt}, {"", std::nullopt},   {"Truely", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParsePropBoolean(c.text), c.value) << c.text;
}

TEST(PropertyText, EnumerationNamesIgnoreCase) {
  // FindEnumValue returns the index of a whole name matched in any case. A prefix, a number or
  // empty text gives -1.
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, "bmAddBlend"), 1);
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, "BMAVRBUMP"), 2);
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, "bmnormal"), 0);
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, "1"), -1);
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, "bmAdd"), -1);
  EXPECT_EQ(FindEnumValue(test_widgets::kTestBlendNames, ""), -1);
}

TEST(PropertyLookup, OwnClassFirstThenAncestorsIgnoringCase) {
  const TKelClassInfo& label = TTestLabel::ClassInfo();
  // Lookup ignores case and checks the class's own table before its ancestors.
  const TPropInfo* alpha = FindProperty(label, "ALPHA");
  ASSERT_NE(alpha, nullptr);
  // The label's redeclaration hides the base's entry.
  EXPECT_EQ(alpha->DefaultText, "128");
  EXPECT_EQ(FindProperty(TTestWidget::ClassInfo(), "alpha")->DefaultText, "255");

  for (const char* name : {"visible", "Caption", "name", "PARENTNAME", "tag", "hAlign"})
    EXPECT_NE(FindProperty(label, name), nullptr) << name;
  // A name must match in full, so a prefix finds nothing, and neither does empty text.
  EXPECT_EQ(FindProperty(label, "Visibl"), nullptr);
  EXPECT_EQ(FindProperty(label, ""), nullptr);
  // An ancestor does not see its descendants' properties.
  EXPECT_EQ(FindProperty(TKelObject::ClassInfo(), "Caption"), nullptr);
}

TEST(PropertyLookup, EnumeratesAncestorsFirstEachNameOnce) {
  std::vector<std::string> names;
  const TPropInfo* alpha = nullptr;
  // PublishedProperties lists ancestors' properties before the class's own, each name once. A
  // redeclared name keeps the ancestor's place in the order but yields the descendant's entry.
  for (const TPropInfo* p : PublishedProperties(TTestLabel::ClassInfo())) {
    names.push_back(p->Name);
    if (p->Name == "Alpha") alpha = p;
  }
  const std::vector<std::string> expected = {
      "ParentName", "Name",    "Tag",  "Left",  "Alpha",  "Picture",        "BlendingMode",
      "Visible",    "Caption", "Text", "Width", "Height", "HAlign", "CursorPosition", "Metrics"};
  EXPECT_EQ(names, expected);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->DefaultText, "128");  // the descendant's entry, at the ancestor's place
}

TEST(PropertyAccess, WritesGoThroughFieldsAndSettersAndReadBack) {
  TTestWidget w;
  struct Case {
    const char* prop;
    const char* text;
    TKelValue read;  // what reading by name gives afterwards
  } cases[] = {
      {"left", "-12.7", TKelValue(-12)},
      {"Alpha", "255", TKelValue(255)},
      {"Picture", "Button.png", TKelValue(std::string("Button.png"))},
      {"blendingmode", "BMADDBLEND", TKelValue(std::string("bmAddBlend"))},
      {"visible", "TRUE", TKelValue(std::string("True"))},
      {"Visible", "false", TKelValue(std::string("False"))},
      {"Caption", "Gr\xC3\xBC\xC3\x9F" "e", TKelValue(std::string("Gr\xC3\xBC\xC3\x9F" "e"))},
      {"Text", "Gr\xC3\xBC\xC3\x9F" "e", TKelValue(std::u16string(u"Grüße"))},
      {"Tag", "42", TKelValue(42)},
      {"ParentName", "WTitle", TKelValue(std::string("WTitle"))},
  };
  // Each write goes by name in any case, and each read shows the stored form. Left truncates -12.7
  // to -12 and the enumeration reads back in its canonical spelling. Booleans read as the text
  // True or False. Caption keeps UTF-8, while Text is widened to UTF-16.
  for (const Case& c : cases) {
    SetPropText(w, c.prop, c.text);
    EXPECT_EQ(GetPropValue(w, c.prop), c.read) << c.prop << " = " << c.text;
  }
  EXPECT_EQ(w.Left, -12);
  EXPECT_EQ(w.Text, u"Grüße");
  EXPECT_EQ(w.BlendingMode, TTestBlend::bmAddBlend);
  EXPECT_EQ(w.VisibleWrites, 2);  // the setter ran for each write
}

TEST(PropertyAccess, EnumerationSetterRunsWithItsEffects) {
  TTestWidget w;
  // The enumeration name is matched in any case and its setter runs, which here also sets Left to
  // 350. Reading gives the canonical name haCenter.
  SetPropText(w, "HAlign", "hacenter");
  EXPECT_EQ(w.GetHAlign(), test_widgets::haCenter);
  EXPECT_EQ(w.Left, 350);
  EXPECT_EQ(GetPropValue(w, "HALIGN").AsText(), "haCenter");
}

TEST(PropertyAccess, VirtualSettersDispatchToTheObjectsClass) {
  TTestWidget widget;
  TTestLabel label;
  // Both objects get the same write, but the label's own Height setter runs and stores 10. Reading
  // returns that stored value.
  SetPropText(widget, "Height", "4");
  SetPropText(label, "Height", "4");
  EXPECT_EQ(widget.Height, 4);
  EXPECT_EQ(label.Height, 10);
  EXPECT_EQ(GetPropValue(label, "height"), TKelValue(10));
}

TEST(PropertyAccess, BadTextUnknownNamesAndMissingAccessFail) {
  TTestWidget w;
  w.Alpha = 9;
  struct Case {
    const char* prop;
    const char* text;
  } cases[] = {{"Alpha", "300"},   {"Alpha", "-1"},         {"Visible", "1"},
               {"Left", "ten"},    {"BlendingMode", "bmX"}, {"BlendingMode", "1"},
               {"NoSuch", "1"},    {"CursorPosition", "3"}};
  // Each case throws TPropertyError. The causes are out of range, not a Boolean word, not a
  // number, an unknown enumeration name or a number in its place, an unknown property, or a
  // property that cannot be written.
  for (const Case& c : cases)
    EXPECT_THROW(SetPropText(w, c.prop, c.text), TPropertyError) << c.prop << " = " << c.text;
  EXPECT_EQ(w.Alpha, 9);  // a failed write leaves the value alone
  // Visible was only written with "1", which is refused, so its setter never ran.
  EXPECT_EQ(w.VisibleWrites, 0);

  // CursorPosition can be read but not written, and Metrics written but not read. A write to
  // Metrics still reaches its setter.
  EXPECT_EQ(GetPropValue(w, "CursorPosition"), TKelValue(7));
  EXPECT_THROW(GetPropValue(w, "Metrics"), TPropertyError);
  EXPECT_THROW(GetPropValue(w, "NoSuch"), TPropertyError);
  SetPropText(w, "metrics", "a;b;");
  EXPECT_EQ(w.MetricsSeen, "a;b;");
}

TEST(PropertyAccess, EntryUsedOnAnotherClassFailsCleanly) {
  // A table entry misused on an object that is not of its class must not cast blindly.
  TKelObject plain;
  const TPropInfo* caption = FindProperty(TTestWidget::ClassInfo(), "Caption");
  ASSERT_NE(caption, nullptr);
  // The entry belongs to TTestWidget, so writing and reading on a plain TKelObject must both
  // throw.
  EXPECT_THROW(caption->Write(plain, TPropRaw(std::string("x"))), TPropertyError);
  EXPECT_THROW(caption->Read(plain), TPropertyError);
}

TEST(PropertyAccess, DefaultsAreWrittenDescendantsFirst) {
  TTestLabel label;
  // The label's own entry takes Alpha's default 128 into LabelAlpha. The base's 255 is never
  // written, so Alpha stays 0.
  ApplyPropertyDefaults(label);
  EXPECT_EQ(label.LabelAlpha, 128);
  EXPECT_EQ(label.Alpha, 0);  // the base's default is hidden by the label's entry
  EXPECT_EQ(label.Width, 100);

  TTestWidget widget;
  ApplyPropertyDefaults(widget);
  EXPECT_EQ(widget.Alpha, 255);
}

TEST(KelValue, ReadsAsTextAndBoolean) {
  struct Case {
    TKelValue value;
    const char* text;
    bool boolean;
  } cases[] = {
      {TKelValue(), "", false},
      {TKelValue(0), "0", false},
      {TKelValue(-5), "-5", true},
      {TKelValue(std::string("True")), "True", true},
      {TKelValue(std::string("false")), "false", false},
      {TKelValue(std::string("1")), "1", true},
      {TKelValue(std::string("caption")), "caption", false},
      {TKelValue(std::u16string(u"\u00e9t\u00e9")), "\xC3\xA9t\xC3\xA9", false},
  };
  // AsText gives integers in decimal and UTF-16 text as UTF-8. AsBool is true for a nonzero
  // integer and for the texts True and 1, and false for null, 0 and other text.
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.AsText(), c.text);
    EXPECT_EQ(c.value.AsBool(), c.boolean) << c.text;
  }
  EXPECT_TRUE(TKelValue().IsNull());
  // Only a default-constructed value is null; an empty string is a value.
  EXPECT_FALSE(TKelValue(std::string()).IsNull());
}

TEST(PropertyText, WideTextIsWidenedFromUtf8AndMalformedBytesAreReplaced) {
  TTestWidget w;
  // \xFF cannot start a sequence and gives one replacement. The cut-off sequence \xE2\x82 gives
  // one replacement per byte, so two.
  SetPropText(w, "Text", "a\xFF" "b\xE2\x82");
  EXPECT_EQ(w.Text, u"a\uFFFDb\uFFFD\uFFFD");
  SetPropText(w, "Text", "\xF0\x9F\x8E\xB2");  // outside the 16-bit plane: a surrogate pair
  // A four-byte character becomes a surrogate pair and reads back as the same four UTF-8 bytes.
  EXPECT_EQ(w.Text, u"\U0001F3B2");
  EXPECT_EQ(GetPropValue(w, "Text").AsText(), "\xF0\x9F\x8E\xB2");
}

}  // namespace
}  // namespace zv
