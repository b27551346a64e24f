// Level previews on disk: a preview built once is saved as a PNG file into the folder
// "preview" of the user folder (replacing one of that name) and found there on the next
// start; the level's name is recorded in the list file "fishkas.xml" (the one in "preview"
// for the filled pictures, the one in the user folder for the empty ones). A file name is
// the preview's own name only: a level name with a folder in it or ".." writes nothing.
#include "shell/board/level_preview.h"

#include "core/files/file_save.h"
#include "core/pictures/png_codec.h"
#include "game/catalogues/xml_files.h"
#include "shell/kel_game_engine.h"

namespace zv {

namespace {

constexpr const char* kPreviewFolder = "preview";
constexpr const char* kPreviewList = "fishkas.xml";
constexpr const char* kPreviewListElement = "Previews";

// The surface as an RGBA picture (its alpha plane, or opaque without one).
TRawPicture SurfacePicture(const TSurfEngine& surfaces, const TSurface& s) {
  TRawPicture picture;
  picture.Width = static_cast<uint32_t>(s.Width);
  picture.Height = static_cast<uint32_t>(s.Height);
  picture.Channels = 4;
  picture.Pixels.resize(picture.Stride() * picture.Height);
  for (int32_t y = 0; y < s.Height; ++y) {
    uint8_t* row = picture.Row(static_cast<uint32_t>(y));
    for (int32_t x = 0; x < s.Width; ++x) {
      const TPixelColor c = surfaces.GetPixel(s, x, y);
      row[4 * x] = c.Red;
      row[4 * x + 1] = c.Green;
      row[4 * x + 2] = c.Blue;
      row[4 * x + 3] = s.HasAlphaPlane() ? s.Alpha[static_cast<size_t>(y) * s.Width + x] : 255;
    }
  }
  return picture;
}

}  // namespace

bool IsSafePreviewName(std::string_view picture) {
  return !picture.empty() && picture.find('/') == std::string_view::npos &&
         picture.find('\\') == std::string_view::npos && picture.find("..") == std::string_view::npos &&
         picture.find(':') == std::string_view::npos;
}

std::filesystem::path PreviewFolder(const TKelGameEngine& game) { return game.Folders.User / kPreviewFolder; }

std::filesystem::path PreviewListFile(const TKelGameEngine& game, bool filled) {
  return filled ? PreviewFolder(game) / kPreviewList : game.Folders.User / kPreviewList;
}

bool LoadSavedPreview(TKelGameEngine& game, const std::string& picture) {
  if (!IsSafePreviewName(picture)) return false;
  const std::filesystem::path file = PreviewFolder(game) / picture;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  return game.Surfaces.LoadPNGFromFile(picture, file.string()) && game.Surfaces.IndexOfSurface(picture) >= 0;
}

bool RecordPreviewLevel(const std::filesystem::path& listFile, const std::string& level, std::string& error) {
  TKelParser doc;
  std::error_code ec;
  // A list that cannot be read is started again: it only names pictures that can be rebuilt.
  if (!std::filesystem::exists(listFile, ec) || !LoadXmlFile(listFile, doc, error) ||
      FindElement(doc, kPreviewListElement) == nullptr) {
    doc.ClearTags();
    doc.AddTag(kPreviewListElement);
  }
  TKelXMLTag* list = FindElement(doc, kPreviewListElement);
  if (list == nullptr) {
    error = "the list cannot be made";
    return false;
  }
  for (const auto& tag : list->Tags)
    if (const TKelParserAttribute* name = tag->FindAttribute("Name"); name != nullptr && name->Value == level)
      return true;
  list->AddTag("Level")->AddAttribute("Name", level);
  error.clear();
  return SaveXmlFile(listFile, doc, error);
}

bool SavePreview(TKelGameEngine& game, const std::string& picture, const std::string& level) {
  if (!IsSafePreviewName(picture)) {
    game.WriteLog("Error CreatePreview: " + picture + " is not a file name of the preview folder");
    return false;
  }
  const TSurface* surface = game.Surfaces.FindSurface(picture);
  if (surface == nullptr || !surface->HasPixels()) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(PreviewFolder(game), ec);
  if (!EncodePng(SurfacePicture(game.Surfaces, *surface), bytes, &error) ||
      !SaveFileAtomically(PreviewFolder(game) / picture, bytes, &error) ||
      !RecordPreviewLevel(PreviewListFile(game, IsFilledPreviewName(picture)), level, error)) {
    game.WriteLog("Error CreatePreview: " + picture + ": " + error);
    return false;
  }
  return true;
}

}  // namespace zv
