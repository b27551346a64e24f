// The desktop services on SDL2.
#include "platform/desktop_services.h"

#include <SDL.h>

namespace zv::platform {

bool ShowErrorBox(const std::string& title, const std::string& message) {
  // SDL returns 0 on success; the null parent window lets the box show before any game window
  // exists.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

void ShowSystemCursor(bool visible) {
  // Skipped when SDL's video subsystem is not initialised, as in the other calls guarded the same
  // way.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void AllowScreenSaver(bool allow) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (allow)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

bool ReadClipboardText(std::string& utf8) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE) return false;
  // SDL allocates the returned text, so it is copied and then freed with SDL_free; an empty text
  // still reports false.
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return false;
  utf8 = text;
  SDL_free(text);
  return !utf8.empty();
}

void WriteClipboardText(const std::string& utf8) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(utf8.c_str());
}

bool OpenUrl(const std::string& url, std::string* error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  // The reason is written only when the caller passed somewhere to put it.
  if (error) *error = SDL_GetError();
  return false;
}

void RequestVsync(bool on) { SDL_SetHint(SDL_HINT_RENDER_VSYNC, on ? "1" : "0"); }

}  // namespace zv::platform
