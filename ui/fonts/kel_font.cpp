// TKelFont: Metrics parsing, measuring and placing a line of text.
#include "ui/fonts/kel_font.h"

#include <algorithm>
#include <limits>

#include "ui/fonts/kel_font_engine.h"
#include "ui/fonts/ui_text.h"

namespace zv {

namespace {

constexpr size_t kCharMapSize = 65536;

// A field of a description: a strict decimal integer.
int32_t MetricsField(std::string_view field, std::string_view piece) {
  // The error quotes both the field and its whole piece, so a field "x" in the piece "65:0:x"
  // reads: "x" is not an integer (in "65:0:x").
  if (const auto v = StrictDecimal(field)) return *v;
  throw TPropertyError("\"" + std::string(field) + "\" is not an integer (in \"" +
                       std::string(piece) + "\")");
}

}  // namespace

TCharDescs ParseFontMetrics(std::string_view text) {
  TCharDescs descs;
  // Each comma separates two pieces, so this reserves one slot per comma plus one;
  // "65:0:0:0:8:1,66:8:0:0:8:1" reserves 2.
  descs.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // A leading, trailing or doubled comma, or an empty Metrics text, yields an empty piece and
    // throws rather than adding nothing.
    if (piece.empty()) throw TPropertyError("an empty character description in Metrics");
    // Fields start at 0 and the loop reads at most six, so "65:3" gives Code 65 and X 3 with the
    // rest 0, and text after a sixth colon is never read.
    int32_t fields[6] = {0, 0, 0, 0, 0, 0};
    size_t fieldStart = 0;
    for (int f = 0; f < 6; ++f) {
      const size_t colon = piece.find(':', fieldStart);
      const std::string_view field = piece.substr(
          fieldStart, colon == std::string_view::npos ? std::string_view::npos : colon - fieldStart);
      fields[f] = MetricsField(field, piece);
      if (colon == std::string_view::npos) break;
      fieldStart = colon + 1;
    }
    const TCharDesc d{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    // The character map has one entry per 16-bit code and holds 16-bit indexes.
    if (d.Code < 0 || d.Code >= static_cast<int32_t>(kCharMapSize))
      throw TPropertyError("character code " + std::to_string(d.Code) + " is outside 0..65535");
    // The map holds uint16_t indexes, so at most 65535 descriptions are accepted and every index
    // 0..65534 fits.
    if (descs.size() >= kCharMapSize - 1)
      throw TPropertyError("more character descriptions than a font can index");
    descs.push_back(d);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return descs;
}

const TKelClassInfo& TKelFont::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TKelFont>(
      "TKelFont", &TKelObject::ClassInfo(),
      {
          Prop::Int("Height", &TKelFont::Height),
          Prop::Str("Picture", &TKelFont::Picture),
          Prop::Str("Metrics", Prop::kNone, &TKelFont::SetMetrics),
      });
  return info;
}

TKelFont::TKelFont() : CharMap(kCharMapSize, 0) {}

void TKelFont::SetMetrics(const std::string& text) {
  // Parsing into a local first means a throwing text leaves Descs and CharMap as they were.
  TCharDescs parsed = ParseFontMetrics(text);
  Descs = std::move(parsed);
  // A code named twice maps to its last description; map entries from an earlier Metrics text that
  // this one does not name stay as they were.
  for (size_t i = 0; i < Descs.size(); ++i)
    CharMap[static_cast<size_t>(Descs[i].Code)] = static_cast<uint16_t>(i);
}

int32_t TKelFont::CharWidth(char16_t c) const {
  // A map merged from an earlier, longer Metrics text may point past a shorter table.
  const uint16_t index = CharMap[c];
  if (index >= Descs.size()) return 0;
  const TCharDesc& d = Descs[index];
  return d.Before + d.Width + d.After;
}

int32_t TKelFont::TextWidth(std::u16string_view text) const {
  if (Descs.empty()) return 0;
  // The sum is kept in 64 bits and clamped, so a long text or large advances saturate at the int32
  // range instead of overflowing.
  int64_t width = 0;
  for (char16_t c : text) width += CharWidth(c);
  return static_cast<int32_t>(std::clamp<int64_t>(width, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Map entry 0 means both "no description" and "the first description", so the first described
// character reads as missing unless it is the blank, which always counts as present.
bool TKelFont::HasChar(char16_t c) const { return c == u' ' || CharMap[c] != 0; }

void TKelFont::DrawText(int32_t x, int32_t y, int32_t maxWidth, std::u16string_view text,
                        uint8_t alpha, uint32_t color) const {
  if (Descs.empty()) return;
  auto* engine = dynamic_cast<TKelFontEngine*>(Engine());
  // Drawing needs the font engine's glyph list and its graphic; without either nothing is placed.
  if (engine == nullptr || engine->Graphic == nullptr) return;

  // The trimmed view only decides whether to draw; the glyphs below are laid out from the full
  // text, starting at x.
  const std::u16string_view trimmed = TrimControls(text);
  if (trimmed.empty()) return;
  if (trimmed.size() == 1 && !HasChar(trimmed[0])) return;

  TCharsRects& glyphs = engine->Glyphs;
  // The glyph list has a fixed length set by the engine, so a longer text is cut to that many
  // glyphs.
  const size_t count = std::min(text.size(), glyphs.size());
  int64_t pen = x;
  int64_t running = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t index = CharMap[text[i]];
    // An index past the table falls back to the first description here, whereas CharWidth gives 0
    // for it.
    const TCharDesc& d = Descs[index < Descs.size() ? index : 0];
    pen += d.Before;
    TCharRect& g = glyphs[i];
    // The source rectangle is inclusive: a glyph at X 8 with Width 8 and font Height 12 takes
    // columns 8..15 and rows Y..Y+11.
    g.SrcRect = TRect{d.X, d.Y, d.X + d.Width - 1, d.Y + Height - 1};
    g.DestX = static_cast<int32_t>(std::clamp<int64_t>(pen, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    g.DestY = y;
    g.Color = color;
    g.Alpha = alpha;
    pen += d.Width + d.After;
    if (maxWidth > 0) {
      running += int64_t{d.Before} + d.Width + d.After;
      // With maxWidth 20 and advances of 8, the third character brings running to 24 > 20, so i =
      // 2 is passed and the glyph just placed is left out.
      if (running > maxWidth) {
        engine->Graphic->ExtDraw(Picture, static_cast<int32_t>(i));
        return;
      }
    }
  }
  // The whole text fitted, so every placed glyph is drawn.
  engine->Graphic->ExtDraw(Picture, static_cast<int32_t>(count));
}

}  // namespace zv
