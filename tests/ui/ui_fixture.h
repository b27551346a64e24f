// Helpers of the interface toolkit tests: a drawing interface that records every call,
// fonts made from a metrics text, the hand-drawn test font turned into its glyph picture,
// and a whole small world (surface engine, SurfGraphic, fonts, interface engine) that
// composes "MemorySurface" from tests/fixtures/ui and can save it as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/pictures/png_codec.h"
#include "render/surf_engine.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui_test_widgets.h"

namespace zv::test {

inline std::string FixturePath(const std::string& name) {
  return std::string(ZV_TEST_FIXTURES) + "/ui/" + name;
}

inline std::string ReadFixture(const std::string& name) {
  std::string text;
  std::string error;
  EXPECT_TRUE(ReadWholeFile(FixturePath(name), text, &error)) << error;
  return text;
}

// Whether the library log got a line ending with the text since it was last cleared.
inline bool LogHas(const std::string& text) {
  for (const std::string& line : KelLog().RecentLines())
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
      return true;
  return false;
}

// ---- A drawing interface that records ----------------------------------------------------------

struct TDrawCall {
  std::string Picture;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Alpha = 0;
  bool HasSrcRect = false;
  TRect SrcRect;
};

struct TTextCall {
  std::string Picture;
  std::vector<TGlyphRequest> Glyphs;  // the placements ExtDraw was asked to draw
};

class TRecordingGraphic : public IKelGraphic {
public:
  TKelFontEngine* Fonts = nullptr;
  std::map<std::string, std::pair<int32_t, int32_t>> PictureSizes;
  int32_t ScreenW = 800;
  int32_t ScreenH = 600;

  std::vector<TDrawCall> Draws;
  std::vector<TDrawCall> Silhouettes;  // pictures drawn in one colour
  std::vector<TTextCall> Texts;
  std::vector<std::pair<std::string, int32_t>> Sounds;
  std::vector<TDrawCall> BumpCalls;
  std::vector<std::string> PostForms;
  std::vector<TRect> Rects;

  void Forget() {
    Draws.clear();
    Silhouettes.clear();
    Texts.clear();
    Sounds.clear();
    BumpCalls.clear();
    PostForms.clear();
    Rects.clear();
  }
  // The placements' X positions of every text call, in order.
  std::vector<int32_t> GlyphXs() const {
    std::vector<int32_t> xs;
    for (const auto& t : Texts)
      for (const auto& g : t.Glyphs) xs.push_back(g.DestX);
    return xs;
  }
  size_t GlyphCount() const {
    size_t n = 0;
    for (const auto& t : Texts) n += t.Glyphs.size();
    return n;
  }
  std::vector<std::string> DrawnPictures() const {
    std::vector<std::string> names;
    for (const auto& d : Draws) names.push_back(d.Picture);
    return names;
  }

  void DrawKelInterfaceEffect(const TKelParticleEffect*, int32_t, int32_t, const TRect*, uint8_t,
                              uint32_t, uint8_t) override {}
  void Draw(std::string_view picture, std::string_view, TBlendingMode, int32_t x, int32_t y,
            uint8_t alpha, const TRect* srcRect) override {
    Draws.push_back({std::string(picture), x, y, alpha, srcRect != nullptr, srcRect != nullptr ? *srcRect : TRect{}});
  }
  void DrawBumpMap(std::string_view picture, std::string_view bump, int32_t x, int32_t y) override {
    BumpCalls.push_back({std::string(picture) + "|" + std::string(bump), x, y, 0, false, TRect{}});
  }
  void DrawRect(std::string_view, const TRect& rect, uint32_t, uint8_t, bool) override {
    Rects.push_back(rect);
  }
  void DrawLine(std::string_view, int32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t) override {}
  void ExtDraw(std::string_view picture, int32_t count) override {
    TTextCall call{std::string(picture), {}};
    if (Fonts != nullptr)
      call.Glyphs.assign(Fonts->Glyphs.begin(), Fonts->Glyphs.begin() + count);
    Texts.push_back(std::move(call));
  }
  void DrawColoredAlpha(std::string_view picture, std::string_view, int32_t x, int32_t y, uint32_t,
                        uint8_t alpha) override {
    Silhouettes.push_back({std::string(picture), x, y, alpha, false, TRect{}});
  }
  void GetPictureSize(int32_t& w, int32_t& h, std::string_view picture) override {
    w = 0;
    h = 0;
    auto it = PictureSizes.find(std::string(picture));
    if (it == PictureSizes.end()) return;
    w = it->second.first;
    h = it->second.second;
  }
  void GetScreenSize(int32_t& w, int32_t& h) override {
    w = ScreenW;
    h = ScreenH;
  }
  void PlaySound(std::string_view sound, int32_t volume) override {
    Sounds.emplace_back(std::string(sound), volume);
  }
  void PostFormDraw(std::string_view name) override { PostForms.emplace_back(name); }
  void LowExtDraw(std::string_view picture, const TRect& srcRect, std::string_view, int32_t x, int32_t y,
                  uint32_t, uint8_t alpha) override {
    Silhouettes.push_back({std::string(picture), x, y, alpha, true, srcRect});
  }
};

// An interface engine with fonts, wired to a recording drawing interface. Widgets are made
// with Add and set by property name, as the loader does.
struct TRecordingUi {
  TRecordingGraphic Graphic;
  TKelFontEngine Fonts;
  TKelInterfaceEngine Ui;

  TRecordingUi() {
    Graphic.Fonts = &Fonts;
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
    RegisterTestWidgets();
    KelLog().ShowMessage = nullptr;
    KelLog().ClearRecent();
  }
  // A font whose every listed character has the advance given in the metrics text.
  TKelFont* AddFont(const std::string& name, int height, const std::string& metrics) {
    auto font = std::make_unique<TKelFont>();
    TKelFont* f = font.get();
    Fonts.AddObject(std::move(font));
    f->SetName(name);
    f->Height = height;
    f->Picture = name + ".png";
    f->SetMetrics(metrics);
    return f;
  }
  template <class T>
  T* Add(const std::string& name, const std::string& parent) {
    const int index = Ui.AddObject(name, parent, std::string(T::ClassInfo().Name));
    EXPECT_GE(index, 0) << name;
    Ui.SetParents();
    return dynamic_cast<T*>(Ui.Object(index));
  }
  void Set(const std::string& object, const std::string& prop, const std::string& value) {
    Ui.SetObjectProperty(object, prop, value);
  }
  void LoadText(const std::string& text) {
    TMemoryStream stream(text);
    Ui.LoadFromStream(stream);
  }
};

// Blank of advance 4 and the letters A to Z of advance 6 (Before 0, Width 5, After 1), at
// X = 10 * (letter index), all on a 10-pixel-high font.
inline std::string SimpleMetrics() {
  std::string m = "32:0:0:0:4:0";
  for (int c = 'A'; c <= 'Z'; ++c) m += "," + std::to_string(c) + ":" + std::to_string((c - 'A' + 1) * 10) + ":0:0:5:1";
  return m;
}

// ---- The hand-drawn test font -----------------------------------------------------------------

struct TArtGlyph {
  int Code = 0;
  std::vector<std::string> Rows;
};

// Reads TestFont.txt (see tests/fixtures/ui/README.md).
inline std::vector<TArtGlyph> ReadFontArt() {
  std::vector<TArtGlyph> glyphs;
  std::istringstream in(ReadFixture("TestFont.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.rfind("glyph ", 0) == 0) {
      glyphs.push_back({std::stoi(line.substr(6), nullptr, 16), {}});
      continue;
    }
    if (line.find_first_not_of("#.") != std::string::npos) continue;  // a comment
    if (!glyphs.empty() && glyphs.back().Rows.size() < 7) glyphs.back().Rows.push_back(line);
  }
  return glyphs;
}

inline void PutPixel(TSurface& s, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  const uint32_t v = b | (g << 8) | (uint32_t{r} << 16);
  std::memcpy(s.Pixels.data() + static_cast<size_t>(y) * s.Pitch + static_cast<size_t>(x) * 4, &v, 4);
}

// The glyph picture "TestFont.png" on a 32-bit surface engine.
inline void AddTestFontPicture(TSurfEngine& surfaces) {
  const std::vector<TArtGlyph> glyphs = ReadFontArt();
  const int width = 6 * static_cast<int>(glyphs.size());
  ASSERT_TRUE(surfaces.CreateEmptySurface("TestFont.png", width, 9));
  TSurface& s = *surfaces.FindSurface("TestFont.png");
  s.AlphaPitch = width;
  s.Alpha.assign(static_cast<size_t>(width) * 9, 0);
  for (size_t k = 0; k < glyphs.size(); ++k)
    for (size_t r = 0; r < glyphs[k].Rows.size(); ++r)
      for (size_t c = 0; c < glyphs[k].Rows[r].size(); ++c) {
        const int x = static_cast<int>(6 * k + c);
        const int y = static_cast<int>(r) + 1;
        PutPixel(s, x, y, 255, 255, 255);
        if (glyphs[k].Rows[r][c] == '#') s.Alpha[static_cast<size_t>(y) * width + x] = 255;
      }
}

// ---- The fixture world ----------------------------------------------------------------------------

// A picture of one colour with a darker one-pixel border and an alpha plane; corner pixels
// transparent when rounded.
inline void AddPanel(TSurfEngine& surfaces, const std::string& name, int w, int h, uint8_t r,
                     uint8_t g, uint8_t b, bool rounded = false) {
  ASSERT_TRUE(surfaces.CreateEmptySurface(name, w, h));
  TSurface& s = *surfaces.FindSurface(name);
  s.AlphaPitch = w;
  s.Alpha.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      if (border)
        PutPixel(s, x, y, r / 2, g / 2, b / 2);
      else
        PutPixel(s, x, y, r, g, b);
    }
  if (rounded) {
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      s.Alpha[static_cast<size_t>(y) * w + x] = 0;
  }
}

// The colours of the fixture pictures, where tests look for them.
inline constexpr uint32_t kTitleBackColor = 0x4A2A24;   // 0x00BBGGRR: indigo
inline constexpr uint32_t kButtonNormalColor = 0x1E4A78;  // dark wood
inline constexpr uint32_t kButtonOverColor = 0x2E6EB4;    // lighter wood
inline constexpr uint32_t kButtonDownColor = 0x103050;    // pressed, darker
inline constexpr uint32_t kDialogColor = 0x5A3A30;

inline void AddPanelColor(TSurfEngine& surfaces, const std::string& name, int w, int h, uint32_t c,
                          bool rounded = false) {
  AddPanel(surfaces, name, w, h, static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
           static_cast<uint8_t>(c >> 16), rounded);
}

struct TUiWorld {
  TSurfEngine Surfaces;
  TKelFontEngine Fonts;
  SurfGraphic Graphic{Surfaces};
  TKelInterfaceEngine Ui;
  std::vector<std::string> Calls;  // host handlers called, in order

  TUiWorld() {
    KelLog().ShowMessage = nullptr;
    KelLog().ClearRecent();
    Surfaces.Create(PixelFormat32(), 800, 600);
    EXPECT_TRUE(Surfaces.CreateEmptySurface("MemorySurface", 800, 600));
    Graphic.FontEngine = &Fonts;
    Graphic.OnPlaySound = [this](std::string_view s, int32_t v) {
      Calls.push_back("sound " + std::string(s) + " " + std::to_string(v));
    };
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
    AddTestFontPicture(Surfaces);
    AddPanelColor(Surfaces, "TitleBack", 800, 600, kTitleBackColor);
    AddPanelColor(Surfaces, "DialogBack", 400, 260, kDialogColor, true);
    AddPanelColor(Surfaces, "TabBack", 380, 80, 0x6A4A3A);
    AddPanelColor(Surfaces, "ButtonNormal", 120, 24, kButtonNormalColor, true);
    AddPanelColor(Surfaces, "ButtonOver", 120, 24, kButtonOverColor, true);
    AddPanelColor(Surfaces, "ButtonDown", 120, 24, kButtonDownColor, true);
    AddPanelColor(Surfaces, "CheckOff", 14, 14, 0x303030);
    AddPanelColor(Surfaces, "CheckOn", 14, 14, 0x30C030);
    AddPanelColor(Surfaces, "RadioOff", 14, 14, 0x303030, true);
    AddPanelColor(Surfaces, "RadioOn", 14, 14, 0x3CC8FF, true);
    TMemoryStream font(ReadFixture("TestFont.xml"));
    Fonts.LoadFontFromStream(font);
    for (const char* handler : {"WTitle_BPlay_MouseUp", "WTitle_BQuit_MouseUp", "WOptions_CBSound_MouseUp"})
      Ui.HostMethods.Add(handler, [this, handler] { Calls.push_back(handler); });
  }

  void LoadInterface() {
    TMemoryStream stream(ReadFixture("TestInterface.li"));
    Ui.LoadFromStream(stream);
  }
  // Composes a frame: clear, draw the shown forms.
  void Frame() {
    Surfaces.FillSurface("MemorySurface", 0);
    Ui.Draw();
  }
  TPixelColor Pixel(int x, int y) const {
    return Surfaces.GetPixel(*Surfaces.FindSurface("MemorySurface"), x, y);
  }
  // Left click with press and release at one point.
  void Click(int x, int y) {
    Ui.MouseMove(0, x, y);
    Ui.MouseDown(TMouseButton::mbLeft, kShiftLeftButton, x, y);
    Ui.MouseUp(TMouseButton::mbLeft, 0, x, y);
  }
  // Saves the frame as PNG into the folder named by ZV_UI_SHOTS, when it is set.
  void SaveShot(const std::string& name) const {
    const char* folder = std::getenv("ZV_UI_SHOTS");
    if (folder == nullptr || *folder == 0) return;
    const TSurface& s = *Surfaces.FindSurface("MemorySurface");
    TRawPicture picture;
    picture.Width = static_cast<uint32_t>(s.Width);
    picture.Height = static_cast<uint32_t>(s.Height);
    picture.Channels = 3;
    picture.Pixels.resize(picture.Stride() * picture.Height);
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x) {
        const TPixelColor c = Surfaces.GetPixel(s, x, y);
        uint8_t* p = picture.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(x) * 3;
        p[0] = c.Red;
        p[1] = c.Green;
        p[2] = c.Blue;
      }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng(picture, bytes));
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(std::filesystem::path(folder) / (name + ".png"), bytes, &error))
        << error;
  }
};

// Colour closeness for blended pixels (the blend loses a level or two).
inline bool Near(const TPixelColor& c, uint32_t color, int tolerance = 3) {
  auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  return close(c.Red, color & 0xFF) && close(c.Green, (color >> 8) & 0xFF) &&
         close(c.Blue, (color >> 16) & 0xFF);
}

}  // namespace zv::test
