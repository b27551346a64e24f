// Text helpers of the toolkit: the strict decimal integer the font metrics and the form
// rectangles are written in, and trimming of blanks and control characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// Leading blanks, an optional sign, then decimal digits only, within the 32-bit range;
// anything else (an empty text included) gives nothing.
std::optional<int32_t> StrictDecimal(std::string_view text);

// StrictDecimal, or "$" and 1 to 8 hexadecimal digits (after an optional sign) taken as the
// 32 bits of the value, so "$FFFFFFFF" is -1; anything else gives nothing.
std::optional<int32_t> StrictInteger(std::string_view text);

// Without the blanks and control characters (codes up to 32) at both ends.
std::string_view TrimControls(std::string_view text);
std::u16string_view TrimControls(std::u16string_view text);
// Without them at the end only.
std::u16string_view TrimControlsRight(std::u16string_view text);

}  // namespace zv
