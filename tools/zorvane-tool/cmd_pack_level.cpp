// zorvane-tool pack-level OUT.xml LEVEL...: makes a level pack from level files, for people
// who write levels in text. Every level is read as the game reads it and written into the
// pack by the game's own pack writer, so the pack plays exactly like the files.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/files/file_save.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_text.h"
#include "game/packs/level_pack_files.h"
#include "game/packs/level_pack_store.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: zorvane-tool pack-level OUT.xml LEVEL... [--type Classic|Stacker] [--author NAME]\n"
    "       [--add] [--pictures DIR] [--pieces FILE | --geometry DIR]\n";

struct TPackLevelOptions {
  fs::path Out;
  std::vector<fs::path> Levels;
  std::string Type;  // "" = from the first level
  std::string Author;
  bool Add = false;
  fs::path Pictures;
  std::string PiecesFile, GeometryDir;
};

bool ParseOptions(const Args& args, TPackLevelOptions& o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--type" && hasValue) {
      o.Type = args[++i];
    } else if (a == "--author" && hasValue) {
      o.Author = args[++i];
    } else if (a == "--add") {
      o.Add = true;
    } else if (a == "--pictures" && hasValue) {
      o.Pictures = args[++i];
    } else if (a == "--pieces" && hasValue) {
      o.PiecesFile = args[++i];
    } else if (a == "--geometry" && hasValue) {
      o.GeometryDir = args[++i];
    } else if (a.starts_with("--")) {
      err << "zorvane-tool pack-level: unexpected \"" << a << "\"\n" << kUsage;
      return false;
    } else if (o.Out.empty()) {
      o.Out = a;
    } else {
      o.Levels.emplace_back(a);
    }
  }
  if (o.Out.empty() || o.Levels.empty()) {
    err << kUsage;
    return false;
  }
  if (!o.Type.empty() && o.Type != "Classic" && o.Type != "Stacker") {
    err << "zorvane-tool pack-level: --type is Classic or Stacker, not \"" << o.Type << "\"\n";
    return false;
  }
  return true;
}

// A level read for the pack, with its name there and the background to keep in the pack.
struct TPackedLevel {
  fs::path File;
  std::string Name;
  std::unique_ptr<TLevel> Level = std::make_unique<TLevel>();
  std::vector<uint8_t> Picture;  // empty: the background comes from the game's archive
};

// A name not yet taken in the pack: the name itself, else "name (2)", "name (3)"...
std::string FreeName(const std::string& wanted, std::set<std::string>& taken) {
  std::string name = wanted;
  for (int n = 2; taken.count(name); ++n) name = wanted + " (" + std::to_string(n) + ")";
  taken.insert(name);
  return name;
}

}  // namespace

int RunPackLevel(const Args& args, std::ostream& out, std::ostream& err) {
  TPackLevelOptions o;
  if (!ParseOptions(args, o, err)) return 1;
  const std::string outName = o.Out.filename().string();
  if (o.Out.extension() != kPackExtension || !IsSafePackName(o.Out.stem().string())) {
    err << "zorvane-tool pack-level: \"" << outName
        << "\" cannot name a pack file (a name the game can list, ending in .xml)\n";
    return 1;
  }
  const fs::path folder = o.Out.parent_path().empty() ? fs::path(".") : o.Out.parent_path();
  const std::string packName = o.Out.stem().string();
  std::string error;
  std::error_code ec;
  TLevelPack existing;
  const bool exists = fs::exists(o.Out, ec);
  if (exists && !o.Add) {
    err << "zorvane-tool pack-level: " << o.Out.string()
        << " exists; give --add to put the levels into it\n";
    return 1;
  }
  if (exists && !ReadLevelPack(o.Out, existing, error)) {
    err << "zorvane-tool pack-level: " << error << "\n";
    return 1;
  }

  auto geometry = std::make_unique<TGeometry>();
  if (!ToolGeometry(o.PiecesFile, o.GeometryDir, *geometry, error)) {
    err << "zorvane-tool pack-level: " << error << "\n";
    return 1;
  }

  // Every level is read before anything is written, so a bad file leaves nothing half made.
  std::vector<TPackedLevel> levels;
  int32_t type = exists ? existing.Type : (o.Type == "Stacker" ? kPackStacker : kPackClassic);
  std::set<std::string> taken;
  for (const auto& l : existing.Levels) taken.insert(l.Name);
  for (const fs::path& file : o.Levels) {
    TPackedLevel packed;
    packed.File = file;
    TLevelLoadResult result;
    TLevelLoadOptions options;
    options.LevelMode = type == kPackStacker ? kModeStacker : kModeClassic;
    if (!LoadLevel(file, nullptr, *geometry, options, *packed.Level, result)) {
      err << "zorvane-tool pack-level: " << (result.Error.empty() ? file.string() + ": cannot be read" : result.Error)
          << "\n";
      return 1;
    }
    const uint8_t kind = packed.Level->Kind;
    // Without --type the first level sets the pack's type (a Stacker level's frags read the
    // same in either mode; only levels of the older layout are renumbered, as Classic).
    if (!exists && o.Type.empty() && levels.empty() && kind == kLevelStacker) type = kPackStacker;
    if (kind == kLevelBonus || (kind == kLevelStacker) != (type == kPackStacker)) {
      err << "zorvane-tool pack-level: " << file.string() << " is a "
          << (kind == kLevelBonus ? "bonus" : kind == kLevelStacker ? "Stacker" : "Classic")
          << " level; a " << PackTypeText(type) << " pack cannot hold it\n";
      return 1;
    }
    if (!o.Pictures.empty() && !packed.Level->PictureName.empty()) {
      std::string bytes;
      if (ReadWholeFile(o.Pictures / packed.Level->PictureName, bytes)) {
        packed.Picture.assign(bytes.begin(), bytes.end());
        packed.Level->PictureInFolder = 0;
      }
    }
    const std::string wanted = packed.Level->Title.empty() ? file.stem().string() : packed.Level->Title;
    packed.Name = FreeName(CleanAttributeText(wanted), taken);
    levels.push_back(std::move(packed));
  }

  if (!exists && !CreateLevelPack(folder, packName, type, o.Author, TodayDayNumber(), error)) {
    err << "zorvane-tool pack-level: " << error << "\n";
    return 1;
  }
  TLevelPack pack;
  for (TPackedLevel& l : levels) {
    const std::vector<uint8_t>* picture = l.Picture.empty() ? nullptr : &l.Picture;
    if (!SaveLevelInPack(folder, packName, l.Name, *l.Level, geometry->FishkaTypes, picture, pack, error)) {
      err << "zorvane-tool pack-level: " << error << "\n";
      return 1;
    }
    out << l.File.string() << " -> \"" << l.Name << "\"" << (picture ? " (background kept in the pack)" : "")
        << "\n";
  }
  out << "pack: " << o.Out.string() << ", " << PackTypeText(pack.Type) << ", " << pack.Levels.size() << " level"
      << (pack.Levels.size() == 1 ? "" : "s") << "\n";
  return 0;
}

}  // namespace zv::tool
