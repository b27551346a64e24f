// The small drawing widgets: TKelFigure draws a line or a rectangle; TKelMoving is an
// animated picture whose Picture is a list of animation sequences cut from frame sheets
// ("Sheet.png:Rows:Columns:FrameCount:StillFrame:FrameTime:Pause;"), played in a loop by the
// clock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/engine/kel_interface_object.h"

namespace zv {

enum class TFigureType : uint8_t { fLine, fRectangle };
inline constexpr std::string_view kFigureTypeNames[] = {"fLine", "fRectangle"};

class TKelFigure : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO

  TFigureType FigureType = TFigureType::fLine;
  int32_t LineColor = 0;
  uint8_t LineAlpha = 255;
  bool Fill = false;

  void Assign(const TKelObject& source) override;
  void Draw() override;
};

// One animation sequence.
struct TMovingPic {
  std::string PictureName;  // the frame sheet
  int32_t Rows = 0;
  int32_t Columns = 0;
  int32_t FrameCount = 0;
  int32_t StillFrame = 0;  // shown by a list that has no running time
  int32_t FrameTime = 0;   // milliseconds per frame
  TRects Frames;           // sheet rectangles, right and bottom inclusive
  int32_t Pause = 0;       // milliseconds after the frames
  int64_t EndTime = 0;     // where the sequence ends on the list's time line
};

// The sequences of an animation list, without their frames. Throws TPropertyError for a
// number that is not one, and for a sequence without rows, columns or frames.
std::vector<TMovingPic> ParseAnimationList(std::string_view text);

class TKelMoving : public TKelInterfaceObject {
public:
  ZV_KEL_CLASS_INFO

  std::vector<TMovingPic> Sequences;
  std::optional<size_t> CurrentSequence;  // none until the first tick
  size_t CurrentFrame = 0;

  // Shows the frame of the clock's time.
  void Animate(uint32_t time);

  void SetPicture(const std::string& list) override;
  void AutoSizeFromPicture() override;
  void UpdatePictureOffset() override;
  std::string GetPictures() const override;
  void Realign() override;
  void Draw() override;
  void Tick(uint32_t time, bool inTopForm) override;
};

}  // namespace zv
