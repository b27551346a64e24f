// Fuzz target: the INI reader behind "options.cfg" and the options read from it. What the
// reader makes of any bytes it writes back so that reading that again changes nothing, and
// the options read from it are always in their ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/startup/game_options.h"
#include "shell/startup/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zv::TIniFile ini(text);
  const zv::TGameOptions o = zv::ReadOptions(ini);
  if (o.SoundVolume < 0 || o.SoundVolume > 100 || o.MusicVolume < 0 || o.MusicVolume > 100 ||
      (o.BitsPerPixel != 16 && o.BitsPerPixel != 32) || (o.Rezim != 1 && o.Rezim != 2))
    __builtin_trap();

  // Written and read again, the file is the same and so are its options.
  zv::WriteOptions(o, ini);
  const std::string once = ini.Text();
  zv::TIniFile again(once);
  if (again.Text() != once) __builtin_trap();
  const zv::TGameOptions back = zv::ReadOptions(again);
  if (back.SoundVolume != o.SoundVolume || back.Colors != o.Colors || back.LoadinLevel != o.LoadinLevel)
    __builtin_trap();

  (void)zv::ParseIniInteger(text.substr(0, 24));
  return 0;
}
