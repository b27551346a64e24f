// Character sets of the baked fonts, written in the font descriptions as hex code ranges
// ("20-7E A0-17F 2026"); the blank (code 32) always comes first, as the font format wants.
#pragma once

#include <string>
#include <vector>

namespace zv::fontbake {

// Parses blank-separated hex codes and ranges "A-B" into ascending unique codes within
// 1..65535, with 32 moved to the front (and added when missing). Throws std::runtime_error
// on malformed text, reversed ranges or codes outside 1..FFFF.
std::vector<int> ParseCharset(const std::vector<std::string>& words);

}  // namespace zv::fontbake
