// Fuzzes the scrambler and the text helpers with any bytes: scrambling twice restores the
// input, the high-score rotation undoes itself, word counting agrees with GetWord, UTF-8
// decoding of anything re-encodes to text that decodes to the same, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/memory_stream.h"
#include "core/files/scrambler.h"
#include "core/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string key = text.substr(0, size % 11);

  zv::TMemoryStream source(text), once, twice;
  zv::ScrambleStream(source, once, key);
  if (once.Size() != size) __builtin_trap();
  zv::ScrambleStream(once, twice, key);
  if (twice.AsString() != text) __builtin_trap();
  (void)zv::IsPlainText(twice);

  if (zv::UnshiftText(zv::ShiftText(text)) != text) __builtin_trap();

  const int words = zv::WordCount(text);
  if (words > 0 && zv::GetWord(text, words) == zv::kNoWord) __builtin_trap();
  // After the counted words comes the end or a "%&" word; either reads as kNoWord.
  if (zv::GetWord(text, words + 1) != zv::kNoWord) __builtin_trap();

  const size_t half = size / 2;
  (void)zv::AttributeValue(text.substr(0, half), text.substr(half));
  (void)zv::TextBetween(text, text.substr(0, size % 3), text.substr(half, size % 5));
  (void)zv::ParseInt(text);
  (void)zv::ParseFloatOrZero(text);

  const std::u16string wide = zv::Utf8ToWide(text);
  const std::string utf8 = zv::WideToUtf8(wide);
  if (zv::Utf8ToWide(utf8) != wide) __builtin_trap();
  std::u16string raw(size / 2, u'\0');
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  (void)zv::WideToUtf8(raw);
  if (zv::SameTextAscii(text, zv::LowerAscii(text)) != true) __builtin_trap();
  return 0;
}
