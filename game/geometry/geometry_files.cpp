// Reading and writing the geometry set's binary records, and loading a whole set.
#include "game/geometry/geometry_files.h"

#include <cstring>

#include "core/files/file_folder.h"
#include "core/kel_exception.h"

namespace zv {

namespace {

// All record fields are little-endian: the low byte comes first.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The same two bytes taken as signed, so FF FF reads as -1.
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }
int32_t I32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Low byte first: 0x12345678 is written as 78 56 34 12.
void PutI32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// A short string: a length byte and up to 32 characters in a 33-byte field.
bool ReadShortString(const uint8_t* p, std::string& out) {
  // A length byte above 32 fails the record; otherwise exactly that many characters are taken from
  // the field.
  if (p[0] > kMaxGeometryName) return false;
  out.assign(reinterpret_cast<const char*>(p + 1), p[0]);
  return true;
}
void PutShortString(uint8_t* p, const std::string& s) {
  // Names longer than 32 characters are cut to 32; the field's unused bytes keep whatever the
  // buffer held, which is zero for the vectors the writers create.
  const size_t n = std::min(s.size(), kMaxGeometryName);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, s.data(), n);
}

// Offsets within a fishka type record.
constexpr size_t kNameAt = 0;
// Each short-string field is 33 bytes, so the next name starts right after the first one.
constexpr size_t kNextNameAt = 33;
constexpr size_t kFragsCountAt = 68;
constexpr size_t kPictureAt = 76;
constexpr size_t kShadowPictureAt = 109;
// Example: k1 = 1 gives 432 + kFishkaFragEntrySize, so the first frag entry begins one entry size
// past byte 432.
constexpr size_t FishkaFragAt(size_t k1) { return 432 + kFishkaFragEntrySize * k1; }  // k1 from 1

}  // namespace

TOnePoints ReadGeometryPoints(std::span<const uint8_t> bytes) {
  // The record count is the byte count divided by the record size; a trailing partial record is
  // ignored.
  TOnePoints points(bytes.size() / kPointRecordSize);
  for (size_t i = 0; i < points.size(); ++i) {
    const uint8_t* r = bytes.data() + i * kPointRecordSize;
    points[i] = {I16(r), I16(r + 2)};
  }
  return points;
}

TFrags ReadGeometryFrags(std::span<const uint8_t> bytes) {
  TFrags frags(bytes.size() / kFragRecordSize);
  for (size_t i = 0; i < frags.size(); ++i) {
    const uint8_t* r = bytes.data() + i * kFragRecordSize;
    frags[i].Kind = r[0];
    // Corners start at byte 2, each a 16-bit point index; byte 1 is not read.
    for (int c = 0; c < kMaxFragCorners; ++c) frags[i].Corners[c] = U16(r + 2 + 2 * c);
  }
  return frags;
}

TFragTypes ReadGeometryFragTypes(std::span<const uint8_t> bytes) {
  TFragTypes types(bytes.size() / kFragTypeRecordSize);
  for (size_t i = 0; i < types.size(); ++i) {
    const uint8_t* r = bytes.data() + i * kFragTypeRecordSize;
    // Only bytes 0, 42 and 43 of each record are read: the corner count and the two drawing-corner
    // choices.
    types[i] = {r[0], r[42], r[43]};
  }
  return types;
}

bool ReadGeometryFishkaTypes(std::span<const uint8_t> bytes, TFishkaTypes& out,
                             std::string& error) {
  out.clear();
  // An empty or too-short span yields an empty list and still returns true.
  const size_t count = bytes.size() / kFishkaTypeRecordSize;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* r = bytes.data() + i * kFishkaTypeRecordSize;
    const std::string what = "fishka type record " + std::to_string(i) + ": ";
    TFishkaType t;
    if (!ReadShortString(r + kNameAt, t.Name) || !ReadShortString(r + kNextNameAt, t.NextName) ||
        !ReadShortString(r + kPictureAt, t.Picture) ||
        !ReadShortString(r + kShadowPictureAt, t.ShadowPicture)) {
      error = what + "a name longer than 32 characters";
      return false;
    }
    t.FragsCount = I32(r + kFragsCountAt);
    // The count is checked before any frag entry is read, so at most 12 entries are decoded from a
    // record.
    if (t.FragsCount < 1 || t.FragsCount > kMaxFishkaFrags) {
      error = what + "frags count " + std::to_string(t.FragsCount) + " outside 1..12";
      return false;
    }
    for (int32_t k = 1; k <= t.FragsCount; ++k) {
      const uint8_t* e = r + FishkaFragAt(static_cast<size_t>(k));
      TFishkaFrag f;
      f.Kind = I32(e);
      f.DX = I32(e + 4);
      f.DY = I32(e + 8);
      f.CornerCount = e[12];
      // A corner count of 0 is accepted; only counts above the limit fail.
      if (f.Kind < 0 || f.Kind >= kFragTypeCount || f.CornerCount > kMaxFishkaFragCorners) {
        error = what + "frag " + std::to_string(k) + " has kind " + std::to_string(f.Kind) +
                " and " + std::to_string(f.CornerCount) + " corners";
        return false;
      }
      for (int c = 0; c < kMaxFishkaFragCorners; ++c)
        f.Corners[c] = {I16(e + 14 + 4 * c), I16(e + 16 + 4 * c)};
      f.FragOffset = I32(e + 36);
      t.Frags.push_back(f);
    }
    out.push_back(std::move(t));
  }
  return true;
}

std::vector<uint8_t> WriteGeometryPoints(const TOnePoints& points) {
  // The buffer starts zero-filled, so any bytes a writer does not set stay zero.
  std::vector<uint8_t> bytes(points.size() * kPointRecordSize);
  for (size_t i = 0; i < points.size(); ++i) {
    uint8_t* r = bytes.data() + i * kPointRecordSize;
    // Negative coordinates go through uint16 as two's complement, and I16 reads them back
    // unchanged.
    PutU16(r, static_cast<uint16_t>(points[i].X));
    PutU16(r + 2, static_cast<uint16_t>(points[i].Y));
  }
  return bytes;
}

std::vector<uint8_t> WriteGeometryFrags(const TFrags& frags) {
  std::vector<uint8_t> bytes(frags.size() * kFragRecordSize);
  for (size_t i = 0; i < frags.size(); ++i) {
    uint8_t* r = bytes.data() + i * kFragRecordSize;
    r[0] = frags[i].Kind;
    for (int c = 0; c < kMaxFragCorners; ++c) PutU16(r + 2 + 2 * c, frags[i].Corners[c]);
  }
  return bytes;
}

std::vector<uint8_t> WriteGeometryFragTypes(const TFragTypes& types) {
  std::vector<uint8_t> bytes(types.size() * kFragTypeRecordSize);
  for (size_t i = 0; i < types.size(); ++i) {
    uint8_t* r = bytes.data() + i * kFragTypeRecordSize;
    r[0] = types[i].CornerCount;
    r[42] = types[i].DrawXCorner;
    r[43] = types[i].DrawYCorner;
  }
  return bytes;
}

std::vector<uint8_t> WriteGeometryFishkaTypes(const TFishkaTypes& types) {
  std::vector<uint8_t> bytes(types.size() * kFishkaTypeRecordSize);
  for (size_t i = 0; i < types.size(); ++i) {
    uint8_t* r = bytes.data() + i * kFishkaTypeRecordSize;
    const TFishkaType& t = types[i];
    PutShortString(r + kNameAt, t.Name);
    PutShortString(r + kNextNameAt, t.NextName);
    PutI32(r + kFragsCountAt, t.FragsCount);
    PutShortString(r + kPictureAt, t.Picture);
    PutShortString(r + kShadowPictureAt, t.ShadowPicture);
    // Frags beyond the twelfth are not written.
    for (size_t k = 1; k <= t.Frags.size() && k <= static_cast<size_t>(kMaxFishkaFrags); ++k) {
      const TFishkaFrag& f = t.Frags[k - 1];
      uint8_t* e = r + FishkaFragAt(k);
      PutI32(e, f.Kind);
      PutI32(e + 4, f.DX);
      PutI32(e + 8, f.DY);
      e[12] = f.CornerCount;
      for (int c = 0; c < kMaxFishkaFragCorners; ++c) {
        PutU16(e + 14 + 4 * c, static_cast<uint16_t>(f.Corners[c].X));
        PutU16(e + 16 + 4 * c, static_cast<uint16_t>(f.Corners[c].Y));
      }
      PutI32(e + 36, f.FragOffset);
    }
  }
  return bytes;
}

std::string CanNotFindInFileFolder(std::string_view name) {
  return "Can not find " + std::string(name) + "in file folder";
}

TGeometry LoadGeometry(std::string_view setName, const TGeometryEntrySource& source) {
  TGeometry g;
  // The one stream is cleared and refilled on each fetch; a missing entry throws TKelException
  // naming the full entry name, which is also returned for later messages.
  auto fetch = [&](std::string_view suffix, TMemoryStream& stream) {
    const std::string name = std::string(setName) + std::string(suffix);
    stream.Clear();
    if (!source(name, stream)) throw TKelException(CanNotFindInFileFolder(name));
    return name;
  };
  auto broken = [](const std::string& name, const std::string& what) {
    return TKelException("Broken geometry entry " + name + ": " + what);
  };
  TMemoryStream stream;
  // Each entry is decoded before the next fetch clears the stream, in the order points, frags,
  // frag types, fishka types.
  fetch(kPointsSuffix, stream);
  g.Points = ReadGeometryPoints(stream.Bytes());
  const std::string fragsName = fetch(kFragsSuffix, stream);
  g.Frags = ReadGeometryFrags(stream.Bytes());
  const std::string typesName = fetch(kFragTypesSuffix, stream);
  g.FragTypes = ReadGeometryFragTypes(stream.Bytes());
  const std::string fishkaName = fetch(kFishkaTypesSuffix, stream);
  std::string error;
  if (!ReadGeometryFishkaTypes(stream.Bytes(), g.FishkaTypes, error))
    throw broken(fishkaName, error);
  error = ValidateGeometry(g);
  if (!error.empty()) {
    // The message's prefix picks the entry to blame; any other validation error, point errors
    // included, is reported against the frags entry.
    const std::string& name = error.starts_with("fishka") ? fishkaName
                              : error.starts_with("frag type") ? typesName
                                                                : fragsName;
    throw broken(name, error);
  }
  return g;
}

TGeometry LoadGeometry(std::string_view setName, TFileFolder& archive) {
  // The archive is captured by reference and the source is used only during this call.
  return LoadGeometry(setName, [&](const std::string& name, TMemoryStream& out) {
    return archive.ReadEntry(name, out);
  });
}

}  // namespace zv
