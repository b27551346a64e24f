// TKeptPicture: the two kept pictures of a widget, compared with the screen at each frame.
#include "ui/drawing/kept_picture.h"

#include <algorithm>

#include "ui/drawing/kel_graphic.h"
#include "ui/drawing/kept_pictures.h"

namespace zv {

namespace {

// Names no picture of the game bears, one pair per kept picture.
std::string NextKeptName() {
  // The counter is shared by every instance for the whole process, so each number is handed out
  // once: the first call gives "~kept1", the next "~kept2".
  static uint64_t count = 0;
  return "~kept" + std::to_string(++count);
}

}  // namespace

// Each object takes its own pair of names, "~keptN.under" and "~keptN.face", which it keeps for
// life.
TKeptPicture::TKeptPicture() {
  const std::string name = NextKeptName();
  under_ = name + ".under";
  face_ = name + ".face";
}

// A copy gets fresh names and no host, so two objects never share, or drop, the same host
// pictures.
TKeptPicture::TKeptPicture(const TKeptPicture&) : TKeptPicture() {}

// The object keeps its own names and drops its pictures, so the next Begin captures again; nothing
// is taken from other.
TKeptPicture& TKeptPicture::operator=(const TKeptPicture& other) {
  if (this != &other) Drop();
  return *this;
}

TKeptPicture::~TKeptPicture() { Drop(); }

// Returns NotKept when the area is empty or the graphic has no IKeptPictures side. Otherwise it
// returns Changes when the kept pictures still match the screen, and Everything after capturing
// the screen afresh.
TKeptPicture::TFrame TKeptPicture::Begin(IKelGraphic& graphic, const TRect& area) {
  restored_.clear();
  fresh_ = showAll_ = false;
  const int32_t width = area.Right - area.Left;
  const int32_t height = area.Bottom - area.Top;
  if (width <= 0 || height <= 0) return TFrame::NotKept;
  auto* host = dynamic_cast<IKeptPictures*>(&graphic);
  if (host == nullptr) return TFrame::NotKept;
  // A different host cannot hold the old pictures, so they are dropped from the old host before
  // new ones are made.
  if (host_ != host) Drop();
  bool madeUnder = false;
  bool madeFace = false;
  if (!host->KeepPicture(under_, width, height, madeUnder) || !host->KeepPicture(face_, width, height, madeFace)) {
    host->DropPicture(under_);
    return TFrame::NotKept;
  }
  host_ = host;
  area_ = area;
  // area is right and bottom exclusive, while the copy rectangles are inclusive. For area
  // {10,20,60,40}: width 50, height 20, onScreen {10,20,59,39}.
  const TRect onScreen{area.Left, area.Top, area.Right - 1, area.Bottom - 1};
  if (!madeUnder && !madeFace) {
    // The screen restored to what lay under the widget (the usual frame), or still showing the
    // face because nothing was drawn there since.
    if (host->SameArea("", onScreen, under_, 0, 0)) {
      showAll_ = true;
      return TFrame::Changes;
    }
    if (host->SameArea("", onScreen, face_, 0, 0)) return TFrame::Changes;
  }
  // The screen under the widget is captured into under, then copied into face. fresh_ tells
  // Restore the face already holds it.
  host->CopyArea("", onScreen, under_, 0, 0);
  host->CopyArea(under_, TRect{0, 0, width - 1, height - 1}, face_, 0, 0);
  fresh_ = showAll_ = true;
  return TFrame::Everything;
}

// Clamps the band to the widget's rows and resets it in face from under. It records the band so
// that End can copy it to the screen.
void TKeptPicture::Restore(int32_t top, int32_t bottom) {
  if (host_ == nullptr) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, area_.Bottom - area_.Top);
  if (top >= bottom) return;
  if (!fresh_) host_->CopyArea(under_, TRect{0, top, area_.Right - area_.Left - 1, bottom - 1}, face_, 0, top);
  restored_.emplace_back(top, bottom);
}

// For this object's lifetime drawing goes into face; the destructor turns it back to the screen
// ("").
TKeptPicture::TIntoFace::TIntoFace(const TKeptPicture& kept) : host_(kept.host_) {
  if (host_ != nullptr) host_->DrawInto(kept.face_);
}

TKeptPicture::TIntoFace::~TIntoFace() {
  if (host_ != nullptr) host_->DrawInto("");
}

// Copies all of face when showAll_ is set, else only the bands given to Restore this frame.
void TKeptPicture::End() {
  if (host_ == nullptr) return;
  host_->DrawInto("");
  const int32_t right = area_.Right - area_.Left - 1;
  if (showAll_) {
    host_->CopyArea(face_, TRect{0, 0, right, area_.Bottom - area_.Top - 1}, "", area_.Left, area_.Top);
  } else {
    for (const auto& [top, bottom] : restored_)
      host_->CopyArea(face_, TRect{0, top, right, bottom - 1}, "", area_.Left, area_.Top + top);
  }
  restored_.clear();
}

void TKeptPicture::Drop() {
  if (host_ == nullptr) return;
  host_->DropPicture(under_);
  host_->DropPicture(face_);
  host_ = nullptr;
}

}  // namespace zv
