// The widgets' work in a frame: a grid of 10,000 rows scrolled by the wheel and redrawn, and a
// memo holding 100 KB of text typed into and erased at its middle and redrawn. Both draw
// through the surface engine with a bitmap font, as the game does. Goal: each frame's widget
// work under 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/widgets/inputs/kel_memo.h"

namespace zv {
namespace {

// The printable ASCII characters, 7 pixels wide, on a 16-pixel font whose picture is opaque.
struct TBenchWorld {
  TSurfEngine Surfaces;
  TKelFontEngine Fonts;
  // Declared after Surfaces because it is built from it; members are constructed in declaration
  // order, so moving this above Surfaces would hand it an unbuilt engine.
  SurfGraphic Graphic{Surfaces};
  TKelInterfaceEngine Ui;
  // Set by the constructor from the interface engine's lookup of "WBench"; Add calls through it,
  // so it must be filled before any widget is added.
  TKelForm* Form = nullptr;

  TBenchWorld() {
    Surfaces.Create(PixelFormat32(), 800, 600);
    Surfaces.CreateEmptySurface("MemorySurface", 800, 600);
    // One 7-pixel cell for each of 96 character slots, so the font picture is 7 * 96 = 672 pixels
    // wide and as tall as the font.
    Surfaces.CreateEmptySurface("BenchFont.png", 7 * 96, 16);
    TSurface& glyphs = *Surfaces.FindSurface("BenchFont.png");
    glyphs.AlphaPitch = glyphs.Width;
    // Row pitch equals the width, so the alpha plane holds 672 * 16 = 10752 bytes, all set to 255.
    glyphs.Alpha.assign(static_cast<size_t>(glyphs.Width) * glyphs.Height, 255);
    Graphic.FontEngine = &Fonts;
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
    auto font = std::make_unique<TKelFont>();
    // The raw pointer is taken before the move, because the unique_ptr is empty once AddObject has
    // taken it.
    TKelFont* f = font.get();
    Fonts.AddObject(std::move(font));
    f->SetName("Bench");
    f->Height = 16;
    f->Picture = "BenchFont.png";
    std::string metrics;
    // Builds comma-separated records for characters 32 to 126 with no leading comma; the second
    // field is the cell's left edge, (c - 32) * 7, so 'A' (65) gives "65:231:0:0:6:1".
    for (int c = 32; c < 127; ++c)
      metrics += (metrics.empty() ? "" : ",") + std::to_string(c) + ":" + std::to_string((c - 32) * 7) + ":0:0:6:1";
    f->SetMetrics(metrics);
    Ui.AddObject("WBench", "Screen", "TKelForm");
    Form = Ui.GetObjectAs<TKelForm>("WBench");
    Ui.SetObjectProperty("WBench", "Width", "800");
    Ui.SetObjectProperty("WBench", "Height", "600");
    Ui.SetObjectProperty("WBench", "Visible", "True");
  }
  // Each addition is followed by SetParents and the form's CollectChildren; the benchmarks call
  // Add before setting any of the widget's properties.
  void Add(const std::string& name, const std::string& cls) {
    Ui.AddObject(name, "WBench", cls);
    Ui.SetParents();
    Form->CollectChildren();
  }
  void Set(const std::string& name, const std::string& prop, const std::string& value) {
    Ui.SetObjectProperty(name, prop, value);
  }
};

void BM_GridOf10000RowsScrolledAndRedrawn(benchmark::State& state) {
  TBenchWorld world;
  world.Add("WBench_GRows", "TKelGrid");
  for (auto [prop, value] : {std::pair{"Width", "400"}, {"Height", "410"}, {"RowsHeight", "20"},
                             {"BorderWidth", "5"}, {"Visible", "True"}})
    world.Set("WBench_GRows", prop, value);
  // The two columns, 250 + 140 = 390 pixels, use the Bench font set up by TBenchWorld.
  world.Set("WBench_GRows", "AddColumns", "Width=\"250\" FontName=\"Bench\";Width=\"140\" FontName=\"Bench\";");
  auto& grid = *world.Ui.GetObjectAs<TKelGrid>("WBench_GRows");
  // Row i holds two cells; for i = 3 they read "Player number 3" and "111" (3 * 37).
  for (int i = 0; i < 10000; ++i)
    world.Set("WBench_GRows", "AddCells",
              "Text=\"Player number " + std::to_string(i) + "\";Text=\"" + std::to_string(i * 37) + "\";");
  grid.SetFocused(true);
  int step = -kWheelDelta;
  for (auto _ : state) {
    bool handled = false;
    grid.MouseWheel(0, step, TPoint{10, 10}, handled);
    // The check runs after the move, so the wheel reverses at row 0 or at LastRow and every later
    // iteration keeps scrolling.
    if (grid.Position() == 0 || grid.Position() == grid.LastRow()) step = -step;
    // Inside the timed loop, so its cost counts as part of the frame.
    world.Ui.ClearScripts();
    grid.Draw();
  }
  state.counters["rows"] = grid.RowCount;
}
BENCHMARK(BM_GridOf10000RowsScrolledAndRedrawn)->Unit(benchmark::kMicrosecond);

void BM_MemoOf100KBEditedAtItsMiddle(benchmark::State& state) {
  TBenchWorld world;
  world.Add("WBench_MText", "TKelMemo");
  for (auto [prop, value] : {std::pair{"Width", "500"}, {"Height", "400"}, {"FontName", "Bench"}, {"Visible", "True"}})
    world.Set("WBench_MText", prop, value);
  auto& memo = *world.Ui.GetObjectAs<TKelMemo>("WBench_MText");
  std::u16string text;
  while (text.size() < 100 * 1024) text += u"Lanterns light the night garden where gems ride the tray. ";
  memo.SetCaption(text);
  memo.SetFocused(true);
  int32_t home = kKeyHome;
  memo.KeyDown(home, kShiftCtrl);
  // 600 Down presses before timing put the caret well away from both ends, so each edit lands
  // inside the text.
  for (int32_t i = 0; i < 600; ++i) {
    int32_t down = kKeyDown;
    memo.KeyDown(down, 0);
  }
  bool typing = true;
  for (auto _ : state) {
    if (typing) {
      char16_t k = u'x';
      memo.KeyPress(k);
    } else {
      int32_t back = kKeyBack;
      memo.KeyDown(back, 0);
    }
    // Alternating one typed 'x' with one Back keeps the caption swinging between two lengths, so
    // every iteration works on text of the same size.
    typing = !typing;
    memo.Draw();
  }
  state.counters["chars"] = static_cast<double>(memo.Caption().size());
  state.counters["lines"] = static_cast<double>(memo.Lines.size());
}
BENCHMARK(BM_MemoOf100KBEditedAtItsMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
