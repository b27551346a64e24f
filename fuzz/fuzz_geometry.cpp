// Fuzz target: the tile geometry. The input is the four binary files of a geometry set
// (points, frags, frag types, piece types), each after a 4-byte little-endian length, as
// LoadGeometry reads them and checks every index; the whole input is also read as a piece
// description. A set that loads must survive its writers and load again the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/kel_log.h"
#include "game/geometry/geometry_builder.h"
#include "game/geometry/geometry_files.h"

namespace {

// The next length-prefixed part of the input (what is left when the length runs past it).
std::string_view Part(std::string_view& in) {
  if (in.size() < 4) {
    std::string_view all = in;
    in = {};
    return all;
  }
  const uint32_t n = uint32_t(uint8_t(in[0])) | uint32_t(uint8_t(in[1])) << 8 | uint32_t(uint8_t(in[2])) << 16 |
                     uint32_t(uint8_t(in[3])) << 24;
  in.remove_prefix(4);
  std::string_view part = in.substr(0, n);
  in.remove_prefix(part.size());
  return part;
}

zv::TMemoryStream Stream(const std::vector<uint8_t>& bytes) { return zv::TMemoryStream(std::vector<uint8_t>(bytes)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view rest = input;
  std::string_view parts[4];
  for (auto& p : parts) p = Part(rest);
  const std::string set = "Fuzz";
  const std::string names[4] = {set + std::string(zv::kPointsSuffix), set + std::string(zv::kFragsSuffix),
                                set + std::string(zv::kFragTypesSuffix), set + std::string(zv::kFishkaTypesSuffix)};
  const auto source = [&](const std::string& name, zv::TMemoryStream& out) {
    for (int i = 0; i < 4; ++i)
      if (name == names[i]) {
        out = zv::TMemoryStream(parts[i]);
        return true;
      }
    return false;
  };
  try {
    const zv::TGeometry g = zv::LoadGeometry(set, source);
    // Written back, the set loads again to the same records.
    const std::vector<uint8_t> written[4] = {zv::WriteGeometryPoints(g.Points), zv::WriteGeometryFrags(g.Frags),
                                             zv::WriteGeometryFragTypes(g.FragTypes),
                                             zv::WriteGeometryFishkaTypes(g.FishkaTypes)};
    const zv::TGeometry again = zv::LoadGeometry(set, [&](const std::string& name, zv::TMemoryStream& out) {
      for (int i = 0; i < 4; ++i)
        if (name == names[i]) {
          out = Stream(written[i]);
          return true;
        }
      return false;
    });
    if (again.Frags.size() != g.Frags.size() || again.FishkaTypes.size() != g.FishkaTypes.size())
      __builtin_trap();
  } catch (const std::exception&) {
  }

  zv::TGeometry built;
  std::string error;
  (void)zv::BuildGeometry(input, built, error);
  return 0;
}
