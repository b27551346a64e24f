// The geometry set's four binary files ("<set>_Points.dat", "_Frags.dat", "_FragsTypes.dat",
// "_FishkaTypes.dat"): bare arrays of fixed-size little-endian records, read from bytes
// (so they can come from the archive) and written back by the build's generator.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"
#include "game/geometry/geometry_tables.h"

namespace zv {

class TFileFolder;

inline constexpr size_t kPointRecordSize = 4;
inline constexpr size_t kFragRecordSize = 22;
inline constexpr size_t kFragTypeRecordSize = 78;
inline constexpr size_t kFishkaTypeRecordSize = 952;
inline constexpr size_t kFishkaFragEntrySize = 40;

inline constexpr std::string_view kGeometrySetName = "SqrTri2";
inline constexpr std::string_view kPointsSuffix = "_Points.dat";
inline constexpr std::string_view kFragsSuffix = "_Frags.dat";
inline constexpr std::string_view kFragTypesSuffix = "_FragsTypes.dat";
inline constexpr std::string_view kFishkaTypesSuffix = "_FishkaTypes.dat";

// Record readers. The record count is the size divided by the record size (a remainder is
// ignored). A field that cannot be held by its table (a name length above 32, a piece frag
// count outside 1..12, a corner count above 5) fails with a reason in *error.
TOnePoints ReadGeometryPoints(std::span<const uint8_t> bytes);
TFrags ReadGeometryFrags(std::span<const uint8_t> bytes);
TFragTypes ReadGeometryFragTypes(std::span<const uint8_t> bytes);
bool ReadGeometryFishkaTypes(std::span<const uint8_t> bytes, TFishkaTypes& out,
                             std::string& error);

// Record writers; bytes the readers skip are written as zeros.
std::vector<uint8_t> WriteGeometryPoints(const TOnePoints& points);
std::vector<uint8_t> WriteGeometryFrags(const TFrags& frags);
std::vector<uint8_t> WriteGeometryFragTypes(const TFragTypes& types);
std::vector<uint8_t> WriteGeometryFishkaTypes(const TFishkaTypes& types);

// Fetches an entry's bytes by name; false when there is no such entry.
using TGeometryEntrySource = std::function<bool(const std::string& name, TMemoryStream& out)>;

// LoadGeometry(setName): reads the four files of the set and checks every index in them.
// A missing entry raises TKelException "Can not find " + name + "in file folder"; a broken
// one raises "Broken geometry entry " + name + ": " + what is wrong. Nothing is half-loaded:
// on failure the result is not returned.
TGeometry LoadGeometry(std::string_view setName, const TGeometryEntrySource& source);
// The same from the archive.
TGeometry LoadGeometry(std::string_view setName, TFileFolder& archive);

// "Can not find " + name + "in file folder" (the missing blank belongs to the message).
std::string CanNotFindInFileFolder(std::string_view name);

}  // namespace zv
