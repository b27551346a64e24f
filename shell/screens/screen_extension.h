// Parts of the game that sit above the shell (the level editor and the shape editor) and
// own game states of their own. The game form makes them with the screen flow; the shell
// hands them the input of their states, a tick in every frame and the end of a test play,
// and nothing of theirs is known to the shell beyond this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/geometry_types.h"

namespace zv {

class TScreenFlow;

class IScreenExtension {
public:
  virtual ~IScreenExtension() = default;
  // Enters the extension's handlers in the interface engine's table (before the interface
  // description is read).
  virtual void RegisterHandlers() = 0;
  // Whether the extension owns the game state's input (the editors: 2 and 7).
  virtual bool OwnsState(uint8_t state) const = 0;
  // Input of an owned state, after the interface engine had it (mouse up: before).
  virtual void MouseDown(int32_t button, uint32_t shift, TPoint at) = 0;
  virtual void MouseMove(uint32_t shift, TPoint at) = 0;
  virtual void MouseUp(int32_t button, uint32_t shift, TPoint at) = 0;
  virtual void MouseWheel(uint32_t shift, int32_t delta, TPoint at) = 0;
  // A key of an owned state before the interface engine gets it; true when it was used.
  virtual bool KeyDown(int32_t key, uint32_t shift) = 0;
  // Every frame, whatever the state.
  virtual void Tick() = 0;
  // A play started by the extension ended (won, lost, stopped): it takes the screen back.
  // False when it started none.
  virtual bool ReturnFromPlay() = 0;
};

using TScreenExtensionFactory = std::function<std::shared_ptr<IScreenExtension>(TScreenFlow&)>;

}  // namespace zv
