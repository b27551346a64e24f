// Board coordinates to screen coordinates and back: the board's origin on the screen, the
// fixed level inset, the level's own offset (DeltaX, DeltaY) and its vertical scroll CurrentY.
#pragma once

#include <cstdint>

#include "core/geometry_types.h"
#include "game/geometry/frag_numbers.h"

namespace zv {

inline constexpr TPoint kBoardOrigin{85, 92};  // top-left of the board area on the screen
inline constexpr TPoint kLevelInset{6, 7};     // InsetX, InsetY of every level

// Where a level sits on the screen: its offset and (Stacker) scroll; 0 scroll in Classic.
struct TBoardPlacement {
  int32_t DeltaX = 0;
  int32_t DeltaY = 0;
  int32_t CurrentY = 0;
};

constexpr TPoint BoardToScreen(TPoint board, const TBoardPlacement& at) {
  return {board.X + kBoardOrigin.X + kLevelInset.X + at.DeltaX,
          board.Y + kBoardOrigin.Y + kLevelInset.Y + at.DeltaY + at.CurrentY};
}

constexpr TPoint ScreenToBoard(TPoint screen, const TBoardPlacement& at) {
  return {screen.X - kBoardOrigin.X - kLevelInset.X - at.DeltaX,
          screen.Y - kBoardOrigin.Y - kLevelInset.Y - at.DeltaY - at.CurrentY};
}

}  // namespace zv
