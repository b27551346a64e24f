// Loading pictures into surfaces (archive entries, files, bytes in memory) and rebuilding the
// surfaces after a display change.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

// Changes only ASCII A..Z, so other bytes, including those of non-ASCII names, pass through
// unchanged.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The comparison is case-sensitive: "x.PNG" does not end with "png".
bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Words separated by blanks or tabs.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) words.push_back(std::move(w));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(std::move(w));
  return words;
}

// The file at folder/relative, matching each path element ignoring case when the exact name
// is absent (names in data files come from a case-insensitive file system).
std::filesystem::path ResolveIgnoringCase(const std::filesystem::path& folder, const std::string& relative) {
  std::string rel = relative;
  // Backslashes become slashes so that a relative name written with them splits into its path
  // elements.
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::filesystem::path exact = folder / rel;
  std::error_code ec;
  // An exact match is returned without scanning any directory.
  if (std::filesystem::exists(exact, ec)) return exact;
  // An empty folder means the current directory.
  std::filesystem::path at = folder.empty() ? std::filesystem::path(".") : folder;
  for (const auto& part : std::filesystem::path(rel)) {
    if (part.empty() || part == ".") continue;
    const std::string want = LowerAscii(part.string());
    bool found = false;
    // If the directory cannot be listed, the loop runs no times and the element counts as not
    // found.
    for (const auto& e : std::filesystem::directory_iterator(at, ec)) {
      if (LowerAscii(e.path().filename().string()) == want) {
        // The first entry whose lowercased name matches is taken, in whatever order the directory
        // listing gives.
        at = e.path();
        found = true;
        break;
      }
    }
    // Any missing element yields an empty path, which callers treat as no file.
    if (!found) return {};
  }
  return at;
}

}  // namespace

void TSurfEngine::LogLoadFailure(const std::string& what, const std::string& reason) {
  KelLog().Log("Cannot load picture " + what + ": " + reason);
}

// Converts a decoded BGRA picture, 4 bytes per pixel, into a surface of the given format. Real
// alpha is kept only with keepAlpha and an alpha channel in the picture; otherwise
// alphaPlaneAlways gives an opaque plane of 255s, or no plane at all.
bool TSurfEngine::SurfaceFromPicture(const TPixelFormat& format, const TDecodedPicture& pic,
                                     bool keepAlpha, bool alphaPlaneAlways, TSurface& s) {
  if (!AllocateSurface(format, pic.Width, pic.Height, s)) return false;
  const size_t count = static_cast<size_t>(pic.Width) * pic.Height;
  if (keepAlpha && pic.HasAlphaChannel) {
    s.Alpha.resize(count);
    for (size_t i = 0; i < count; ++i) s.Alpha[i] = pic.Bgra[i * 4 + 3];
    s.AlphaPitch = pic.Width;
  } else if (alphaPlaneAlways) {
    s.Alpha.assign(count, 255);
    s.AlphaPitch = pic.Width;
  }
  const uint8_t* in = pic.Bgra.data();
  for (int y = 0; y < pic.Height; ++y) {
    uint8_t* row = s.Pixels.data() + static_cast<size_t>(y) * s.Pitch;
    if (format.BitCount == 16) {
      for (int x = 0; x < pic.Width; ++x, in += 4) {
        // RgbToPixel takes red, green, blue, which sit at bytes 2, 1 and 0 of each BGRA pixel.
        const auto v = static_cast<uint16_t>(RgbToPixel(in[2], in[1], in[0], format));
        // Pixels are stored low byte first.
        row[x * 2] = static_cast<uint8_t>(v);
        row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
      }
    } else if (format.BitCount == 32) {
      for (int x = 0; x < pic.Width; ++x, in += 4) {
        const uint32_t v = RgbToPixel(in[2], in[1], in[0], format);
        row[x * 4] = static_cast<uint8_t>(v);
        row[x * 4 + 1] = static_cast<uint8_t>(v >> 8);
        row[x * 4 + 2] = static_cast<uint8_t>(v >> 16);
        row[x * 4 + 3] = static_cast<uint8_t>(v >> 24);
      }
    } else {
      in += static_cast<size_t>(pic.Width) * 4;
    }
  }
  return true;
}

bool TSurfEngine::DecodePictureSurface(const TPixelFormat& format, std::span<const uint8_t> bytes, bool png,
                                       bool alphaPlaneAlways, const std::string& name,
                                       const std::string& fileName, TSurface& surface, std::string& why) {
  TDecodedPicture pic;
  // JPEG pictures never keep alpha, and alphaPlaneAlways counts only for PNG.
  const bool ok = png ? DecodePngPicture(bytes, pic, &why) : DecodeJpegPicture(bytes, pic, &why);
  if (!ok) {
    // A decoder that fails without a reason still leaves a text for the log.
    if (why.empty()) why = "cannot decode";
    return false;
  }
  if (!SurfaceFromPicture(format, pic, png, png && alphaPlaneAlways, surface)) {
    why = "no surface for its size";
    return false;
  }
  surface.Name = name;
  surface.FileName = fileName;
  return true;
}

// Decodes into a local surface and appends it only on success, so a failed load leaves Surfaces
// unchanged. bad_alloc becomes a KelException, and other exceptions pass through.
bool TSurfEngine::LoadPictureBytes(std::span<const uint8_t> bytes, bool png, const std::string& name,
                                   const std::string& fileName, bool alphaPlaneAlways) {
  TSurface s;
  std::string why;
  try {
    if (!DecodePictureSurface(Format, bytes, png, alphaPlaneAlways, name, fileName, s, why)) {
      LogLoadFailure(fileName.empty() ? name : fileName, why);
      return false;
    }
  } catch (const std::bad_alloc&) {
    throw KelException(SurfErrorMessage("CreateSurface."));
  }
  Surfaces.push_back(std::move(s));
  return true;
}

bool TSurfEngine::LoadPictureFile(const std::string& readPath, bool png, const std::string& name,
                                  const std::string& fileName) {
  std::error_code ec;
  // A missing file returns false without logging, and a file that cannot be read is logged.
  if (readPath.empty() || !std::filesystem::is_regular_file(readPath, ec)) return false;  // missing
  std::string bytes, why;
  if (!ReadWholeFile(readPath, bytes, &why)) {
    LogLoadFailure(readPath, why);
    return false;
  }
  return LoadPictureBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, png, name,
                          fileName, false);
}

bool TSurfEngine::LoadPictureEntry(TFileFolder& archive, bool png, const std::string& name,
                                   const std::string& entryName) {
  TMemoryStream stream;
  try {
    // An entry absent from the archive returns false quietly, and a read that throws is logged.
    if (!archive.ReadEntry(entryName, stream)) return false;  // not in the archive
  } catch (const std::exception& e) {
    LogLoadFailure(entryName, e.what());
    return false;
  }
  // Archive pictures always get an alpha plane when they are PNG.
  return LoadPictureBytes(stream.Bytes(), png, name, entryName, true);
}

bool TSurfEngine::LoadPNGFromFolder(TFileFolder& archive, const std::string& name,
                                    const std::string& /*folderPath*/, const std::string& entryName) {
  return LoadPictureEntry(archive, true, name, entryName);
}

bool TSurfEngine::LoadPNGFromFile(const std::string& name, const std::string& path) {
  return LoadPictureFile(path, true, name, path);
}

bool TSurfEngine::LoadPNGFromStream(const TMemoryStream& stream, const std::string& name,
                                    const std::string& fileName, bool alphaPlaneAlways) {
  return LoadPictureBytes(stream.Bytes(), true, name, fileName, alphaPlaneAlways);
}

bool TSurfEngine::LoadJPEGFromFolder(TFileFolder& archive, const std::string& name,
                                     const std::string& entryName) {
  return LoadPictureEntry(archive, false, name, entryName);
}

bool TSurfEngine::LoadJPEGFromFile(const std::string& name, const std::string& path) {
  return LoadPictureFile(path, false, name, path);
}

bool TSurfEngine::LoadJPEGFromStream(const TMemoryStream& stream, const std::string& name,
                                     const std::string& fileName) {
  return LoadPictureBytes(stream.Bytes(), false, name, fileName, false);
}

// Frees pixel memory but keeps each entry's name, file name and size, which the second pass of
// ReinitSurfaces uses to rebuild it.
void TSurfEngine::ReleasePlatformSurfaces() {
  for (TSurface& s : Surfaces) {
    s.Pixels.clear();
    s.Pixels.shrink_to_fit();
  }
}

void TSurfEngine::ReinitSurfaces(TFileFolder* archive, const std::string& folderPath,
                                 const std::string& names) {
  try {
    // False when there is no archive.
    auto inArchive = [&](const std::string& entry) { return archive && archive->IndexOf(entry) >= 0; };
    // First pass: the named pictures, so that the loading screen can be shown at once.
    for (const std::string& word : SplitWords(names)) {
      const TSurface* s = FindSurface(word);
      if (!s) continue;
      const std::string fileName = s->FileName;
      // The surface is deleted before the archive check, so a name whose file is not in the
      // archive is left without a surface.
      DeleteSurface(word);
      if (!inArchive(fileName)) continue;
      // Case-sensitive suffix test here, unlike the second pass.
      if (EndsWith(fileName, "png"))
        LoadPNGFromFolder(*archive, word, folderPath, fileName);
      else if (EndsWith(fileName, "jpg"))
        LoadJPEGFromFolder(*archive, word, fileName);
    }
    // Second pass: every surface without pixel memory, always taken from the front of the list;
    // each rebuilt one goes to the end.
    const int n = static_cast<int>(Surfaces.size());
    // One progress step per twentieth of the surfaces: 101 surfaces give 5, and fewer than 21 give
    // 0, so every later turn reports.
    const int step = (n - 1) / 20;
    int threshold = 0;
    for (int turn = 0; turn < n && !Surfaces.empty(); ++turn) {
      // A front surface that already has pixels is not moved, so it stays at the front for the
      // remaining turns.
      if (Surfaces.front().HasPixels()) continue;
      const std::string name = Surfaces.front().Name;
      const std::string fileName = Surfaces.front().FileName;
      // A surface with no file name is recreated blank at the same size. The new one is made
      // before the delete so that the size can still be read from the front entry.
      if (fileName.empty()) {
        TSurface fresh;
        // If a blank surface cannot be made, the pass stops.
        if (!CreateSurface(Surfaces.front().Width, Surfaces.front().Height, fresh)) break;
        fresh.Name = name;
        Surfaces.push_back(std::move(fresh));
      }
      DeleteSurface(name);
      const std::string lower = LowerAscii(fileName);
      const bool png = EndsWith(lower, "png"), jpg = EndsWith(lower, "jpg");
      if (png || jpg) {
        // The archive is tried first, and the disk, matched ignoring case, only when the entry is
        // absent.
        if (inArchive(fileName)) {
          png ? LoadPNGFromFolder(*archive, name, folderPath, fileName)
              : LoadJPEGFromFolder(*archive, name, fileName);
        } else {
          const std::filesystem::path disk = ResolveIgnoringCase(folderPath, fileName);
          // A surface loaded from disk is stored under lowercased name and file name.
          if (!disk.empty()) LoadPictureFile(disk.string(), png, LowerAscii(name), lower);
        }
      }
      // With 101 surfaces, turn 1 reports 1 and the threshold becomes 5, then turn 6 reports 6,
      // and so on.
      if (turn > threshold && n - 1 > 0) {
        if (OnProgress) OnProgress(static_cast<int>(std::nearbyint(turn * 100.0 / (n - 1))));
        threshold += step;
      }
    }
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage("ReinitSurfaces."));
  }
}

}  // namespace zv
