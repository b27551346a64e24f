// The XML writer: layout (inline texts under 80 bytes, " />", head line, TAB indents,
// CR LF), encoding, read(write(doc)) == doc, and saving files atomically.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "tests/core/xml/xml_test_util.h"

namespace zv {
namespace {

using xmltest::Dump;
using xmltest::Load;
using xmltest::Saved;

// WriteTag indents with one TAB per level and ends each line with CR LF. An element with neither
// text nor children is written as "<a />".
TEST(XmlWriter, ElementLayout) {
  // 79 and 80 bytes lie on either side of the limit: under 80 the text sits between the tags,
  // while at 80 the text and the closing tag each get their own line at the element's indent.
  std::string t79(79, 'x');
  std::string t80(80, 'x');
  // The limit is measured on the raw text: 79 '&' become 395 bytes of "&amp;" yet stay inline.
  struct Case {
    const char* what;
    std::string name, text;
    int level;
    std::string written;
  } cases[] = {
      {"empty element", "a", "", 0, "<a />\r\n"},
      {"empty element indented", "a", "", 2, "\t\t<a />\r\n"},
      {"short text inline", "a", "hi", 1, "\t<a>hi</a>\r\n"},
      {"79 bytes inline", "a", t79, 1, "\t<a>" + t79 + "</a>\r\n"},
      {"80 bytes on its own line", "a", t80, 1, "\t<a>\r\n\t" + t80 + "\r\n\t</a>\r\n"},
      {"encoded, limit measured before encoding", "a", std::string(79, '&'), 0,
       "<a>" + [] { std::string s; for (int i = 0; i < 79; ++i) s += "&amp;"; return s; }() +
           "</a>\r\n"},
  };
  for (const Case& c : cases) {
    TKelXMLTag e(c.name, nullptr, c.text);
    EXPECT_EQ(e.WriteTag(c.level), c.written) << c.what;
  }
}

// Attributes are written in order, each after a blank. Each child level is indented one more TAB,
// and each closing tag returns to its element's indent.
TEST(XmlWriter, AttributesChildrenAndMixedText) {
  TKelXMLTag a("a");
  a.AddAttribute("x", "1");
  a.AddAttribute("y", "two words");
  TKelXMLTag* b = a.AddTag("b");
  b->AddTag("c", "deep");
  EXPECT_EQ(a.WriteTag(0),
            "<a x=\"1\" y=\"two words\">\r\n"
            "\t<b>\r\n"
            "\t\t<c>deep</c>\r\n"
            "\t</b>\r\n"
            "</a>\r\n");
  // A short text with children: text and first child share a line, the closing tag has no
  // indent.
  TKelXMLTag m("m", nullptr, "note");
  m.AddTag("k");
  // At level 1 the child's two TABs follow "note" directly, with no line break between them.
  EXPECT_EQ(m.WriteTag(1), "\t<m>note\t\t<k />\r\n</m>\r\n");
  // A long text with children: every part on its own line.
  TKelXMLTag l("l", nullptr, std::string(80, 'z'));
  l.AddTag("k");
  // At level 0 the long text line has no indent, and the child follows one TAB in on its own line.
  EXPECT_EQ(l.WriteTag(0), "<l>\r\n" + std::string(80, 'z') + "\r\n\t<k />\r\n</l>\r\n");
}

// All five characters are entity-encoded in the text, while the attribute value "<&'" is written
// as it is.
TEST(XmlWriter, EncodesTextButNotValues) {
  TKelXMLTag e("e", nullptr, "a&b<c>'d\"");
  e.AddAttribute("v", "<&'");
  EXPECT_EQ(e.WriteTag(0), "<e v=\"<&'\">a&amp;b&lt;c&gt;&apos;d&quot;</e>\r\n");
}

TEST(XmlWriter, ValuesThatCouldNotBeReadBackLoseTheOffendingCharacters) {
  // A player named Bob" or a>b must not corrupt the rest of the file on the next save.
  TKelParser p;
  TKelXMLTag* players = p.AddTag("Players");
  players->AddTag("Player")->AddAttribute("Name", "Bob\"");
  players->AddTag("Player")->AddAttribute("Name", "a>b");
  TKelXMLTag* third = players->AddTag("Player");
  third->AddAttribute("Name", "x\" Score=\"999");
  third->AddAttribute("Gold", "5");
  std::string saved = Saved(p);
  // The '"' of Bob" and the '>' of a>b are dropped. In the third value the two quotes are dropped,
  // so "x Score=999" stays a single attribute and no Score attribute appears.
  EXPECT_EQ(saved,
            "<Players>\r\n"
            "\t<Player Name=\"Bob\" />\r\n"
            "\t<Player Name=\"ab\" />\r\n"
            "\t<Player Name=\"x Score=999\" Gold=\"5\" />\r\n"
            "</Players>\r\n");
  TKelParser q;
  Load(q, saved);
  // Reading the saved text back gives exactly the attributes that were written, including Gold
  // after the cleaned Name.
  EXPECT_EQ(Dump(q), "root{Players{Player[Name=\"Bob\"],Player[Name=\"ab\"],"
                     "Player[Name=\"x Score=999\" Gold=\"5\"]}}");
}

TEST(XmlWriter, HeadLineOnlyForRootNamedXml) {
  TKelParser p;
  p.AddTag("a");
  // A root named "root" writes only its children, with no head line.
  EXPECT_EQ(Saved(p), "<a />\r\n");
  p.Attributes.clear();
  p.SetName("xml");
  p.AddAttribute("version", "1.0");
  p.SetText("never written");
  // Once the root is named "xml", its attributes go into a "<?xml ...?>" head line, while its own
  // text is never written.
  EXPECT_EQ(Saved(p), "<?xml version=\"1.0\"?>\r\n<a />\r\n");
  // Saving also leaves each written line, without CR LF, in Lines.
  EXPECT_EQ(p.Lines, (std::vector<std::string>{"<?xml version=\"1.0\"?>", "<a />"}));
  TKelParser empty;
  // A parser without children writes nothing at all.
  EXPECT_EQ(Saved(empty), "");
}

TEST(XmlWriter, LineBreaksInsideTextComeOutAsCrLf) {
  TKelParser p;
  p.AddTag("a", "one\ntwo\rthree");
  // A lone LF and a lone CR inside text both come out as CR LF.
  EXPECT_EQ(Saved(p), "<a>one\r\ntwo\r\nthree</a>\r\n");
}

TEST(XmlWriter, SaveToStreamWritesAtThePosition) {
  TKelParser p;
  p.AddTag("a");
  TMemoryStream s(std::string_view("head"));
  s.SetPosition(4);
  p.SaveToStream(s);
  // Output starts at the stream's position, after the four bytes already there.
  EXPECT_EQ(s.AsString(), "head<a />\r\n");
}

// The long document holds exactly 80 digits, which reaches the own-line layout, and "<>x</>" gives
// an element with an empty name.
TEST(XmlWriter, RoundTripKeepsTheTree) {
  const char* docs[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\"><b>t</b><c/></a>",
      "<a>text<b/>after</a><z y=\"q r\"/>",
      "<a>&amp;lt; &lt;tag&gt; &apos;q&apos; &quot;</a>",
      "<long>" "0123456789012345678901234567890123456789012345678901234567890123456789"
      "0123456789</long>",
      "<m>short<k/><k>v</k></m>",
      "<u>\xC3\xA9t\xC3\xA9 \xFF</u>",
      "<a><b><c><d><e>deep</e></d></c></b></a>",
      "<a v=\"<\" w=\"&amp;\" />",
      "<>x</>",
  };
  for (const char* doc : docs) {
    TKelParser p;
    Load(p, doc);
    std::string once = Saved(p);
    TKelParser q;
    Load(q, once);
    // The reloaded tree must match the first, and a second save must give identical bytes, so one
    // load and save cycle is enough to reach a stable form.
    EXPECT_EQ(Dump(q), Dump(p)) << doc;
    EXPECT_EQ(Saved(q), once) << doc;
  }
}

TEST(XmlWriter, FixtureIsWrittenBackAsReadWithoutItsComment) {
  std::string path = std::string(ZV_TEST_FIXTURES) + "/xml/sample.xml";
  std::string original;
  ASSERT_TRUE(ReadWholeFile(path, original));
  TKelParser p;
  p.LoadFromFile(path);
  // The reader keeps no comments, so the expected text is the fixture without the span from "<!--"
  // through the CR LF that ends that line; the rest must come back byte for byte.
  std::string expected = original;
  size_t c = expected.find("<!--");
  expected.erase(c, expected.find("\r\n", c) + 2 - c);
  EXPECT_EQ(Saved(p), expected);
}

TEST(XmlWriter, DeepTreeIsWrittenWithoutRecursion) {
  TKelXMLTag top("a");
  TKelXMLTag* t = &top;
  const int depth = 5000;
  for (int i = 0; i < depth; ++i) t = t->AddTag("b");
  std::string out = top.WriteTag(0);
  // One opening and one closing line per element below the top, TABs growing by one.
  EXPECT_EQ(out.substr(0, 9), "<a>\r\n\t<b>");
  EXPECT_EQ(out.substr(out.size() - 6), "</a>\r\n");
}

class XmlSaveFile : public ::testing::Test {
protected:
  // Each test gets its own folder in the temporary directory, named after the test and emptied
  // before and after, so files left by an earlier run cannot change a result.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("zv_xml_save_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(XmlSaveFile, SavesAndLoadsBack) {
  TKelParser p;
  Load(p, "<?xml version=\"1.0\"?><players><p Name=\"Ann\">12</p></players>");
  p.SaveToFile(dir / "players.xml");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / "players.xml", bytes));
  // The saved file has the head line, TAB indents and CR LF line ends; loading it back gives the
  // same tree.
  EXPECT_EQ(bytes, "<?xml version=\"1.0\"?>\r\n<players>\r\n\t<p Name=\"Ann\">12</p>\r\n</players>\r\n");
  TKelParser q;
  q.LoadFromFile(dir / "players.xml");
  EXPECT_EQ(Dump(q), Dump(p));
}

TEST_F(XmlSaveFile, FailureIsReportedWithTheFileName) {
  TKelParser p;
  p.AddTag("a");
  std::filesystem::path target = dir / "missing_folder" / "levels.xml";
  try {
    p.SaveToFile(target);
    ADD_FAILURE() << "saving into a missing folder reported success";
  } catch (const TKelException& e) {
    EXPECT_NE(std::string(e.what()).find("levels.xml"), std::string::npos) << e.what();
  }
  // Saving into a missing folder throws TKelException naming the file and leaves no file at the
  // target.
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace zv
