// zv-geometry-gen: writes the geometry set "SqrTri2" (four binary files) from the board
// grid and the piece description, for the content pipeline to pack into the archive.
//   zv-geometry-gen <pieces.txt> <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/files/file_save.h"
#include "game/geometry/geometry_builder.h"
#include "game/geometry/geometry_files.h"

// Reads the piece text, builds the geometry, then saves the four files; exit 2 means usage, 1
// means a read, build or save failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zv-geometry-gen <pieces.txt> <output folder>\n");
    return 2;
  }
  std::string text, error;
  if (!zv::ReadWholeFile(argv[1], text, &error)) {
    std::fprintf(stderr, "zv-geometry-gen: %s\n", error.c_str());
    return 1;
  }
  zv::TGeometry g;
  if (!zv::BuildGeometry(text, g, error)) {
    std::fprintf(stderr, "zv-geometry-gen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::filesystem::path folder = argv[2];
  std::error_code ec;
  // The error_code overload does not throw; a folder that cannot be made shows up later as a save
  // error.
  std::filesystem::create_directories(folder, ec);
  const std::string set(zv::kGeometrySetName);
  // All four byte buffers are encoded before any save, and each file is named set name + suffix.
  const struct {
    std::string_view suffix;
    std::vector<uint8_t> bytes;
  } files[] = {
      {zv::kPointsSuffix, zv::WriteGeometryPoints(g.Points)},
      {zv::kFragsSuffix, zv::WriteGeometryFrags(g.Frags)},
      {zv::kFragTypesSuffix, zv::WriteGeometryFragTypes(g.FragTypes)},
      {zv::kFishkaTypesSuffix, zv::WriteGeometryFishkaTypes(g.FishkaTypes)},
  };
  // Saving stops at the first failure; files already saved stay.
  for (const auto& f : files) {
    if (!zv::SaveFileAtomically(folder / (set + std::string(f.suffix)), f.bytes, &error)) {
      std::fprintf(stderr, "zv-geometry-gen: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("zv-geometry-gen: %zu fishka types written to %s\n", g.FishkaTypes.size(),
              folder.string().c_str());
  return 0;
}
