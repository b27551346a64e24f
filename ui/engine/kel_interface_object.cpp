// TKelInterfaceObject: properties, alignment, picture placement, the dirty mark and the
// default input and drawing of every widget.
#include "ui/engine/kel_interface_object.h"

#include "ui/widgets/forms/kel_form.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/drawing/ui_math.h"

namespace zv {

const TKelClassInfo& TKelInterfaceObject::ClassInfo() {
  using T = TKelInterfaceObject;
  // Properties without a setter are written directly, with no Invalidate or realign: Style,
  // BlendingMode and the event and sound texts.
  static const TKelClassInfo info = MakeAbstractClassInfo(
      "TKelInterfaceObject", &TKelObject::ClassInfo(),
      {
          Prop::Str("Style", &T::Style),
          Prop::Int("Left", &T::Left, &T::SetLeft),
          Prop::Int("Top", &T::Top, &T::SetTop),
          Prop::Str("BumpMapPicture", &T::BumpMapPicture, &T::SetBumpMapPicture),
          Prop::Enum("BlendingMode", &T::BlendingMode, kBlendingModeNames),
          Prop::Enum("AutoSize", &T::AutoSize, &T::SetAutoSize, kAutoSizeTypeNames),
          Prop::Str("Picture", &T::Picture, &T::SetPicture),
          Prop::Enum("PictureHAlign", &T::PictureHAlign, &T::SetPictureHAlign,
                     kPictureHAlignTypeNames),
          Prop::Enum("PictureVAlign", &T::PictureVAlign, &T::SetPictureVAlign,
                     kPictureVAlignTypeNames),
          Prop::Int("PictureShiftLeft", &T::PictureShiftLeft, &T::SetPictureShiftLeft),
          Prop::Int("PictureShiftTop", &T::PictureShiftTop, &T::SetPictureShiftTop),
          Prop::Byte("PictureAlpha", &T::PictureAlpha, &T::SetPictureAlpha),
          Prop::Int("Width", &T::Width, &T::SetWidth),
          Prop::Int("Height", &T::Height, &T::SetHeight),
          Prop::Enum("HAlign", &T::HAlign, &T::SetHAlign, kHAlignTypeNames),
          Prop::Enum("VAlign", &T::VAlign, &T::SetVAlign, kVAlignTypeNames),
          Prop::Int("ShiftLeft", &T::ShiftLeft, &T::SetShiftLeft),
          Prop::Int("ShiftTop", &T::ShiftTop, &T::SetShiftTop),
          Prop::Bool("Visible", &T::Visible, &T::SetVisible),
          Prop::Str("OnDblClick", &T::OnDblClick),
          Prop::Str("OnKeyDown", &T::OnKeyDown),
          Prop::Str("OnKeyPress", &T::OnKeyPress),
          Prop::Str("OnKeyUp", &T::OnKeyUp),
          Prop::Str("OnMouseDown", &T::OnMouseDown),
          Prop::Str("OnMouseMove", &T::OnMouseMove),
          Prop::Str("OnMouseUp", &T::OnMouseUp),
          Prop::Str("OnMouseWheel", &T::OnMouseWheel),
          Prop::Str("SoundKeyDown", &T::SoundKeyDown),
          Prop::Str("SoundKeyPress", &T::SoundKeyPress),
          Prop::Str("SoundKeyUp", &T::SoundKeyUp),
          Prop::Str("SoundMouseDown", &T::SoundMouseDown),
          Prop::Str("SoundMouseMove", &T::SoundMouseMove),
          Prop::Str("SoundMouseUp", &T::SoundMouseUp),
          Prop::Str("SoundMouseWheel", &T::SoundMouseWheel),
      });
  return info;
}

TKelInterfaceObject::TKelInterfaceObject() = default;

TKelInterfaceObject::~TKelInterfaceObject() {
  // The destructor has the engine remove this widget from every form's children and drag records.
  if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->WidgetGone(this);
}

// ---- Reaching the engine ---------------------------------------------------------------------

TKelInterfaceEngine* TKelInterfaceObject::InterfaceEngine() const {
  // Null when the owning engine is not an interface engine, or when there is none.
  return dynamic_cast<TKelInterfaceEngine*>(Engine());
}

IKelGraphic* TKelInterfaceObject::Graphic() const {
  TKelInterfaceEngine* engine = InterfaceEngine();
  return engine != nullptr ? engine->Graphic : nullptr;
}

TKelFontEngine* TKelInterfaceObject::FontEngine() const {
  TKelInterfaceEngine* engine = InterfaceEngine();
  return engine != nullptr ? engine->FontEngine : nullptr;
}

// Null when the parent is not a form, including for a top-level form.
TKelForm* TKelInterfaceObject::ParentForm() const { return dynamic_cast<TKelForm*>(Parent()); }

TPictureSize TKelInterfaceObject::PictureSize(std::string_view name) const {
  TPictureSize size;
  // An empty name or a missing graphic returns a default-constructed TPictureSize without asking
  // the graphic.
  if (name.empty()) return size;
  if (IKelGraphic* graphic = Graphic()) graphic->GetPictureSize(size.Width, size.Height, name);
  return size;
}

void TKelInterfaceObject::QueueScript(const std::string& sound, const std::string& script) {
  TKelInterfaceEngine* engine = InterfaceEngine();
  if (engine == nullptr) return;
  // A sound becomes its own PlaySound command, ended by ";" so that AddScript splits it off. With
  // sound "click" and script "ShowModal Form=\"A\";" the queued text is "PlaySound
  // Sound=\"click\";ShowModal Form=\"A\";". With an empty script, only the sound is queued.
  if (sound.empty())
    engine->AddScript(Name(), script);
  else
    engine->AddScript(Name(), "PlaySound Sound=\"" + sound + "\";" + script);
}

// Takes the parent widget's size if there is one, otherwise the engine's screen size, otherwise
// 800 x 600.
void TKelInterfaceObject::ParentSize(int32_t& width, int32_t& height) const {
  if (const auto* parent = dynamic_cast<const TKelInterfaceObject*>(Parent())) {
    width = parent->Width();
    height = parent->Height();
    return;
  }
  if (const TKelInterfaceEngine* engine = InterfaceEngine()) {
    width = engine->ScreenWidth;
    height = engine->ScreenHeight;
  } else {
    width = 800;
    height = 600;
  }
}

// ---- Geometry ----------------------------------------------------------------------------------

TRect TKelInterfaceObject::ScreenRect() const {
  // The right and bottom edges are inclusive here: ScreenX 10 with width 20 gives a right edge of
  // 29, while CurrentRect gives 30. The sums are done in 64 bits before Clamp32.
  return TRect{ScreenX, ScreenY, Clamp32(int64_t{ScreenX} + width_ - 1),
               Clamp32(int64_t{ScreenY} + height_ - 1)};
}

TRect TKelInterfaceObject::CurrentRect() const {
  return TRect{ScreenX, ScreenY, Clamp32(int64_t{ScreenX} + width_),
               Clamp32(int64_t{ScreenY} + height_)};
}

// The test is half-open: x is inside for ScreenX <= x < ScreenX + width.
bool TKelInterfaceObject::Contains(int32_t x, int32_t y) const {
  return ScreenX <= x && int64_t{x} < int64_t{ScreenX} + width_ && ScreenY <= y &&
         int64_t{y} < int64_t{ScreenY} + height_;
}

void TKelInterfaceObject::Invalidate() {
  // Only the first Invalidate while the widget is dirty records OldRect, so OldRect keeps the area
  // from before the first change, not from the latest move.
  if (Dirty) return;
  OldRect = CurrentRect();
  Dirty = true;
}

void TKelInterfaceObject::ApplyAlign() {
  int32_t pw = 0;
  int32_t ph = 0;
  ParentSize(pw, ph);
  // Worked numbers: with parent width 800, width 200 and shiftLeft 10, haCenter gives 400 + 10 -
  // 100 = 310; with shiftLeft -20, haRight gives 800 - 20 - 200 = 580. pw / 2 is integer division
  // done before widening.
  switch (hAlign_) {
    case THAlignType::haLeft: left_ = shiftLeft_; break;
    case THAlignType::haCenter: left_ = Clamp32(int64_t{pw / 2} + shiftLeft_ - width_ / 2); break;
    case THAlignType::haRight: left_ = Clamp32(int64_t{pw} + shiftLeft_ - width_); break;
    // Justify fills the parent and ignores the shift, but only when AutoSize is asNone; otherwise
    // the position is left as it was.
    case THAlignType::haJustify:
      if (autoSize_ == TAutoSizeType::asNone) {
        left_ = 0;
        width_ = pw;
      }
      break;
    case THAlignType::haNone: break;
  }
  switch (vAlign_) {
    case TVAlignType::vaTop: top_ = shiftTop_; break;
    case TVAlignType::vaCenter: top_ = Clamp32(int64_t{ph / 2} + shiftTop_ - height_ / 2); break;
    case TVAlignType::vaBottom: top_ = Clamp32(int64_t{ph} + shiftTop_ - height_); break;
    case TVAlignType::vaJustify:
      if (autoSize_ == TAutoSizeType::asNone) {
        top_ = 0;
        height_ = ph;
      }
      break;
    case TVAlignType::vaNone: break;
  }
}

// Screen coordinates are the parent's ScreenX/ScreenY as they stand now plus the offset, so the
// parent must be positioned first. This call does not move the children.
void TKelInterfaceObject::UpdatePosition() {
  if (const auto* parent = dynamic_cast<const TKelInterfaceObject*>(Parent())) {
    ScreenX = Clamp32(int64_t{parent->ScreenX} + left_);
    ScreenY = Clamp32(int64_t{parent->ScreenY} + top_);
  } else {
    ScreenX = left_;
    ScreenY = top_;
  }
}

void TKelInterfaceObject::AutoSizeFromPicture() {
  // A picture that reports a zero size, such as a missing one, keeps the current size.
  if (autoSize_ != TAutoSizeType::asPicture || picture_.empty()) return;
  const TPictureSize size = PictureSize(picture_);
  if (size.Width > 0 && size.Height > 0) {
    width_ = size.Width;
    height_ = size.Height;
  }
}

void TKelInterfaceObject::UpdatePictureOffset() {
  if (picture_.empty()) return;
  PlacePicture(PictureSize(picture_));
}

void TKelInterfaceObject::PlacePicture(TPictureSize size) {
  // A picture without a positive size leaves the offsets unchanged.
  if (size.Width < 1 || size.Height < 1) return;
  switch (pictureHAlign_) {
    case TPictureHAlignType::phaLeft: PictureOffsetX = pictureShiftLeft_; break;
    case TPictureHAlignType::phaCenter:
      // Example: width 100, picture 40 and shift 0 give (100 / 2) - (40 / 2) = 30. For pvaBottom,
      // height 60, picture 20 and shift -5 give 35.
      PictureOffsetX = Clamp32(int64_t{width_ / 2} + pictureShiftLeft_ - size.Width / 2);
      break;
    case TPictureHAlignType::phaRight:
      PictureOffsetX = Clamp32(int64_t{width_} + pictureShiftLeft_ - size.Width);
      break;
  }
  switch (pictureVAlign_) {
    case TPictureVAlignType::pvaTop: PictureOffsetY = pictureShiftTop_; break;
    case TPictureVAlignType::pvaCenter:
      PictureOffsetY = Clamp32(int64_t{height_ / 2} - size.Height / 2 + pictureShiftTop_);
      break;
    case TPictureVAlignType::pvaBottom:
      PictureOffsetY = Clamp32(int64_t{height_} - size.Height + pictureShiftTop_);
      break;
  }
}

void TKelInterfaceObject::Refit() {
  // The order matters: alignment may change the size and the offsets, the screen position uses
  // those offsets, and the picture offset uses the final width and height.
  ApplyAlign();
  UpdatePosition();
  UpdatePictureOffset();
}

void TKelInterfaceObject::Realign() {
  // Realign also records PictureWidth and PictureHeight, even when AutoSize ignores the picture.
  AutoSizeFromPicture();
  Refit();
  const TPictureSize size = PictureSize(picture_);
  PictureWidth = size.Width;
  PictureHeight = size.Height;
}

// ---- Setters -----------------------------------------------------------------------------------

void TKelInterfaceObject::SetLeft(int32_t v) {
  // While an alignment is set, ApplyAlign owns left_, so a direct Left is ignored.
  if (hAlign_ != THAlignType::haNone) return;
  Invalidate();
  left_ = v;
  UpdatePosition();
}

void TKelInterfaceObject::SetTop(int32_t v) {
  if (vAlign_ != TVAlignType::vaNone) return;
  Invalidate();
  top_ = v;
  UpdatePosition();
}

void TKelInterfaceObject::SetPosition(int32_t left, int32_t top) {
  // If either axis is aligned, both values are ignored, not just the aligned one.
  if (hAlign_ != THAlignType::haNone || vAlign_ != TVAlignType::vaNone) return;
  Invalidate();
  left_ = left;
  top_ = top;
  UpdatePosition();
}

void TKelInterfaceObject::SetWidth(int32_t v) {
  // The size belongs to AutoSize unless it is asNone. Refit runs because centered and right
  // alignment depend on the width.
  if (autoSize_ != TAutoSizeType::asNone) return;
  Invalidate();
  width_ = v;
  Refit();
}

void TKelInterfaceObject::SetHeight(int32_t v) {
  if (autoSize_ != TAutoSizeType::asNone) return;
  Invalidate();
  height_ = v;
  Refit();
}

void TKelInterfaceObject::SetBumpMapPicture(const std::string& name) {
  // Setting the property also resets CurrentBumpMapPicture to the same name.
  bumpMapPicture_ = name;
  CurrentBumpMapPicture = name;
}

void TKelInterfaceObject::SetAutoSize(TAutoSizeType v) {
  autoSize_ = v;
  AutoSizeFromPicture();
  Invalidate();
  // Only asNone and asPicture refit here; the other modes are left to the widget's own code.
  if (v == TAutoSizeType::asNone || v == TAutoSizeType::asPicture) Refit();
}

void TKelInterfaceObject::SetPicture(const std::string& name) {
  picture_ = name;
  // With asCaption the picture is only stored: no redraw and no resizing.
  if (autoSize_ == TAutoSizeType::asCaption) return;
  Invalidate();
  TKelInterfaceObject::Realign();  // the base's own steps, whatever a widget adds to them
}

void TKelInterfaceObject::SetPictureHAlign(TPictureHAlignType a) {
  // The picture settings only recompute PictureOffsetX and PictureOffsetY inside the widget.
  pictureHAlign_ = a;
  UpdatePictureOffset();
}

void TKelInterfaceObject::SetPictureVAlign(TPictureVAlignType a) {
  pictureVAlign_ = a;
  UpdatePictureOffset();
}

void TKelInterfaceObject::SetPictureShiftLeft(int32_t v) {
  pictureShiftLeft_ = v;
  UpdatePictureOffset();
}

void TKelInterfaceObject::SetPictureShiftTop(int32_t v) {
  pictureShiftTop_ = v;
  UpdatePictureOffset();
}

void TKelInterfaceObject::SetPictureAlpha(uint8_t v) {
  Invalidate();
  pictureAlpha_ = v;
}

// Alignment settings move the widget: redraw where it was, store, place it again.
template <class T>
void TKelInterfaceObject::Realign(T& field, T value) {
  // Shared by the HAlign, VAlign, ShiftLeft and ShiftTop setters.
  Invalidate();
  field = value;
  ApplyAlign();
  UpdatePosition();
}

void TKelInterfaceObject::SetHAlign(THAlignType a) { Realign(hAlign_, a); }

void TKelInterfaceObject::SetVAlign(TVAlignType a) { Realign(vAlign_, a); }

void TKelInterfaceObject::SetShiftLeft(int32_t v) { Realign(shiftLeft_, v); }

void TKelInterfaceObject::SetShiftTop(int32_t v) { Realign(shiftTop_, v); }

void TKelInterfaceObject::SetVisible(bool v) {
  // Invalidate before the change, so hiding a widget also redraws the area it covered.
  Invalidate();
  visible_ = v;
}

// The base reports its one picture name, which is empty when there is none; GetPictureList skips
// empty names.
std::string TKelInterfaceObject::GetPictures() const { return picture_; }

// ---- Input and drawing defaults ----------------------------------------------------------------

void TKelInterfaceObject::KeyDown(int32_t&, TShiftState) {}
void TKelInterfaceObject::KeyPress(char16_t&) {}
void TKelInterfaceObject::KeyUp(int32_t&, TShiftState) {}
void TKelInterfaceObject::MouseDown(TMouseButton, TShiftState, int32_t, int32_t) {}
void TKelInterfaceObject::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {}
void TKelInterfaceObject::MouseWheel(TShiftState, int32_t, TPoint, bool&) {}

// MouseOver follows the pointer on every move, using the same half-open test as Contains.
void TKelInterfaceObject::MouseMove(TShiftState, int32_t x, int32_t y) { MouseOver = Contains(x, y); }

void TKelInterfaceObject::DrawPictureAt(const std::string& name, int32_t x, int32_t y) const {
  // An empty name or a missing graphic draws nothing. The bump map, blending mode and alpha are
  // applied to every picture drawn.
  if (name.empty()) return;
  if (IKelGraphic* graphic = Graphic())
    graphic->Draw(name, bumpMapPicture_, BlendingMode, x, y, pictureAlpha_, nullptr);
}

void TKelInterfaceObject::Draw() {
  // The picture is drawn at the screen position plus the offset that PlacePicture computed.
  DrawPictureAt(picture_, Clamp32(int64_t{ScreenX} + PictureOffsetX),
                Clamp32(int64_t{ScreenY} + PictureOffsetY));
}

void TKelInterfaceObject::Tick(uint32_t, bool) {}
void TKelInterfaceObject::StopEffect() {}

// Fields are copied directly, without setters, so nothing is invalidated or realigned. Style,
// BlendingMode, the bump map picture, OnDblClick, both picture shifts and
// PictureWidth/PictureHeight are not copied. A source that is not a widget copies only the base
// part.
void TKelInterfaceObject::Assign(const TKelObject& source) {
  TKelObject::Assign(source);
  const auto* s = dynamic_cast<const TKelInterfaceObject*>(&source);
  if (s == nullptr) return;
  left_ = s->left_;
  top_ = s->top_;
  ScreenX = s->ScreenX;
  ScreenY = s->ScreenY;
  autoSize_ = s->autoSize_;
  picture_ = s->picture_;
  pictureHAlign_ = s->pictureHAlign_;
  pictureVAlign_ = s->pictureVAlign_;
  PictureOffsetX = s->PictureOffsetX;
  PictureOffsetY = s->PictureOffsetY;
  pictureAlpha_ = s->pictureAlpha_;
  width_ = s->width_;
  height_ = s->height_;
  hAlign_ = s->hAlign_;
  vAlign_ = s->vAlign_;
  shiftLeft_ = s->shiftLeft_;
  shiftTop_ = s->shiftTop_;
  visible_ = s->visible_;
  OnKeyDown = s->OnKeyDown;
  OnKeyPress = s->OnKeyPress;
  OnKeyUp = s->OnKeyUp;
  OnMouseDown = s->OnMouseDown;
  OnMouseMove = s->OnMouseMove;
  OnMouseUp = s->OnMouseUp;
  OnMouseWheel = s->OnMouseWheel;
  SoundKeyDown = s->SoundKeyDown;
  SoundKeyPress = s->SoundKeyPress;
  SoundKeyUp = s->SoundKeyUp;
  SoundMouseDown = s->SoundMouseDown;
  SoundMouseMove = s->SoundMouseMove;
  SoundMouseUp = s->SoundMouseUp;
  SoundMouseWheel = s->SoundMouseWheel;
}

}  // namespace zv
