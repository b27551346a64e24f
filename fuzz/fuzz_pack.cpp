// Fuzz target: a file in the packs folder as the custom-level list meets it. The folder is
// listed (a pack that cannot be read must come out damaged, never crash the list), the list's
// tree text is built and read back (every pack must be in it under its title), and a pack
// that reads has its first level moved down and up again, which must give back the same
// level list: what the pack writer writes, the pack reader reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unistd.h>

#include "core/files/file_save.h"
#include "core/kel_log.h"
#include "game/catalogues/xml_files.h"
#include "game/packs/level_pack_store.h"
#include "shell/packs/custom_list.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("zv_fuzz_pack_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::filesystem::path file = Folder() / "Fuzz pack.xml";
  if (!zv::SaveFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;

  const zv::TPackFolderListing listing = zv::ListLevelPacks(Folder());
  const zv::TCustomList list = zv::BuildPackTree(listing, "Fuzz pack", "");
  zv::TKelParser tree;
  std::string error;
  if (!zv::ParseXmlText(list.TreeText, tree, error)) __builtin_trap();
  const zv::TKelXMLTag* items = zv::FindElement(tree, "Items");
  if (items == nullptr || items->Tags.size() != listing.Packs.size()) __builtin_trap();
  for (size_t i = 0; i < listing.Packs.size(); ++i) {
    const zv::TCustomItem item = zv::CustomItemOf(items->Tags[i].get());
    if (item.Pack != listing.Packs[i].Title || item.Damaged != listing.Packs[i].Damaged) __builtin_trap();
    if (items->Tags[i]->Tags.size() != listing.Packs[i].Pack.Levels.size()) __builtin_trap();
  }

  if (listing.Packs.size() == 1 && !listing.Packs[0].Damaged && listing.Packs[0].Pack.Levels.size() >= 2) {
    const zv::TLevelPack before = listing.Packs[0].Pack;
    const std::string first = before.Levels[0].Name;
    zv::TLevelPack after;
    if (zv::MoveLevelInPack(Folder(), "Fuzz pack", first, 1, after, error) &&
        zv::MoveLevelInPack(Folder(), "Fuzz pack", first, -1, after, error)) {
      zv::TLevelPack reread;
      if (!zv::ReadLevelPackNamed(Folder(), "Fuzz pack", reread, error)) __builtin_trap();
      if (reread.Levels != before.Levels) __builtin_trap();
    }
  }
  return 0;
}
