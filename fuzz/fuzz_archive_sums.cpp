// Fuzz target: the checksums file of the working archive ("temp/game.zxc.sums"). What reads
// writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/compose/archive_sums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto sums = zv::ParseArchiveSums(text);
  if (!sums) return 0;
  const auto again = zv::ParseArchiveSums(zv::ArchiveSumsText(*sums));
  if (!again || !(again->Shipped == sums->Shipped) || again->Entries != sums->Entries) __builtin_trap();
  (void)zv::CompareArchiveSums(sums->Entries, again->Entries);
  return 0;
}
