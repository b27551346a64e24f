// IKeptPictures: what a drawing interface offers when it can keep pictures for widgets between
// frames. A widget with much to draw (a memo's lines) keeps what it drew in pictures of its own
// and draws again only what changed (TKeptPicture); with a host that does not offer this, the
// widget draws everything on the screen each frame. Pictures are named; an empty name is the
// screen; rectangles are right and bottom inclusive.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/geometry_types.h"

namespace zv {

class IKeptPictures {
public:
  virtual ~IKeptPictures() = default;

  // Makes sure a picture of that size is kept under the name; `made` tells that it was made or
  // remade now, its pixels unset. False when it cannot be made.
  virtual bool KeepPicture(std::string_view picture, int32_t width, int32_t height, bool& made) = 0;
  virtual void DropPicture(std::string_view picture) = 0;
  // The drawing calls that follow go into a kept picture, its top-left corner at (0, 0); an
  // empty name sends them to the screen again.
  virtual void DrawInto(std::string_view picture) = 0;
  // Copies an area of one picture to (x, y) of another as it is, without blending.
  virtual void CopyArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) = 0;
  // Whether an area of one picture holds the same pixels as another at (x, y).
  virtual bool SameArea(std::string_view from, const TRect& area, std::string_view to, int32_t x, int32_t y) = 0;
};

}  // namespace zv
