// The input vocabulary of the interface toolkit: mouse buttons, shift-state bits, key codes
// and the wheel step. The shell maps the window system's events onto these values, so the
// toolkit never sees the window system itself.
#pragma once

#include <cstdint>

namespace zv {

enum class TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Shift state: a set of the bits below.
using TShiftState = uint32_t;
inline constexpr TShiftState kShiftKey = 1;
inline constexpr TShiftState kShiftAlt = 2;
inline constexpr TShiftState kShiftCtrl = 4;
inline constexpr TShiftState kShiftLeftButton = 8;
inline constexpr TShiftState kShiftRightButton = 16;
inline constexpr TShiftState kShiftMiddleButton = 32;
inline constexpr TShiftState kShiftDoubleClick = 64;

// Key codes, as the widgets and the game's handlers compare them.
inline constexpr int32_t kKeyBack = 8;
inline constexpr int32_t kKeyTab = 9;
inline constexpr int32_t kKeyReturn = 13;
inline constexpr int32_t kKeyShift = 16;
inline constexpr int32_t kKeyControl = 17;
inline constexpr int32_t kKeyEscape = 27;
inline constexpr int32_t kKeySpace = 32;
inline constexpr int32_t kKeyPageUp = 33;
inline constexpr int32_t kKeyPageDown = 34;
inline constexpr int32_t kKeyEnd = 35;
inline constexpr int32_t kKeyHome = 36;
inline constexpr int32_t kKeyLeft = 37;
inline constexpr int32_t kKeyUp = 38;
inline constexpr int32_t kKeyRight = 39;
inline constexpr int32_t kKeyDown = 40;
inline constexpr int32_t kKeyInsert = 45;
inline constexpr int32_t kKeyDelete = 46;

// Wheel delta of one notch.
inline constexpr int32_t kWheelDelta = 120;

}  // namespace zv
