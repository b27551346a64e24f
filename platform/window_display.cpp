// The window display on SDL2: a window with a renderer and one streaming texture of the frame's
// size. Showing uploads only the changed rectangles into the texture and draws it scaled to the
// window with the logical size kept, so a larger or resized window letterboxes the frame. Full
// screen is the desktop's full-screen window; the desktop's mode is never changed.
#include <SDL.h>

#include <algorithm>

#include "platform/display.h"
#include "platform/key_map.h"

namespace zv::platform {

namespace {

// Maps SDL's modifier state and mouse button mask to the game's shift bits; KMOD_SHIFT, KMOD_ALT
// and KMOD_CTRL each cover the left and right keys.
uint32_t ShiftFromSdl(uint16_t mods, uint32_t buttons) {
  uint32_t s = 0;
  if (mods & KMOD_SHIFT) s |= kShiftShift;
  if (mods & KMOD_ALT) s |= kShiftAlt;
  if (mods & KMOD_CTRL) s |= kShiftCtrl;
  if (buttons & SDL_BUTTON_LMASK) s |= kShiftLeft;
  if (buttons & SDL_BUTTON_RMASK) s |= kShiftRight;
  if (buttons & SDL_BUTTON_MMASK) s |= kShiftMiddle;
  return s;
}

// Any button that is neither right nor middle, including the side buttons, reports as left.
int ButtonFromSdl(uint8_t b) { return b == SDL_BUTTON_RIGHT ? kButtonRight : b == SDL_BUTTON_MIDDLE ? kButtonMiddle : kButtonLeft; }

// The shift bit that matches a button from ButtonFromSdl, used to mark the pressed button.
uint32_t ButtonBit(int button) { return button == kButtonRight ? kShiftRight : button == kButtonMiddle ? kShiftMiddle : kShiftLeft; }

class WindowDisplay : public Display {
public:
  WindowDisplay(const TPixelFormat& f, const TDisplayOptions& o) : Display(f, o.Width, o.Height) {}
  // Released in reverse order of creation; each is checked because Open may have failed part way.
  ~WindowDisplay() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Only a display whose Open started the video subsystem shuts it down, so one that failed at
    // SDL_InitSubSystem leaves SDL alone.
    if (started_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // The last one out also closes what SDL opened for itself (the session bus).
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
  }

  bool Open(const TDisplayOptions& o, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "cannot start the video system");
    // Set at once so the destructor balances the init even when a later step fails.
    started_ = true;
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const TPoint at = Placement(o);
    window_ = SDL_CreateWindow(o.Title.c_str(), at.X, at.Y, o.Width, o.Height, flags);
    if (!window_) return Fail(error, "cannot open the window");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer, the software one is tried before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Fail(error, "cannot draw into the window");
    SDL_RenderSetLogicalSize(renderer_, o.Width, o.Height);
    // A 16-bit frame is uploaded as RGB565, any other as RGB888.
    const uint32_t texFormat = format_.BitCount == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    texture_ = SDL_CreateTexture(renderer_, texFormat, SDL_TEXTUREACCESS_STREAMING, o.Width, o.Height);
    if (!texture_) return Fail(error, "cannot make the frame texture");
    fullScreen_ = o.FullScreen;
    SDL_StartTextInput();
    // The texture receives the whole back buffer once; later Show calls upload only changed
    // rectangles, and expose events redraw from the texture alone.
    Show(TRects{TRect{0, 0, Width(), Height()}});
    return true;
  }

  void Show(const TRects& changed) override {
    for (const TRect& r : changed) {
      // Rectangles are clipped to the frame and empty results skipped: (10,5)-(20,8) at 4 bytes
      // per pixel and pitch 2560 uploads a 10 by 3 area starting at byte 5*2560 + 10*4 = 12840.
      const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
      const int rr = std::min(r.Right, Width()), b = std::min(r.Bottom, Height());
      if (rr <= l || b <= t) continue;
      const SDL_Rect area{l, t, rr - l, b - t};
      SDL_UpdateTexture(texture_, &area,
                        back_.Bits() + static_cast<size_t>(t) * back_.Pitch + static_cast<size_t>(l) * format_.BytesPerPixel(),
                        back_.Pitch);
    }
    // The whole texture is presented even when no rectangle survived clipping.
    Render();
  }

  bool SetFullScreen(bool on) override {
    // fullScreen_ changes only when SDL accepts the switch.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullScreen_ = on;
    Render();
    return true;
  }
  bool IsFullScreen() const override { return fullScreen_; }

  bool WindowPosition(TPoint& at) const override {
    // In full screen, or without a window, no position is given and `at` stays as it was.
    if (fullScreen_ || window_ == nullptr) return false;
    SDL_GetWindowPosition(window_, &at.X, &at.Y);
    return true;
  }

  bool PollEvent(TInputEvent& event) override {
    SDL_Event e;
    // Events that translate to nothing are dropped, and polling goes on until one does or the
    // queue is empty.
    while (SDL_PollEvent(&e))
      if (Translate(e, event)) return true;
    return false;
  }

  bool WaitEvent(TInputEvent& event, int timeoutMs) override {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs)) return false;
    if (Translate(e, event)) return true;
    // When the awaited event translates to nothing, queued events are polled without waiting
    // again, so false can come before the timeout.
    return PollEvent(event);
  }

private:
  // The stored place when enough of the window (a corner of its title bar's size) is on one
  // of the screens, so that a window saved on a screen that is gone comes back centred.
  static TPoint Placement(const TDisplayOptions& o) {
    const TPoint centred{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (!o.Position) return centred;
    constexpr int kVisible = 48;
    const SDL_Rect window{o.Position->X, o.Position->Y, kVisible, kVisible};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect screen, common;
      // The 48 by 48 square at the stored place must lie wholly inside one display's usable
      // bounds: with one 1920 by 1080 display at 0,0, a place at x 1900 overlaps by only 20 pixels
      // and the window is centred.
      if (SDL_GetDisplayUsableBounds(i, &screen) == 0 && SDL_IntersectRect(&window, &screen, &common) &&
          common.w == kVisible && common.h == kVisible)
        return *o.Position;
    }
    return centred;
  }

  static bool Fail(std::string* error, const std::string& what) {
    // error may be null; the message ends with SDL's own error text.
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  }

  void Render() {
    // Clearing to black paints the letterbox bars; the copy with null rectangles fills the logical
    // area.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool Translate(const SDL_Event& e, TInputEvent& out) {
    // out is reset so that fields of an earlier event never carry into this one.
    out = TInputEvent{};
    // Mouse events take the keyboard modifiers from SDL's current state; key events use the ones
    // recorded with the key.
    const uint16_t mods = static_cast<uint16_t>(SDL_GetModState());
    switch (e.type) {
      case SDL_QUIT:
        out.Kind = TInputKind::Quit;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.Kind = TInputKind::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.Kind = TInputKind::FocusLost; return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            Render();  // the texture still holds the whole frame
            out.Kind = TInputKind::Exposed;
            return true;
          // Other window events return false, so the pollers go on to the next event.
          default: return false;
        }
      case SDL_MOUSEMOTION:
        out.Kind = TInputKind::MouseMove;
        out.X = e.motion.x;
        out.Y = e.motion.y;
        // The button state recorded with the motion event is used rather than a fresh query.
        out.Shift = ShiftFromSdl(mods, e.motion.state);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        out.Kind = down ? TInputKind::MouseDown : TInputKind::MouseUp;
        out.X = e.button.x;
        out.Y = e.button.y;
        out.Button = ButtonFromSdl(e.button.button);
        // The button's own bit is set while it goes down, as the game expects of a press.
        uint32_t held = SDL_GetMouseState(nullptr, nullptr);
        out.Shift = ShiftFromSdl(mods, held);
        if (down) out.Shift |= ButtonBit(out.Button);
        if (down && e.button.clicks >= 2) out.Shift |= kShiftDouble;
        return true;
      }
      case SDL_MOUSEWHEEL: {
        // Horizontal-only scrolling is ignored.
        if (e.wheel.y == 0) return false;
        out.Kind = TInputKind::MouseWheel;
        // A flipped wheel is negated so the sign means the same direction either way: y 1 flipped
        // gives -kWheelDeltaPerNotch.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        out.WheelDelta = notches * kWheelDeltaPerNotch;
        int wx = 0, wy = 0;
        const uint32_t held = SDL_GetMouseState(&wx, &wy);
        float lx = 0, ly = 0;
        // The current window position is converted to the frame's logical coordinates, which
        // differ from window ones when the frame is scaled or letterboxed.
        SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
        out.X = static_cast<int>(lx);
        out.Y = static_cast<int>(ly);
        out.Shift = ShiftFromSdl(mods, held);
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.Kind = e.type == SDL_KEYDOWN ? TInputKind::KeyDown : TInputKind::KeyUp;
        out.Key = VirtualKeyFromSdl(e.key.keysym.sym);
        out.Repeat = e.key.repeat != 0;
        out.Shift = ShiftFromSdl(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
        // Keys with no mapping, for which VirtualKeyFromSdl gives 0, produce no event.
        return out.Key != 0;
      case SDL_TEXTINPUT:
        out.Kind = TInputKind::Text;
        // The text is SDL's UTF-8 string; SDL_StartTextInput in Open turns these events on.
        out.Text = e.text.text;
        return true;
      default:
        return false;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool started_ = false;
  bool fullScreen_ = false;
};

}  // namespace

std::unique_ptr<Display> CreateWindowDisplay(const TDisplayOptions& options, std::string* error) {
  // A BitCount of 16 gives 565 pixels; every other value gives the 32-bit format.
  const TPixelFormat f = options.BitCount == 16 ? PixelFormat565() : PixelFormat32();
  auto d = std::make_unique<WindowDisplay>(f, options);
  // On failure the half-opened display is destroyed here, its destructor releasing what Open made,
  // and error holds the reason.
  if (!d->Open(options, error)) return nullptr;
  return d;
}

}  // namespace zv::platform
