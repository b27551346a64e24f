// Text helpers shared by the XML reader and writer: trimming, whitespace normalisation,
// the five character references, and hexadecimal byte text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::xml {

// Removes every byte up to 0x20 (blanks and control characters) from both ends.
std::string_view Trim(std::string_view s);
// Every CR LF pair becomes one blank, then every TAB one blank; runs are not collapsed.
std::string NormalizeWhitespace(std::string_view s);
// "&lt;" "&gt;" "&amp;" "&apos;" "&quot;" become their characters in one left-to-right
// pass (a produced character is never read again); other references stay as written.
std::string DecodeText(std::string_view s);
// '&' first, then '<' '>' '\'' and '"' become their references.
std::string EncodeText(std::string_view s);

// Two digits "0123456789ABCDEF" per byte, high nibble first.
std::string HexEncode(std::span<const uint8_t> bytes);
// Reads pairs from the start (a last odd character is ignored); a pair of two hexadecimal
// digits, either case, gives one byte; any other pair is skipped.
std::vector<uint8_t> HexDecode(std::string_view text);

}  // namespace zv::xml
