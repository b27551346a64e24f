// Damaged interface files, overlays and scripts: cut, flipped and spliced copies of the
// fixture must load (or fail with the library's exception), and the result must survive
// being shown, drawn, clicked and deleted. Run under the sanitizers, this is where a read
// outside a buffer or a dangling widget would show.
#include <gtest/gtest.h>

#include <random>

#include "ui/widgets/forms/kel_form.h"
#include "ui_fixture.h"

namespace zv::test {
namespace {

std::string Damage(const std::string& text, std::mt19937& rng) {
  std::string s = text;
  std::uniform_int_distribution<size_t> at(0, s.size() - 1);
  switch (rng() % 4) {
    case 0:  // cut short
      s.resize(at(rng));
      break;
    case 1:  // flip some bytes
      for (int i = 0; i < 8; ++i) s[at(rng)] = static_cast<char>(rng());
      break;
    case 2: {  // swap two pieces
      const size_t a = at(rng);
      const size_t b = at(rng);
      const size_t n = std::min<size_t>(200, s.size() - std::max(a, b));
      for (size_t i = 0; i < n; ++i) std::swap(s[a + i], s[b + i]);
      break;
    }
    default: {  // characters the scanners treat specially
      const char* specials[] = {"\"", ";", "<", ">", "</p>", "<o c=\"TKelForm\">", "%s9", "\xFF"};
      for (int i = 0; i < 6; ++i) s.insert(at(rng), specials[rng() % 8]);
      break;
    }
  }
  return s;
}

void Exercise(TKelInterfaceEngine& ui) {
  for (const auto& object : ui.Objects())
    if (dynamic_cast<TKelForm*>(object.get()) != nullptr && object->Parent() == nullptr)
      ui.ShowModal(object->Name());
  ui.Draw();
  for (int y = 0; y < 600; y += 37)
    for (int x = 0; x < 800; x += 53) {
      ui.MouseMove(kShiftLeftButton, x, y);
      ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, x, y);
      ui.MouseUp(TMouseButton::mbLeft, 0, x, y);
    }
  int32_t tab = kKeyTab;
  ui.KeyDown(tab, 0);
  ui.Tick(1000);
  TRects rects;
  ui.CollectRedrawRects(rects);
  ui.CollectAllRects(rects);
  ui.Draw();
  // Deleting in file order takes forms before their children.
  while (ui.ObjectCount() > 0) ui.DeleteObject(ui.Object(0)->Name());
}

TEST(DamagedFiles, NeverCrashTheEngine) {
  const std::string original = ReadFixture("TestInterface.li");
  std::mt19937 rng(20240611);
  int mostlyLoaded = 0;
  for (int round = 0; round < 120; ++round) {
    TRecordingUi ui;
    ui.AddFont("TestFont", 9, SimpleMetrics());
    ui.Ui.HostMethods.Add("WTitle_BPlay_MouseUp", [&] { ui.Ui.HideModalList(); });
    KelLog().Enabled = false;  // thousands of expected complaints
    const std::string text = Damage(original, rng);
    try {
      ui.LoadText(text);
      if (ui.Ui.ObjectCount() > 10) ++mostlyLoaded;
      TMemoryStream overlay(Damage(original, rng));
      ui.Ui.LoadPropsFromStream(overlay);
      ui.Ui.RestoreModProps();
    } catch (const TKelException&) {
      // A failure the library reports is fine; what was loaded is still exercised.
    }
    try {
      ui.Ui.AddScript("W", Damage("ShowModal Form=\"WOptions\";SetProp Object=\"WTitle_LScore\" "
                                  "Prop=\"Caption\" Value=\"A;B\";ExecMethod Method=\"WTitle_BPlay_MouseUp\";",
                                  rng));
      ui.Ui.RunScripts();
    } catch (const TKelException&) {
    }
    try {
      Exercise(ui.Ui);
    } catch (const TKelException&) {
    }
    KelLog().Enabled = true;
  }
  EXPECT_GT(mostlyLoaded, 20);  // the damage leaves enough standing to exercise
}

}  // namespace
}  // namespace zv::test
