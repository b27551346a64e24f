// The install progress window on SDL2: an ordinary small window whose surface takes the
// drawn picture; each step pumps the desktop's events so that the window repaints (the game's
// own event loop does not run yet).
#include <SDL.h>

#include "platform/install_progress.h"

namespace zv::platform {

namespace {

class SdlInstallProgressWindow : public InstallProgressWindow {
public:
  ~SdlInstallProgressWindow() override {
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "cannot start the video system");
    started_ = true;
    window_ = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInstallWindowWidth,
                               kInstallWindowHeight, 0);
    if (!window_) return Fail(error, "cannot open the window");
    return true;
  }

  void Show(int percent, const std::string& step) override {
    SDL_SetWindowTitle(window_, InstallProgressCaption(percent, step).c_str());
    std::vector<uint32_t> px = DrawInstallProgress(percent);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kInstallWindowWidth, kInstallWindowHeight, 32,
                                                              kInstallWindowWidth * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (picture && surface) {
      SDL_BlitSurface(picture, nullptr, surface, nullptr);
      SDL_UpdateWindowSurface(window_);
    }
    if (picture) SDL_FreeSurface(picture);
    SDL_PumpEvents();
  }

private:
  bool Fail(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  SDL_Window* window_ = nullptr;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<InstallProgressWindow> OpenInstallProgressWindow(std::string* error) {
  auto window = std::make_unique<SdlInstallProgressWindow>();
  if (!window->Open(error)) return nullptr;
  return window;
}

}  // namespace zv::platform
