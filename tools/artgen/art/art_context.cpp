// The shared state of artgen's generators (see art_context.h).
#include "tools/artgen/art/art_context.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

#include "tools/content_common/image_out.h"

namespace zv::artgen {

// Nothing is opened here: the description files and folder names are only moved in, and the
// FreeType library is started later, by the first call to Face.
ArtContext::ArtContext(content::DescFile palette, content::DescFile regions, content::DescFile widgets,
                       content::DescFile gems, std::string facesDir, std::string outDir)
    : palette_(std::move(palette)),
      regions_(std::move(regions)),
      widgets_(std::move(widgets)),
      gems_(std::move(gems)),
      faces_(std::move(facesDir)),
      out_(std::move(outDir)) {}

namespace {
// Only the address of this key matters; it marks the slot in each cairo font face where the
// FreeType face is kept.
const cairo_user_data_key_t kFaceKey{};
// cairo calls this when a font face's last reference goes, so each FreeType face is closed
// together with its cairo face.
void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}  // namespace

ArtContext::~ArtContext() {
  // cairo frees each FreeType face (through the user data) when its last reference goes;
  // resetting cairo's caches lets that happen before the library itself is freed.
  for (auto& [name, entry] : faceCache_) cairo_font_face_destroy(entry.second);
  cairo_debug_reset_static_data();
  // The library exists only if Face was called at least once.
  if (ftLibrary_) FT_Done_FreeType(static_cast<FT_Library>(ftLibrary_));
}

// Records are searched in order, and the first one that has the field wins, so a later duplicate
// name is never seen.
Rgba ArtContext::C(const std::string& name) const {
  for (const auto& r : palette_.records) {
    if (r.Has(name)) return content::DescColour(r, name, "000000");
  }
  throw std::runtime_error(palette_.path + ": no colour \"" + name + "\"");
}

// Faces are cached by file name, so a second request returns the same cairo face without reopening
// the file; the cache holds one reference to each face, which is given up in the destructor.
cairo_font_face_t* ArtContext::Face(const std::string& file) {
  auto it = faceCache_.find(file);
  if (it != faceCache_.end()) return it->second.second;
  if (!ftLibrary_) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType cannot start");
    ftLibrary_ = lib;
  }
  FT_Face face = nullptr;
  const std::string path = faces_ + "/" + file;
  if (FT_New_Face(static_cast<FT_Library>(ftLibrary_), path.c_str(), 0, &face) != 0)
    throw std::runtime_error(path + ": cannot open the font face");
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  // If attaching fails, the FreeType face is not yet tied to the cairo face, so both must be freed
  // here by hand.
  if (cairo_font_face_set_user_data(cf, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cf);
    FT_Done_Face(face);
    throw std::runtime_error(path + ": cannot use the font face");
  }
  faceCache_[file] = {face, cf};
  return cf;
}

// The length check runs before anything is written. The record is appended only after a successful
// write, so Written() lists only files that exist; group and listed are just stored for later
// readers.
void ArtContext::Save(Canvas& canvas, const std::string& name, const std::string& group, bool listed) {
  if (name.size() > 32) throw std::runtime_error("entry name \"" + name + "\" is longer than 32 characters");
  std::string error;
  if (!content::WritePicture(canvas.Surface(), out_ + "/" + name, &error)) throw std::runtime_error(error);
  written_.push_back({name, group, canvas.Width(), canvas.Height(), listed});
}

}  // namespace zv::artgen
