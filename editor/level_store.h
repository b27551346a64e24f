// Where the editor keeps its levels: a small interface over a level pack, so that the
// editor's dialogs do not care how packs are kept. OpenPackStore gives a pack of the user's
// "levelspacks" folder, reached through the packs folder's operations (every save whole or
// not at all, the file replaced atomically, a damaged pack never written).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/lists.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"

namespace zv {

class ILevelStore {
public:
  virtual ~ILevelStore() = default;
  // The pack's name as the player knows it.
  virtual std::string Name() const = 0;
  // The pack's mode: kModeClassic or kModeStacker.
  virtual uint8_t Mode() const = 0;
  // The names of the pack's levels, in the pack's order (empty when it has none yet).
  virtual t_Strings LevelNames() = 0;
  virtual bool Save(const std::string& levelName, TLevel& level, std::string& error) = 0;
  virtual bool Load(const std::string& levelName, TLevel& level, std::string& error) = 0;
  virtual bool Delete(const std::string& levelName, std::string& error) = 0;
};

// The pack the editor opens when it is given none: the player's own Classic pack.
inline constexpr const char* kOwnPackName = "My levels";

// The pack of that name in the packs folder; null with the reason when it cannot be read.
std::unique_ptr<ILevelStore> OpenPackStore(const std::filesystem::path& folder, const std::string& packName,
                                           const TGeometry& geometry, std::string& error);
// Makes the player's own Classic pack when the folder lacks it.
bool EnsureOwnPack(const std::filesystem::path& folder, const std::string& packName, const std::string& author,
                   std::string& error);

// Whether a typed level name can go into a pack: not empty, at most 64 characters, no
// control characters and none of " < > & that the pack's XML would have to escape.
bool IsSafeLevelName(const std::string& name);

// The level as a save and a load would give it back: written into a level document and
// read again, for the test play and the bot's check (so that both play exactly what the
// pack will hold). False with the reader's reason.
bool LevelAsSaved(const TLevel& edited, const TGeometry& geometry, uint8_t mode, bool onPlayingScreen,
                  TLevel& out, std::string& error);

}  // namespace zv
