// The table of key names shared by the script reader and the input recorder.
#include "shell/headless/script_keys.h"

#include <charconv>

#include "core/text_helpers.h"
#include "platform/input_event.h"

namespace zv {

namespace {

struct TKeyName {
  const char* Name;
  int Code;
};
// The first name of a code is the one the recorder writes.
constexpr TKeyName kKeyNames[] = {
    {"back", platform::kVkBack},     {"backspace", platform::kVkBack}, {"tab", platform::kVkTab},
    {"return", platform::kVkReturn}, {"enter", platform::kVkReturn},  {"shift", platform::kVkShift},
    {"ctrl", platform::kVkControl},  {"control", platform::kVkControl}, {"alt", platform::kVkMenu},
    {"pause", platform::kVkPause},   {"escape", platform::kVkEscape}, {"esc", platform::kVkEscape},
    {"space", platform::kVkSpace},   {"pageup", platform::kVkPrior},  {"pagedown", platform::kVkNext},
    {"end", platform::kVkEnd},       {"home", platform::kVkHome},     {"left", platform::kVkLeft},
    {"up", platform::kVkUp},         {"right", platform::kVkRight},   {"down", platform::kVkDown},
    {"insert", platform::kVkInsert}, {"delete", platform::kVkDelete},
};

// Accepts only 'f' followed by a decimal number from 1 to 12; f0, f13, f1x and a lone f give
// nothing.
std::optional<int> FunctionKeyNumber(const std::string& text) {
  if (text.size() < 2 || text[0] != 'f') return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 12) return std::nullopt;
  return n;
}

}  // namespace

// Lowercases the text, strips one modifier before each '+', then reads the key name that remains.
// Ctrl+F1 gives kShiftCtrl with kVkF1, and a repeated modifier only sets its bit again.
std::optional<TKeyChord> KeyOf(const std::string& text) {
  TKeyChord chord;
  std::string rest = LowerAscii(text);
  while (true) {
    const size_t plus = rest.find('+');
    // A '+' as the last character stops the split, so shift+ is left whole as the key name and
    // matches nothing.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    const std::string mod = rest.substr(0, plus);
    if (mod == "shift") chord.Shift |= platform::kShiftShift;
    else if (mod == "ctrl" || mod == "control") chord.Shift |= platform::kShiftCtrl;
    else if (mod == "alt") chord.Shift |= platform::kShiftAlt;
    else return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') chord.Code = platform::kVkA + (rest[0] - 'a');
  else if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') chord.Code = platform::kVk0 + (rest[0] - '0');
  else if (const auto f = FunctionKeyNumber(rest)) chord.Code = platform::kVkF1 + *f - 1;
  else
    for (const TKeyName& k : kKeyNames)
      if (rest == k.Name) chord.Code = k.Code;
  // Code 0 marks that no key was found.
  if (chord.Code == 0) return std::nullopt;
  return chord;
}

// Writes only the bare key, never modifiers: letters, digits and F-keys by range, so kVkF1 + 4
// gives f5, and other keys through the table.
std::string ScriptKeyName(int code) {
  if (code >= platform::kVkA && code < platform::kVkA + 26) return std::string(1, char('a' + code - platform::kVkA));
  if (code >= platform::kVk0 && code < platform::kVk0 + 10) return std::string(1, char('0' + code - platform::kVk0));
  if (code >= platform::kVkF1 && code < platform::kVkF1 + 12) return "f" + std::to_string(code - platform::kVkF1 + 1);
  for (const TKeyName& k : kKeyNames)
    if (k.Code == code) return k.Name;
  return {};
}

}  // namespace zv
