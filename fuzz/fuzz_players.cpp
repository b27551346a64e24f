// Fuzz target: the players file on arbitrary bytes (plain or scrambled). A file that reads
// gives every player's record; the records written back must read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/kel_log.h"
#include "shell/players/player_record.h"
#include "shell/players/players_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zv::TKelParser doc;
  std::string error;
  if (zv::ReadPlayersBytes(bytes, doc, error) != zv::TPlayersRead::Read) return 0;
  zv::TKelXMLTag* root = zv::PlayersRoot(doc);
  (void)zv::CurrentPlayerIndex(*root);
  for (int32_t i = 0; i < zv::PlayerCount(*root) && i < 8; ++i) {
    zv::TKelXMLTag* element = zv::PlayerAt(*root, i);
    zv::TPlayer player;
    player.Name = zv::PlayerName(*element);
    (void)zv::SafePlayerName(player.Name);
    zv::ReadPlayerElement(*element, player, 1 + i % 2);
    zv::WritePlayerElement(*element, player, 1 + i % 2);
  }
  zv::TKelParser again;
  if (zv::ReadPlayersBytes(zv::PlayersFileBytes(doc), again, error) != zv::TPlayersRead::Read)
    __builtin_trap();
  return 0;
}
