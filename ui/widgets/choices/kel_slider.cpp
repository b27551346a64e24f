// TKelSlider: range and position, the link to a grid or tree, the step buttons, the bar's
// place, the mouse and drawing.
#include "ui/widgets/choices/kel_slider.h"

#include <cmath>

#include "ui/drawing/ui_math.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/widgets/lists/kel_tree.h"
#include "ui/widgets/picture_list.h"

namespace zv {

namespace {

// Rounds to the nearest integer, halves to even, within the 32-bit range.
int32_t RoundEven(double v) {
  // Non-finite input gives 0. nearbyint follows the current rounding mode, so 2.5 gives 2 and 3.5
  // gives 4 under the default mode.
  if (!std::isfinite(v)) return 0;
  return RoundClamp32(std::nearbyint(v));
}

}  // namespace

const TKelClassInfo& TKelSlider::ClassInfo() {
  using T = TKelSlider;
  // Max, Position, Orientation, LinkedObjectName and the step-button pictures go through setters
  // that clamp, link or lay out; Min, Step, BigStep and the bar fields are plain fields.
  static const TKelClassInfo info = MakeClassInfo<TKelSlider>(
      "TKelSlider", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Str("LinkedObjectName", &T::LinkedObjectName, &T::SetLinkedObjectName),
          Prop::Str("BarPicture", &T::BarPicture),
          Prop::Str("MouseOverBarPicture", &T::MouseOverBarPicture),
          Prop::Int("BarShiftLeft", &T::BarShiftLeft),
          Prop::Int("BarShiftTop", &T::BarShiftTop),
          Prop::Int("Max", &T::Max, &T::SetMax),
          Prop::Int("Min", &T::Min),
          Prop::Int("Step", &T::Step),
          Prop::Int("BigStep", &T::BigStep),
          Prop::Enum("Orientation", &T::Orientation, &T::SetOrientation, kTrackBarOrientationNames),
          Prop::Int("Position", &T::Position, &T::SetPosition),
          Prop::Str("UpPicture", &T::UpPicture, &T::SetUpPicture),
          Prop::Str("UpMouseOverPicture", &T::UpMouseOverPicture, &T::SetUpMouseOverPicture),
          Prop::Str("UpMouseDownPicture", &T::UpMouseDownPicture, &T::SetUpMouseDownPicture),
          Prop::Str("DownPicture", &T::DownPicture, &T::SetDownPicture),
          Prop::Str("DownMouseOverPicture", &T::DownMouseOverPicture, &T::SetDownMouseOverPicture),
          Prop::Str("DownMouseDownPicture", &T::DownMouseDownPicture, &T::SetDownMouseDownPicture),
          Prop::Str("ButtonsSound", &T::ButtonsSound),
          Prop::Str("OnChange", &T::OnChange),
      });
  return info;
}

// The two step buttons are owned labels, created here so that every picture setter can reach them.
TKelSlider::TKelSlider()
    : upButton_(std::make_unique<TKelLabel>()), downButton_(std::make_unique<TKelLabel>()) {}

TKelSlider::~TKelSlider() = default;

// ---- Range, position and link ---------------------------------------------------------------

void TKelSlider::SetPosition(int32_t v) {
  const int32_t old = position_;
  // Position is clamped to Min first and then to max_, so when Min exceeds max_ the result is
  // max_. With Min 0 and Max 10, v 15 gives 10 and v -3 gives 0.
  position_ = v < Min ? Min : v;
  if (position_ > max_) position_ = max_;
  // OnChange is queued under this slider's name, and only on a real change.
  if (position_ != old) {
    if (TKelInterfaceEngine* engine = InterfaceEngine()) engine->AddScript(Name(), OnChange);
  }
  // The link is followed only when the grid or tree names this slider back; a one-sided link moves
  // nothing. The linked widget is moved and the slider redrawn even when the position did not
  // change.
  if (TKelInterfaceEngine* engine = InterfaceEngine(); engine != nullptr && !linkedObjectName_.empty()) {
    TKelObject* linked = engine->GetObjectByName(linkedObjectName_);
    if (auto* grid = dynamic_cast<TKelGrid*>(linked); grid != nullptr && grid->LinkedObjectName() == Name())
      grid->SetPosition(position_);
    else if (auto* tree = dynamic_cast<TKelTree*>(linked); tree != nullptr && tree->LinkedObjectName() == Name())
      tree->ScrollTo(position_);
  }
  Invalidate();
}

void TKelSlider::SetMax(int32_t v) {
  max_ = v;
  // When a grid links back, the argument is replaced by the grid's LastRow. Position is not
  // clamped again against the new maximum.
  if (TKelInterfaceEngine* engine = InterfaceEngine(); engine != nullptr && !linkedObjectName_.empty())
    if (auto* grid = engine->GetObjectAs<TKelGrid>(linkedObjectName_))
      if (grid->LinkedObjectName() == Name()) max_ = grid->LastRow();
  Invalidate();
}

void TKelSlider::SetLinkedObjectName(const std::string& name) {
  linkedObjectName_ = name;
  TKelInterfaceEngine* engine = InterfaceEngine();
  // Without an engine the name is stored, but nothing is linked and max_ stays as it was.
  if (engine == nullptr) return;
  TKelObject* linked = engine->GetObjectByName(name);
  if (auto* grid = dynamic_cast<TKelGrid*>(linked)) {
    // The grid takes this slider's name, and the range comes from its last row.
    grid->LinkQuietly(Name());
    max_ = grid->LastRow();
  } else if (auto* tree = dynamic_cast<TKelTree*>(linked)) {
    tree->LinkQuietly(Name());
    // A tree's range is the lines beyond one view: 50 lines with 20 in view give a maximum of 30.
    max_ = tree->TotalLines - tree->LinesInView;
  }
  Invalidate();
}

void TKelSlider::SetOrientation(TTrackBarOrientation v) {
  orientation_ = v;
  // Orientation decides where the step buttons go, so they are laid out again.
  LayoutButtons();
  Invalidate();
}

void TKelSlider::SetUpPicture(const std::string& v) {
  // The up button's size comes from its picture, so a new picture needs a new layout. The
  // mouse-over and mouse-down pictures do not change the size.
  upButton_->SetPicture(v);
  LayoutButtons();
  Invalidate();
}

void TKelSlider::SetUpMouseOverPicture(const std::string& v) {
  upButton_->MouseOverPicture = v;
  Invalidate();
}

void TKelSlider::SetUpMouseDownPicture(const std::string& v) {
  upButton_->MouseDownPicture = v;
  Invalidate();
}

void TKelSlider::SetDownPicture(const std::string& v) {
  downButton_->SetPicture(v);
  LayoutButtons();
  Invalidate();
}

// ---- Layout -----------------------------------------------------------------------------------

void TKelSlider::LayoutButtons() {
  // Each pass copies the slider's engine and picture alpha to each button and sizes it to its
  // picture, so the buttons follow changes of any of these.
  for (TKelLabel* button : {upButton_.get(), downButton_.get()}) {
    button->SetEngine(Engine());
    button->SetPictureAlpha(PictureAlpha());
    const TPictureSize size = PictureSize(button->Picture());
    button->SetWidth(size.Width);
    button->SetHeight(size.Height);
  }
  TKelLabel& up = *upButton_;
  TKelLabel& down = *downButton_;
  if (!Vertical()) {
    up.ScreenX = ScreenX;
    // Buttons are centred across the slider: a height of 20 and a 12-high button put it 4 below
    // ScreenY. The division truncates toward zero.
    up.ScreenY = Clamp32(int64_t{ScreenY} + (height_ - up.Height()) / 2);
    // The down button's right edge meets the slider's right edge.
    down.ScreenX = Clamp32(int64_t{ScreenX} + width_ - down.Width());
    down.ScreenY = Clamp32(int64_t{ScreenY} + (height_ - down.Height()) / 2);
  } else {
    // Both buttons are centred by the up button's width.
    up.ScreenX = Clamp32(int64_t{ScreenX} + (width_ - up.Width()) / 2);
    up.ScreenY = ScreenY;
    down.ScreenX = up.ScreenX;
    // Vertically, the up button sits at the top and the down button's bottom edge meets the
    // slider's bottom.
    down.ScreenY = Clamp32(int64_t{ScreenY} + height_ - down.Height());
  }
}

void TKelSlider::SetWidth(int32_t v) {
  TKelInterfaceObject::SetWidth(v);
  // The down button is placed from the width, so it has to move with it.
  LayoutButtons();
  Invalidate();
}

void TKelSlider::Realign() {
  TKelInterfaceObject::Realign();
  // The base Realign moves the slider's screen position, and the buttons are placed from it
  // afterwards.
  LayoutButtons();
}

int32_t TKelSlider::BarOffset() const {
  // An empty range has no share to compute, so the bar stays at the start and there is no division
  // by zero.
  if (max_ == Min) return 0;
  const TPictureSize track = PictureSize(picture_);
  const TPictureSize bar = PictureSize(BarPicture);
  // Example: Min 0, Max 100, Position 25, a track 200 wide, a bar 20 wide and BarShiftLeft 10. The
  // travel is 200 - 20 - 20 = 160, the share is 0.25, and the offset is 10 + 40 = 50.
  const double share = (static_cast<double>(position_) - Min) / (static_cast<double>(max_) - Min);
  if (!Vertical())
    return Clamp32(int64_t{BarShiftLeft} +
                   RoundEven(share * (static_cast<double>(track.Width) - 2.0 * BarShiftLeft - bar.Width)));
  return Clamp32(int64_t{BarShiftTop} + RoundEven(share * (static_cast<double>(track.Height) - 2.0 * BarShiftTop - bar.Height)));
}

std::string TKelSlider::GetPictures() const {
  // Each step button adds its own list of pictures.
  return JoinPictureNames(
      {picture_, MouseOverBarPicture, BarPicture, upButton_->GetPictures(), downButton_->GetPictures()});
}

void TKelSlider::Assign(const TKelObject& source) {
  TKelInterfaceObject::Assign(source);
  const auto* s = dynamic_cast<const TKelSlider*>(&source);
  if (s == nullptr) return;
  // Fields are copied directly rather than through the setters, so no OnChange is queued, no
  // linked widget moves and the buttons are not laid out again. The link name and the button
  // pictures are not copied.
  orientation_ = s->orientation_;
  position_ = s->position_;
  max_ = s->max_;
  Min = s->Min;
  Step = s->Step;
  BigStep = s->BigStep;
  MouseOverBarPicture = s->MouseOverBarPicture;
  BarPicture = s->BarPicture;
}

// ---- Mouse ------------------------------------------------------------------------------------

void TKelSlider::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Every press starts with no drag and neither button pressed.
  Dragging = false;
  upButton_->Pressed = false;
  downButton_->Pressed = false;
  if (!Contains(x, y) || button != TMouseButton::mbLeft) return;
  // The step buttons see the press only when the shift state carries the left button.
  if ((shift & kShiftLeftButton) != 0) {
    upButton_->MouseDown(button, shift, x, y);
    downButton_->MouseDown(button, shift, x, y);
  }
  const TPictureSize track = PictureSize(picture_);
  const TPictureSize bar = PictureSize(BarPicture);
  const bool vertical = Vertical();
  const int64_t trackStart = vertical ? int64_t{ScreenY} + PictureOffsetY : int64_t{ScreenX} + PictureOffsetX;
  const int64_t barStart = trackStart + BarOffset();
  const int64_t barLength = vertical ? bar.Height : bar.Width;
  const int64_t trackLength = vertical ? track.Height : track.Width;
  const int64_t shift0 = vertical ? BarShiftTop : BarShiftLeft;
  const int64_t c = vertical ? y : x;
  // Both ends of the bar count as the bar. With ScreenX 100, no picture offset, BarOffset 50 and a
  // 20-wide bar, a press from x 150 to 170 starts a drag and moves nothing.
  if (c >= barStart && c <= barStart + barLength) {
    Dragging = true;
    return;
  }
  // Horizontally the part before the bar ends BarShiftLeft further on, as the bar's own
  // margin counts; vertically it ends at the bar.
  const int64_t beforeEnd = vertical ? barStart : barStart + shift0;
  // A press on the track before or after the bar, inside the margins, moves by BigStep. With
  // trackStart 100 and BarShiftLeft 10, a press at 120 with the bar at 150 lowers Position by
  // BigStep.
  if (c >= trackStart + shift0 && c < beforeEnd) SetPosition(Clamp32(int64_t{position_} - BigStep));
  if (c > barStart + barLength && c <= trackStart + trackLength - shift0)
    SetPosition(Clamp32(int64_t{position_} + BigStep));
  // Both step zones use the up button's size. The lower zone includes both its ends, while the
  // upper zone excludes the slider's last pixel.
  const int64_t start = vertical ? ScreenY : ScreenX;
  const int64_t end = start + (vertical ? height_ : width_);
  const int64_t stepButton = vertical ? upButton_->Height() : upButton_->Width();
  // These tests are independent of the track tests, so a press where a step zone overlaps the
  // track moves by both Step and BigStep.
  if (c >= start && c <= start + stepButton) SetPosition(Clamp32(int64_t{position_} - Step));
  if (c > end - stepButton && c < end) SetPosition(Clamp32(int64_t{position_} + Step));
  Invalidate();
}

void TKelSlider::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  // Both buttons are unlit first, and their own MouseMove lights the one under the pointer.
  upButton_->MouseOver = false;
  downButton_->MouseOver = false;
  // While dragging, the slider keeps following the pointer outside its rectangle.
  if (!Dragging && !Contains(x, y)) {
    // The slider is redrawn only when the highlight actually goes off.
    if (MouseOver) Invalidate();
    MouseOver = false;
    return;
  }
  MouseOver = true;
  upButton_->MouseMove(shift, x, y);
  downButton_->MouseMove(shift, x, y);
  // The bar moves only during a drag with the left button held, over a non-empty range.
  if ((shift & kShiftLeftButton) != 0 && Dragging && max_ != Min) {
    const TPictureSize track = PictureSize(picture_);
    const TPictureSize bar = PictureSize(BarPicture);
    const bool vertical = Vertical();
    const double travel = vertical ? static_cast<double>(track.Height) - bar.Height - 2.0 * BarShiftTop
                                   : static_cast<double>(track.Width) - bar.Width - 2.0 * BarShiftLeft;
    // Without a travel or a step the bar cannot be dragged to a value.
    if (travel != 0 && Step > 0) {
      // The pointer is measured from where the bar's centre lies at Min. The half bar is integer
      // division.
      const double along = vertical ? static_cast<double>(y) - ScreenY - PictureOffsetY - bar.Height / 2 - BarShiftTop
                                    : static_cast<double>(x) - ScreenX - PictureOffsetX - bar.Width / 2 - BarShiftLeft;
      // Example: a track 200 wide, a bar 20 wide, BarShiftLeft 10, Min 0, Max 100. The travel is
      // 160. At x = ScreenX + 90, along is 70, and 70 / 1.6 = 43.75 rounds to 44.
      const double v = static_cast<double>(RoundEven(along / (travel / (static_cast<double>(max_) - Min)))) + Min;
      // The value is snapped to a multiple of Step counted from zero, not from Min. With Step 5,
      // 44 gives 8.8, which rounds to 9, so the position is 45; SetPosition then clamps it.
      SetPosition(Clamp32(int64_t{RoundEven(v / Step)} * Step));
    }
  }
  Invalidate();
}

void TKelSlider::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {
  // A release anywhere ends the drag and releases both buttons.
  Dragging = false;
  upButton_->Pressed = false;
  downButton_->Pressed = false;
  Invalidate();
}

// ---- Drawing ----------------------------------------------------------------------------------

void TKelSlider::Draw() {
  TKelInterfaceObject::Draw();
  const TPictureSize bar = PictureSize(BarPicture);
  // The whole slider's MouseOver, not the bar's own, picks the lit bar picture.
  const std::string& picture = MouseOver ? MouseOverBarPicture : BarPicture;
  int64_t x = 0;
  int64_t y = 0;
  if (!Vertical()) {
    x = int64_t{ScreenX} + PictureOffsetX + BarOffset();
    // Across the track the bar is centred and then shifted by BarShiftTop; along the track,
    // BarOffset places it.
    y = int64_t{ScreenY} + BarShiftTop + (height_ - bar.Height) / 2;
  } else {
    x = int64_t{ScreenX} + BarShiftLeft + (width_ - bar.Width) / 2;
    y = int64_t{ScreenY} + PictureOffsetY + BarOffset();
  }
  DrawPictureAt(picture, Clamp32(x), Clamp32(y));
  // A button without a picture is not drawn.
  if (!upButton_->Picture().empty()) upButton_->Draw();
  if (!downButton_->Picture().empty()) downButton_->Draw();
}

// ---- Progress bar -------------------------------------------------------------------------------

const TKelClassInfo& TKelProgressBar::ClassInfo() {
  using T = TKelProgressBar;
  // Max here is a plain field, and nothing keeps Position between Min and Max.
  static const TKelClassInfo info = MakeClassInfo<TKelProgressBar>(
      "TKelProgressBar", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Str("BarPicture", &T::BarPicture),
          Prop::Int("BarShiftLeft", &T::BarShiftLeft),
          Prop::Int("BarShiftTop", &T::BarShiftTop),
          Prop::Int("Min", &T::Min),
          Prop::Int("Max", &T::Max),
          Prop::Int("Position", &T::Position, &T::SetPosition),
          Prop::Int("StepWidth", &T::StepWidth),
      });
  return info;
}

void TKelProgressBar::SetPosition(int32_t v) {
  position_ = v;
  Invalidate();
}

int32_t TKelProgressBar::BarCount() const {
  // A zero StepWidth or an empty range shows no bars.
  if (StepWidth == 0 || Max == Min) return 0;
  // Example: width 200, BarShiftLeft 10, StepWidth 9, Min 0, Max 100, Position 50. The full range
  // holds 180 / 9 = 20 bars, so half of it gives 10.
  const double n = (static_cast<double>(width_) - 2.0 * BarShiftLeft) / StepWidth * (static_cast<double>(position_) - Min) /
                   (static_cast<double>(Max) - Min);
  // A position beyond Max draws more bars than the width holds, but never more than would
  // cross the screen.
  const int32_t most = 4096 / std::max(1, std::abs(StepWidth)) + 1;
  // A position below Min gives a negative count, which is clamped to 0.
  return std::clamp(RoundEven(n), 0, most);
}

void TKelProgressBar::Draw() {
  TKelInterfaceObject::Draw();
  const int32_t n = BarCount();
  // Bars run rightwards from BarShiftLeft, StepWidth apart, all on one row.
  for (int32_t c = 0; c < n; ++c)
    DrawPictureAt(BarPicture, Clamp32(int64_t{ScreenX} + BarShiftLeft + int64_t{c} * StepWidth),
                  Clamp32(int64_t{ScreenY} + BarShiftTop));
}

std::string TKelProgressBar::GetPictures() const {
  return JoinPictureNames({picture_, BarPicture});
}

void TKelProgressBar::Assign(const TKelObject& source) {
  TKelInterfaceObject::Assign(source);
  const auto* s = dynamic_cast<const TKelProgressBar*>(&source);
  if (s == nullptr) return;
  BarPicture = s->BarPicture;
  Min = s->Min;
  Max = s->Max;
  // The position is copied straight into the field; SetPosition is not called.
  position_ = s->position_;
  StepWidth = s->StepWidth;
  BarShiftLeft = s->BarShiftLeft;
  BarShiftTop = s->BarShiftTop;
}

}  // namespace zv
