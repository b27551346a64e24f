// Tests of the copies of cloned morphs particles keep (TPlainMorph): which morphs are copied,
// and that a particle's values worked out from its copy are, bit for bit, what its morph
// gives, through delays, init morphs, rotations, 3D views and every function kind; and that
// particles made a throw at a time are the particles made one by one.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fx/particle_effect.h"
#include "tests/fx/fx_fixture.h"

namespace zv {
namespace {

// The function kinds the cases draw on: periodic in one, two and three dimensions, parabolic,
// constant and piecewise. Turn is used only through the TurnAngle morph, which in turn feeds Fed's
// Rotation.
const std::string kFunctions = R"(
  <Function Name="Spin" Dim="2" Type="periodic"><XParam>12*sin(2*t)*cos(0.5*t+1)+3</XParam><YParam>-4*cos(3*sin(0.7*t)+1.5*t)</YParam></Function>
  <Function Name="Fall" Dim="2" Type="parabolic"><StartPosition>(5, -7)</StartPosition><StartVelocity>(30, -80)</StartVelocity><Acceleration>(0, 45.5)</Acceleration></Function>
  <Function Name="Here" Dim="2" Type="constant"><Value>(2.5, -1.25)</Value></Function>
  <Function Name="Orbit" Dim="3" Type="periodic"><XParam>90*sin(1.3*t)</XParam><YParam>60*cos(1.3*t)</YParam><ZParam>150*sin(0.4*t)</ZParam></Function>
  <Function Name="Lift" Dim="3" Type="parabolic"><StartVelocity>(3, 20, -10)</StartVelocity></Function>
  <Function Name="Glow" Dim="1" Type="periodic"><XParam>0.4*sin(5*t)+0.5</XParam></Function>
  <Function Name="Base" Dim="1" Type="constant"><Value>0.125</Value></Function>
  <Function Name="Path" Dim="2" Type="piecewise"><Script>Set Timing 0.3; Path (0,0) (60,20) (0,40); Ending Loop;</Script></Function>
  <Function Name="Turn" Dim="1" Type="periodic"><XParam>sin(t)</XParam></Function>)";

// Clone="true" marks each function a morph owns a copy of. Shared and TurnAngle name their
// functions without it. Space is three-dimensional, starts at 250 and carries a rotation pattern,
// a viewport width and a camera distance, so both its screen value and its raw value can be
// checked.
const std::string kMorphs = R"(
  <Morph Name="Wave" Dim="2"><Functions><Function Name="Spin" Clone="true" Weight="0.75"/></Functions>
    <Properties><Property Name="Position">(10, 20)..(700, 500)</Property><Property Name="Scale">(0.5, 1.5)..(2, 3)</Property>
    <Property Name="Rotation">-3.0..3.0</Property><Property Name="Spin.b1">(0, 0)..(6.28, 6.28)</Property></Properties></Morph>
  <Morph Name="Throw" Dim="2"><Functions><Function Name="Fall" Clone="true"/><Function Name="Here" Clone="true" Weight="-2"/></Functions>
    <Properties><Property Name="StartTime">0.0..0.5</Property><Property Name="Fall.StartVelocity">(-40, -90)..(40, -20)</Property></Properties></Morph>
  <Morph Name="Space" Dim="3" StartTime="250"><Functions><Function Name="Orbit" Clone="true"/><Function Name="Lift" Clone="true" Weight="1.5"/></Functions>
    <Properties><Property Name="RotationPattern">Z[1]; (400,300); X=0.5</Property><Property Name="Rotation">(0, 0, 0)..(3, 3, 3)</Property>
    <Property Name="ViewportWidth">640</Property><Property Name="CameraDistance">500</Property><Property Name="Position">(300, 200, -50)</Property></Properties></Morph>
  <Morph Name="Fade" Dim="1"><Functions><Function Name="Glow" Clone="true"/><Function Name="Base" Clone="true"/></Functions>
    <Properties><Property Name="Rotation">0.2..1.2</Property></Properties></Morph>
  <Morph Name="Shared" Dim="2"><Functions><Function Name="Fall"/></Functions></Morph>
  <Morph Name="Along" Dim="2"><Functions><Function Name="Path" Clone="true"/></Functions></Morph>
  <Morph Name="Three" Dim="2"><Functions><Function Name="Fall" Clone="true"/><Function Name="Here" Clone="true"/><Function Name="Spin" Clone="true"/></Functions></Morph>
  <Morph Name="TurnAngle" Dim="1"><Functions><Function Name="Turn"/></Functions></Morph>
  <Morph Name="Fed" Dim="2"><Functions><Function Name="Spin" Clone="true"/></Functions><Properties><Property Name="Rotation">TurnAngle</Property></Properties></Morph>)";

// One template per case, named after it, with one system of a few staggered particles and
// throws; `parameters` are the template's <Parameter> elements.
struct TCase {
  // Used as the name of the template and of its system, and printed with every failed assertion.
  const char* Name;
  std::string Parameters;
  // The PlainParam every particle of the case must carry. The last four cases expect -1: a morph
  // whose function is not cloned, a piecewise path, three cloned functions, and a Rotation fed by
  // another morph.
  int32_t CopiedParam;  // the parameter whose morph is copied, or -1
};

// EffectOfCases emits one template and one system per entry in this order, so system index c is
// kCases[c]; both tests rely on that pairing.
const std::vector<TCase> kCases = {
    {"Periodic", R"(<Parameter Name="Position" Dim="2" Morph="Wave" ClonedMorph="true"/>)", kParamPosition},
    {"TwoKinds", R"(<Parameter Name="Position" Dim="2" Morph="Throw" ClonedMorph="true"/>)", kParamPosition},
    {"SpaceOnScreen", R"(<Parameter Name="Position" Dim="2" Morph="Space" ClonedMorph="true"/>)", kParamPosition},
    {"SpaceAsIs", R"(<Parameter Name="Position" Dim="3" Morph="Space" ClonedMorph="true"/>)", kParamPosition},
    {"OneComponent", R"(<Parameter Name="Position" Dim="2" Morph="Shared"/><Parameter Name="Alpha" Dim="1" Morph="Fade" ClonedMorph="true"/>)",
     kParamAlpha},
    {"InitMorphs", R"(<Parameter Name="Position" Dim="2" Morph="Throw" ClonedMorph="true"><InitMorphs><InitMorph Name="Throw">
        <Property Name="Scale">(0.5, 0.5)..(1.5, 2)</Property><Property Name="Here.Value">(-3, 3)</Property><Property Name="Position">T</Property>
        <Property Name="Fall.Acceleration">Fade</Property></InitMorph></InitMorphs></Parameter>)",
     kParamPosition},
    {"SharedFunction", R"(<Parameter Name="Position" Dim="2" Morph="Shared" ClonedMorph="true"/>)", -1},
    {"PiecewisePath", R"(<Parameter Name="Position" Dim="2" Morph="Along" ClonedMorph="true"/>)", -1},
    {"ThreeFunctions", R"(<Parameter Name="Position" Dim="2" Morph="Three" ClonedMorph="true"/>)", -1},
    {"ChildMorph", R"(<Parameter Name="Position" Dim="2" Morph="Fed" ClonedMorph="true"/>)", -1},
};

// Every system gets the same settings so that only the template differs between cases: position
// (40, 30), 4 initial particles 0.15 apart, 2 particles per throw every 0.1, and a lifetime of at
// most 0.9.
std::string EffectOfCases() {
  std::string particles, systems;
  for (const TCase& c : kCases) {
    particles += std::string("<Particle Name=\"") + c.Name + "\">" + c.Parameters + "</Particle>";
    systems += std::string("<ParticleSystem Name=\"") + c.Name + "\" Template=\"" + c.Name +
               R"("><Position>(40, 30)</Position><InitParticles>4</InitParticles><InitInterval>0.15</InitInterval>
               <ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>2</ParticlesPerThrow><MaxLifetime>0.9</MaxLifetime></ParticleSystem>)";
  }
  // Functions come before Morphs and Morphs before Particles, the order in which each section
  // refers to the one before it.
  return "<ParticleEffect Name=\"Plain\"><Functions>" + kFunctions + "</Functions><Morphs>" + kMorphs +
         "</Morphs><Particles>" + particles + "</Particles><ParticleSystems>" + systems + "</ParticleSystems></ParticleEffect>";
}

// Steps the effect from 100 to 2100 in steps of 17 (118 updates). Each live particle that holds a
// copy is checked against a value computed afresh from that copy at the same time.
TEST(PlainMorph, ParticlesKeepCopiesOnlyOfMorphsOfTimeAloneAndTheirValuesAreTheMorphs) {
  TKelParticleEffect e(3);
  TMemoryStream stream(EffectOfCases());
  e.LoadFromStream(&stream);
  // Start and the first Update both use 100, so the first check happens at the effect's own start
  // time.
  e.Start(100);
  ASSERT_TRUE(e.Init());
  // One system per case; the loop below indexes the systems by case.
  ASSERT_EQ(e.SystemCount(), static_cast<int32_t>(kCases.size()));
  int32_t compared = 0;
  for (int64_t t = 100; t <= 2100; t += 17) {
    e.Update(t);
    for (size_t c = 0; c < kCases.size(); ++c) {
      const TCase& what = kCases[c];
      const TKelParticleSystem& s = *e.System(static_cast<int32_t>(c));
      // The lifetime and throw settings must keep every system populated at each sampled time; an
      // empty system would let the case pass without any check.
      ASSERT_GT(s.Count(), 0) << what.Name;
      for (const auto& p : s.Particles) {
        // Checked for dead particles as well, so a particle keeps, or lacks, its copy for its
        // whole life.
        ASSERT_EQ(p->PlainParam, what.CopiedParam) << what.Name;
        if (p->PlainParam < 0 || p->Dead) continue;
        const TKelParticle::TValue& value = p->Values[static_cast<size_t>(p->PlainParam)];
        ASSERT_NE(value.Owned, nullptr);
        const TKelParticleParamType& param = s.Template->Params[static_cast<size_t>(p->PlainParam)];
        // A two-dimensional parameter fed by a three-dimensional copy expects the projected screen
        // value (SpaceOnScreen). Every other pairing, including SpaceAsIs with its
        // three-dimensional Position, expects the raw value.
        TVect expected = param.Dim == 2 && value.Owned->Dim == 3 ? value.Owned->GetScreenValue(t) : value.Owned->GetValue(t);
        // Position is relative to the system: for example, a copy value of (5, -7) is expected at
        // (45, 23) after adding (40, 30).
        if (p->PlainParam == kParamPosition) expected = VectAdd(expected, s.Position);
        // Bit for bit: the copy must not drift from the morph by a rounding.
        for (size_t k = 0; k < 3; ++k)
          ASSERT_EQ(std::bit_cast<uint32_t>(value.Value[k]), std::bit_cast<uint32_t>(expected[k]))
              << what.Name << " particle " << p->Index << " component " << k << " at " << t << ": " << value.Value[k]
              << " against " << expected[k];
        // Counts only the comparisons actually made, for the floor checked at the end.
        ++compared;
      }
    }
  }
  // Guards against the loop skipping everything; for example, if every particle were dead or held
  // no copy, the test would otherwise pass vacuously.
  EXPECT_GT(compared, 1000);
}

// A system makes its particles a throw at a time: all of them first, then their morphs, each
// started and updated in turn. They must be the particles CreateParticle makes one after the
// other from the same generator: the same random draws, copies, delays, indexes and values.
TEST(PlainMorph, ParticlesMadeAThrowAtATimeAreThoseMadeOneByOne) {
  // Both effects read the same text and start at 100, so they begin from the same state and the
  // same generator.
  const auto load = [](TKelParticleEffect& e) {
    TMemoryStream stream(EffectOfCases());
    e.LoadFromStream(&stream);
    e.Start(100);
  };
  // batch builds its initial particles through Init. single only initialises its morphs and builds
  // the same particles by hand below, in the same order.
  TKelParticleEffect batch(3), single(3);
  load(batch);
  ASSERT_TRUE(batch.Init());
  load(single);
  // Only the morphs are initialised, so single starts with no particles and the loop below adds
  // them.
  ASSERT_TRUE(single.Morphs.Init());
  for (int32_t c = 0; c < single.SystemCount(); ++c) {
    TKelParticleSystem& s = *single.System(c);
    for (int32_t k = 0; k < s.InitParticles; ++k) {
      // Each particle is created and updated before the next is created, so the generator's draws
      // interleave one particle at a time. Init must reproduce exactly that sequence.
      std::unique_ptr<TKelParticle> p = CreateParticle(*s.Template, 100);
      p->Index = k;
      // Delays run 0, 0.15, 0.3 and 0.45 for the four initial particles.
      p->SetDelay(k * s.InitInterval);
      // The first update at the birth time, with the system's position, as the batch path gives
      // it.
      p->Update(100, s.Position);
      s.Particles.push_back(std::move(p));
    }
  }
  // Particles are updated one by one, never through the effect, so no throws happen and each
  // system keeps exactly its 4 initial particles.
  for (int64_t t = 100; t <= 1300; t += 40) {
    for (size_t c = 0; c < kCases.size(); ++c) {
      const TKelParticleSystem& a = *batch.System(static_cast<int32_t>(c));
      const TKelParticleSystem& b = *single.System(static_cast<int32_t>(c));
      ASSERT_EQ(a.Count(), 4) << kCases[c].Name;
      ASSERT_EQ(a.Count(), b.Count()) << kCases[c].Name;
      for (size_t k = 0; k < a.Particles.size(); ++k) {
        TKelParticle& x = *a.Particles[k];
        TKelParticle& y = *b.Particles[k];
        // At 100 the particles already hold their first update, so the state just after creation
        // is compared before any further update.
        if (t > 100) {
          x.Update(t, a.Position);
          y.Update(t, b.Position);
        }
        ASSERT_EQ(x.Index, y.Index);
        ASSERT_EQ(x.Delay, y.Delay);
        ASSERT_EQ(x.BirthTime, y.BirthTime);
        ASSERT_EQ(x.PlainParam, y.PlainParam);
        ASSERT_EQ(x.Dead, y.Dead);
        // Every parameter's value is compared bit for bit, not only the copied one, so a shifted
        // random draw shows up anywhere.
        ASSERT_EQ(x.Values.size(), y.Values.size());
        for (size_t v = 0; v < x.Values.size(); ++v)
          for (size_t i = 0; i < 3; ++i)
            ASSERT_EQ(std::bit_cast<uint32_t>(x.Values[v].Value[i]), std::bit_cast<uint32_t>(y.Values[v].Value[i]))
                << kCases[c].Name << " particle " << k << " parameter " << v << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace zv
