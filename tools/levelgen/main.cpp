// zv-levelgen: turns the level descriptions of content/levels/ into the level files of the
// archive, at build time; with --preview it also draws each level as a PNG for its designer.
//
//   zv-levelgen --pieces pieces.txt --out DIR [--preview DIR --regions regions.txt] FILE...
//
// With --sheet FILE --pictures DIR (and --regions) it writes the contact sheet of all the
// levels given, each over its background picture read from DIR, in the order given
// (docs/screenshots/levels.png: see docs/content.md).
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/pictures/png_codec.h"
#include "game/geometry/geometry_builder.h"
#include "tools/levelgen/level_preview.h"
#include "tools/levelgen/level_sheet.h"
#include "tools/levelgen/level_source.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& what) {
  std::fprintf(stderr, "zv-levelgen: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pieces, out, previews, regions, sheet, pictures;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--pieces" && hasValue) pieces = argv[++i];
    else if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--preview" && hasValue) previews = argv[++i];
    else if (a == "--regions" && hasValue) regions = argv[++i];
    else if (a == "--sheet" && hasValue) sheet = argv[++i];
    else if (a == "--pictures" && hasValue) pictures = argv[++i];
    else if (!a.starts_with("--")) sources.push_back(a);
    else return Fail("unknown option " + a);
  }
  if (pieces.empty() || out.empty() || sources.empty() || (previews.empty() && sheet.empty()) != regions.empty())
    return Fail("usage: zv-levelgen --pieces FILE --out DIR [--preview DIR --regions FILE] SOURCE...");

  std::string text, error;
  zv::TGeometry geometry;
  if (!zv::ReadWholeFile(pieces, text, &error) || !zv::BuildGeometry(text, geometry, error))
    return Fail(pieces + ": " + error);
  zv::levelgen::TRegionColours colours{};
  if (!regions.empty() && (!zv::ReadWholeFile(regions, text, &error) ||
                           !zv::levelgen::ReadRegionColours(text, colours, error)))
    return Fail(regions + ": " + error);

  std::error_code ec;
  fs::create_directories(out, ec);
  if (!previews.empty()) fs::create_directories(previews, ec);
  std::set<std::string> written;
  std::vector<zv::levelgen::TLevelSource> all;
  for (const std::string& source : sources) {
    if (!zv::ReadWholeFile(source, text, &error)) return Fail(error);
    zv::levelgen::TLevelSource level;
    if (!zv::levelgen::ParseLevelSource(text, source, geometry, level, error)) return Fail(error);
    const std::string file = zv::levelgen::LevelFileName(level);
    if (!written.insert(file).second) return Fail(source + ": a second level named " + file);
    if (!zv::SaveFileAtomically(fs::path(out) / file, zv::levelgen::LevelDocumentText(level, geometry),
                                &error))
      return Fail(error);
    if (!sheet.empty()) all.push_back(level);
    if (!previews.empty()) {
      std::vector<uint8_t> png;
      if (!zv::EncodePng(zv::levelgen::RenderLevelPreview(level, colours), png, &error))
        return Fail(file + ": " + error);
      if (!zv::SaveFileAtomically(fs::path(previews) / (level.Name + ".png"),
                                  std::span<const uint8_t>(png), &error))
        return Fail(error);
    }
  }
  if (!sheet.empty() && !zv::levelgen::WriteLevelSheet(all, colours, pictures, sheet, error)) return Fail(error);
  return 0;
}
