// Tests of the morph functions: the four kinds, the periodic expressions, the piecewise
// script with its endings and timings, smoothing, parameters and the messages of broken
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "fx/morph_func.h"
#include "fx/piecewise_func.h"
#include "tests/fx/fx_fixture.h"

namespace zv {
namespace {

// The phase a cosine is read with: the first case of PeriodicExpressions expects cos(3*t) as a
// sine with A1 = 3 and B1 = pi/2.
constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);

// Times are in milliseconds, with the function working in seconds: PeriodicValueAndDerivative
// compares t = 700 with sin(0.7). The vector starts at zero, so components past the function's Dim
// stay 0, as the (3, 4, 0) of a Dim 2 constant shows.
TVect ValueAt(const TKelMorphFunc& f, int64_t t, bool derivative = false) {
  TVect v{0, 0, 0};
  f.GetValue(t, derivative, v);
  return v;
}

// Dim is set before SetScript, so the script is read for a function of that dimension. Callers
// keep the returned owner alive for as long as they hold references into it.
std::unique_ptr<TKelPiecewiseFunc> MakePath(const std::string& script, int32_t dim = 2) {
  auto f = std::make_unique<TKelPiecewiseFunc>();
  f->Dim = dim;
  f->SetScript(script);
  return f;
}

// A constant gives its value at any time, and its derivative is zero. The parabolic case shows the
// shape of the motion: an acceleration of 10 at t = 1000 ms (1 s) gives 10 = a t^2, and the
// derivative 2 a t gives 20.
TEST(MorphFunc, ConstantAndParabolic) {
  TXmlText doc(R"(<Function Name="C" Dim="2" Type="constant"><Value>(3, 4)</Value></Function>)");
  auto c = CreateMorphFuncByTag(doc.First());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name(), "C");
  EXPECT_EQ(ValueAt(*c, 12345), (TVect{3, 4, 0}));
  EXPECT_EQ(ValueAt(*c, 0, true), (TVect{0, 0, 0}));

  TKelParabolicFunc p;
  p.Dim = 1;
  const float a[] = {10};
  // Parameters are passed as a float array and a count. A Dim 1 function takes one value.
  p.SetParamByName("Acceleration", a, 1);
  EXPECT_FLOAT_EQ(ValueAt(p, 1000)[0], 10);  // a t^2, not halved
  EXPECT_FLOAT_EQ(ValueAt(p, 1000, true)[0], 20);
}

// The fields are read from the last case, 3*sin(0.5*sin(2*t+1)+4*t-1)*cos(t)+2. It gives G1 = 3,
// A1 = 4, B1 = -1 for the outer sine, G3 = 0.5, A3 = 2, B3 = 1 for the sine inside its argument
// (Modulated), A2 = 1, B2 = pi/2 for the cos factor (Product), and C = 2. A bare number such as "
// 7 " only sets C.
TEST(MorphFunc, PeriodicExpressions) {
  struct Case {
    const char* Text;
    TPeriodicWave Expected;
  };
  const Case cases[] = {
      {"2*cos(3*t)", {false, false, 2, 3, kHalfPi, 0, 0, 0, 0, 0, 0}},
      {"sin(t)", {false, false, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"-sin(-2*t+1)+5", {false, false, -1, -2, 1, 0, 0, 0, 0, 0, 5}},
      {" 7 ", {false, false, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
      {"3*sin(0.5*sin(2*t+1)+4*t-1)*cos(t)+2", {true, true, 3, 4, -1, 1, kHalfPi, 0.5f, 2, 1, 2}},
  };
  for (const Case& c : cases) {
    const TPeriodicWave w = ParsePeriodicExpression(c.Text);
    const TPeriodicWave& e = c.Expected;
    EXPECT_EQ(w.Product, e.Product) << c.Text;
    EXPECT_EQ(w.Modulated, e.Modulated) << c.Text;
    // The nine floats are compared one by one with FLOAT_EQ. The two flags are compared exactly
    // above.
    const float got[] = {w.G1, w.A1, w.B1, w.A2, w.B2, w.G3, w.A3, w.B3, w.C};
    const float want[] = {e.G1, e.A1, e.B1, e.A2, e.B2, e.G3, e.A3, e.B3, e.C};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << c.Text << " field " << i;
  }
  // The three failures are checked in turn: no "(" after sin, unequal "(" and ")", and a sine
  // argument that names t twice.
  EXPECT_EQ(ErrorOf([] { ParsePeriodicExpression("sin t"); }), "Open bracket not found in expression \"sin t\"");
  EXPECT_EQ(ErrorOf([] { ParsePeriodicExpression("sin((t)"); }), "Mismatching brackets in expression \"sin((t)\"");
  EXPECT_EQ(ErrorOf([] { ParsePeriodicExpression("sin(t+2*t)"); }), "Invalid sine argument \"t+2*t\"");
}

TEST(MorphFunc, PeriodicValueAndDerivative) {
  TKelPeriodicFunc f;
  f.Dim = 1;
  f.Waves[0] = ParsePeriodicExpression("2*sin(3*t)*sin(t)+1");
  const double t = 0.7;
  EXPECT_NEAR(ValueAt(f, 700)[0], 2 * std::sin(3 * t) * std::sin(t) + 1, 1e-5);
  EXPECT_NEAR(ValueAt(f, 700, true)[0], 6 * std::cos(3 * t) * std::sin(t) + 2 * std::sin(3 * t) * std::cos(t), 1e-5);
}

// The first piece takes the default of 1 s and the quoted "2" makes the second take 2 s, so the
// total is 3000 ms. Every ending is tested against that total. For example, Reverse at 5500 is on
// its way back: 6000 - 5500 = 500 ms lands in the first piece, at 15.
TEST(MorphFunc, PiecewiseEndings) {
  // Three straight seconds from 0 to 30.
  const std::string path = "Set Linear; Path (0) (30) \"2\" (30); ";
  struct Case {
    std::string Ending;
    int64_t T;
    float Expected;
  };
  const Case cases[] = {
      {"", 500, 15},                          // in the first piece (1 s from 0 to 30)
      {"", 3500, 0},                          // no ending: stops at (0, 0, 0)
      {"Ending Loop;", 3500, 15},             // = 0.5 s
      {"Ending Reverse;", 3500, 30},          // = 2.5 s
      {"Ending Reverse;", 5500, 15},          // odd round, 6000 - 5500 = 0.5 s
      {"Ending ReverseStop (5);", 4000, 30},  // 6000 - 4000 = 2 s
      {"Ending ReverseStop (5);", 6500, 5},
      {"Ending Stop (9);", 3001, 9},
  };
  for (const Case& c : cases) {
    const auto fp = MakePath(path + c.Ending, 1);
    const TKelPiecewiseFunc& f = *fp;
    // The ending does not change the path's duration: every case keeps 3000.
    EXPECT_EQ(f.Path->TotalDuration, 3000);
    EXPECT_NEAR(ValueAt(f, c.T)[0], c.Expected, 1e-4) << c.Ending << " at " << c.T;
  }
}

// A quoted "+" value is a speed, not a time. The duration is length / speed = 200 / 0.1 = 2000 ms,
// so at 1000 ms the point has covered half the length, x = 100.
TEST(MorphFunc, PiecewiseSpeedTimingAndDegeneratePaths) {
  // +0.1: a speed of 0.1 units per millisecond over a length of 200.
  const auto speedp = MakePath("Set Linear; Path (0,0) \"+0.1\" (200,0);");
  const TKelPiecewiseFunc& speed = *speedp;
  EXPECT_EQ(speed.Path->Pieces.at(0).Duration, 2000);
  EXPECT_NEAR(ValueAt(speed, 1000)[0], 100, 1e-3);

  // A speed near zero is kept within 32 bits; a single knot has no pieces.
  EXPECT_EQ(MakePath("Set Linear; Path (0,0) \"+0.0000011\" (1e30,0);")->Path->Pieces.at(0).Duration, INT32_MAX);
  // With one knot there is no piece, so even a looping ending gives the zero vector, not the knot
  // (5, 5).
  const auto singleOwner = MakePath("Path (5,5); Ending Loop;");
  const TKelPiecewiseFunc& single = *singleOwner;
  EXPECT_EQ(ValueAt(single, 100), (TVect{0, 0, 0}));

  // Zero duration: the repeating endings hold the last point.
  const auto zeroOwner = MakePath("Set Timing 0; Path (0,0) (10,10); Ending Loop;");
  const TKelPiecewiseFunc& zero = *zeroOwner;
  EXPECT_EQ(zero.Path->TotalDuration, 0);
  EXPECT_EQ(ValueAt(zero, 50), (TVect{10, 10, 0}));

  // Coincident knots do not give NaN handles.
  const auto sameOwner = MakePath("Path (1,1) (1,1) (1,1);");
  const TKelPiecewiseFunc& same = *sameOwner;
  // These times cover the start, the inside of the first piece and the second piece of the path
  // with all knots at one point.
  for (int64_t t : {0, 500, 1500}) {
    const TVect v = ValueAt(same, t);
    EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1])) << t;
  }
}

// A Bezier path through three knots has two pieces of four control points each. P[3] of the first
// piece and P[0] of the second are the middle knot. The handle into that knot (P[2] - P[3]) and
// the one out of it (P[1] - P[0]) must point opposite ways, with a dot product of -1.
TEST(MorphFunc, PiecewiseCurvesAreSmoothAtKnots) {
  const auto fp = MakePath("Set Bezier; Path (0,0) (100,100) (200,0);");
  const TKelPiecewiseFunc& f = *fp;
  ASSERT_EQ(f.Path->Pieces.size(), 2u);
  // The handles on both sides of the middle knot are opposite (the path has no corner).
  const TVect in = VectSub(f.Path->Pieces[0].P[2], f.Path->Pieces[0].P[3], 2);
  const TVect out = VectSub(f.Path->Pieces[1].P[1], f.Path->Pieces[1].P[0], 2);
  EXPECT_NEAR(VectDot(VectNormalize(in, 2), VectNormalize(out, 2), 2), -1, 1e-5);
  EXPECT_NEAR(in[1], 0, 1e-4);  // symmetric knots: a horizontal tangent at the top
  // The curve is longer than the straight polyline through the same knots, 2 * sqrt(2) * 100,
  // which is about 282.8.
  EXPECT_GT(f.Path->TotalLength, 2 * std::sqrt(2.0f) * 100);
  // The curve passes through its knots.
  EXPECT_NEAR(ValueAt(f, 1000)[0], 100, 1e-3);
  EXPECT_NEAR(ValueAt(f, 1000)[1], 100, 1e-3);
}

// Knot indices count from 1: "Knot[2]" moves the second knot from (10,0) to (20,0). So at 500 ms,
// half of the single 1 s piece, x = 10. Index 3 does not exist for two knots and throws. The
// messages carry the default name, because the path was never named.
TEST(MorphFunc, PiecewiseKnotParameter) {
  const auto fOwner = MakePath("Set Linear; Path (0,0) (10,0);");
  TKelPiecewiseFunc& f = *fOwner;
  const float to[] = {20, 0};
  f.SetParamByName("Knot[2]", to, 2);
  EXPECT_NEAR(ValueAt(f, 500)[0], 10, 1e-4);
  EXPECT_EQ(ErrorOf([&] { f.SetParamByName("[3]", to, 2); }),
            "[TKelMorpFunc.SetParam]: Invalid TKelPiecewiseFunc function \"KelPiecewiseFunc_Default\" parameter index 3");
  EXPECT_EQ(ErrorOf([&] { f.GetParamIdx("Speed"); }),
            "[TKelMorphFunc.GetParamIdx]: Invalid TKelPiecewiseFunc function \"KelPiecewiseFunc_Default\" parameter \"Speed\"");
  const float w[] = {0};
  f.SetParamByName("Weight", w, 1);
  EXPECT_EQ(f.Weight, 0);
}

// Script errors are matched by substring, because the full message wraps the text named here. Tag
// errors are matched whole. Type is case-sensitive: "constant" is read elsewhere in this file,
// while "Constant" is rejected.
TEST(MorphFunc, BrokenScriptsAndTags) {
  EXPECT_NE(ErrorOf([] { MakePath("Jump (1,2);"); }).find("invalid statement \"Jump (1,2)\""), std::string::npos);
  EXPECT_NE(ErrorOf([] { MakePath("Path (1,2) (x,3);"); }).find("not a valid floating point value"), std::string::npos);
  EXPECT_NE(ErrorOf([] { MakePath("Set Wobble 3;"); }).find("invalid statement"), std::string::npos);
  struct Case {
    const char* Xml;
    const char* Message;
  };
  const Case cases[] = {
      {R"(<Function Type="constant"/>)", "[CreateMorphFuncByTag]: <Function> tag has no \"Dim\" attribute"},
      {R"(<Function Dim="1"/>)", "[CreateMorphFuncByTag]: <Function> tag has no \"Type\" attribute"},
      {R"(<Function Dim="1" Type="Constant"/>)", "[CreateMorphFuncByTag]: Invalid <Function> tag \"Type\" attribute value"},
      {R"(<Function Dim="7" Type="constant"/>)", "[CreateMorphFuncByTag]: Invalid <Function> tag \"Dim\" attribute value \"7\""},
  };
  for (const Case& c : cases) {
    TXmlText doc(c.Xml);
    EXPECT_EQ(ErrorOf([&] { CreateMorphFuncByTag(doc.First()); }), c.Message) << c.Xml;
  }
  // A tag that is not <Function> is not an error: it gives a null function.
  TXmlText other("<Morph/>");
  EXPECT_EQ(CreateMorphFuncByTag(other.First()), nullptr);
}

// Names are compared without case, so "GLOW" does not add a second function, and both calls return
// index 0. After adding, the library holds the function, and its Owned flag reads false. A null
// library is checked before a null function.
TEST(MorphFunc, LibraryKeepsTheFirstOfAName) {
  TKelMorphFuncLib lib;
  auto a = std::make_unique<TKelConstantFunc>();
  a->SetName("Glow");
  TKelMorphFunc* kept = a.get();
  EXPECT_EQ(AddFuncToLib(&lib, std::move(a)), 0);
  EXPECT_FALSE(kept->Owned);
  auto b = std::make_unique<TKelConstantFunc>();
  b->SetName("GLOW");
  EXPECT_EQ(AddFuncToLib(&lib, std::move(b)), 0);
  EXPECT_EQ(lib.Count(), 1);
  EXPECT_EQ(ErrorOf([&] { AddFuncToLib(nullptr, nullptr); }), "[AddFuncToLib]: Library reference is invalid");
  EXPECT_EQ(ErrorOf([&] { AddFuncToLib(&lib, nullptr); }), "[AddFuncToLib]: Function reference is invalid");
  EXPECT_EQ(GlobalFunctionsLibrary().Name(), "GlobalFunctionsLibrary");
}

}  // namespace
}  // namespace zv
