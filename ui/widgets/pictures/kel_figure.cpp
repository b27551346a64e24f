// TKelFigure and TKelMoving: the animation list, its frames and their timing.
#include "ui/widgets/pictures/kel_figure.h"

#include <algorithm>

#include "core/published_properties.h"
#include "ui/drawing/ui_math.h"
#include "ui/fonts/ui_text.h"

namespace zv {

// ---- Figure -------------------------------------------------------------------------------------

const TKelClassInfo& TKelFigure::ClassInfo() {
  using T = TKelFigure;
  // Built once, on the first call, with the interface object's class info as parent; only these
  // four fields are published.
  static const TKelClassInfo info = MakeClassInfo<TKelFigure>(
      "TKelFigure", &TKelInterfaceObject::ClassInfo(),
      {
          Prop::Enum("FigureType", &T::FigureType, kFigureTypeNames),
          Prop::Int("LineColor", &T::LineColor),
          Prop::Byte("LineAlpha", &T::LineAlpha),
          Prop::Bool("Fill", &T::Fill),
      });
  return info;
}

void TKelFigure::Draw() {
  TKelInterfaceObject::Draw();
  IKelGraphic* graphic = Graphic();
  if (graphic == nullptr) return;
  // The corner is inclusive: ScreenX 5 with width_ 10 gives right 14. The sum is taken in 64 bits
  // before Clamp32, so large positions or sizes do not overflow int32.
  const int32_t right = Clamp32(int64_t{ScreenX} + width_ - 1);
  const int32_t bottom = Clamp32(int64_t{ScreenY} + height_ - 1);
  // A line runs from the top-left corner to the bottom-right corner of the widget's box; any other
  // type draws the box's outline, filled when Fill is set.
  if (FigureType == TFigureType::fLine)
    graphic->DrawLine("", ScreenX, ScreenY, right, bottom, static_cast<uint32_t>(LineColor), LineAlpha);
  else
    graphic->DrawRect("", TRect{ScreenX, ScreenY, right, bottom}, static_cast<uint32_t>(LineColor), LineAlpha, Fill);
}

void TKelFigure::Assign(const TKelObject& source) {
  TKelInterfaceObject::Assign(source);
  // A source of another class still passes on the base settings copied above; it just has no
  // figure fields to give.
  const auto* s = dynamic_cast<const TKelFigure*>(&source);
  if (s == nullptr) return;
  FigureType = s->FigureType;
  LineColor = s->LineColor;
  LineAlpha = s->LineAlpha;
  Fill = s->Fill;
}

// ---- Animation list -----------------------------------------------------------------------------

namespace {

int32_t ListNumber(const std::string& field) {
  // StrictInteger gives no value for text it does not accept, and that case throws.
  const auto value = StrictInteger(field);
  if (!value) throw TPropertyError("\"" + field + "\" is not a valid integer value");
  return *value;
}

void StoreField(TMovingPic& sequence, size_t index, const std::string& field) {
  switch (index) {
    case 0: sequence.PictureName = field; break;
    case 1: sequence.Rows = ListNumber(field); break;
    case 2: sequence.Columns = ListNumber(field); break;
    case 3: sequence.FrameCount = ListNumber(field); break;
    case 4: sequence.StillFrame = ListNumber(field); break;
    case 5: sequence.FrameTime = ListNumber(field); break;
    case 6: sequence.Pause = ListNumber(field); break;
    default: break;  // fields after the seventh are ignored
  }
}

}  // namespace

std::vector<TMovingPic> ParseAnimationList(std::string_view text) {
  std::vector<TMovingPic> sequences;
  TMovingPic sequence;
  size_t index = 0;
  std::string field;
  // A field counts only when ":" or ";" follows it, and a sequence only when ";" ends it.
  for (char c : text) {
    if (c != ':' && c != ';') {
      field += c;
      continue;
    }
    // Every separator stores the text gathered since the last one at the next position.
    // "a.png:2:3:4:9:100:0;" fills the seven fields in order.
    StoreField(sequence, index++, field);
    field.clear();
    if (c == ';') {
      // Checks run only when ";" closes a sequence. Text after the last ";" never becomes a
      // sequence.
      if (sequence.Rows < 1 || sequence.Columns < 1 || sequence.FrameCount < 1)
        throw TPropertyError("the sequence of \"" + sequence.PictureName + "\" has no rows, columns or frames");
      // A StillFrame of 9 with 4 frames becomes 3, and a negative one becomes 0.
      if (sequence.StillFrame >= sequence.FrameCount) sequence.StillFrame = sequence.FrameCount - 1;
      sequence.StillFrame = std::max(sequence.StillFrame, 0);
      sequences.push_back(sequence);
      // The next sequence starts from defaults, so "b.png:1:1:1;" leaves FrameTime and Pause at 0.
      sequence = TMovingPic{};
      index = 0;
    }
  }
  return sequences;
}

// ---- Moving picture -----------------------------------------------------------------------------

const TKelClassInfo& TKelMoving::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TKelMoving>("TKelMoving", &TKelInterfaceObject::ClassInfo(), {});
  return info;
}

void TKelMoving::SetPicture(const std::string& list) {
  picture_ = list;
  Sequences = ParseAnimationList(list);
  CurrentSequence.reset();
  CurrentFrame = 0;
  int64_t end = 0;
  for (TMovingPic& s : Sequences) {
    // EndTime adds up along the list. A has Pause 100 and 4 frames of 50 ms, so it ends at 300. B
    // has Pause 0 and 2 frames of 100 ms, so it ends at 500.
    end += int64_t{s.Pause} + int64_t{s.FrameCount} * s.FrameTime;
    s.EndTime = end;
    const TPictureSize sheet = PictureSize(s.PictureName);
    // Cell size uses integer division: a sheet 130 wide with 4 columns gives 32-pixel cells, and 2
    // pixels stay unused.
    const int32_t fw = sheet.Width / s.Columns;
    const int32_t fh = sheet.Height / s.Rows;
    const int64_t cells = int64_t{s.Rows} * s.Columns;
    // A FrameCount above Rows*Columns gets only as many rectangles as there are cells.
    const int64_t frames = std::min<int64_t>(s.FrameCount, cells);
    for (int64_t k = 0; k < frames; ++k) {
      const int32_t r = static_cast<int32_t>(k / s.Columns);
      // Cells are cut row by row: with 4 columns, k=5 is row 1, column 1.
      const int32_t c = static_cast<int32_t>(k % s.Columns);
      s.Frames.push_back(TRect{c * fw, r * fh, (c + 1) * fw - 1, (r + 1) * fh - 1});
    }
  }
  // Only these two auto-size modes have their layout redone here.
  if (autoSize_ == TAutoSizeType::asNone || autoSize_ == TAutoSizeType::asPicture) {
    Invalidate();
    AutoSizeFromPicture();
    ApplyAlign();
    UpdatePosition();
    UpdatePictureOffset();
  }
}

void TKelMoving::AutoSizeFromPicture() {
  // The first frame of the first sequence sets the widget's size.
  if (autoSize_ != TAutoSizeType::asPicture || Sequences.empty() || Sequences[0].Frames.empty()) return;
  const TRect& frame = Sequences[0].Frames[0];
  width_ = frame.Right - frame.Left + 1;
  height_ = frame.Bottom - frame.Top + 1;
}

void TKelMoving::UpdatePictureOffset() {
  if (Sequences.empty() || Sequences[0].Frames.empty()) return;
  const TRect& frame = Sequences[0].Frames[0];
  const int32_t w = frame.Right - frame.Left + 1;
  const int32_t h = frame.Bottom - frame.Top + 1;
  switch (pictureHAlign_) {
    case TPictureHAlignType::phaLeft: PictureOffsetX = 0; break;
    // Centring a 30-wide frame in a 100-wide widget gives 50 - 15 = 35.
    case TPictureHAlignType::phaCenter: PictureOffsetX = width_ / 2 - w / 2; break;
    case TPictureHAlignType::phaRight: PictureOffsetX = width_ - w; break;
  }
  switch (pictureVAlign_) {
    case TPictureVAlignType::pvaTop: PictureOffsetY = 0; break;
    case TPictureVAlignType::pvaCenter: PictureOffsetY = height_ / 2 - h / 2; break;
    case TPictureVAlignType::pvaBottom: PictureOffsetY = height_ - h; break;
  }
}

std::string TKelMoving::GetPictures() const {
  std::string list;
  for (const TMovingPic& s : Sequences) {
    if (!list.empty()) list += "\r\n";
    list += s.PictureName;
  }
  return list;
}

void TKelMoving::Realign() {
  // Once pictures are loaded the frames can be cut.
  SetPicture(std::string(picture_));
}

void TKelMoving::Animate(uint32_t time) {
  if (Sequences.empty()) return;
  const TMovingPic& last = Sequences.back();
  const int64_t total = last.EndTime;
  const std::optional<size_t> oldSequence = CurrentSequence;
  const size_t oldFrame = CurrentFrame;
  // A list with no running time shows the last sequence's StillFrame, but only when its FrameTime
  // is 0; otherwise nothing changes.
  if (total < 1) {
    if (last.FrameTime != 0) return;
    CurrentSequence = Sequences.size() - 1;
    CurrentFrame = static_cast<size_t>(last.StillFrame);
  } else {
    // The clock wraps on the list's length. With the ends 300 and 500, time 1320 gives t = 320. A
    // ends before 320, so B is chosen. Its frame is (320 % 200) / 100 = 1. A t of exactly 300
    // stays on A.
    const int64_t t = int64_t{time} % total;
    size_t k = 0;
    while (k + 1 < Sequences.size() && Sequences[k].EndTime < t) ++k;
    const TMovingPic& s = Sequences[k];
    CurrentSequence = k;
    const int64_t d = s.FrameTime;
    // A FrameTime below 1 always shows frame 0.
    CurrentFrame = d < 1 ? 0 : static_cast<size_t>((t % (d * s.FrameCount)) / d);
  }
  // The widget redraws only when the sequence or frame changed, so a still frame costs nothing per
  // tick.
  if (CurrentSequence != oldSequence || CurrentFrame != oldFrame) Invalidate();
}

void TKelMoving::Tick(uint32_t time, bool) { Animate(time); }

void TKelMoving::Draw() {
  // Nothing is drawn before the first tick chooses a sequence.
  if (!CurrentSequence || *CurrentSequence >= Sequences.size()) return;
  const TMovingPic& s = Sequences[*CurrentSequence];
  if (s.Frames.empty()) return;
  IKelGraphic* graphic = Graphic();
  if (graphic == nullptr) return;
  // The index is held to the last cut rectangle, since a sequence may have fewer rectangles than
  // FrameCount.
  const TRect& frame = s.Frames[std::min(CurrentFrame, s.Frames.size() - 1)];
  graphic->Draw(s.PictureName, "", BlendingMode, Clamp32(int64_t{ScreenX} + PictureOffsetX),
                Clamp32(int64_t{ScreenY} + PictureOffsetY), 255, &frame);
}

}  // namespace zv
