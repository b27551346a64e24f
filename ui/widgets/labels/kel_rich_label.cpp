// TKelRichLabel: reading the mark-up and laying the caption out word by word into pieces,
// lines aligned by paragraph, table cells and link labels; drawing and the mouse.
#include "ui/widgets/labels/kel_rich_label.h"

#include <algorithm>
#include <cmath>

#include "core/text_helpers.h"
#include "ui/drawing/ui_math.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/fonts/ui_text.h"

namespace zv {

namespace {

// The number of a numeric tag: the tag without its first `skip` characters and its last one
// ("BR 12/" gives 12); 0 when that is no number.
int32_t TagNumber(std::string_view tag, size_t skip) {
  // A tag no longer than the prefix plus its closing character gives 0 without parsing; text that
  // StrictInteger rejects also gives 0.
  if (tag.size() < skip + 1) return 0;
  return StrictInteger(tag.substr(skip, tag.size() - skip - 1)).value_or(0);
}

// The part may sit anywhere in the text, so a test made with it also matches a tag that holds the
// part further in.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The layout of one caption: the pen, the stacks of colours, fonts and alignments (whose
// first entries never go), the line and the table cell being filled.
class TRichLayout {
public:
  // avail is the width that lines fill, fh_ is the step down for a new line and blank_ is the
  // width of one space in the base font. Each stack is seeded with the label's own colour, font
  // and alignment. A closing tag pops only while more than one entry remains.
  TRichLayout(TKelRichLabel& label, const TKelFont& font, int64_t avail)
      : label_(label), font_(font), avail_(avail), fh_(font.Height), blank_(font.CharWidth(u' ')) {
    colors_.push_back(static_cast<uint32_t>(label.Color));
    fonts_.push_back(label.FontName());
    alignments_.push_back(label.Alignment());
  }

  // Reads the caption once. A blank outside a link, or a lone '{', hands over to Boundary, which
  // moves i itself. Inside a link, blanks are ordinary characters, so the whole link text becomes
  // one word.
  void Run(const std::u16string& text) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
      const char16_t c = text[i];
      const bool openBrace = c == u'{' && !(i + 1 < n && text[i + 1] == u'{');
      if ((c == u' ' && !inLink_) || openBrace) {
        Boundary(text, i);
        continue;
      }
      // "{{" and "}}" stand for one brace.
      char16_t ch = c;
      size_t step = 1;
      // A lone '}' outside a tag is kept as an ordinary character.
      if ((c == u'{' || c == u'}') && i + 1 < n && text[i + 1] == c) step = 2;
      const int32_t w = font_.CharWidth(ch);
      // A word wider than the line is cut. With avail 100 and 12-pixel characters, the ninth
      // character would make 108, so the first eight (96 pixels) become a piece with no gap and
      // the ninth starts a new word.
      if (!word_.empty() && wordWidth_ + w > avail_) EmitWord(0);  // a forced cut
      word_ += ch;
      wordWidth_ += w;
      i += step;
    }
    // No FinishLine follows, so the last line is aligned only if a closing alignment tag already
    // did it. An open table still has its last cell placed.
    EmitWord(0);
    if (inTable_) CloseCell();
  }

private:
  // At a blank or a tag: the blanks and tags up to the next ordinary character, then the word
  // before them, then the tags in order.
  void Boundary(const std::u16string& text, size_t& i) {
    // The word is emitted only after the blanks and tags are counted, and before the tags are
    // applied. It therefore keeps the colour and font it was read in, even when the next tag is
    // "{/$}" or "{/F}".
    const size_t n = text.size();
    int32_t blanks = 0;
    std::vector<std::string> tags;
    while (i < n) {
      if (text[i] == u' ' && !inLink_) {
        ++blanks;
        ++i;
      } else if (text[i] == u'{' && !(i + 1 < n && text[i + 1] == u'{')) {
        // An unclosed tag takes the rest of the caption and ends the scan.
        const size_t close = text.find(u'}', i + 1);
        const size_t end = close == std::u16string::npos ? n : close;
        tags.push_back(WideToUtf8(std::u16string_view(text).substr(i + 1, end - i - 1)));
        i = end == n ? n : end + 1;
        // A link's caption is the text from its tag up to the next brace; what follows the
        // tag belongs to the link, blanks included.
        if (Contains(tags.back(), "Link Action")) {
          // The scan stops right after a link tag, so Run reads the link text character by
          // character with inLink_ already set.
          const size_t next = text.find(u'{', i);
          linkCaption_ = WideToUtf8(std::u16string_view(text).substr(i, (next == std::u16string::npos ? n : next) - i));
          break;
        }
      } else {
        break;
      }
    }
    EmitWord(blanks);
    ApplyTags(tags);
  }

  // Blanks with no word only widen the last piece, and only when that piece is on the current
  // line; blanks at the start of a line are dropped.
  void EmitWord(int32_t blanks) {
    if (word_.empty() && blanks == 0) return;
    if (word_.empty()) {
      // Blanks after a tag widen the gap of the word before.
      if (!label_.Pieces.empty() && label_.Pieces.size() > lineStart_) {
        label_.Pieces.back().Gap += blanks * blank_;
        label_.Pieces.back().Blanks += blanks;
        penX_ += int64_t{blanks} * blank_;
      }
      return;
    }
    // With avail 200, a pen at 150 and a 60-pixel word, 210 is over the limit, so the current line
    // is aligned and the word opens the next one. A word at the start of a line is placed even
    // when it is too wide.
    if (penX_ + wordWidth_ > avail_ && penX_ > 0) FinishLine(true);
    TRichPiece piece;
    piece.Text = inLink_ ? std::u16string() : word_;
    piece.X = Clamp32(penX_);
    piece.Y = Clamp32(penY_);
    piece.Color = colors_.back();
    piece.FontName = fonts_.back();
    piece.Width = wordWidth_;
    piece.Gap = blanks * blank_;
    piece.Blanks = blanks;
    // StartLink has just pushed this link's label, so it is the last one.
    if (inLink_) piece.Link = static_cast<int32_t>(label_.LinkLabels.size()) - 1;
    label_.Pieces.push_back(std::move(piece));
    penX_ += int64_t{label_.Pieces.back().Gap} + wordWidth_;
    word_.clear();
    wordWidth_ = 0;
  }

  // lineStart_ marks the first piece of the new line; AlignLine and the gap widening in EmitWord
  // touch only pieces from there on.
  void NewLine(int64_t down) {
    penX_ = 0;
    penY_ += down;
    lineStart_ = label_.Pieces.size();
  }

  void FinishLine(bool align) {
    if (align) AlignLine(alignments_.back());
    NewLine(fh_);
  }

  // Sum of the widths and gaps of the pieces from `from`, without the last piece's gap.
  int64_t SpanWidth(size_t from) const {
    int64_t sum = 0;
    for (size_t k = from; k < label_.Pieces.size(); ++k)
      sum += label_.Pieces[k].Width + (k + 1 < label_.Pieces.size() ? label_.Pieces[k].Gap : 0);
    return sum;
  }

  void AlignLine(TTextAlignment alignment) {
    auto& pieces = label_.Pieces;
    // Table cells place themselves in CloseCell, so lines inside a table are not aligned here.
    if (lineStart_ >= pieces.size() || inTable_) return;
    // free may be negative for an overfull line; centring or right alignment then shifts the line
    // left.
    const int64_t free = avail_ - SpanWidth(lineStart_);
    int64_t x = 0;
    switch (alignment) {
      case TTextAlignment::taLeft: return;
      // With avail 200 and a span of 75, free is 125 and the line starts at 62.
      case TTextAlignment::taCenter: x = free / 2; break;
      case TTextAlignment::taRight: x = free; break;
      case TTextAlignment::taJustify: {
        int64_t blanks = 0;
        // The blanks after the last piece do not count, because they are not spread.
        for (size_t k = lineStart_; k + 1 < pieces.size(); ++k) blanks += pieces[k].Blanks;
        if (blanks == 0 || free <= 0) return;
        // With free 10 and 4 blanks, each blank gets 2 pixels and 2 are left over. Those go to
        // blanks round(1*4/2)=2 and round(2*4/2)=4.
        const int64_t per = free / blanks;
        const int64_t rest = free % blanks;
        int64_t number = 0;
        int64_t next = 1;
        for (size_t k = lineStart_; k < pieces.size(); ++k) {
          pieces[k].X = Clamp32(x);
          // The last piece gets its place but nothing after it is measured.
          if (k + 1 == pieces.size()) break;
          int64_t extra = 0;
          for (int32_t b = 0; b < pieces[k].Blanks; ++b) {
            ++number;
            // The remaining pixels go one each to the blanks numbered round(j * blanks / rest).
            if (rest != 0 && next <= rest &&
                number == static_cast<int64_t>(std::nearbyint(static_cast<double>(next) * blanks / rest))) {
              ++extra;
              ++next;
            }
          }
          x += pieces[k].Width + pieces[k].Gap + per * pieces[k].Blanks + extra;
        }
        return;
      }
    }
    // Centre and right alignment shift the whole line by x and keep each piece's width and gap.
    for (size_t k = lineStart_; k < pieces.size(); ++k) {
      pieces[k].X = Clamp32(x);
      x += pieces[k].Width + pieces[k].Gap;
    }
  }

  // The pen restarts at 0, so wrapping inside a cell is measured from the cell's own start. penY_
  // is not changed, so consecutive cells share a row.
  void StartCell(int64_t anchor, TTextAlignment alignment) {
    CloseCell();
    cellStart_ = label_.Pieces.size();
    cellAnchor_ = anchor;
    cellAlignment_ = alignment;
    penX_ = 0;
  }

  void CloseCell() {
    auto& pieces = label_.Pieces;
    if (cellStart_ >= pieces.size()) return;
    const int64_t width = SpanWidth(cellStart_);
    int64_t x = cellAnchor_;
    // With anchor 200 and a 60-pixel cell, centring starts at 170 and right alignment at 140, so
    // the cell ends on the anchor.
    if (cellAlignment_ == TTextAlignment::taCenter) x = cellAnchor_ - width / 2;
    if (cellAlignment_ == TTextAlignment::taRight) x = cellAnchor_ - width;
    for (size_t k = cellStart_; k < pieces.size(); ++k) {
      pieces[k].X = Clamp32(x);
      x += pieces[k].Width + pieces[k].Gap;
    }
    // Moving cellStart_ past the placed pieces makes a second close do nothing.
    cellStart_ = pieces.size();
  }

  void StartLink(const std::string& tag) {
    auto link = std::make_unique<TKelLabel>();
    link->SetEngine(label_.Engine());
    // The script is what follows the 12 characters of "Link Action=".
    link->OnMouseDown = tag.size() > 12 ? tag.substr(12) : std::string();
    link->SetFontName(fonts_.back());
    link->Color = label_.LinkColor;
    // The link label copies the link colours, alpha and current font now. Changing any of them
    // later needs a new layout, which is why the setters call BreakLines.
    link->MouseOverColor = label_.LinkMouseOverColor();
    link->SetAlpha(label_.Alpha());
    link->SetCaption(linkCaption_);
    link->SetVisible(true);
    if (TKelFontEngine* engine = label_.FontEngine())
      if (const TKelFont* font = engine->FindFont(fonts_.back())) link->SetHeight(font->Height);
    label_.LinkLabels.push_back(std::move(link));
    inLink_ = true;
  }

  // Each tag is tested against every form in turn with no else, so one tag can act more than once.
  void ApplyTags(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
      const std::string_view t = tag;
      if (t.size() > 1 && t[0] == '$') {
        // The whole tag, '$' included, goes to StrictInteger; a tag it rejects pushes nothing.
        if (const auto color = StrictInteger(t)) colors_.push_back(static_cast<uint32_t>(*color));
      }
      if (t == "/$" && colors_.size() > 1) colors_.pop_back();
      if (!t.empty() && t[0] == 'F') {
        // The font name runs from the sixth character of the tag up to the next blank.
        const std::string_view rest = t.size() > 5 ? t.substr(5) : std::string_view();
        fonts_.emplace_back(rest.substr(0, std::min(rest.find(' '), rest.size())));
      }
      if (t.substr(0, 2) == "/F" && fonts_.size() > 1) fonts_.pop_back();
      if (Contains(t, "Link Action")) StartLink(tag);
      if (t == "/Link" && inLink_) {
        EmitWord(0);
        inLink_ = false;
      }
      if (t == "BR/") {
        // Inside a table a break ends the cell and starts a new row with a left cell at x 0.
        // Outside a table the ended line is not aligned.
        if (inTable_) {
          CloseCell();
          NewLine(fh_);
          cellStart_ = label_.Pieces.size();
          cellAnchor_ = 0;
          cellAlignment_ = TTextAlignment::taLeft;
        } else {
          NewLine(fh_);
        }
      }
      // "BR 12/" moves down 12 pixels instead of one font height and starts a new line.
      if (Contains(t, "BR ")) NewLine(TagNumber(t, 3));
      // "HR 8/" adds 8 pixels of space after the last piece.
      if (Contains(t, "HR ") && !label_.Pieces.empty()) {
        const int32_t gap = TagNumber(t, 3);
        label_.Pieces.back().Gap += gap;
        penX_ += gap;
      }
      for (auto [name, alignment] : {std::pair{"Left", TTextAlignment::taLeft}, {"Center", TTextAlignment::taCenter},
                                     {"Right", TTextAlignment::taRight}, {"Justify", TTextAlignment::taJustify}}) {
        if (t == name) {
          // An opening alignment tag first finishes a non-empty line with the alignment it had.
          if (penX_ > 0) FinishLine(true);
          alignments_.push_back(alignment);
        }
        if (t.size() > 1 && t[0] == '/' && t.substr(1) == name) {
          // A justified paragraph's last line is not aligned, so it stays left. Every closing
          // alignment tag moves down a line.
          if (alignment != TTextAlignment::taJustify) AlignLine(alignments_.back());
          if (alignments_.size() > 1) alignments_.pop_back();
          NewLine(fh_);
        }
      }
      if (t == "Table") {
        // A table starts on a fresh line, with a left cell anchored at 0.
        if (penX_ > 0) FinishLine(true);
        inTable_ = true;
        cellStart_ = label_.Pieces.size();
        cellAnchor_ = 0;
        cellAlignment_ = TTextAlignment::taLeft;
      }
      // "TLeft 10/" anchors a left cell at 10.
      if (Contains(t, "TLeft ")) StartCell(TagNumber(t, 6), TTextAlignment::taLeft);
      if (Contains(t, "TCenter ")) StartCell(TagNumber(t, 8), TTextAlignment::taCenter);
      if (Contains(t, "TRight ")) StartCell(TagNumber(t, 7), TTextAlignment::taRight);
      if (t == "/Table" && inTable_) {
        CloseCell();
        NewLine(fh_);
        inTable_ = false;
      }
    }
  }

  TKelRichLabel& label_;
  const TKelFont& font_;
  const int64_t avail_;
  // The step down for a new line; "BR n/" replaces it with n for that one break.
  const int64_t fh_;
  const int32_t blank_;
  std::vector<uint32_t> colors_;
  std::vector<std::string> fonts_;
  std::vector<TTextAlignment> alignments_;
  std::u16string word_;
  int64_t wordWidth_ = 0;
  // The pen is measured from the text origin, so BreakLines and DrawPieces add the screen place
  // and the text shifts.
  int64_t penX_ = 0;
  int64_t penY_ = 0;
  size_t lineStart_ = 0;
  bool inLink_ = false;
  std::string linkCaption_;
  bool inTable_ = false;
  size_t cellStart_ = 0;
  int64_t cellAnchor_ = 0;
  TTextAlignment cellAlignment_ = TTextAlignment::taLeft;
};

}  // namespace

// LinkMouseOverColor is published through its setter, so a change made through the property lays
// the caption out again.
const TKelClassInfo& TKelRichLabel::ClassInfo() {
  using T = TKelRichLabel;
  static const TKelClassInfo info = MakeClassInfo<TKelRichLabel>(
      "TKelRichLabel", &TKelLabel::ClassInfo(),
      {
          Prop::Int("LinkColor", &T::LinkColor),
          Prop::Int("LinkMouseOverColor", &T::LinkMouseOverColor, &T::SetLinkMouseOverColor),
      });
  return info;
}

TKelRichLabel::TKelRichLabel() = default;
TKelRichLabel::~TKelRichLabel() = default;

void TKelRichLabel::SetLinkMouseOverColor(int32_t v) {
  // The link labels took the colour when they were made, so they are rebuilt with the new one.
  linkMouseOverColor_ = v;
  BreakLines();
  Invalidate();
}

void TKelRichLabel::SetAlpha(uint8_t v) {
  TKelLabel::SetAlpha(v);
  BreakLines();
}

// A CR-LF pair and each tab become one blank, so lines break only at tags or by wrapping. A lone
// '\r' or '\n' is kept.
void TKelRichLabel::SetCaption(const std::string& utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      text += ' ';
      ++i;
    } else {
      text += utf8[i] == '\t' ? ' ' : utf8[i];
    }
  }
  TKelLabel::SetCaption(text);
  // Runs whether or not the base class laid the text out, so Pieces always match the new caption.
  BreakLines();
  Invalidate();
}

void TKelRichLabel::BreakLines() {
  // Clearing LinkLabels destroys the old link labels. Lines stays empty because rich labels draw
  // Pieces.
  Lines.clear();
  Pieces.clear();
  LinkLabels.clear();
  const TKelFont* font = Font();
  if (font == nullptr || caption_.empty() || width_ == 0 || height_ == 0) return;
  // The width left of the text shift is the width that lines fill.
  TRichLayout layout(*this, *font, int64_t{width_} - textShiftLeft_);
  layout.Run(caption_);
  for (const TRichPiece& piece : Pieces) {
    if (piece.Link < 0 || static_cast<size_t>(piece.Link) >= LinkLabels.size()) continue;
    TKelLabel& link = *LinkLabels[static_cast<size_t>(piece.Link)];
    link.SetWidth(piece.Width);
    // Link labels get absolute screen places here, fixed until the next layout.
    link.SetLeft(Clamp32(int64_t{ScreenX} + textShiftLeft_ + piece.X));
    link.SetTop(Clamp32(int64_t{ScreenY} + textShiftTop_ + piece.Y));
  }
}

void TKelRichLabel::DrawPieces() const {
  const TKelFont* font = Font();
  if (font == nullptr || Pieces.empty()) return;
  // The text height is the last piece's top plus one font height.
  const int64_t total = int64_t{Pieces.back().Y} + font->Height;
  int64_t dy = 0;
  // With height 100 and text 40 tall, bottom layout moves the text down 60 and centre layout moves
  // it down |50 - 20| = 30.
  if (layout_ == TTextLayout::tlBottom) dy = height_ - total;
  if (layout_ == TTextLayout::tlCenter) dy = std::abs(height_ / 2 - total / 2);
  for (const TRichPiece& piece : Pieces) {
    if (piece.Text.empty()) continue;
    font->DrawText(Clamp32(int64_t{ScreenX} + textShiftLeft_ + piece.X),
                   Clamp32(int64_t{ScreenY} + textShiftTop_ + piece.Y + dy), 0, piece.Text, alpha_, piece.Color);
  }
  for (const auto& link : LinkLabels) link->Draw();
}

void TKelRichLabel::Draw() {
  // Only the normal picture is drawn; the mouse-over and pressed pictures of TKelLabel are not
  // used here.
  DrawPictureAt(picture_, Clamp32(int64_t{ScreenX} + PictureOffsetX), Clamp32(int64_t{ScreenY} + PictureOffsetY));
  DrawPieces();
}

void TKelRichLabel::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Every link label gets the press and judges for itself whether it was hit.
  for (const auto& link : LinkLabels) link->MouseDown(button, shift, x, y);
  if (Contains(x, y)) Invalidate();
}

void TKelRichLabel::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  bool changed = false;
  for (const auto& link : LinkLabels) {
    const bool before = link->MouseOver;
    link->MouseMove(shift, x, y);
    // A repaint happens only when some link's mouse-over state flipped.
    changed = changed || before != link->MouseOver;
  }
  if (changed) Invalidate();
}

void TKelRichLabel::Assign(const TKelObject& source) {
  TKelLabel::Assign(source);
  const auto* s = dynamic_cast<const TKelRichLabel*>(&source);
  if (s == nullptr) return;
  LinkColor = s->LinkColor;
  linkMouseOverColor_ = s->linkMouseOverColor_;
  // The caption is set after the link colours, so the new link labels get the copied colours.
  SetCaption(s->Caption());
}

// ---- Hint ---------------------------------------------------------------------------------------

const TKelClassInfo& TKelHint::ClassInfo() {
  using T = TKelHint;
  static const TKelClassInfo info = MakeClassInfo<TKelHint>(
      "TKelHint", &TKelRichLabel::ClassInfo(),
      {
          Prop::Int("ShowTime", &T::ShowTime),
          Prop::Int("BackGroundColor", &T::BackGroundColor),
          Prop::Byte("BackGroundAlpha", &T::BackGroundAlpha),
      });
  return info;
}

TRect TKelHint::CurrentRect() const {
  if (!picture_.empty()) {
    const TPictureSize size = PictureSize(picture_);
    return TRect{ScreenX, Clamp32(int64_t{ScreenY} + height_ - size.Height), Clamp32(int64_t{ScreenX} + width_),
                 Clamp32(int64_t{ScreenY} + size.Height)};
  }
  // Without a picture the background extends the label by 16 pixels at each side and by 10 above
  // and below.
  return TRect{Clamp32(int64_t{ScreenX} - 16), Clamp32(int64_t{ScreenY} - 10), Clamp32(int64_t{ScreenX} + width_ + 16),
               Clamp32(int64_t{ScreenY} + height_ + 10)};
}

void TKelHint::Draw() {
  // The background is drawn only without a picture, and before the text so the text lies on it.
  if (picture_.empty())
    if (IKelGraphic* graphic = Graphic())
      graphic->DrawRect("", CurrentRect(), static_cast<uint32_t>(BackGroundColor), BackGroundAlpha, true);
  TKelRichLabel::Draw();
}

void TKelHint::SetWidth(int32_t v) {
  TKelRichLabel::SetWidth(v);
  // Widths set from outside become the designed width. SetCaption calls the rich label's SetWidth
  // directly, so shrinking to fit leaves MaxWidth alone.
  MaxWidth = width_;
}

void TKelHint::SetCaption(const std::string& utf8) {
  // The designed width is restored first, so the text wraps within it and not within the width of
  // an earlier, shorter text.
  if (MaxWidth > 0) TKelRichLabel::SetWidth(MaxWidth);
  TKelRichLabel::SetCaption(utf8);
  const TKelFont* font = Font();
  if (Pieces.empty() || font == nullptr || !picture_.empty()) return;
  // The widest line of the laid-out text: a short text shrinks the hint, a long one wraps
  // within the designed width and makes it taller.
  int64_t w = 0;
  for (const TRichPiece& piece : Pieces) w = std::max<int64_t>(w, int64_t{piece.X} + piece.Width);
  // With MaxWidth 300, a widest line of 120 and a left shift of 5, the hint becomes 125 wide.
  if (w > 0 && w < MaxWidth) TKelRichLabel::SetWidth(Clamp32(w + textShiftLeft_));
  TKelRichLabel::SetHeight(Clamp32(int64_t{Pieces.back().Y} + textShiftTop_ + font->Height));
}

void TKelHint::SetVisible(bool v) {
  // ShowTime counts from the first tick at which the hint is seen.
  if (v && !visible_) ShownAt = 0;
  TKelRichLabel::SetVisible(v);
}

void TKelHint::Tick(uint32_t time, bool inTopForm) {
  if (!inTopForm || !visible_) return;
  // The first tick seen stores its time; 0 is replaced by 1 because 0 means not started.
  if (ShownAt == 0) ShownAt = time == 0 ? 1 : time;
  // With ShownAt 5000 and ShowTime 3000, the hint hides at the first tick of 8000 or later. The
  // 64-bit sum cannot overflow.
  if (int64_t{time} >= int64_t{ShownAt} + ShowTime) {
    SetVisible(false);
    Invalidate();
  }
}

}  // namespace zv
