// TKelLabel layout: breaking the caption into lines that fit the text area, and placing the
// lines by the alignment and the vertical layout.
#include <algorithm>

#include "ui/fonts/kel_font.h"
#include "ui/widgets/labels/kel_label.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/ui_text.h"

namespace zv {

namespace {

// Counts only U+0020 blanks; by the time lines are cut, FlattenCaption has already turned each TAB
// and each CR LF pair into one.
int32_t CountBlanks(std::u16string_view text) {
  return static_cast<int32_t>(std::count(text.begin(), text.end(), u' '));
}

// The caption as one line of text: trailing blanks and control characters gone, every
// CR LF and every TAB one blank (a caption cannot force a line break).
std::u16string FlattenCaption(std::u16string_view caption) {
  const std::u16string_view trimmed = TrimControlsRight(caption);
  std::u16string text;
  text.reserve(trimmed.size());
  for (size_t i = 0; i < trimmed.size(); ++i) {
    // Only a CR directly followed by LF is merged; a lone CR or LF is copied unchanged.
    if (trimmed[i] == u'\r' && i + 1 < trimmed.size() && trimmed[i + 1] == u'\n') {
      text += u' ';
      ++i;
    } else if (trimmed[i] == u'\t') {
      text += u' ';
    } else {
      text += trimmed[i];
    }
  }
  return text;
}

}  // namespace

int32_t TKelLabel::TextAreaWidth() const { return width_; }

// Copies the label's current colours, alpha and font name onto every line, so later changes to
// those fields reach existing lines only when this runs again.
void TKelLabel::ApplyLineStyle() {
  for (TTextBlock& line : Lines) {
    line.Color = static_cast<uint32_t>(Color);
    line.MouseOverColor = static_cast<uint32_t>(MouseOverColor);
    line.Alpha = alpha_;
    line.FontName = fontName_;
  }
}

void TKelLabel::BreakLines() {
  // Cleared first, so every early return leaves no lines at all.
  Lines.clear();
  const TKelFont* font = Font();
  if (font == nullptr) return;
  const TPictureSize picture = PictureSize(picture_);
  const int64_t pictureTop = PictureOffsetY;
  const int64_t pictureBottom = int64_t{PictureOffsetY} + picture.Height;
  if (caption_.empty() || fontName_.empty() || width_ == 0 || height_ == 0) return;

  const std::u16string text = FlattenCaption(caption_);
  const size_t n = text.size();
  const int64_t h = font->Height;
  // Each line keeps its own blank count and measured width; PlaceLines reads Width and Indented to
  // place it.
  auto closeLine = [&](size_t from, size_t to, int32_t indent) {
    TTextBlock line;
    line.Text = text.substr(from, to - from);
    line.Blanks = CountBlanks(line.Text);
    line.Width = font->TextWidth(line.Text);
    line.Indented = indent != 0;
    Lines.push_back(std::move(line));
  };

  size_t start = 0;
  size_t pos = 0;
  size_t cut = start;
  int64_t width = 0;
  int32_t indent = 0;
  while (pos < n) {
    width += font->CharWidth(text[pos]);
    // The line overflows once its summed character widths exceed the area minus the indent set on
    // the previous step. With no blank seen since start, the line is cut hard before pos;
    // otherwise it ends at the last blank, and the run of blanks after it is skipped.
    if (int64_t{TextAreaWidth()} - indent < width) {
      if (cut == start) {
        closeLine(start, pos, indent);
        start = pos;
      } else {
        closeLine(start, cut, indent);
        size_t next = cut;
        while (next < n && text[next] == u' ') ++next;
        start = next;
      }
      cut = start;
      width = 0;
      // The first character of the new line is not counted in its width.
      pos = start + 1;
    } else {
      ++pos;
      // cut marks a blank that follows text that fits, so the closed line never ends with that
      // blank.
      if (pos < n && text[pos] == u' ') cut = pos;
    }
    indent = 0;
    if (floating_) {
      const int64_t a = Lines.empty() ? 0 : static_cast<int64_t>(Lines.size()) - 1;
      if (a * h >= pictureTop - 2 * h && a * h < pictureBottom - h) indent = picture.Width;
    }
  }
  // The clamps keep the range inside the text; this last close always runs, so even a caption that
  // flattens to nothing yields one empty line.
  closeLine(start, std::max(start, std::min(pos, n)), indent);
  ApplyLineStyle();
}

void TKelLabel::PlaceLines() {
  const TKelFont* font = Font();
  if (font == nullptr || Lines.empty()) return;
  const int64_t n = static_cast<int64_t>(Lines.size());
  const int64_t h = font->Height;
  const int64_t areaWidth = TextAreaWidth();
  const int64_t total = h * n + (n - 1) * lineSpace_;
  const int32_t pictureWidth = PictureSize(picture_).Width;
  for (int64_t i = 0; i < n; ++i) {
    TTextBlock& line = Lines[static_cast<size_t>(i)];
    switch (alignment_) {
      case TTextAlignment::taLeft:
        line.X = textShiftLeft_;
        // Only lines that BreakLines flagged as Indented move right past a left-aligned floating
        // picture.
        if (floating_ && pictureHAlign_ == TPictureHAlignType::phaLeft && line.Indented)
          line.X = Clamp32(int64_t{line.X} + pictureWidth);
        break;
      case TTextAlignment::taCenter:
        line.X = Clamp32((areaWidth - line.Width) / 2 + textShiftLeft_);
        break;
      case TTextAlignment::taRight: line.X = Clamp32(areaWidth + textShiftLeft_ - line.Width); break;
      // Justified lines keep whatever X they already hold.
      case TTextAlignment::taJustify: break;
    }
    const int64_t row = i * (h + lineSpace_);
    switch (layout_) {
      case TTextLayout::tlTop: line.Y = Clamp32(row + textShiftTop_); break;
      case TTextLayout::tlCenter: line.Y = Clamp32((height_ - total) / 2 + row + textShiftTop_); break;
      case TTextLayout::tlBottom: line.Y = Clamp32(height_ + row + textShiftTop_ - total); break;
    }
  }
}

}  // namespace zv
