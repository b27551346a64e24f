// Block scrambler, plain-text test and high-score line rotation.
#include "core/files/scrambler.h"

#include <array>
#include <cstdint>

namespace zv {

namespace {

using Block = std::array<uint8_t, 8>;

// Builds the 8-byte key by repeating the key's characters in turn, so only the first 8 count:
// "abc" gives a b c a b c a b. An empty key fills all eight bytes with kDefaultScrambleKey.
Block ExpandKey(std::string_view key) {
  Block k{};
  if (key.empty()) {
    k.fill(static_cast<uint8_t>(kDefaultScrambleKey));
    return k;
  }
  for (size_t i = 0; i < 8; ++i) k[i] = static_cast<uint8_t>(key[i % key.size()]);
  return k;
}

// Bit j of out[i] is bit i of in[j]: the 8 x 8 bit matrix transposed.
Block Transpose(const Block& in) {
  Block out{};
  for (int i = 0; i < 8; ++i) {
    uint8_t o = 0;
    for (int j = 0; j < 8; ++j) o |= static_cast<uint8_t>(((in[j] >> i) & 1u) << j);
    out[i] = o;
  }
  return out;
}

// Maps codes 32..255 onto a ring of 224. The second modulo keeps a negative shift in range: for c
// = 40 and by = -73, (8 - 73) % 224 is -65, +224 gives 159, so the result is 191.
std::string Rotate(std::string_view text, int by) {
  std::string out(text);
  for (char& ch : out) {
    const int c = static_cast<uint8_t>(ch);
    if (c < 32) continue;
    const int r = ((c - 32 + by) % 224 + 224) % 224;
    ch = static_cast<char>(static_cast<uint8_t>(32 + r));
  }
  return out;
}

}  // namespace

// Works block by block. The key is XORed before and after the transpose, so a full block scrambles
// into a full block of the same length.
void ScrambleStream(TMemoryStream& source, TMemoryStream& destination, std::string_view key) {
  const Block k = ExpandKey(key);
  // With one stream for both roles, emptying the destination would lose the source; read
  // from a copy instead.
  TMemoryStream copy;
  TMemoryStream* from = &source;
  if (&source == &destination) {
    copy = source;
    from = &copy;
  }
  destination.Clear();
  destination.Buffer().reserve(from->Size());
  from->SetPosition(0);
  // Stops at the first short read. A source whose length is a multiple of 8 ends with a read of 0
  // bytes, which writes nothing.
  for (;;) {
    Block b{};
    const size_t n = from->Read(b.data(), b.size());
    if (n < 8) {
      for (size_t i = 0; i < n; ++i) b[i] ^= k[i];
      destination.Write(b.data(), n);
      break;
    }
    for (size_t i = 0; i < 8; ++i) b[i] ^= k[i];
    Block o = Transpose(b);
    for (size_t i = 0; i < 8; ++i) o[i] ^= k[i];
    destination.Write(o.data(), o.size());
  }
  destination.SetPosition(0);
  // In place, the destination now holds the result, so only a separate source is emptied.
  if (&source != &destination) source.Clear();
}

// A lone LF, or one at offset 0, fails the test, so text with LF-only line ends counts as
// scrambled.
bool IsPlainText(const TMemoryStream& stream) {
  const auto bytes = stream.Bytes();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (c >= 32 || c == 9 || c == 13) continue;
    if (c == 10 && i > 0 && bytes[i - 1] == 13) continue;
    return false;
  }
  return true;
}

std::string ShiftText(std::string_view text) { return Rotate(text, kHighScoreShift); }
std::string UnshiftText(std::string_view text) { return Rotate(text, -kHighScoreShift); }

}  // namespace zv
