// Tests of the effect files' text helpers: splitting, bracket stripping, vectors and their
// failures.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/kel_exception.h"
#include "fx/fx_text.h"

namespace zv {
namespace {

using Pieces = std::vector<std::string>;

TEST(FxText, CountOfChar) {
  EXPECT_EQ(CountOfChar("a;;b;", ';'), 3);
  EXPECT_EQ(CountOfChar("", ';'), 0);
}

struct SplitCase {
  std::string Text;
  char Separator;
  bool Strip;
  int Count;
  Pieces Expected;
};

TEST(FxText, SplitText) {
  const std::vector<SplitCase> cases = {
      {"a;;b;", ';', false, -1, {"a", "", "b", ""}},
      {"a,,b", ',', false, -1, {"a", "", "b"}},
      {"", ',', false, -1, {""}},
      {" (1, 2) ", ',', true, -1, {"1", " 2"}},
      {"Path (300,-100) (120,240)", ' ', true, -1, {"300,-100)", "(120,240"}},
      {"1,2)", ',', true, -1, {"1", "2"}},         // no "(": from the start
      {"(1,2", ',', true, -1, {"1", "2"}},         // no ")": to the end
      {")x(", ',', true, -1, {""}},                // ")" before "(": to the end
      {"a,b,c,d", ',', false, 2, {"a", "b"}},      // pieces beyond the count are dropped
      {"a", ',', false, 3, {"a", "", ""}},         // missing pieces are empty
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitText(c.Text, c.Separator, c.Strip, c.Count), c.Expected) << c.Text;
}

TEST(FxText, StrToVectReadsOneToThreeNumbers) {
  EXPECT_EQ(StrToVect("(1.5, 2)"), (TVect{1.5f, 2, 0}));
  EXPECT_EQ(StrToVect("  7 "), (TVect{7, 0, 0}));
  EXPECT_EQ(StrToVect("1,-2,3e1"), (TVect{1, -2, 30}));
  EXPECT_EQ(StrToVect("(+0.25,.5,-.5)"), (TVect{0.25f, 0.5f, -0.5f}));
}

TEST(FxText, StrToVectFailures) {
  for (const std::string text : {"1,2,3,4", "", "   ", "()" /* one empty piece */}) {
    EXPECT_THROW(StrToVect(text), TKelException) << text;
  }
  try {
    StrToVect("1,2,3,4");
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "[StrToVect]: \"1,2,3,4\" string-to-vector convertation failed");
  }
  try {
    StrToVect("(1, x)");
    FAIL();
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "' x' is not a valid floating point value");
  }
  EXPECT_THROW(StrToVect("nan"), TKelException);
  EXPECT_THROW(StrToVect("1e999"), TKelException);
}

TEST(FxText, NumbersIgnoreTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  // A locale with a decimal comma, when the system has one; "." must read the same anyway.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(StrToVect("0.5"), (TVect{0.5f, 0, 0}));
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace zv
