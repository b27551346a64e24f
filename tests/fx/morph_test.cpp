// Tests of morphs: the order of evaluation, the kinds of property values, child morphs,
// the rotator and the messages of broken <Morph> elements.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/kel_exception.h"
#include "core/random.h"
#include "core/xml/xml.h"
#include "fx/morph.h"
#include "fx/piecewise_func.h"
#include "tests/fx/fx_fixture.h"

namespace zv {
namespace {

// Libraries read from the <Functions> and <Morphs> of a small document.
struct TMorphWorld {
  // The parser is kept as a member for the whole life of the world, holding the tags read in the
  // constructor.
  TKelParser Doc;
  TKelMorphFuncLib Funcs;
  TKelMorphLib Morphs;
  // A fixed seed of 7 makes the random ranges drawn by Init repeat from one run to the next.
  TRandom Random{7};

  // All functions are added before any morph is read, because CreateMorphByTag resolves function
  // names in Funcs. Morphs are read in document order, so a morph can name an earlier one as a
  // child, as "Wind" is used below.
  explicit TMorphWorld(const std::string& functions, const std::string& morphs = "") {
    TMemoryStream s("<E><Functions>" + functions + "</Functions><Morphs>" + morphs + "</Morphs></E>");
    Doc.LoadFromStream(s);
    for (const auto& f : Doc.Tags.at(0)->FindTag("Functions")->Tags) AddFuncToLib(&Funcs, CreateMorphFuncByTag(*f));
    for (const auto& m : Doc.Tags.at(0)->FindTag("Morphs")->Tags) AddMorph(*m);
  }
  // Each morph gets the world's Random before it enters the library. The pointer returned is
  // looked up by the index AddMorphToLib gives back.
  TKelMorph* AddMorph(const TKelXMLTag& tag) {
    auto morph = CreateMorphByTag(tag, &Funcs, &Morphs);
    morph->Random = &Random;
    return Morphs.Morph(AddMorphToLib(&Morphs, std::move(morph)));
  }
  // The tag comes from a local parser. The morph is built and stored in the library before that
  // parser goes out of scope.
  TKelMorph* Read(const std::string& morphXml) {
    TKelParser one;
    TMemoryStream s(morphXml);
    one.LoadFromStream(s);
    return AddMorph(*one.Tags.at(0));
  }
};

// Only a start velocity is given, so the point moves at 100 units per second along x: (100 t, 0)
// with t in seconds.
const char* kLine = R"(<Function Name="Line" Dim="2" Type="parabolic"><StartVelocity>(100, 0)</StartVelocity></Function>)";

// StartTime sets TimeOrigin, and GetValue subtracts it: 1500 - 500 = 1000 ms, so 100 * 1 s = 100.
TEST(Morph, StartTimeShiftsTheOwnTime) {
  TMorphWorld w(kLine);
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="2" StartTime="500"><Functions><Function Name="Line"/></Functions></Morph>)");
  EXPECT_EQ(m->TimeOrigin, 500);
  EXPECT_NEAR(m->GetValue(1500)[0], 100, 1e-4);  // t = 1000
}

TEST(Morph, ScaleRotationPositionInThatOrder) {
  TMorphWorld w(kLine);
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="2"><Functions><Function Name="Line" Weight="0.5"/></Functions>
      <Properties><Property Name="Scale">(2, 1)</Property><Property Name="Rotation">1.5707963</Property>
      <Property Name="Position">(10, 20)</Property></Properties></Morph>)");
  // (100 * 0.5 * 2, 0) = (100, 0); turned a quarter: (0, -100); moved: (10, -80).
  const TVect v = m->GetValue(1000);
  EXPECT_NEAR(v[0], 10, 1e-3);
  EXPECT_NEAR(v[1], -80, 1e-3);
  EXPECT_EQ(w.Funcs.Find("Line")->Weight, 0.5f);  // shared: the library's function
}

// A zero Scale is treated as no setting: ScaleSet stays false and Scale keeps (1, 1, 1). The test
// also fixes that a ViewportWidth of 801 reads back as 400.
TEST(Morph, ZeroVectorsAreNoSetting) {
  TMorphWorld w(kLine);
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="2"><Properties><Property Name="Scale">0</Property>
      <Property Name="ViewportWidth">801</Property></Properties></Morph>)");
  EXPECT_FALSE(m->ScaleSet);
  EXPECT_EQ(m->Scale, (TVect{1, 1, 1}));
  EXPECT_EQ(m->ViewportWidth, 400);
}

// A range "a..b" is not fixed when the morph is read. Each Init draws a new value in [-10, 10), so
// two Inits with the seeded generator give different positions.
TEST(Morph, RandomRangesAreDrawnByInit) {
  TMorphWorld w(R"(<Function Name="Zero" Dim="1" Type="constant"><Value>0</Value></Function>)");
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="1"><Functions><Function Name="Zero"/></Functions>
      <Properties><Property Name="Position">-10..10</Property></Properties></Morph>)");
  float seen[2];
  for (float& v : seen) {
    ASSERT_TRUE(m->Init());
    v = m->GetValue(0)[0];
    EXPECT_GE(v, -10);
    EXPECT_LT(v, 10);
  }
  EXPECT_NE(seen[0], seen[1]);
}

// At 2000 ms Line gives (200, 0), and the child morph Wind fed into Position gives (0, 20).
// Together they give the (200, 20) checked below. Clone="true" makes the morph own a copy of Line,
// so Owned is set.
TEST(Morph, ChildMorphFeedsASettingAndClonedFunctionsAreOwned) {
  TMorphWorld w(std::string(kLine) + R"(<Function Name="Drift" Dim="2" Type="parabolic"><StartVelocity>(0, 10)</StartVelocity></Function>)",
                R"(<Morph Name="Wind" Dim="2"><Functions><Function Name="Drift"/></Functions></Morph>)");
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="2"><Functions><Function Name="Line" Clone="true"/></Functions>
      <Properties><Property Name="Position">Wind</Property></Properties></Morph>)");
  ASSERT_EQ(m->Children.size(), 1u);
  const TVect v = m->GetValue(2000);
  EXPECT_NEAR(v[0], 200, 1e-3);
  EXPECT_NEAR(v[1], 20, 1e-3);
  EXPECT_NE(m->Funcs.at(0).Owned, nullptr);
  // A copy of the morph copies its own function and keeps the shared child.
  TKelMorph copy;
  ASSERT_TRUE(copy.Assign(m));
  EXPECT_NE(copy.Funcs.at(0).Func, m->Funcs.at(0).Func);
  EXPECT_EQ(copy.Children.at(0).Morph, m->Children.at(0).Morph);
}

// "Wave.g1" names a parameter of the morph's own cloned Wave. It sets G1 to 3, so the value at 500
// ms is 3 sin(0.5).
TEST(Morph, FunctionParameterProperty) {
  TMorphWorld w(R"(<Function Name="Wave" Dim="1" Type="periodic"><XParam>sin(t)</XParam></Function>)");
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="1"><Functions><Function Name="Wave" Clone="true"/></Functions>
      <Properties><Property Name="Wave.g1">3</Property></Properties></Morph>)");
  EXPECT_NEAR(m->GetValue(500)[0], 3 * std::sin(0.5), 1e-5);
}

// The pattern Z[1] turns about Z by the first Rotation component. pi turns (100, 0, 0) to (-100,
// 0, 0).
TEST(Morph, RotatorTurnsA3DMorph) {
  TMorphWorld w(R"(<Function Name="X" Dim="3" Type="constant"><Value>(100, 0, 0)</Value></Function>)");
  TKelMorph* m = w.Read(R"(<Morph Name="M" Dim="3"><Functions><Function Name="X"/></Functions>
      <Properties><Property Name="RotationPattern">Z[1]</Property><Property Name="Rotation">(3.14159265, 0, 0)</Property></Properties></Morph>)");
  const TVect v = m->GetValue(0);
  EXPECT_NEAR(v[0], -100, 1e-3);
  // Projected around the viewport's centre, with z = 0 at its own size.
  const TVect s = m->GetScreenValue(0);
  EXPECT_NEAR(s[0], 300, 1e-3);
  EXPECT_NEAR(s[1], 300, 1e-3);
}

// Each case runs against the same world. Every one throws, so none of the broken morphs ends up in
// the library.
TEST(Morph, BrokenMorphs) {
  TMorphWorld w(kLine);
  struct Case {
    std::string Xml;
    std::string Message;
  };
  const Case cases[] = {
      {R"(<Morph Dim="2"/>)", "[CreateMorphByTag]: <Morph> tag has no \"Name\" attribute"},
      {R"(<Morph Name="A"/>)", "[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute"},
      {R"(<Morph Name="A" Dim="2"><Functions><Func Name="Line"/></Functions></Morph>)",
       "[TKelMorph.AddFuncByTag]: <Functions> tag contains invalid child tag <Func>"},
      {R"(<Morph Name="A" Dim="2"><Functions><Function/></Functions></Morph>)",
       "[TKelMorph.AddFuncByTag]: <Function> tag has no \"Name\" attribute"},
      {R"(<Morph Name="A" Dim="2"><Properties><Prop/></Properties></Morph>)",
       "[TKelMorph.AddParamByTag]: Morph + \"A\" <Properties> tag contains invalid tag \"Prop\""},
      {R"(<Morph Name="A" Dim="2"><Properties><Property>1</Property></Properties></Morph>)",
       "[TKelMorph.AddParamByTag]: <Property> tag has no \"Name\" attribute"},
      {R"(<Morph Name="A" Dim="2"><Properties><Property Name="Speed">1</Property></Properties></Morph>)",
       "[TKelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"Speed\""},
      {R"(<Morph Name="A" Dim="2"><Properties><Property Name="Wave.g1">1</Property></Properties></Morph>)",
       "[TKelMorph.AddParamByTag]: <Property> tag \"Name\" attribute value contains unknown Function name \"Wave\""},
      {R"(<Morph Name="A" Dim="3"><Properties><Property Name="RotationPattern">W</Property></Properties></Morph>)",
       "[TKelRotator.AddItem]: Invalid base axis value \"W\""},
      {R"(<Morph Name="A" Dim="3"><Properties><Property Name="RotationPattern">X[4]</Property></Properties></Morph>)",
       "[TKelRotator.SetRotationPattern]: Invalid rotation pattern parameter index"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { w.Read(c.Xml); }), c.Message) << c.Xml;
  // A function of another Dim, or one the library lacks, adds nothing (and its weight is ignored).
  TKelMorph* m = w.Read(R"(<Morph Name="B" Dim="1"><Functions><Function Name="Line" Weight="3"/><Function Name="None"/></Functions></Morph>)");
  EXPECT_TRUE(m->Funcs.empty());
  // The skipped entry's Weight="3" never reaches the shared library function, which keeps its
  // default of 1.
  EXPECT_EQ(w.Funcs.Find("Line")->Weight, 1.0f);
}

}  // namespace
}  // namespace zv
