// TKelSlider: a track picture with a movable bar and two optional step buttons, horizontal or
// vertical, holding Position between Min and Max. It queues its OnChange script when the
// position changes, and scrolls the grid or tree it is linked to, which keep its range up to
// date. TKelProgressBar shows a position as a row of repeated bar pictures.
#pragma once

#include <memory>
#include <string>

#include "ui/engine/kel_interface_object.h"
#include "ui/widgets/labels/kel_label.h"

namespace zv {

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
inline constexpr std::string_view kTrackBarOrientationNames[] = {"trHorizontal", "trVertical"};

class TKelSlider : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO
  TKelSlider();
  ~TKelSlider() override;

  // ---- Published -------------------------------------------------------------------------
  const std::string& LinkedObjectName() const { return linkedObjectName_; }
  void SetLinkedObjectName(const std::string& name);
  std::string BarPicture;
  std::string MouseOverBarPicture;
  int32_t BarShiftLeft = 0;
  int32_t BarShiftTop = 0;
  int32_t Max() const { return max_; }
  void SetMax(int32_t v);
  int32_t Min = 0;
  int32_t Step = 0;
  int32_t BigStep = 0;
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v);
  int32_t Position() const { return position_; }
  // Clamped to Min, then to Max; queues OnChange when it changed; moves the linked grid or
  // tree.
  void SetPosition(int32_t v);
  const std::string& UpPicture() const { return upButton_->Picture(); }
  void SetUpPicture(const std::string& v);
  const std::string& UpMouseOverPicture() const { return upButton_->MouseOverPicture; }
  void SetUpMouseOverPicture(const std::string& v);
  const std::string& UpMouseDownPicture() const { return upButton_->MouseDownPicture; }
  void SetUpMouseDownPicture(const std::string& v);
  const std::string& DownPicture() const { return downButton_->Picture(); }
  void SetDownPicture(const std::string& v);
  const std::string& DownMouseOverPicture() const { return downButton_->MouseOverPicture; }
  void SetDownMouseOverPicture(const std::string& v) { downButton_->MouseOverPicture = v; }
  const std::string& DownMouseDownPicture() const { return downButton_->MouseDownPicture; }
  void SetDownMouseDownPicture(const std::string& v) { downButton_->MouseDownPicture = v; }
  std::string ButtonsSound;  // kept; the buttons make no sound of their own
  std::string OnChange;

  // ---- State -----------------------------------------------------------------------------
  bool Dragging = false;
  // The grid and the tree write these directly: no clamping, no script.
  void SetMaxQuietly(int32_t v) { max_ = v; }
  void SetPositionQuietly(int32_t v) { position_ = v; }
  // Links to a grid or tree by name without resolving (the linked widget does that).
  void LinkQuietly(const std::string& name) { linkedObjectName_ = name; }
  TKelLabel& UpButton() { return *upButton_; }
  TKelLabel& DownButton() { return *downButton_; }

  // Where the bar lies along the track, from the track's start.
  int32_t BarOffset() const;
  void LayoutButtons();

  // ---- Overridden ------------------------------------------------------------------------
  void Assign(const TKelObject& source) override;
  void SetWidth(int32_t v) override;
  std::string GetPictures() const override;
  void Realign() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void Draw() override;

private:
  bool Vertical() const { return orientation_ == TTrackBarOrientation::trVertical; }

  std::string linkedObjectName_;
  int32_t max_ = 0;
  int32_t position_ = 0;
  TTrackBarOrientation orientation_ = TTrackBarOrientation::trHorizontal;
  std::unique_ptr<TKelLabel> upButton_;
  std::unique_ptr<TKelLabel> downButton_;
};

class TKelProgressBar : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO

  std::string BarPicture;
  int32_t BarShiftLeft = 0;
  int32_t BarShiftTop = 0;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Position() const { return position_; }
  // Stores and invalidates; not clamped.
  void SetPosition(int32_t v);
  int32_t StepWidth = 0;

  // How many bar pictures the position shows.
  int32_t BarCount() const;

  void Assign(const TKelObject& source) override;
  std::string GetPictures() const override;
  void Draw() override;

private:
  int32_t position_ = 0;
};

}  // namespace zv
