// TKeptPicture: what a widget drew, kept between frames, so that a frame draws again only what
// changed. The host keeps two pictures of the widget's area: "under", the screen there before
// the widget drew, and "face", the widget drawn over it. A frame begins by comparing the
// screen with them. When the screen shows either, what lies under the widget is as it was:
// the widget restores the bands it changes from "under", draws them into "face", and only
// those bands reach the screen (the whole face when the screen showed "under"). Otherwise
// "under" is taken from the screen again and the widget draws everything.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry_types.h"

namespace zv {

class IKelGraphic;
class IKeptPictures;

class TKeptPicture {
public:
  enum class TFrame : uint8_t {
    NotKept,     // the host keeps no pictures, or the area is empty: draw on the screen
    Changes,     // draw what changed since the last frame into the face
    Everything,  // the face holds only what lies under the widget: draw everything into it
  };

  TKeptPicture();
  // A copy keeps pictures of its own, made at its first frame.
  TKeptPicture(const TKeptPicture&);
  TKeptPicture& operator=(const TKeptPicture&);
  ~TKeptPicture();

  // Begins a frame over a screen area (right and bottom exclusive) that lies on the screen;
  // the pictures are kept by the drawing interface when it keeps pictures (IKeptPictures).
  TFrame Begin(IKelGraphic& graphic, const TRect& area);
  // Restores the rows [top, bottom) of the area (0 is its top) to what lies under the widget;
  // End shows them.
  void Restore(int32_t top, int32_t bottom);
  // While one lives, the drawing calls go into the face, the area's top-left corner at (0, 0).
  class TIntoFace {
  public:
    explicit TIntoFace(const TKeptPicture& kept);
    ~TIntoFace();
    TIntoFace(const TIntoFace&) = delete;
    TIntoFace& operator=(const TIntoFace&) = delete;

  private:
    IKeptPictures* host_;
  };
  // Drawing goes to the screen again, and what changed is copied there.
  void End();
  // Gives the pictures back to the host; the next frame draws everything.
  void Drop();

private:
  std::string under_;
  std::string face_;
  IKeptPictures* host_ = nullptr;  // the drawing interface that keeps the pictures
  TRect area_{};
  bool fresh_ = false;    // the face was just taken from "under"
  bool showAll_ = false;  // End copies the whole face
  std::vector<std::pair<int32_t, int32_t>> restored_;
};

}  // namespace zv
