// The level pack the editor saves into, through the packs folder's operations
// (game/packs/level_pack_store.h).
#include "editor/level_store.h"

#include "core/xml/xml.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"
#include "game/packs/level_pack_files.h"
#include "game/packs/level_pack_store.h"

namespace zv {

namespace {

// The pack is read afresh in each call except for its mode, which is read once when the store
// opens. The geometry is held by reference, so it must outlive the store.
class TPackLevelStore final : public ILevelStore {
public:
  TPackLevelStore(std::filesystem::path folder, std::string packName, const TGeometry& geometry)
      : folder_(std::move(folder)), name_(std::move(packName)), geometry_(geometry) {
    TLevelPack pack;
    std::string error;
    // When the pack cannot be read here, the mode stays kModeClassic.
    if (ReadLevelPackNamed(folder_, name_, pack, error)) mode_ = LevelModeOfPack(pack);
  }

  std::string Name() const override { return name_; }
  uint8_t Mode() const override { return mode_; }

  // The pack is read again on each call, so names saved or deleted since then show up. An
  // unreadable pack gives an empty list.
  t_Strings LevelNames() override {
    TLevelPack pack;
    std::string error;
    t_Strings names;
    if (!ReadLevelPackNamed(folder_, name_, pack, error)) return names;
    for (const TLevelInLevelPack& l : pack.Levels) names.push_back(l.Name);
    return names;
  }

  bool Save(const std::string& levelName, TLevel& level, std::string& error) override {
    // The name is checked before the pack is touched, so a rejected name writes nothing.
    if (!IsSafeLevelName(levelName)) {
      error = "the name \"" + levelName + "\" cannot name a level";
      return false;
    }
    // Passed to SaveLevelInPack and not read afterwards.
    TLevelPack pack;
    // The editor's backgrounds are pictures of the game's archive: nothing to embed.
    return SaveLevelInPack(folder_, name_, levelName, level, geometry_.FishkaTypes, nullptr, pack, error);
  }

  bool Load(const std::string& levelName, TLevel& level, std::string& error) override {
    TLevelLoadOptions options;
    // Levels are read in the pack's mode as it was found when the store opened.
    options.LevelMode = mode_;
    TLevelLoadResult result;
    if (LoadLevelOfPack(folder_, name_, levelName, geometry_, options, level, result)) return true;
    // A failed load that gives no reason from the reader is reported as a missing level.
    error = result.Error.empty() ? "the pack has no level \"" + levelName + "\"" : result.Error;
    return false;
  }

  bool Delete(const std::string& levelName, std::string& error) override {
    TLevelPack pack;
    return DeleteLevelInPack(folder_, name_, levelName, pack, error);
  }

private:
  std::filesystem::path folder_;
  std::string name_;
  const TGeometry& geometry_;
  uint8_t mode_ = kModeClassic;
};

}  // namespace

std::unique_ptr<ILevelStore> OpenPackStore(const std::filesystem::path& folder, const std::string& packName,
                                           const TGeometry& geometry, std::string& error) {
  TLevelPack pack;
  // The pack is read here only to check that it opens and to return the reader's reason. The store
  // reads it again itself.
  if (!ReadLevelPackNamed(folder, packName, pack, error)) return nullptr;
  return std::make_unique<TPackLevelStore>(folder, packName, geometry);
}

bool EnsureOwnPack(const std::filesystem::path& folder, const std::string& packName, const std::string& author,
                   std::string& error) {
  TLevelPack pack;
  // The reason for a failed read is dropped. The folder and a Classic pack are then made, dated
  // with today's day number.
  std::string unread;
  if (ReadLevelPackNamed(folder, packName, pack, unread)) return true;
  return EnsureLevelPacksFolder(folder, error) &&
         CreateLevelPack(folder, packName, kPackClassic, author, TodayDayNumber(), error);
}

bool IsSafeLevelName(const std::string& name) {
  // Sizes count bytes, and bytes 0x80 and up pass. So "Level 1" passes, while "a<b" and a 65-byte
  // name do not.
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '&') return false;
  return true;
}

bool LevelAsSaved(const TLevel& edited, const TGeometry& geometry, uint8_t mode, bool onPlayingScreen,
                  TLevel& out, std::string& error) {
  // BuildLevelDocument takes a mutable level, so it writes from a copy and the edited level stays
  // as it was.
  TLevel copy = edited;
  TKelParser doc;
  BuildLevelDocument(doc, copy, geometry.FishkaTypes, mode, nullptr);
  doc.MakeLines();
  TLevelLoadOptions options;
  options.LevelMode = mode;
  options.OnPlayingScreen = onPlayingScreen;
  // No picture is loaded for this round trip.
  options.LoadPicture = false;
  TLevelLoadResult result;
  // The output starts from a default level, so nothing of a level it held before is mixed in.
  out = TLevel{};
  if (LoadLevelFromText(doc.LinesText(), "edited level", geometry, options, out, result)) return true;
  error = result.Error;
  return false;
}

}  // namespace zv
