// The XML reader: typified tokens, decoding, attribute quirks, heads, comments, closing tags,
// empty documents, nesting depth and what a failed load leaves behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "tests/core/xml/xml_test_util.h"

namespace zv {
namespace {

using xmltest::Dump;
using xmltest::Load;
using xmltest::Typify;
using Tokens = std::vector<std::string>;

TEST(XmlLines, SplitAtCrLfLoneCrAndLoneLf) {
  struct Case {
    std::string_view text;
    Tokens lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\r\n", {"a", ""}},
      {"\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitXmlLines(c.text), c.lines) << c.text;
}

TEST(XmlReader, TypifiedTokens) {
  struct Case {
    std::string_view text;
    Tokens tokens;
  } cases[] = {
      {"<a>", {"3a"}},
      {"<a b=\"1\">text</a>", {"3a b=\"1\"", "0text", "1a"}},
      {"<a/>", {"2a"}},
      {"<a />", {"2a"}},
      {"<a x=\"1\" />", {"2a x=\"1\""}},
      {"< a >", {"3a"}},
      {"</ a >", {"1 a "}},
      {"<?xml version=\"1.0\"?>", {"4xml version=\"1.0\""}},
      {"<? xml ?>", {"4 xml "}},
      {"<!-- note --><a/>", {"2a"}},
      {"<!---->x", {"0x"}},
      // CR LF and TAB become blanks inside tags; runs are kept, ends trimmed.
      {"<a\r\n\tb=\"1\"\r\n/>", {"2a  b=\"1\""}},
      {"<a b=\"x\ty\">", {"3a b=\"x y\""}},
      // Text chunks are trimmed, normalised and decoded; blank chunks give nothing.
      {"  \t\r\n<a/>  \r\n ", {"2a"}},
      {"<a>\tone\r\n\ttwo  three\t</a>", {"3a", "0one  two  three", "1a"}},
      {"plain text", {"0plain text"}},
      // A '<' that never closes is dropped and the rest reads as text.
      {"a < b", {"0a", "0b"}},
      {"x<y", {"0x", "0y"}},
      // A '>' inside a value ends the tag early.
      {"<a b=\"1>2\">", {"3a b=\"1", "02\">"}},
      // '<' of a later tag inside the content: the first '>' decides.
      {"<a<b>", {"3a<b"}},
      {"<>", {"3"}},
      {"<a/ >", {"3a/"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Typify(c.text), c.tokens) << c.text;
}

TEST(XmlReader, DecodesTheFiveReferencesInOnePass) {
  struct Case {
    std::string_view text;
    std::string decoded;
  } cases[] = {
      {"&lt;", "<"},
      {"&gt;&amp;&apos;&quot;", ">&'\""},
      {"&amp;lt;", "&lt;"},
      {"&amp;quot;", "&quot;"},
      {"&amp;amp;", "&amp;"},
      {"&nbsp; &#65; &LT;", "&nbsp; &#65; &LT;"},
      {"a & b &", "a & b &"},
      {"&lt", "&lt"},
      {"\xC3\xA9\xFF", "\xC3\xA9\xFF"},
  };
  for (const Case& c : cases) {
    TKelParser p;
    Load(p, "<t>" + std::string(c.text) + "</t>");
    ASSERT_EQ(p.Tags.size(), 1u);
    EXPECT_EQ(p.Tags[0]->Text, c.decoded) << c.text;
  }
  // Attribute values are taken as written.
  TKelParser p;
  Load(p, "<t v=\"&lt;&amp;\"/>");
  EXPECT_EQ(p.Tags[0]->Attributes[0]->Value, "&lt;&amp;");
}

TEST(XmlReader, AttributeQuirks) {
  struct Case {
    std::string_view tagString;
    std::string dump;
  } cases[] = {
      {"a", "a"},
      {"a b=\"1\" c=\"2\"", "a[b=\"1\" c=\"2\"]"},
      {"a b = \"1\"", "a[b=\"1\"]"},
      {"a b=\"x = y z\"", "a[b=\"x = y z\"]"},
      {"a b=\"\"", "a[b=\"\"]"},
      // Single quotes are not delimiters: the next double-quoted value is taken.
      {"a b='1' c=\"2\"", "a[b=\"2\"]"},
      {"a b='1' c='2'", "a"},
      // A word without '=' after the last attribute is ignored; one before an attribute
      // becomes part of its name.
      {"a b=\"1\" flag", "a[b=\"1\"]"},
      {"a flag b=\"1\"", "a[flag b=\"1\"]"},
      // Characters between '=' and the quote are skipped.
      {"a b=zz\"1\"", "a[b=\"1\"]"},
      // Stops: no quote, or no closing quote, end the list and keep what was read.
      {"a b=\"1\" c=2", "a[b=\"1\"]"},
      {"a b=\"1\" c=\"2", "a[b=\"1\"]"},
      {"a b=\"1\"c=\"2\"", "a[b=\"1\" c=\"2\"]"},
      {"a b=\"1\" b=\"2\"", "a[b=\"1\" b=\"2\"]"},
      {" b=\"1\"", "[b=\"1\"]"},
  };
  for (const Case& c : cases) {
    TKelXMLTag holder("holder");
    TKelXMLTag* t = holder.AddTagByString(c.tagString);
    ASSERT_EQ(holder.Tags.size(), 1u);
    EXPECT_EQ(t, holder.LastTag());
    EXPECT_EQ(t->Parent, &holder);
    EXPECT_EQ(Dump(*t), c.dump) << c.tagString;
  }
}

TEST(XmlReader, BuildsTrees) {
  struct Case {
    std::string_view text;
    std::string dump;
  } cases[] = {
      {"<a><b/><c x=\"1\">t</c></a>", "root{a{b,c[x=\"1\"]'t'}}"},
      // Only the text after the child survives.
      {"<a>first<b/>second</a>", "root{a'second'{b}}"},
      {"<a>only<b/></a>", "root{a'only'{b}}"},
      // Closing tags are not matched by name; elements left open stay.
      {"<a><b></x><c/>", "root{a{b,c}}"},
      {"<a><b>", "root{a{b}}"},
      // Closing tags at the top level are ignored.
      {"</a></b><c/>", "root{c}"},
      {"<a/></a><b/>", "root{a,b}"},
      // Several roots and duplicate names are kept in order.
      {"<a/><a/><b/>", "root{a,a,b}"},
      // Text at the top level lands on the root.
      {"hello<a/>", "root'hello'{a}"},
      // A head renames the root, takes its attributes and discards what came before.
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>",
       "xml[version=\"1.0\" encoding=\"UTF-8\"]{a}"},
      {"<a/>text<?xml v=\"1\"?><b/>", "xml[v=\"1\"]{b}"},
      // A head inside an open element: reading goes on at the root.
      {"<a><b><?xml?><c/></x><d/>", "xml{c,d}"},
  };
  for (const Case& c : cases) {
    TKelParser p;
    Load(p, c.text);
    EXPECT_EQ(Dump(p), c.dump) << c.text;
  }
}

TEST(XmlReader, UnterminatedCommentOrHeadFailsAndKeepsTreeAndLines) {
  struct Case {
    std::string_view text;
    std::string message;
  } cases[] = {
      {"<a/><!-- open", "[TKelXMLTag.MakeTypifiedLines] Comments started, but never ended!"},
      {"<!-->", "[TKelXMLTag.MakeTypifiedLines] Comments started, but never ended!"},
      {"<a/><?xml version=\"1.0\"", "[TKelXMLTag.MakeTypifiedLines] XML Head started, but never ended!"},
  };
  for (const Case& c : cases) {
    TKelParser p;
    Load(p, "<old x=\"1\"/>");
    try {
      Load(p, c.text);
      ADD_FAILURE() << "no failure for " << c.text;
    } catch (const TKelException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Dump(p), "root{old[x=\"1\"]}") << c.text;
    EXPECT_EQ(p.Lines, SplitXmlLines(c.text)) << c.text;
  }
}

TEST(XmlReader, DocumentWithoutTokensFailsAndKeepsTree) {
  for (std::string_view text : {"", "  \r\n\t ", "<!-- only a comment -->", "\r\n\r\n"}) {
    TKelParser p;
    Load(p, "<?xml v=\"2\"?><old/>");
    EXPECT_THROW(Load(p, text), TKelException) << text;
    EXPECT_EQ(Dump(p), "xml[v=\"2\"]{old}");
  }
}

TEST(XmlReader, LoadingAgainReplacesTreeButKeepsRootName) {
  TKelParser p;
  EXPECT_EQ(p.Name, "root");
  Load(p, "<?xml v=\"1\"?><a/>");
  Load(p, "<b/>");
  EXPECT_EQ(Dump(p), "xml{b}");
}

TEST(XmlReader, NestingDeeperThanTheBoundFailsTheLoad) {
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    return s;
  };
  TKelParser p;
  Load(p, nested(kMaxXmlDepth));
  int depth = 0;
  for (const TKelXMLTag* t = &p; !t->Tags.empty(); t = t->Tags[0].get()) ++depth;
  EXPECT_EQ(depth, kMaxXmlDepth);

  TKelParser q;
  Load(q, "<keep/>");
  EXPECT_THROW(Load(q, nested(kMaxXmlDepth) + "<b/>"), TKelException);
  EXPECT_THROW(Load(q, nested(100000)), TKelException);
  EXPECT_EQ(Dump(q), "root{keep}");
  // Closing tags bring the depth back down, so long flat documents are fine.
  std::string flat;
  for (int i = 0; i < 5000; ++i) flat += "<a><b/></a>";
  EXPECT_NO_THROW(Load(q, flat));
  EXPECT_EQ(q.Tags.size(), 5000u);
}

TEST(XmlReader, LoadFromStreamReadsFromThePosition) {
  TMemoryStream s(std::string_view("junk<a/><b/>"));
  s.SetPosition(4);
  TKelParser p;
  p.LoadFromStream(s);
  EXPECT_EQ(Dump(p), "root{a,b}");
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(XmlReader, ManyStrayLessThanSignsReadAsText) {
  // Every '<' without a '>' after it is dropped; each gap becomes a text chunk.
  std::string text = "<r>" + std::string(200000, '<');
  TKelParser p;
  Load(p, text);
  EXPECT_EQ(Dump(p), "root{r}");
}

TEST(XmlReader, LoadFromFileNamesAMissingFile) {
  TKelParser p;
  std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "zv_xml_no_such_dir" / "nothing.xml";
  try {
    p.LoadFromFile(missing);
    ADD_FAILURE();
  } catch (const TKelException& e) {
    EXPECT_NE(std::string(e.what()).find("nothing.xml"), std::string::npos) << e.what();
  }
}

TEST(XmlReader, ReadsTheInterfaceFixture) {
  TKelParser p;
  p.LoadFromFile(std::string(ZV_TEST_FIXTURES) + "/xml/sample.xml");
  EXPECT_EQ(p.Name, "xml");
  ASSERT_NE(p.FindAttribute("encoding"), nullptr);
  EXPECT_EQ(p.FindAttribute("encoding")->Value, "UTF-8");
  TKelXMLTag* defaults = p.FindTagDeep("Objects")->SelectTag("o(c\"TKelDefaults\")");
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->FindAttribute("n")->Value, "Defaults");
  TKelXMLTag* label = p.FindTagDeep("Caption");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text, "Score & gold: <0>");
}

}  // namespace
}  // namespace zv
