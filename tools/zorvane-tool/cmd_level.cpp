// zorvane-tool level check FILE: reads a level file as the game does, prints its kind,
// zones, frags and piece weights, and lets the bot play it headless within the level's
// limits. Exit 0 when the bot wins it, 1 when it cannot, 2 when the file cannot be read.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/kel_exception.h"
#include "game/geometry/geometry_builder.h"
#include "game/geometry/geometry_files.h"
#include "game/play/harness/play_bot.h"
#include "game/play/harness/play_harness.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace {

namespace fs = std::filesystem;

// kUnreadable is also returned for bad usage and for a geometry that cannot be found.
constexpr int kWins = 0;
constexpr int kCannot = 1;
constexpr int kUnreadable = 2;

// Any kind byte other than the three known ones gets the older-layout text.
const char* KindName(uint8_t kind) {
  switch (kind) {
    case kLevelClassic: return "Classic";
    case kLevelStacker: return "Stacker";
    case kLevelBonus: return "Bonus";
    default: return "unknown (older layout, played as Classic)";
  }
}

// Read errors keep ReadWholeFile's message. Build errors get the file's path put in front.
bool GeometryFromPieces(const fs::path& file, TGeometry& g, std::string& error) {
  std::string text;
  if (!ReadWholeFile(file, text, &error)) return false;
  if (BuildGeometry(text, g, error)) return true;
  error = file.string() + ": " + error;
  return false;
}

// The geometry loader asks for entries by name, and each one is read from folder/name. A missing
// file answers false. Any exception becomes the error, prefixed with the folder.
bool GeometryFromFolder(const fs::path& folder, TGeometry& g, std::string& error) {
  try {
    g = LoadGeometry(kGeometrySetName, [&](const std::string& name, TMemoryStream& out) {
      std::string bytes;
      if (!ReadWholeFile(folder / name, bytes)) return false;
      out = TMemoryStream(std::string_view(bytes));
      return true;
    });
    return true;
  } catch (const std::exception& e) {
    error = folder.string() + ": " + e.what();
    return false;
  }
}

// Without an option: the geometry set the build made beside the program, else the piece
// description of a source tree in the current folder.
bool DefaultGeometry(TGeometry& g, std::string& error) {
  std::error_code ec;
  // The set's points file is looked for beside the program's parent first, then beside the
  // program. Only after both is content/geometry/pieces.txt under the current folder tried.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  const std::string points = std::string(kGeometrySetName) + std::string(kPointsSuffix);
  if (!ec)
    for (const fs::path& folder : {exe.parent_path().parent_path() / "content",
                                   exe.parent_path() / "content"})
      if (fs::exists(folder / points, ec)) return GeometryFromFolder(folder, g, error);
  const fs::path pieces = fs::path("content") / "geometry" / "pieces.txt";
  if (fs::exists(pieces, ec)) return GeometryFromPieces(pieces, g, error);
  error = "cannot find the geometry set " + std::string(kGeometrySetName) +
          " (give --geometry DIR or --pieces FILE)";
  return false;
}

void PrintLevel(const std::string& file, const TLevel& level, const TGeometry& g,
                std::ostream& out) {
  out << "level: " << file << "\n";
  out << "title: " << level.Title << "\n";
  out << "kind: " << KindName(level.Kind) << "\n";
  int32_t zones = 0;
  // The zone count is the highest zone index plus one: FragZones {0, 2, 1} gives 3, and an empty
  // list gives 0.
  for (int32_t z : level.FragZones) zones = std::max(zones, z + 1);
  // Bonus levels print their falling-zone count and their time limit in whole seconds, so a
  // TimerLevel of 90500 shows as 90 s.
  if (level.Kind == kLevelBonus)
    out << "zones: " << level.ZonesCount << " falling zones to cover in " << level.TimerLevel / 1000
        << " s\n";
  else
    out << "zones: " << zones << "\n";
  out << "frags: " << level.Frags.size() << "\n";
  out << "piece weights:";
  bool any = false;
  // Only piece types present in both the level's weights and the geometry are considered, and only
  // those with a positive weight are printed.
  for (size_t t = 0; t < level.FishkaWeights.size() && t < g.FishkaTypes.size(); ++t)
    if (level.FishkaWeights[t] > 0) {
      out << (any ? ", " : " ") << g.FishkaTypes[t].Name << " " << level.FishkaWeights[t];
      any = true;
    }
  out << (any ? "\n" : " none\n");
  out << "limits: a full tray is lost after " << level.TimerLose << " ms; a new piece every "
      << level.AddFishka << " ms\n";
}

}  // namespace

// The geometry comes from --pieces first, else from --geometry, else from the default search.
// pack-level chooses its geometry through this same function.
bool ToolGeometry(const std::string& pieces, const std::string& geometryDir, TGeometry& g,
                  std::string& error) {
  return !pieces.empty()        ? GeometryFromPieces(pieces, g, error)
         : !geometryDir.empty() ? GeometryFromFolder(geometryDir, g, error)
                                : DefaultGeometry(g, error);
}

int RunLevelCheck(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] != "check") {
    err << "Usage: zorvane-tool level check FILE [--pieces FILE | --geometry DIR] [--seed N]\n";
    return kUnreadable;
  }
  std::string file, pieces, geometryDir;
  uint64_t seed = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--pieces" && hasValue) {
      pieces = args[++i];
    } else if (a == "--geometry" && hasValue) {
      geometryDir = args[++i];
    } else if (a == "--seed" && hasValue) {
      // strtoull gives 0 for text that is not a number, so a bad seed quietly becomes 0.
      seed = std::strtoull(args[++i].c_str(), nullptr, 10);
    } else if (file.empty() && !a.starts_with("--")) {
      file = a;
    } else {
      err << "zorvane-tool level check: unexpected \"" << a << "\"\n";
      return kUnreadable;
    }
  }
  if (file.empty()) {
    err << "Usage: zorvane-tool level check FILE [--pieces FILE | --geometry DIR] [--seed N]\n";
    return kUnreadable;
  }

  // The harness holds this geometry by reference. Declaring the geometry first means it is
  // destroyed after the harness.
  auto geometry = std::make_unique<TGeometry>();
  std::string error;
  if (!ToolGeometry(pieces, geometryDir, *geometry, error)) {
    err << "zorvane-tool level check: " << error << "\n";
    return kUnreadable;
  }

  auto harness = std::make_unique<TPlayHarness>(*geometry, seed);
  if (!harness->LoadLevelFile(file, error)) {
    err << "zorvane-tool level check: " << error << "\n";
    return kUnreadable;
  }
  PrintLevel(file, harness->Level, *geometry, out);
  // Only the bot's Won flag decides the exit code. The reason and counts are printed for
  // information.
  const TBotResult r = PlayWithBot(*harness);
  out << "bot: " << (r.Won ? "wins" : "cannot win") << " (" << r.Reason << "; " << r.PiecesPut
      << " pieces put, " << r.PiecesDropped << " dropped, " << r.GameMs / 1000
      << " s of play)\n";
  return r.Won ? kWins : kCannot;
}

}  // namespace zv::tool
