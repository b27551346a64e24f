// The key names of the headless scripts: a letter, a digit, "f1".."f12", "space", "return",
// "escape", ... with modifiers joined by "+" ("alt+return", "ctrl+f1"). The script reader
// turns names into keys; the input recorder turns keys back into names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

struct TKeyChord {
  int Code = 0;        // virtual-key code
  uint32_t Shift = 0;  // modifier bits of the chord
};

// The key a name stands for, ignoring case; nothing when it names no key.
std::optional<TKeyChord> KeyOf(const std::string& text);
// The name a script uses for a key; empty when the scripts have none for it.
std::string ScriptKeyName(int virtualKey);

}  // namespace zv
