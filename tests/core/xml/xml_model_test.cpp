// The element tree: lookups, selectors, FindTagDeep order, deletion, Assign (including
// copies from inside or above the target), deep trees, hexadecimal text and ParseFloat.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "tests/core/xml/xml_test_util.h"

namespace zv {
namespace {

using xmltest::Dump;
using xmltest::Load;

// A default TKelParser is an element named "root" with no Parent and empty lists. AddTag sets the
// new child's Parent to the caller and appends it, so LastTag returns it.
TEST(XmlModel, NewDocumentAndElements) {
  TKelParser p;
  EXPECT_EQ(p.Name, "root");
  EXPECT_TRUE(p.Text.empty());
  EXPECT_EQ(p.Parent, nullptr);
  EXPECT_TRUE(p.Tags.empty() && p.Attributes.empty() && p.Lines.empty());
  TKelXMLTag* a = p.AddTag("a", "t");
  EXPECT_EQ(a->Parent, &p);
  EXPECT_EQ(p.LastTag(), a);
  TKelParserAttribute* x = a->AddAttribute("x", "1");
  // AddAttribute never replaces an attribute of the same name: both "x" entries stay, and
  // FindAttribute returns the first one added.
  a->AddAttribute("x", "2");
  EXPECT_EQ(a->Attributes.size(), 2u);
  EXPECT_EQ(a->FindAttribute("x"), x);
  // TextForm puts a blank in front of the name and quotes the value.
  EXPECT_EQ(x->TextForm(), " x=\"1\"");
}

TEST(XmlModel, IndexesOutsideTheListAreSafe) {
  TKelXMLTag e("e");
  EXPECT_EQ(e.LastTag(), nullptr);
  e.AddTag("a");
  e.AddAttribute("k", "v");
  // With one child and one attribute, each of -1, 1 and 99 lies outside both lists. Getters return
  // nullptr and deletes do nothing, as the Dump below confirms.
  for (std::ptrdiff_t i : {-1, 1, 99}) {
    EXPECT_EQ(e.GetTag(i), nullptr) << i;
    EXPECT_EQ(e.GetAttribute(i), nullptr) << i;
    e.DeleteTag(i);
    e.DeleteAttribute(i);
  }
  EXPECT_EQ(Dump(e), "e[k=\"v\"]{a}");
  EXPECT_EQ(e.GetTag(0)->Name, "a");
}

TEST(XmlModel, LookupsAndDeletionsByNameTakeTheFirst) {
  TKelParser p;
  // The attribute "a" appears twice, "x" names two children and "X" differs only in case, so
  // first-match and case-sensitive lookups can both be checked.
  Load(p, "<r a=\"1\" b=\"2\" a=\"3\"><x>1</x><y/><x>2</x><X/></r>");
  TKelXMLTag* r = p.FindTag("r");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FindTag("x")->Text, "1");
  EXPECT_EQ(r->FindTag("X"), r->GetTag(3));
  EXPECT_EQ(r->FindTag("z"), nullptr);
  EXPECT_EQ(r->FindAttribute("a")->Value, "1");
  EXPECT_EQ(r->FindAttribute("A"), nullptr);
  // Deleting by name removes only the first match. The second "x" (text "2") and the second "a"
  // (value "3") remain, and an unknown name changes nothing.
  r->DeleteTag(std::string_view("x"));
  r->DeleteAttribute(std::string_view("a"));
  r->DeleteTag(std::string_view("none"));
  EXPECT_EQ(Dump(*r), "r[b=\"2\" a=\"3\"]{y,x'2',X}");
  // After the name deletions the children are y,x,X and the attributes b,a, so index 0 removes y
  // and index 1 removes a="3".
  r->DeleteTag(0);
  r->DeleteAttribute(1);
  EXPECT_EQ(Dump(*r), "r[b=\"2\"]{x'2',X}");
  r->ClearTags();
  r->ClearAttributes();
  EXPECT_EQ(Dump(*r), "r");
}

TEST(XmlModel, FindTagDeepIsDepthFirstInDocumentOrder) {
  TKelParser p;
  // The search descends into b before it tries a's direct child "t", so the grandchild wins over
  // the shallower child and over the top-level "t" after a.
  Load(p, "<a><b><t>grandchild</t></b><t>child</t></a><t>top</t>");
  EXPECT_EQ(p.FindTagDeep("t")->Text, "grandchild");
  TKelXMLTag* a = p.FindTag("a");
  EXPECT_EQ(a->FindTagDeep("t")->Text, "grandchild");
  EXPECT_EQ(a->FindTagDeep("a"), nullptr);  // the element itself is not tested
  // Searching from the parser passes through a, so it returns the very pointer held as a's child
  // 0.
  EXPECT_EQ(p.FindTagDeep("b"), a->GetTag(0));
  EXPECT_EQ(p.FindTagDeep("none"), nullptr);
}

TEST(XmlModel, SelectTag) {
  TKelParser p;
  Load(p,
       "<o c=\"TKelForm\" n=\"one\"/>"
       "<o c=\"TKelDefaults\" n=\"two\">x</o>"
       "<i n=\"three\">x</i>"
       "<o c=\"TKelDefaults\" n=\"four\"/>"
       "<o()/>");
  // The selectors below combine a name, an optional [index], an optional (attribute[index]"value")
  // part and an optional quoted text. For example, "o[3](c\"TKelDefaults\")" matches because child
  // 3 is an o with that c, and "(n[0]\"two\")" fails because attribute 0 of that child is c.
  struct Case {
    std::string_view selector;
    int expected;  // index of the child, -1 for none
  } cases[] = {
      {"o(c\"TKelDefaults\")", 1},
      {"o(c\"TKelButton\")", -1},
      {"(c\"TKelDefaults\")", 1},
      {"o", 0},
      {"i", 2},
      {"\"x\"", 1},
      {"i\"x\"", 2},
      {"[2]", 2},
      {"o[2]", -1},                   // a valid index tests only that child
      {"o[3](c\"TKelDefaults\")", 3},
      {"[3](n\"four\")", 3},
      {"o[9]", 0},                    // an index beyond the list is ignored
      {"o[x]", 0},                    // so is one that is not a number
      {"o[-1]", 0},
      {"(n)", 0},
      {"(n[1]\"two\")", 1},
      {"(n[0]\"two\")", -1},
      {"o()", 4},                     // empty parentheses stay part of the name
      {"", 0},
      {"z", -1},
  };
  for (const Case& c : cases) {
    // A negative expected index becomes nullptr, so misses are compared the same way as hits.
    TKelXMLTag* want = c.expected < 0 ? nullptr : p.GetTag(c.expected);
    EXPECT_EQ(p.SelectTag(c.selector), want) << c.selector;
  }
  TKelXMLTag leaf("leaf");
  // An element without children yields nullptr even for "" and "[0]", which both return child 0 on
  // the parser above.
  EXPECT_EQ(leaf.SelectTag(""), nullptr);
  EXPECT_EQ(leaf.SelectTag("[0]"), nullptr);
}

TEST(XmlModel, SelectAttribute) {
  TKelXMLTag e("e");
  // The two "c" attributes let the cases tell first-by-name from first-by-name-and-value. "c[1]"
  // fails because attribute 1 is n, and "c[7]" ignores its index and falls back to the first c.
  e.AddAttribute("c", "TKelForm");
  e.AddAttribute("n", "x");
  e.AddAttribute("c", "TKelDefaults");
  struct Case {
    std::string_view selector;
    int expected;
  } cases[] = {
      {"c", 0},        {"c\"TKelDefaults\"", 2}, {"\"x\"", 1}, {"[1]", 1},
      {"c[1]", -1},    {"c[7]", 0},              {"d", -1},    {"\"y\"", -1},
  };
  for (const Case& c : cases) {
    TKelParserAttribute* want = c.expected < 0 ? nullptr : e.GetAttribute(c.expected);
    EXPECT_EQ(e.SelectAttribute(c.selector), want) << c.selector;
  }
}

TEST(XmlModel, AssignCopiesDeeplyAndKeepsOwnParent) {
  TKelParser src;
  Load(src, "<s k=\"v\">text<c1 a=\"1\"><g/></c1><c2>t2</c2></s>");
  TKelXMLTag holder("holder");
  TKelXMLTag* dst = holder.AddTag("old", "old text");
  dst->AddAttribute("gone", "1");
  dst->AddTag("gone");
  // Assign takes the source's name, text, attributes and whole subtree in place of the old ones,
  // but dst keeps its own Parent, holder, instead of the source's.
  dst->Assign(src.FindTag("s"));
  EXPECT_EQ(Dump(*dst), "s[k=\"v\"]'text'{c1[a=\"1\"]{g},c2't2'}");
  EXPECT_EQ(dst->Parent, &holder);
  // The copy is independent of its source.
  src.ClearTags();
  // The unchanged Dump after the source's children are cleared shows they were copied, not shared.
  EXPECT_EQ(Dump(*dst), "s[k=\"v\"]'text'{c1[a=\"1\"]{g},c2't2'}");
  // A null source leaves the element as it was.
  dst->Assign(nullptr);
  EXPECT_EQ(dst->Name, "s");
}

TEST(XmlModel, AssignFromInsideOrAboveTheTarget) {
  TKelParser p;
  Load(p, "<a x=\"1\"><b><c/></b></a>");
  TKelXMLTag* a = p.FindTag("a");
  a->Assign(a);
  EXPECT_EQ(Dump(p), "root{a[x=\"1\"]{b{c}}}");
  // The source lives inside the subtree being replaced, so it must be copied before a's old
  // children go; a ends up as b{c}.
  a->Assign(a->FindTagDeep("b"));  // from its own child
  EXPECT_EQ(Dump(p), "root{b{c}}");
  TKelXMLTag* inner = p.FindTagDeep("c");
  // c receives a copy of the tree as it stood before c changed, root{b{c}}, so no endless nesting
  // arises.
  inner->Assign(&p);               // from its own ancestors
  EXPECT_EQ(Dump(p), "root{b{root{b{c}}}}");
}

TEST(XmlModel, VeryDeepTreesAreCopiedSearchedAndDestroyed) {
  // Built by code, past the reader's bound: none of these walks may recurse per level.
  const int depth = 200000;
  // Holding the top in a unique_ptr lets the reset below destroy the 200000-level source chain on
  // its own, apart from the copy.
  auto deep = std::make_unique<TKelXMLTag>("top");
  TKelXMLTag* t = deep.get();
  for (int i = 0; i < depth; ++i) t = t->AddTag("n");
  t->AddTag("bottom");
  // The bottom element's Parent is the last "n" added, which t still points to.
  EXPECT_EQ(deep->FindTagDeep("bottom")->Parent, t);
  EXPECT_EQ(deep->FindTagDeep("missing"), nullptr);
  TKelXMLTag copy("copy");
  copy.Assign(deep.get());
  EXPECT_NE(copy.FindTagDeep("bottom"), nullptr);
  deep.reset();
  // Both the destruction of the source and the clearing of the copy tear down a chain 200000
  // levels deep.
  copy.ClearTags();
  EXPECT_TRUE(copy.Tags.empty());
}

TEST(XmlHex, EncodesWholeStreamAndDecodesPairs) {
  TKelXMLTag e("e");
  TMemoryStream bytes(std::vector<uint8_t>{0, 171, 255});
  bytes.SetPosition(2);  // the position does not matter
  // The whole stream is encoded from its start, each byte as two uppercase hex digits: 0, 171, 255
  // give "00", "AB", "FF".
  e.SetTextFromStream(&bytes);
  EXPECT_EQ(e.Text, "00ABFF");
  // A null stream leaves empty text.
  e.SetTextFromStream(nullptr);
  EXPECT_EQ(e.Text, "");

  struct Case {
    std::string text;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"00abff", {0, 171, 255}},
      {"00ABFF", {0, 171, 255}},
      {"00ABF", {0, 171}},          // a last odd character is ignored
      {"0gAB", {171}},              // a pair with a character above 'f' is skipped
      {"0:AB", {171}},              // so is one within '0'..'f' that is no digit
      {"G0@1`2aB", {171}},
      {"", {}},
  };
  // Text is read in pairs. In "G0@1`2aB" the pairs "G0", "@1" and "`2" each hold a character that
  // is no hex digit, so only "aB" gives a byte, 171; case does not matter.
  for (const Case& c : cases) {
    TKelXMLTag t("t", nullptr, c.text);
    TMemoryStream out(std::string_view("xy"));
    // The output stream starts as "xy" at position 1, so overwriting and the position's advance
    // can both be seen.
    out.SetPosition(1);
    t.WriteTextToStream(out);
    // The bytes land at the position, over the 'y' when there is at least one.
    std::vector<uint8_t> want{'x'};
    want.insert(want.end(), c.bytes.begin(), c.bytes.end());
    // When nothing decodes, nothing is written and the buffer stays "xy".
    if (c.bytes.empty()) want.push_back('y');
    EXPECT_EQ(out.Buffer(), want) << c.text;
    // The position ends just past the last byte written.
    EXPECT_EQ(out.Position(), 1 + c.bytes.size()) << c.text;
  }
}

TEST(XmlHex, SetTextFromFile) {
  std::filesystem::path f = std::filesystem::temp_directory_path() / "zv_xml_hex_file.bin";
  ASSERT_TRUE(SaveFileAtomically(f, std::string_view("\x01\x7f\x80", 3)));
  TKelXMLTag e("e", nullptr, "keep");
  // The file's bytes 0x01, 0x7f and 0x80 come out as "017F80".
  e.SetTextFromFile(f);
  EXPECT_EQ(e.Text, "017F80");
  std::filesystem::remove(f);
  e.SetText("keep");
  // Once the file is gone, SetTextFromFile throws TKelException and the text keeps its earlier
  // value.
  EXPECT_THROW(e.SetTextFromFile(f), TKelException);
  EXPECT_EQ(e.Text, "keep");
}

TEST(XmlParseFloat, ReadsWholeDecimalNumbersOnly) {
  struct Case {
    std::string_view text;
    double value;
  } cases[] = {
      {" 2.5 ", 2.5}, {"\t-2.5\r\n", -2.5}, {"+3", 3},      {"1e3", 1000},
      {"1.5E-2", 0.015}, {".5", 0.5},       {"5.", 5},      {"-0", 0},
      {"", 0},        {"   ", 0},          {"2.5x", 0},     {"abc", 0},
      {"1,5", 0},     {"1 2", 0},          {"inf", 0},      {"nan", 0},
      {"0x10", 0},    {"1e", 0},           {"e5", 0},       {".", 0},
      {"--1", 0},     {"1e999", 0},
  };
  // A value is returned only when the whole text, after surrounding blanks, tabs and line ends are
  // trimmed, is a decimal number. Trailing characters, commas, inner blanks, inf, nan, hex, a bare
  // exponent and an out-of-range 1e999 all give 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFloat(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zv
