// The one table from SDL key codes to the virtual-key codes the game uses.
#pragma once

#include <cstdint>

namespace zv::platform {

// The virtual-key code of an SDL key code (SDL_Keycode); 0 for keys the game does not know.
int VirtualKeyFromSdl(int32_t sdlKey);

}  // namespace zv::platform
