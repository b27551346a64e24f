// TKelLabel drawing: the state picture, then each line plain, justified or tilted.
#include <algorithm>
#include <cmath>

#include "ui/fonts/kel_font.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/drawing/ui_math.h"

namespace zv {

namespace {

// Beyond this slope a tilted line is off the screen anyway; bounding it keeps the
// arithmetic finite near 90 degrees.
constexpr double kMaxTiltSlope = 1e4;

// Draws one character at a place clamped to the 32-bit range.
void DrawChar(const TKelFont& font, char16_t c, int64_t x, int64_t y, uint8_t alpha, uint32_t color) {
  font.DrawText(Clamp32(x), Clamp32(y), 0, std::u16string_view(&c, 1), alpha, color);
}

}  // namespace

void TKelLabel::Draw() {
  const std::string* picture = &picture_;
  uint32_t color = static_cast<uint32_t>(Color);
  int32_t shiftX = 0;
  int32_t shiftY = 0;
  // Pressed alone is not enough: a press dragged off the label draws the normal state. Only the
  // text takes the pressed offset; the picture stays put.
  if (MouseOver && Pressed) {
    picture = &MouseDownPicture;
    color = static_cast<uint32_t>(MouseOverColor);
    shiftX = TextDownShiftLeft;
    shiftY = TextDownShiftTop;
  } else if (MouseOver) {
    picture = &MouseOverPicture;
    color = static_cast<uint32_t>(MouseOverColor);
  }
  DrawPictureAt(*picture, Clamp32(int64_t{ScreenX} + PictureOffsetX),
                Clamp32(int64_t{ScreenY} + PictureOffsetY));
  DrawLines(Clamp32(int64_t{ScreenX} + shiftX), Clamp32(int64_t{ScreenY} + shiftY), color);
}

void TKelLabel::DrawLines(int32_t x, int32_t y, uint32_t color) const {
  const TKelFont* font = Font();
  if (font == nullptr) return;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TTextBlock& line = Lines[i];
    const int32_t lx = Clamp32(int64_t{x} + line.X);
    const int32_t ly = Clamp32(int64_t{y} + line.Y);
    // The last line is never justified, and a justified line is never tilted.
    if (alignment_ == TTextAlignment::taJustify && i + 1 < Lines.size())
      DrawJustified(*font, line, lx, ly, color);
    else if (charShiftAngle_ != 0)
      DrawTilted(*font, line, lx, ly, color);
    else
      font->DrawText(lx, ly, 0, line.Text, alpha_, color);
  }
}

void TKelLabel::DrawJustified(const TKelFont& font, const TTextBlock& line, int32_t x, int32_t y,
                              uint32_t color) const {
  int64_t available = TextAreaWidth();
  // An indented line of floating text has less room by the picture's width.
  if (floating_ && line.Indented) available -= PictureSize(picture_).Width;
  const int64_t free = available - line.Width;
  const int64_t blanks = line.Blanks;
  const int64_t perBlank = blanks != 0 ? free / blanks : 0;
  const int64_t rest = blanks != 0 ? free % blanks : 0;
  // The blank that takes the one extra pixel, counting blanks from 1 (none when the
  // pixels divide evenly).
  const int64_t extraBlank =
      rest != 0 ? static_cast<int64_t>(std::nearbyint(static_cast<double>(blanks) / static_cast<double>(rest)))
                : -1;
  int64_t pen = x;
  int64_t blankNumber = 0;
  for (char16_t c : line.Text) {
    DrawChar(font, c, pen, y, alpha_, color);
    pen += font.CharWidth(c);
    if (c == u' ') {
      ++blankNumber;
      pen += perBlank;
      if (blankNumber == extraBlank) ++pen;
    }
  }
}

void TKelLabel::DrawTilted(const TKelFont& font, const TTextBlock& line, int32_t x, int32_t y,
                           uint32_t color) const {
  constexpr double kPi = 3.14159265358979323846;
  // The slope is the tangent of the angle in degrees; an angle where the tangent is not finite
  // uses the largest slope.
  double t = std::tan(static_cast<double>(charShiftAngle_) * kPi / 180.0);
  if (!std::isfinite(t)) t = kMaxTiltSlope;
  t = std::clamp(t, -kMaxTiltSlope, kMaxTiltSlope);
  const double at = std::fabs(t);
  // Each line is shifted by its own X times the slope: up for positive angles, down for negative
  // ones.
  const int64_t lineOffset = RoundClamp32(std::fabs(t * line.X));
  const int64_t offset = charShiftAngle_ < 0 ? lineOffset : -lineOffset;
  const int64_t firstWidth = line.Text.empty() ? 0 : font.CharWidth(line.Text[0]);
  int64_t before = 0;  // width of the characters before this one
  for (size_t k = 0; k < line.Text.size(); ++k) {
    const char16_t c = line.Text[k];
    const int64_t own = font.CharWidth(c);
    int64_t d = 0;
    if (k > 0) {
      // At -45 degrees with 10-pixel characters, the second character drops 10 pixels and the
      // third 20.
      if (charShiftAngle_ < 0) {
        d = RoundClamp32(at * static_cast<double>(before));
      } else {
        // At 45 degrees with 10-pixel characters, the second character rises by 10 - 20 = -10 and
        // the third by 10 - 30 = -20.
        d = std::abs(int64_t{RoundClamp32(static_cast<double>(firstWidth) * t)}) -
            std::abs(int64_t{RoundClamp32(static_cast<double>(before + own) * t)});
      }
    }
    DrawChar(font, c, int64_t{x} + before, int64_t{y} + offset + d, alpha_, color);
    before += own;
  }
}

}  // namespace zv
