// Tests of the particle effects as the effects manager runs them: the loader, starting,
// ticking, the views the drawing reads, path copies with "FPath", and repeatable seeds.
#include <gtest/gtest.h>

#include <string>

#include "shell/effects/particle_screen_effect.h"

namespace zv {
namespace {

// One system of three "Spark" particles: Position starts at random in (-3,-3)..(3,3) and follows
// "FPath" through the "Go" morph, which each particle gets a copy of (ClonedMorph); Alpha follows
// the constant 0.5 of "Fade". Lifetime="1" is read as 1000 ms, and OutputMode 1 as additive
// drawing, as the tests below check.
const char* kFlight = R"(<ParticleEffect Name="Flight" Lifetime="1">
  <Functions>
    <Function Name="FPath" Dim="2" Type="piecewise"><Script>Set Linear; Path (0,0) (10,10);</Script></Function>
    <Function Name="Fade" Dim="1" Type="constant"><Value>0.5</Value></Function>
  </Functions>
  <Morphs>
    <Morph Name="Go" Dim="2"><Functions><Function Name="FPath"/></Functions><Properties><Property Name="Position">(-3,-3)..(3,3)</Property></Properties></Morph>
    <Morph Name="Half" Dim="1"><Functions><Function Name="Fade"/></Functions></Morph>
  </Morphs>
  <Particles><Particle Name="Spark">
    <Parameter Name="Position" Dim="2" Morph="Go" ClonedMorph="true"/>
    <Parameter Name="Alpha" Dim="1" Morph="Half"/>
  </Particle></Particles>
  <ParticleSystems><ParticleSystem Name="S" Template="Spark">
    <InitParticles>3</InitParticles><Resource>PartGlow16.png</Resource><OutputMode>1</OutputMode><FrameCount>1</FrameCount>
  </ParticleSystem></ParticleSystems>
</ParticleEffect>)";

// The loader is made for one seed, then called with the effect text and its file name.
std::unique_ptr<IScreenEffect> LoadFlight(uint64_t seed) {
  return MakeParticleEffectLoader(seed)(TMemoryStream(std::string(kFlight)), "efFlight.xml");
}

// Gathers the particles of every system into one list, checking on the way that each system draws
// its picture additively.
std::vector<TParticleView> Particles(const IScreenEffect& effect) {
  std::vector<TParticleView> all;
  effect.ForEachSystem([&](const TParticleSystemView& s) {
    EXPECT_EQ(s.Picture, "PartGlow16.png");
    EXPECT_EQ(s.DrawKind, kParticleAdditive);
    all.insert(all.end(), s.Particles.begin(), s.Particles.end());
  });
  return all;
}

// The effect ends once the clock reaches start plus lifetime: 10000 + 1000 = 11000, so 10999 is
// still running.
TEST(ParticleScreenEffect, RunsOnTheGivenClockAndEndsWithItsLifetime) {
  auto effect = LoadFlight(5);
  EXPECT_EQ(effect->LifeTime(), 1000);
  effect->SetStartTime(10000);
  effect->Start();
  ASSERT_EQ(Particles(*effect).size(), 3u);
  EXPECT_DOUBLE_EQ(Particles(*effect)[0].Alpha, 0.5);
  effect->Tick(10999);
  EXPECT_FALSE(effect->Ended());
  effect->Tick(11000);
  EXPECT_TRUE(effect->Ended());
}

// Only the copy gets the new path; a function that is not a path, or a script that does not parse,
// is refused and the path set before stays. At 500 ms the line from (100,200) to (200,300) is
// halfway, at (150,250); the 3.01 margin covers each particle's random start offset of up to 3 on
// each axis.
TEST(ParticleScreenEffect, PathCopiesFollowTheirOwnScript) {
  auto templ = LoadFlight(5);
  auto flight = templ->Clone();
  ASSERT_NE(flight, nullptr);
  EXPECT_TRUE(flight->SetFunctionScript("FPath", "Set Linear; Set Timing 1; Path (100,200) (200,300); Ending Stop (200,300);"));
  EXPECT_FALSE(flight->SetFunctionScript("Fade", "Path (0,0) (1,1);"));  // not a path
  EXPECT_FALSE(flight->SetFunctionScript("FPath", "Path (0,;"));          // broken: kept
  flight->SetStartTime(0);
  flight->Start();
  flight->Tick(500);
  for (const TParticleView& p : Particles(*flight)) {
    EXPECT_NEAR(p.X, 150, 3.01);
    EXPECT_NEAR(p.Y, 250, 3.01);
  }
}

// The seed alone decides the random starting positions, so equal seeds match and a different seed
// moves the second particle.
TEST(ParticleScreenEffect, TheSameSeedGivesTheSameEffects) {
  auto a = LoadFlight(42), b = LoadFlight(42), c = LoadFlight(43);
  for (IScreenEffect* e : {a.get(), b.get(), c.get()}) e->Start();
  EXPECT_EQ(Particles(*a)[1].X, Particles(*b)[1].X);
  EXPECT_NE(Particles(*a)[1].X, Particles(*c)[1].X);
}

}  // namespace
}  // namespace zv
