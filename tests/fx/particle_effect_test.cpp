// Tests of particle templates, particles, systems and effects: defaults, shared and cloned
// morphs, live ranges, stagger, throws, emissions, removal, the finished rule, copies, caps
// and the messages of broken effect files.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fx/particle_effect.h"
#include "tests/fx/fx_fixture.h"

namespace zv {
namespace {

// An effect file around the given sections.
std::string EffectXml(const std::string& attributes, const std::string& functions, const std::string& morphs,
                      const std::string& particles, const std::string& systems) {
  // Sections are written in the order Functions, Morphs, Particles, ParticleSystems. The
  // attributes go into the <ParticleEffect> tag beside Name="Test", which the error messages below
  // quote.
  return "<?xml version=\"1.0\"?>\n<ParticleEffect Name=\"Test\" " + attributes + "><Functions>" + functions +
         "</Functions><Morphs>" + morphs + "</Morphs><Particles>" + particles + "</Particles><ParticleSystems>" +
         systems + "</ParticleSystems></ParticleEffect>";
}

// A broken file throws from LoadFromStream, as BrokenFiles relies on. The effect is not started
// here.
std::unique_ptr<TKelParticleEffect> Load(const std::string& xml) {
  auto effect = std::make_unique<TKelParticleEffect>(1);
  TMemoryStream stream(xml);
  effect->LoadFromStream(&stream);
  return effect;
}

// Starts at time 0 and initialises.
std::unique_ptr<TKelParticleEffect> Started(const std::string& xml) {
  // The effect is started and initialised before the first Update(0). The tests read particles
  // right after this, so the initial particles and any throw at time 0 are already in place when a
  // test starts.
  auto effect = Load(xml);
  effect->Start(0);
  EXPECT_TRUE(effect->Init());
  effect->Update(0);
  return effect;
}

// The particle moves at 100 units per second: 100 units per second along x.
const std::string kMove =
    R"(<Function Name="Move" Dim="2" Type="parabolic"><StartVelocity>(100, 0)</StartVelocity></Function>)";
// The morph is not cloned. Particles that name it share one morph.
const std::string kMoveMorph = R"(<Morph Name="Go" Dim="2"><Functions><Function Name="Move"/></Functions></Morph>)";

// A template with no <Parameter> still gives particles. They sit at the system's Position (40,
// 50), with alpha 1, white colour (255, 255, 255), ColorValue 0 and frame 0.
TEST(ParticleEffect, TemplateWithoutParametersGivesDefaultParticles) {
  auto e = Started(EffectXml("", "", "", R"(<Particle Name="Dot"/>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><Position>(40, 50)</Position><InitParticles>2</InitParticles></ParticleSystem>)"));
  const TKelParticleSystem& s = *e->System(0);
  ASSERT_EQ(s.Count(), 2);
  const TKelParticle& p = *s.Particles[0];
  EXPECT_EQ(p.Position(), (TVect{40, 50, 0}));
  EXPECT_EQ(p.Alpha(), 1);
  EXPECT_EQ(p.Color(), (TVect{255, 255, 255}));
  EXPECT_EQ(p.ColorValue(), 0);
  EXPECT_EQ(p.Frame(), 0);
}

// One morph is shared, but each particle reads it at its own age. At 1000 ms the particles thrown
// at 0, 500 and 1000 are 1 s, 0.5 s and 0 s old, so they sit at x = 100, 50 and 0.
TEST(ParticleEffect, SharedMorphRunsOnEachParticlesOwnTime) {
  auto e = Started(EffectXml("", kMove, kMoveMorph,
                         R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go"/></Particle>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><ThrowInterval>0.5</ThrowInterval><ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>)"));
  e->Update(500);
  e->Update(1000);
  const TKelParticleSystem& s = *e->System(0);
  ASSERT_EQ(s.Count(), 3);  // thrown at 0, 500 and 1000
  EXPECT_NEAR(s.Particles[0]->Position()[0], 100, 1e-3);
  EXPECT_NEAR(s.Particles[1]->Position()[0], 50, 1e-3);
  EXPECT_NEAR(s.Particles[2]->Position()[0], 0, 1e-3);
}

// With ClonedMorph each particle has its own copy, and each copy draws its own point in the
// (0,0)..(100,100) range.
TEST(ParticleEffect, ClonedMorphsDrawTheirOwnRandomValues) {
  const std::string morph =
      R"(<Morph Name="Go" Dim="2"><Functions><Function Name="Move"/></Functions><Properties><Property Name="Position">(0,0)..(100,100)</Property></Properties></Morph>)";
  auto e = Started(EffectXml("", kMove, morph,
                         R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go" ClonedMorph="true"/></Particle>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>3</InitParticles></ParticleSystem>)"));
  const auto& ps = e->System(0)->Particles;
  EXPECT_NE(ps[0]->Position(), ps[1]->Position());
  EXPECT_NE(ps[1]->Position(), ps[2]->Position());
}

// LiveValue gives a box, (0,0) to (150,600), that the Position must stay in. At 1000 ms x = 100 is
// inside. At 2000 ms x = 200 is outside, so the particle dies and the system removes it on that
// same tick. With MinParticles="0" on the effect, Finished then turns true.
TEST(ParticleEffect, LiveRangeKillsAndTheSystemRemovesLater) {
  auto e = Started(EffectXml("MinParticles=\"0\"", kMove, kMoveMorph,
                         R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go"><LiveValue>(0, 0)-(150, 600)</LiveValue></Parameter></Particle>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>1</InitParticles></ParticleSystem>)"));
  e->Update(1000);
  EXPECT_EQ(e->System(0)->Count(), 1);
  EXPECT_FALSE(e->Finished);
  e->Update(2000);  // at x = 200 it dies on this update and is removed on the same tick
  EXPECT_EQ(e->System(0)->Count(), 0);
  EXPECT_TRUE(e->Finished);
}

// Timing 2 makes the path 2000 ms long. InitInterval "/4" divides that by four, giving 500 ms.
// Particle k starts 500 k ms along the path, so its x is 200 * 500 k / 2000 = 50 k.
TEST(ParticleEffect, StaggerAlongThePathWithInitIntervalDividedByN) {
  const std::string path =
      R"(<Function Name="Path" Dim="2" Type="piecewise"><Script>Set Linear; Set Timing 2; Path (0,0) (200,0); Ending Loop;</Script></Function>)";
  const std::string morph = R"(<Morph Name="Go" Dim="2"><Functions><Function Name="Path"/></Functions></Morph>)";
  auto e = Started(EffectXml("", path, morph,
                         R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go" ClonedMorph="true"/></Particle>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>4</InitParticles><InitInterval>/4</InitInterval></ParticleSystem>)"));
  const TKelParticleSystem& s = *e->System(0);
  EXPECT_EQ(s.InitInterval, 500);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.Particles[static_cast<size_t>(k)]->Position()[0], 50 * k, 1e-3) << k;
}

// With throws of 3 every 10 ms and MaxParticles 10, growth stops at 9. The throw that would make
// 12 adds nothing rather than being cut down to fit.
TEST(ParticleEffect, ThrowsStopAtMaxParticlesAndEmissionsPause) {
  auto capped = Started(EffectXml("", "", "", R"(<Particle Name="Dot"/>)",
                              R"(<ParticleSystem Name="S" Template="Dot"><MaxParticles>10</MaxParticles><ThrowInterval>0.01</ThrowInterval><ParticlesPerThrow>3</ParticlesPerThrow></ParticleSystem>)"));
  for (int t = 10; t <= 200; t += 10) capped->Update(t);
  EXPECT_EQ(capped->System(0)->Count(), 9);

  // An emission is 5 throws 100 ms apart: 0, 100, 200, 300, 400. The next emission begins 2000 ms
  // after the last throw of the previous one, at 2400, not at 2000.
  auto bursts = Started(EffectXml("", "", "", R"(<Particle Name="Dot"/>)",
                              R"(<ParticleSystem Name="S" Template="Dot"><EmissionInterval>2</EmissionInterval><ThrowsPerEmission>5</ThrowsPerEmission><ThrowInterval>0.1</ThrowInterval><ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>)"));
  std::vector<int> throws;
  int before = bursts->System(0)->Count();
  // The throw at time 0 already happened inside Started, so it is recorded from the count found
  // before the loop.
  if (before == 1) throws.push_back(0);
  for (int t = 10; t <= 3000; t += 10) {
    bursts->Update(t);
    if (bursts->System(0)->Count() != before) throws.push_back(t);
    before = bursts->System(0)->Count();
  }
  EXPECT_EQ(throws, (std::vector<int>{0, 100, 200, 300, 400, 2400, 2500, 2600, 2700, 2800}));
}

// The eight initial particles outlive MaxLifetime 0.5 s by 1000 ms, yet only three go:
// MinParticles keeps 5. The effect's Lifetime of 1.5 s then finishes it at 1500 ms, even with
// particles left.
TEST(ParticleEffect, MinParticlesKeepsExpiredParticlesAndLifetimeEnds) {
  auto e = Started(EffectXml("Lifetime=\"1.5\"", "", "", R"(<Particle Name="Dot"/>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>8</InitParticles><MinParticles>5</MinParticles><MaxLifetime>0.5</MaxLifetime></ParticleSystem>)"));
  e->Update(1000);
  EXPECT_EQ(e->System(0)->Count(), 5);
  EXPECT_FALSE(e->Finished);
  e->Update(1500);
  EXPECT_TRUE(e->Finished);

  // With no Lifetime and no MinParticles on the effect, an empty system does not finish it, even
  // 100 s in.
  auto endless = Started(EffectXml("", "", "", R"(<Particle Name="Dot"/>)", R"(<ParticleSystem Name="S" Template="Dot"/>)"));
  endless->Update(100000);
  EXPECT_EQ(endless->System(0)->Count(), 0);
  EXPECT_FALSE(endless->Finished);
}

// A's 2000000000 initial particles are cut to kMaxParticlesPerSystem. B's throws of INT32_MAX
// particles add nothing by 5 ms. The sum of both systems stays within kMaxParticlesPerEffect.
TEST(ParticleEffect, CountsAreCapped) {
  auto e = Started(EffectXml("", "", "", R"(<Particle Name="Dot"/>)",
                         R"(<ParticleSystem Name="A" Template="Dot"><InitParticles>2000000000</InitParticles></ParticleSystem>
                            <ParticleSystem Name="B" Template="Dot"><ThrowInterval>0.001</ThrowInterval><ParticlesPerThrow>2147483647</ParticlesPerThrow></ParticleSystem>)"));
  e->Update(5);
  EXPECT_EQ(e->System(0)->Count(), kMaxParticlesPerSystem);
  EXPECT_EQ(e->System(1)->Count(), 0);
  EXPECT_LE(e->System(0)->Count() + e->System(1)->Count(), kMaxParticlesPerEffect);
}

// The effect is only loaded, not started, before the copy. Assign copies the name and Lifetime (2
// s kept as 2000 ms). It copies Resource with the spaces trimmed, and maps OutputMode 1 to
// kOutputAdditive. The copy gets its own functions, found without case as "move", and its systems
// point at its own templates, not the source's.
TEST(ParticleEffect, CopyReadsTheSameEffectAgain) {
  auto e = Load(EffectXml("Lifetime=\"2\"", kMove, kMoveMorph,
                          R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go"/></Particle>)",
                          R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>1</InitParticles><Resource> Spark.png </Resource><OutputMode>1</OutputMode></ParticleSystem>)"));
  TKelParticleEffect copy;
  ASSERT_TRUE(copy.Assign(e.get()));
  EXPECT_EQ(copy.Name(), "Test");
  EXPECT_EQ(copy.Lifetime, 2000);
  ASSERT_EQ(copy.SystemCount(), 1);
  EXPECT_EQ(copy.System(0)->Resource, "Spark.png");
  EXPECT_EQ(copy.System(0)->OutputMode, kOutputAdditive);
  EXPECT_NE(copy.FunctionByName("move"), e->FunctionByName("move"));
  EXPECT_EQ(copy.System(0)->Template, copy.Templates.Template(0));
}

TEST(ParticleEffect, BrokenFiles) {
  struct Case {
    std::string Xml;
    std::string Message;
  };
  // Once the Name attribute has been read, messages name the effect "Test". Before that they use
  // the default name, as the first two cases show.
  const std::string head = "[TKelParticleEffect.AnalyzeXML]: Effect \"Test\" XML description has no ";
  // The sections are checked in a fixed order: Functions, then Morphs, Particles and
  // ParticleSystems. Each case supplies every section before the one it leaves out.
  const Case cases[] = {
      {"<Other/>", "[TKelParticleEffect.AnalyzeXML]: Effect \"KelParticleEffect_Default\" XML description has no <ParticleEffect> tag"},
      {"<ParticleEffect/>", "[TKelParticleEffect.AnalyzeXML]: Tag <ParticleEffect> has no \"Name\" attribute"},
      {"<ParticleEffect Name=\"Test\"><Morphs/></ParticleEffect>", head + "<Functions> tag"},
      {"<ParticleEffect Name=\"Test\"><Functions/></ParticleEffect>", head + "<Morphs> tag"},
      {"<ParticleEffect Name=\"Test\"><Functions/><Morphs/></ParticleEffect>", head + "<Particles> tag"},
      {"<ParticleEffect Name=\"Test\"><Functions/><Morphs/><Particles/></ParticleEffect>", head + "<ParticleSystems> tag"},
      {EffectXml("", "", "", "<Particle/>", ""), "<Particle> tag has no \"Name\" attribute"},
      {EffectXml("", "", "", "", "<ParticleSystem Template=\"A\"/>"), "<ParticleSystem> tag has no \"Name\" attribute"},
      {EffectXml("", "", "", "", "<ParticleSystem Name=\"A\"/>"), "<ParticleSystem> tag has no \"Template\" attribute"},
      {EffectXml("", "", "", R"(<Particle Name="P"><Param/></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Particle> tag contains invalid tag \"Param\""},
      {EffectXml("", "", "", R"(<Particle Name="P"><Parameter Dim="1"/></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Parameter> tag has no \"Name\" attribute"},
      {EffectXml("", "", "", R"(<Particle Name="P"><Parameter Name="Alpha"/></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Parameter> tag has no \"Dim\" attribute"},
      {EffectXml("", "", "", R"(<Particle Name="P"><Parameter Name="Alpha" Dim="1" Morph="Fade"/></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Parameter> tag \"Morph\" attribute contains unknown Morph name \"Fade\""},
      {EffectXml("", "", "", R"(<Particle Name="P"><Parameter Name="Alpha" Dim="1"><Live/></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Parameter> tag contains invalid tag <Live>"},
      {EffectXml("", "", "", R"(<Particle Name="P"><Parameter Name="Alpha" Dim="1"><LiveValue>(0)(1)</LiveValue></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <LiveValue> tag value \"(0)(1)\" has invalid syntax"},
      {EffectXml("", kMove, kMoveMorph, R"(<Particle Name="P"><Parameter Name="Position" Dim="2" Morph="Go"><InitMorphs><Init/></InitMorphs></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <InitMorphs> tag contains invalid tag \"Init\""},
      {EffectXml("", kMove, kMoveMorph, R"(<Particle Name="P"><Parameter Name="Position" Dim="2" Morph="Go"><InitMorphs><InitMorph Name="No"/></InitMorphs></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <InitMorph> tag \"Name\" attribute contains unknown Morph name \"No\""},
      {EffectXml("", kMove, kMoveMorph, R"(<Particle Name="P"><Parameter Name="Position" Dim="2" Morph="Go"><InitMorphs><InitMorph Name="Go"><Property Name="Move.Speed">1</Property></InitMorph></InitMorphs></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Property> tag \"Name\" attribute value \"Move.Speed\" contains unknown parameter name"},
      {EffectXml("", kMove, kMoveMorph, R"(<Particle Name="P"><Parameter Name="Position" Dim="2" Morph="Go"><InitMorphs><InitMorph Name="Go"><Property Name="Spin.a1">1</Property></InitMorph></InitMorphs></Parameter></Particle>)", ""),
       "[TKelParticleTemplate.AddParamTypeByTag]: <Property> tag \"Name\" attribute value \"Spin.a1\" contains unknown Function name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { Load(c.Xml); }), c.Message) << c.Xml;
  // An empty stream and a missing file fail before any tag is read, so both messages carry the
  // default effect name.
  EXPECT_EQ(ErrorOf([] { Load(""); }), "[TKelParticleEffect.LoadFromStream]: Invalid effect \"KelParticleEffect_Default\" XML stream");
  TKelParticleEffect e;
  EXPECT_EQ(ErrorOf([&] { e.LoadFromFile("/nonexistent/efNone.xml"); }),
            "[TKelParticleEffect.LoadFromFile]: Invalid effect \"KelParticleEffect_Default\" XML file name \"/nonexistent/efNone.xml\"");
}

// An InitMorph sets properties of the particle's own morph copy when the particle is born.
// StartVelocity (0, 40) scaled by (2, 2) gives y = 40 * 1 s * 2 = 80 at 1000 ms.
TEST(ParticleEffect, InitMorphsSetTheBirthTimeAndValues) {
  const std::string morph = R"(<Morph Name="Go" Dim="2"><Functions><Function Name="Move" Clone="true"/></Functions></Morph>)";
  auto e = Started(EffectXml("", kMove, morph,
                         R"(<Particle Name="Dot"><Parameter Name="Position" Dim="2" Morph="Go" ClonedMorph="true"><InitMorphs>
                              <InitMorph Name="Go"><Property Name="Move.StartVelocity">(0, 40)</Property><Property Name="Scale">(2, 2)</Property></InitMorph>
                            </InitMorphs></Parameter></Particle>)",
                         R"(<ParticleSystem Name="S" Template="Dot"><InitParticles>1</InitParticles></ParticleSystem>)"));
  e->Update(1000);
  EXPECT_NEAR(e->System(0)->Particles[0]->Position()[1], 80, 1e-3);
}

TEST(ParticleEffect, SharedValuesReusedInATickAreTheValuesEachParticleWouldGet) {
  // Particles born together (initial ones staggered along a shared path, throws of two) and
  // apart (throws every 50 ms); shared morphs of time alone, a shared morph fed by a child
  // morph (whose values are never reused), a 3D morph seen on the screen, and cloned ones. After
  // each tick every particle's values must be what updating it alone gives, and what the draw
  // reads of it the same values.
  const std::string functions = kMove + R"(
      <Function Name="Wave" Dim="1" Type="periodic"><XParam>0.4*sin(5*t)+0.5</XParam></Function>
      <Function Name="Path" Dim="2" Type="piecewise"><Script>Set Timing 0.3; Path (0,0) (60,20) (0,40); Ending Loop;</Script></Function>
      <Function Name="Orbit" Dim="3" Type="periodic"><XParam>30*sin(2*t)</XParam><YParam>20*cos(2*t)</YParam><ZParam>40*sin(t)</ZParam></Function>
      <Function Name="Tint" Dim="3" Type="parabolic"><StartPosition>(10, 20, 30)</StartPosition><StartVelocity>(50, 0, 5)</StartVelocity></Function>
      <Function Name="Spin" Dim="1" Type="periodic"><XParam>sin(t)</XParam></Function>)";
  const std::string morphs = kMoveMorph + R"(
      <Morph Name="Fade" Dim="1"><Functions><Function Name="Wave"/></Functions></Morph>
      <Morph Name="Along" Dim="2"><Functions><Function Name="Path"/></Functions><Properties><Property Name="Scale">(1.5, 1)</Property></Properties></Morph>
      <Morph Name="Round" Dim="3"><Functions><Function Name="Orbit"/></Functions></Morph>
      <Morph Name="Warm" Dim="3"><Functions><Function Name="Tint"/></Functions></Morph>
      <Morph Name="Turn" Dim="1"><Functions><Function Name="Spin"/></Functions></Morph>
      <Morph Name="Fed" Dim="1"><Functions><Function Name="Wave" Clone="true"/></Functions><Properties><Property Name="Wave.g1">Turn</Property></Properties></Morph>
      <Morph Name="Own" Dim="2"><Functions><Function Name="Move" Clone="true"/></Functions><Properties><Property Name="Position">(0, 0)..(50, 50)</Property></Properties></Morph>)";
  const std::string particles = R"(
      <Particle Name="A"><Parameter Name="Position" Dim="2" Morph="Along"/><Parameter Name="Alpha" Dim="1" Morph="Fade"/><Parameter Name="Color" Dim="3" Morph="Warm"/></Particle>
      <Particle Name="B"><Parameter Name="Position" Dim="2" Morph="Round"/><Parameter Name="Alpha" Dim="1" Morph="Fade"/><Parameter Name="ColorValue" Dim="1" Morph="Fade"/></Particle>
      <Particle Name="C"><Parameter Name="Position" Dim="2" Morph="Own" ClonedMorph="true"/><Parameter Name="Alpha" Dim="1" Morph="Fed"/><Parameter Name="Size" Dim="2" Morph="Go"/></Particle>)";
  const std::string systems = R"(
      <ParticleSystem Name="SA" Template="A"><InitParticles>4</InitParticles><InitInterval>0.1</InitInterval><ThrowInterval>0.05</ThrowInterval><ParticlesPerThrow>2</ParticlesPerThrow><MaxParticles>40</MaxParticles></ParticleSystem>
      <ParticleSystem Name="SB" Template="B"><Position>(100, 100)</Position><InitParticles>3</InitParticles><ThrowInterval>0.07</ThrowInterval><ParticlesPerThrow>1</ParticlesPerThrow></ParticleSystem>
      <ParticleSystem Name="SC" Template="C"><InitParticles>3</InitParticles><ThrowInterval>0.05</ThrowInterval><ParticlesPerThrow>2</ParticlesPerThrow></ParticleSystem>)";
  auto e = Started(EffectXml("", functions, morphs, particles, systems));
  // Ticks come every 16 ms up to 1200 ms, so throws at 50 ms and 70 ms intervals fall between
  // ticks as well as on them.
  for (int64_t t = 16; t <= 1200; t += 16) {
    e->Update(t);
    for (int32_t i = 0; i < e->SystemCount(); ++i) {
      TKelParticleSystem& s = *e->System(i);
      // Every system must still have particles at each tick, so the checks below never run over an
      // empty system.
      ASSERT_GT(s.Count(), 0);
      for (const auto& p : s.Particles) {
        // What the draw reads is what the values are.
        const TParticleLook& look = p->Look;
        // The seven drawn fields are compared exactly as one array, so any rounding or stale value
        // in the look fails the test.
        ASSERT_EQ((std::array<float, 7>{look.X, look.Y, look.Alpha, look.Red, look.Green, look.Blue, look.Fade}),
                  (std::array<float, 7>{p->Position()[0], p->Position()[1], p->Alpha(), p->Color()[0], p->Color()[1],
                                        p->Color()[2], p->ColorValue()}))
            << s.Name() << " particle " << p->Index << " at " << t;
        ASSERT_EQ(look.Frame, p->Frame());
        // A dead particle is only checked for its look: updating it alone again is not required to
        // give the same values.
        if (p->Dead) continue;
        // Values are copied before the lone Update at the same time and system position. Then
        // ASSERT_EQ demands that each reused value is bit for bit what the particle computes on
        // its own.
        std::vector<TVect> ticked;
        for (const TKelParticle::TValue& v : p->Values) ticked.push_back(v.Value);
        p->Update(t, s.Position);
        for (size_t k = 0; k < ticked.size(); ++k)
          ASSERT_EQ(ticked[k], p->Values[k].Value) << s.Name() << " particle " << p->Index << " parameter " << k << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace zv
