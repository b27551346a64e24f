// Fuzz target: "HighScores.dat" on arbitrary bytes. The entries read, written and read again,
// give the same tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/kel_log.h"
#include "shell/players/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  zv::THighScoreTables tables;
  zv::ReadHighScoresText(std::string_view(reinterpret_cast<const char*>(data), size), tables);
  zv::THighScoreTables again;
  // Names with a double quote or a line break can not be written back as they are; the game
  // never writes them (names are checked when typed).
  for (auto* t : {&tables.Classic, &tables.Stacker})
    std::erase_if(*t, [](const zv::THighScore& e) {
      return e.Name.find_first_of("\"\r\n") != std::string::npos;
    });
  if (zv::ReadHighScoresText(zv::HighScoresText(tables), again) != 0) __builtin_trap();
  if (again.Classic != tables.Classic || again.Stacker != tables.Stacker) __builtin_trap();
  return 0;
}
