// The light scrambling of the game's own files: the 8-byte block scrambler of the players
// file, the plain-text test its reader uses to tell scrambled bytes from XML, and the
// character rotation of the high-score lines.
#pragma once

#include <string>
#include <string_view>

#include "core/files/memory_stream.h"

namespace zv {

// The key of the players file.
inline constexpr std::string_view kPlayersKey = "mkpqa71>";
// Stands in for an empty key.
inline constexpr char kDefaultScrambleKey = 'Z';
// The rotation amount of the high-score lines (see docs/formats.md, "High-score lines").
inline constexpr int kHighScoreShift = 73;

// Scrambles the whole source into the destination with the key (its first 8 characters
// count; a shorter key repeats, an empty one is kDefaultScrambleKey). Each full 8-byte block
// is XORed with the key, bit-transposed as an 8 x 8 bit matrix and XORed again; a last block
// shorter than 8 bytes is only XORed. The transform is its own inverse, so the same call
// unscrambles. Afterwards the destination is at position 0 and the source is emptied.
// Passing the same stream as source and destination is allowed.
void ScrambleStream(TMemoryStream& source, TMemoryStream& destination, std::string_view key);

// True when every byte is 32 or above, a TAB, a CR, or an LF directly after a CR.
// An empty stream is text.
bool IsPlainText(const TMemoryStream& stream);

// The high-score line rotation: each character of code 32..255 becomes
// 32 + ((c - 32 + kHighScoreShift) mod 224); characters below 32 stay. UnshiftText undoes it.
std::string ShiftText(std::string_view text);
std::string UnshiftText(std::string_view text);

}  // namespace zv
