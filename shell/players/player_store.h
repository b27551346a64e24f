// The current player and the players file: finding the current player at start, saving the
// player at each point the game saves, creating, selecting, renaming and deleting players.
// The free functions do the file work and are what the tests drive; the game form's methods
// (player_store.cpp) add the screens: asking for a name, the welcome text, messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/xml/xml.h"
#include "game/player_model.h"
#include "shell/players/players_file.h"

namespace zv {

// The outcome of opening the players file for a change.
struct TPlayersOpen {
  TPlayersRead Read = TPlayersRead::Missing;
  std::string Error;                           // why it could not be read
  std::optional<std::filesystem::path> Aside;  // where an unreadable file was kept
};

// Reads the players file; an unreadable one is moved aside (never deleted) and the document
// starts empty, as for a missing file.
TPlayersOpen OpenPlayersFile(const std::filesystem::path& file, TKelParser& doc);

// Writes the player (found by name, appended when the file lacks it) into the players file.
// A missing or unreadable file (kept aside) is started anew with this player. False with the
// reason when the file cannot be written; the old file then stays as it was.
bool StorePlayerInFile(const std::filesystem::path& file, TPlayer& player, int32_t rezim,
                       TPlayersOpen& opened, std::string& error);

}  // namespace zv
