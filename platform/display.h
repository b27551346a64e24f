// Display: where finished frames go. The composed frame's redraw rectangles are copied into the
// display's back buffer (TSurfEngine::PresentRects) and then shown; the window (SDL) and the
// headless display share this interface. The back buffer is the screen as last presented, so
// either display can save it as a PNG screenshot.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/geometry_types.h"
#include "platform/input_event.h"
#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "render/surface.h"

namespace zv::platform {

struct TDisplayOptions {
  int Width = 800;   // the logical size of the frame
  int Height = 600;
  int BitCount = 32;  // 32 (B8G8R8) or 16 (B5G6R5)
  bool FullScreen = false;
  // Where the window's client area stands on the desktop; none, or a place off every screen:
  // centred.
  std::optional<TPoint> Position;
  std::string Title = "Zorvane";
};

class Display {
public:
  virtual ~Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The pixel format every surface of the game uses.
  const TPixelFormat& Format() const { return format_; }
  int Width() const { return back_.Width; }
  int Height() const { return back_.Height; }

  // The screen as last presented; PresentRects copies into it.
  TSurface& BackBuffer() { return back_; }
  const TSurface& BackBuffer() const { return back_; }

  // Shows the back buffer; `changed` are the rectangles copied since the last Show (exclusive
  // right and bottom), the only ones a window uploads.
  virtual void Show(const TRects& changed) = 0;

  // Copies the frame's redraw rectangles into the back buffer and shows them.
  void Present(const TSurfEngine& engine, const TSurface& frame, const TRects& rects);
  // The whole frame at once (the loading screen).
  void PresentAll(const TSurfEngine& engine, const TSurface& frame);

  virtual bool SetFullScreen(bool on) = 0;
  virtual bool IsFullScreen() const = 0;
  // The window's client area's place on the desktop; false in full screen and without a
  // window.
  virtual bool WindowPosition(TPoint& at) const {
    (void)at;
    return false;
  }

  // Takes the next pending event; false when none waits.
  virtual bool PollEvent(TInputEvent& event) = 0;
  // Waits up to timeoutMs for an event (a paused game waits instead of spinning).
  virtual bool WaitEvent(TInputEvent& event, int timeoutMs) = 0;

  // Writes the screen as last presented to a PNG file (8-bit RGB), saved atomically.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr) const;

protected:
  Display(const TPixelFormat& format, int width, int height);

  TPixelFormat format_;
  TSurface back_;
};

// The screen as 8-bit RGB rows (16-bit channels read back as GetPixel does).
std::vector<uint8_t> ScreenToRgb(const TSurface& screen, const TPixelFormat& format);

// The window: an SDL2 window (windowed or desktop full screen) showing the frame scaled to its
// size with the logical size kept (letterboxed). Null with a reason when no window can be made.
std::unique_ptr<Display> CreateWindowDisplay(const TDisplayOptions& options, std::string* error = nullptr);

}  // namespace zv::platform
