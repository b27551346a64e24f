// TKelLabel: published properties, setters, copying and the mouse handling of buttons.
#include "ui/widgets/labels/kel_label.h"

#include "core/text_helpers.h"
#include "ui/fonts/kel_font_engine.h"
#include "ui/engine/kel_interface_engine.h"

namespace zv {

// Built once as a function-local static. Caption is published as UTF-8, and its getter and setter
// convert to and from the 16-bit caption_.
const TKelClassInfo& TKelLabel::ClassInfo() {
  using T = TKelLabel;
  static const TKelClassInfo info = MakeClassInfo<TKelLabel>(
      "TKelLabel", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Utf8("Caption", &T::Caption, &T::SetCaption),
          Prop::Utf8("FormatCaption", &T::FormatCaption, &T::SetFormatCaption),
          Prop::Str("SourcesList", &T::SourcesList, &T::SetSourcesList),
          Prop::Str("FontName", &T::FontName, &T::SetFontName),
          Prop::Byte("Alpha", &T::Alpha, &T::SetAlpha),
          Prop::Int("Color", &T::Color),
          Prop::Int("MouseOverColor", &T::MouseOverColor),
          Prop::Enum("Alignment", &T::Alignment, &T::SetAlignment, kTextAlignmentNames),
          Prop::Enum("Layout", &T::Layout, &T::SetLayout, kTextLayoutNames),
          Prop::Int("TextShiftLeft", &T::TextShiftLeft, &T::SetTextShiftLeft),
          Prop::Int("TextShiftTop", &T::TextShiftTop, &T::SetTextShiftTop),
          Prop::Int("LineSpace", &T::LineSpace, &T::SetLineSpace),
          Prop::Int("TextDownShiftLeft", &T::TextDownShiftLeft),
          Prop::Int("TextDownShiftTop", &T::TextDownShiftTop),
          Prop::Str("MouseOverPicture", &T::MouseOverPicture),
          Prop::Str("MouseDownPicture", &T::MouseDownPicture),
          Prop::Str("MouseDownBumpMapPicture", &T::MouseDownBumpMapPicture),
          Prop::Bool("Floating", &T::Floating, &T::SetFloating),
          Prop::Int("CharShiftAngle", &T::CharShiftAngle, &T::SetCharShiftAngle),
      });
  return info;
}

TKelLabel::TKelLabel() = default;

// Looked up by name on each call; the result is null when no font engine is reachable, so callers
// check it.
TKelFont* TKelLabel::Font() const {
  TKelFontEngine* fonts = FontEngine();
  return fonts != nullptr ? fonts->FindFont(fontName_) : nullptr;
}

// ---- Caption and text properties --------------------------------------------------------------

std::string TKelLabel::Caption() const { return WideToUtf8(caption_); }

void TKelLabel::SetCaption(const std::string& utf8) {
  caption_ = Utf8ToWide(utf8);
  // Lines are broken and placed only when the label has a size; otherwise SetWidth and SetHeight
  // lay them out later.
  if (width_ > 0 && height_ > 0) {
    BreakLines();
    PlaceLines();
    Invalidate();
  }
  // A copy: updating a destination may change the lists.
  const std::vector<TKelLabel*> destinations = Destinations;
  // Destinations are updated whether or not this label was laid out.
  for (TKelLabel* destination : destinations) destination->Update();
}

// Goes through UTF-8 so that every caption change takes the one SetCaption path, destinations
// included.
void TKelLabel::SetCaptionWide(const std::u16string& text) { SetCaption(WideToUtf8(text)); }

void TKelLabel::SetFontName(const std::string& name) {
  Invalidate();
  fontName_ = name;
  // Character widths depend on the font, so the lines are broken again.
  if (width_ > 0 && height_ > 0) {
    BreakLines();
    PlaceLines();
  }
}

void TKelLabel::SetAlpha(uint8_t v) {
  Invalidate();
  alpha_ = v;
}

void TKelLabel::SetAlignment(TTextAlignment v) {
  // Alignment only moves the existing lines, so PlaceLines runs without BreakLines; the shift and
  // line-space setters below do the same.
  alignment_ = v;
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetLayout(TTextLayout v) {
  layout_ = v;
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetTextShiftLeft(int32_t v) {
  textShiftLeft_ = v;
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetTextShiftTop(int32_t v) {
  textShiftTop_ = v;
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetLineSpace(int32_t v) {
  lineSpace_ = v;
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetFloating(bool v) {
  // Realign breaks and places the lines again.
  floating_ = v;
  Realign();
}

void TKelLabel::SetCharShiftAngle(int32_t v) {
  // Needs a repaint only; the lines stay as they are.
  charShiftAngle_ = v;
  Invalidate();
}

// ---- Overridden base operations -----------------------------------------------------------------

void TKelLabel::SetPicture(const std::string& name) {
  TKelInterfaceObject::SetPicture(name);
  // The layout is rebuilt after the base class has taken the new picture, but only when the label
  // has a size.
  if (width_ > 0 && height_ > 0) {
    BreakLines();
    PlaceLines();
    Invalidate();
  }
}

void TKelLabel::SetWidth(int32_t v) {
  // Unlike SetCaption, this lays the lines out whatever the new width is.
  TKelInterfaceObject::SetWidth(v);
  BreakLines();
  PlaceLines();
  Invalidate();
}

void TKelLabel::SetHeight(int32_t v) {
  // The layout depends on the height too: a caption written before the height must not
  // stay without lines.
  TKelInterfaceObject::SetHeight(v);
  BreakLines();
  PlaceLines();
  Invalidate();
}

void TKelLabel::Realign() {
  // The base realignment runs first and the lines are broken after it; no repaint is requested
  // here.
  TKelInterfaceObject::Realign();
  BreakLines();
  PlaceLines();
}

std::string TKelLabel::GetPictures() const {
  // Joins the non-empty names with CR LF: picture_ "a", no mouse-over picture and MouseDownPicture
  // "b" give "a\r\nb".
  std::string list;
  for (const std::string* name : {&picture_, &MouseOverPicture, &MouseDownPicture}) {
    if (name->empty()) continue;
    if (!list.empty()) list += "\r\n";
    list += *name;
  }
  return list;
}

void TKelLabel::Assign(const TKelObject& source) {
  TKelInterfaceObject::Assign(source);
  const auto* s = dynamic_cast<const TKelLabel*>(&source);
  if (s == nullptr) return;
  Pressed = s->Pressed;
  MouseOver = s->MouseOver;
  MouseOverPicture = s->MouseOverPicture;
  MouseDownPicture = s->MouseDownPicture;
  // SetFontName is used instead of a plain copy, so the lines follow the new font.
  SetFontName(s->fontName_);
  alpha_ = s->alpha_;
  Color = s->Color;
  MouseOverColor = s->MouseOverColor;
  alignment_ = s->alignment_;
  layout_ = s->layout_;
  textShiftLeft_ = s->textShiftLeft_;
  textShiftTop_ = s->textShiftTop_;
  lineSpace_ = s->lineSpace_;
  TextDownShiftLeft = s->TextDownShiftLeft;
  TextDownShiftTop = s->TextDownShiftTop;
  // Set last, so its layout uses the font, alignment, shifts and line space copied above, which
  // were assigned without laying out; the destinations are updated too.
  SetCaptionWide(s->caption_);
}

// ---- Mouse: the label as a button -----------------------------------------------------------------

void TKelLabel::MouseDown(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  // Only a left press inside the label counts. It queues the mouse-down sound and script, marks
  // the label pressed for MouseUp, switches to the mouse-down bump map and sets the engine's
  // BumpDirty.
  if (button != TMouseButton::mbLeft || !Contains(x, y)) return;
  QueueScript(SoundMouseDown, OnMouseDown);
  Pressed = true;
  Invalidate();
  CurrentBumpMapPicture = MouseDownBumpMapPicture;
  if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->BumpDirty = true;
}

void TKelLabel::MouseMove(TShiftState, int32_t x, int32_t y) {
  // The hover flag is cleared on every move and set again while inside, so leaving repaints the
  // label once and every move inside repaints it.
  if (MouseOver) {
    MouseOver = false;
    Invalidate();
  }
  if (!Contains(x, y)) return;
  // Fires on every move inside, not only on entering.
  QueueScript(SoundMouseMove, OnMouseMove);
  MouseOver = true;
  Invalidate();
}

void TKelLabel::MouseUp(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  if (button != TMouseButton::mbLeft || !Pressed) return;
  // Pressed is cleared wherever the button is released; the up script, the repaint and the bump
  // map reset follow only a release inside.
  Pressed = false;
  if (!Contains(x, y)) return;
  QueueScript(SoundMouseUp, OnMouseUp);
  Invalidate();
  CurrentBumpMapPicture = bumpMapPicture_;
  if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->BumpDirty = true;
}

}  // namespace zv
