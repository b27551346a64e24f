// TInputEvent: one event of the window in the terms the interface engine and the game use —
// mouse buttons left 0, right 1, middle 2; shift-state bits shift 1, alt 2, control 4, left
// button 8, right button 16, middle button 32, double click 64; wheel delta 120 per notch;
// Windows virtual-key codes; typed text as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace zv::platform {

enum class TInputKind : uint8_t {
  None,
  MouseMove,
  MouseDown,
  MouseUp,
  MouseWheel,
  KeyDown,
  KeyUp,
  Text,         // typed characters
  FocusGained,  // the window became the active one
  FocusLost,
  Exposed,      // the window needs its picture again (shown, resized)
  Quit,         // the player closed the window
};

enum TShiftBits : uint32_t {
  kShiftShift = 1,
  kShiftAlt = 2,
  kShiftCtrl = 4,
  kShiftLeft = 8,
  kShiftRight = 16,
  kShiftMiddle = 32,
  kShiftDouble = 64,
};

enum TMouseButton : int { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

inline constexpr int kWheelDeltaPerNotch = 120;

struct TInputEvent {
  TInputKind Kind = TInputKind::None;
  int X = 0;  // mouse position in the 800 x 600 frame (mouse events and wheel)
  int Y = 0;
  int Button = kButtonLeft;  // MouseDown, MouseUp
  uint32_t Shift = 0;        // TShiftBits
  int WheelDelta = 0;        // +120 per notch away from the player, -120 towards
  int Key = 0;               // virtual-key code (KeyDown, KeyUp)
  bool Repeat = false;       // KeyDown held down
  std::string Text;          // UTF-8 (Text)
};

// Virtual-key codes the game and the widgets look at.
enum TVirtualKey : int {
  kVkBack = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkMenu = 18,  // Alt
  kVkPause = 19,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPrior = 33,
  kVkNext = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVk0 = 48,      // '0'..'9' are 48..57
  kVkA = 65,      // 'A'..'Z' are 65..90
  kVkNumpad0 = 96,
  kVkMultiply = 106,
  kVkAdd = 107,
  kVkSubtract = 109,
  kVkDecimal = 110,
  kVkDivide = 111,
  kVkF1 = 112,    // F1..F12 are 112..123
};

}  // namespace zv::platform
