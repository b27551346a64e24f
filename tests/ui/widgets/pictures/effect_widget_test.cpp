// The effect widget: loading from disk, starting after the form's pause, ending with the
// effect's lifetime, restarting, chaining after another widget, stopping with the form.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/file_save.h"
#include "fx/particle_effect.h"
#include "tests/ui/ui_fixture.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/pictures/kel_effect.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// Writes a minimal effect file: one particle system of 2 initial particles drawing PartGlow16.png,
// with the given name and lifetime. It returns the file's path and fails the test if saving fails.
std::string EffectFile(const fs::path& dir, const std::string& name, const std::string& lifetime) {
  const std::string text = "<ParticleEffect Name=\"" + name + "\" Lifetime=\"" + lifetime +
                           "\"><Functions/><Morphs/><Particles><Particle Name=\"P\"/></Particles><ParticleSystems>"
                           "<ParticleSystem Name=\"S\" Template=\"P\"><InitParticles>2</InitParticles>"
                           "<Resource>PartGlow16.png</Resource></ParticleSystem></ParticleSystems></ParticleEffect>";
  const fs::path file = dir / (name + ".xml");
  EXPECT_TRUE(SaveFileAtomically(file, std::string_view(text)));
  return file.string();
}

class EffectWidget : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps the directories of concurrent test runs apart. TearDown removes the
    // directory with its files.
    dir = fs::temp_directory_path() / ("zv_effect_widget_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    form = ui.Add<TKelForm>("WForm", "Screen");
    first = ui.Add<TKelEffect>("WForm_EFirst", "WForm");
    second = ui.Add<TKelEffect>("WForm_ESecond", "WForm");
    form->CollectChildren();
    ui.Set("WForm_EFirst", "Visible", "True");
    ui.Set("WForm_ESecond", "Visible", "True");
    form->SetVisible(true);
    // StartTime 5000 is the time each widget's PauseBeforeStart counts from.
    form->StartTime = 5000;
  }
  void TearDown() override { fs::remove_all(dir); }

  TRecordingUi ui;
  fs::path dir;
  TKelForm* form = nullptr;
  TKelEffect* first = nullptr;
  TKelEffect* second = nullptr;
};

TEST_F(EffectWidget, StartsAfterThePauseEndsWithItsLifetimeAndRestarts) {
  ui.Set("WForm_EFirst", "PauseBeforeStart", "1000");
  ui.Set("WForm_EFirst", "ReStartTime", "200");
  ui.Set("WForm_EFirst", "LoadEffect", EffectFile(dir, "efGlow", "0.5"));
  ASSERT_NE(first->Effect, nullptr);
  // The effect is loaded before any tick but stays at StartTime 0 until the pause has passed.
  EXPECT_EQ(first->Effect->StartTime, 0);  // loaded, waiting
  EXPECT_EQ(first->GetPictures(), "PartGlow16.png");
  first->EffectTick(5999);
  EXPECT_FALSE(first->Started);
  // 5000 + a pause of 1000 = 6000, the first tick that starts it.
  first->EffectTick(6000);
  EXPECT_TRUE(first->Started);
  EXPECT_EQ(first->Effect->StartTime, 6000);
  EXPECT_EQ(first->Effect->ParticleCount, 2);
  // A lifetime of "0.5" ends 500 after 6000. The effect is released, but Started stays true.
  first->EffectTick(6500);  // its lifetime has passed: stopped
  EXPECT_EQ(first->Effect, nullptr);
  EXPECT_TRUE(first->Started);
  first->EffectTick(6699);
  EXPECT_EQ(first->Effect, nullptr);
  first->EffectTick(6700);  // 6000 + 500 + 200: loaded and started again
  ASSERT_NE(first->Effect, nullptr);
  EXPECT_EQ(first->Effect->StartTime, 6700);
}

TEST_F(EffectWidget, AChainedEffectWaitsForThePreviousOne) {
  ui.Set("WForm_EFirst", "LoadEffect", EffectFile(dir, "efOne", "1"));
  ui.Set("WForm_ESecond", "PrevEffectName", "WForm_EFirst");
  ui.Set("WForm_ESecond", "LoadEffect", EffectFile(dir, "efTwo", "1"));
  // PrevEffectName is resolved to the first widget itself.
  ASSERT_EQ(second->PrevEffect, first);
  first->EffectTick(5000);
  second->EffectTick(5000);
  EXPECT_TRUE(first->Started);
  // With no pause the second would start at once; it waits because the first effect still runs.
  EXPECT_FALSE(second->Started);
  // efOne's lifetime of 1 ends at 5000 + 1000, so the second starts on the same tick.
  first->EffectTick(6000);  // ended
  second->EffectTick(6000);
  EXPECT_TRUE(second->Started);
  EXPECT_EQ(second->Effect->StartTime, 6000);
}

TEST_F(EffectWidget, HidingTheFormStopsItAndAMissingFileStartsNothing) {
  ui.Set("WForm_EFirst", "LoadEffect", EffectFile(dir, "efLong", "10"));
  first->EffectTick(5000);
  ASSERT_TRUE(first->Started);
  // Hiding the form releases the effect and clears Started, so showing the form again replays the
  // sequence.
  form->SetVisible(false);
  EXPECT_EQ(first->Effect, nullptr);
  EXPECT_FALSE(first->Started);
  form->SetVisible(true);
  form->StartTime = 8000;
  first->EffectTick(8000);  // the sequence plays again
  ASSERT_NE(first->Effect, nullptr);
  EXPECT_EQ(first->Effect->StartTime, 8000);

  // A file that does not exist loads no effect.
  ui.Set("WForm_ESecond", "LoadEffect", (dir / "efNone.xml").string());
  EXPECT_EQ(second->Effect, nullptr);
  second->EffectTick(9000);
  // The tick still marks the widget as started, with no effect behind it.
  EXPECT_TRUE(second->Started);
  EXPECT_EQ(second->Effect, nullptr);
}

}  // namespace
}  // namespace zv::test
