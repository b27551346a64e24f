// Presenting a frame: copying the redraw rectangles of the composed frame to the screen, and
// cutting redraw rectangles to the visible parts of the window.
#include <algorithm>
#include <cstring>

#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

void TSurfEngine::PresentRects(TSurface& dest, const TSurface& frame, const TRects& rects) const {
  if (!dest.HasPixels() || !frame.HasPixels() || !Format.Drawable()) return;
  const int bpp = Format.BytesPerPixel();
  const int w = std::min(dest.Width, frame.Width), h = std::min(dest.Height, frame.Height);
  for (const TRect& r : rects) {
    const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
    const int right = std::min(r.Right, w), bottom = std::min(r.Bottom, h);
    if (right <= left || bottom <= top) continue;
    const size_t bytes = static_cast<size_t>(right - left) * bpp;
    for (int y = top; y < bottom; ++y)
      std::memcpy(dest.Pixels.data() + static_cast<size_t>(y) * dest.Pitch + static_cast<size_t>(left) * bpp,
                  frame.Pixels.data() + static_cast<size_t>(y) * frame.Pitch + static_cast<size_t>(left) * bpp,
                  bytes);
  }
}

void TSurfEngine::CheckClipper(std::span<const TRect> visible) {
  try {
    if (visible.empty())
      ClipList.assign(1, TRect{0, 0, ScreenWidth, ScreenHeight});
    else
      ClipList.assign(visible.begin(), visible.end());
  } catch (const std::exception&) {
    throw KelException("Exception error in TSurfEngine.CheckClipper!");
  }
}

void TSurfEngine::ClipRedrawRects(TRects& redraw) const {
  try {
    // No clip list fetched yet, or the one full rectangle: the window is wholly visible.
    if (ClipList.empty()) return;
    if (ClipList.size() == 1 && ClipList[0] == TRect{0, 0, ScreenWidth, ScreenHeight}) return;
    TRects out;
    for (const TRect& c : ClipList)
      for (const TRect& r : redraw) {
        const TRect i{std::max(c.Left, r.Left), std::max(c.Top, r.Top), std::min(c.Right, r.Right),
                      std::min(c.Bottom, r.Bottom)};
        if (i.Right > i.Left && i.Bottom > i.Top) out.push_back(i);
      }
    redraw = std::move(out);
  } catch (const std::exception&) {
    throw KelException("Exception error in TSurfEngine.ClipRedrawRects!");
  }
}

}  // namespace zv
