// Fuzz target: the level reader (lone level files in Classic and Stacker, level packs and
// zone-type files) on arbitrary bytes. A level that reads must also write and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/kel_log.h"
#include "core/xml/xml.h"
#include "game/catalogues/xml_files.h"
#include "game/catalogues/zone_type_files.h"
#include "game/geometry/geometry_builder.h"
#include "game/levels/level_files.h"
#include "game/packs/level_pack_files.h"

namespace {

// A small piece set of its own, so the target needs no files.
const zv::TGeometry& Geometry() {
  static const zv::TGeometry g = [] {
    zv::TGeometry built;
    std::string error;
    if (!zv::BuildGeometry("piece Tri: 0,0:T\npiece Sqr: 0,0:TRBL\npiece Rect: 0,0:TRBL 0,1:TRBL\n"
                           "piece BigTri: 0,0:RB 0,1:BL\n",
                           built, error))
      __builtin_trap();
    return built;
  }();
  return g;
}

void ReadAndRewrite(std::string_view text, uint8_t mode) {
  zv::TLevel level;
  zv::TLevelLoadResult result;
  zv::TLevelLoadOptions options;
  options.LevelMode = mode;
  options.OnPlayingScreen = true;
  if (!zv::LoadLevelFromText(text, "fuzz.xml", Geometry(), options, level, result)) return;
  zv::TKelParser doc;
  zv::BuildLevelDocument(doc, level, Geometry().FishkaTypes, mode, &result.PackPicture);
  doc.MakeLines();
  zv::TLevel back;
  options.OnPlayingScreen = false;
  if (!zv::LoadLevelFromText(doc.LinesText(), "again.xml", Geometry(), options, back, result))
    __builtin_trap();  // what the writer writes must read back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAndRewrite(text, zv::kModeClassic);
  ReadAndRewrite(text, zv::kModeStacker);
  zv::TKelParser doc;
  std::string error;
  if (zv::ParseXmlText(text, doc, error)) {
    zv::TLevelPack pack;
    zv::ReadLevelPackDocument(doc, "fuzz.xml", pack, error);
    // The levels of a pack, as LoadLevelFromPack reads them.
    if (const zv::TKelXMLTag* packElement = zv::FindElement(doc, zv::kLevelsPackElement))
      if (const zv::TKelXMLTag* levels = packElement->FindTag("Levels"))
        for (const auto& element : levels->Tags) {
          zv::TLevel level;
          zv::TLevelLoadResult result;
          zv::ReadLevelElement(*element, packElement->FindTag("Pictures"), "fuzz.xml", Geometry(),
                               {}, level, result);
        }
  }
  zv::TZonsTypes types;
  zv::ReadZoneTypesText(text, "fuzz.xml", types, error);
  return 0;
}
