// Writes the seed pictures of fuzz/corpus/pictures with the game's own codecs: a small RGBA
// PNG, a small grey PNG (an alpha picture) and a small JPEG. See fuzz/corpus/README.md.
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_save.h"
#include "core/jpeg_codec.h"
#include "core/png_codec.h"

namespace {

zv::TRawPicture Picture(uint32_t w, uint32_t h, uint32_t channels) {
  zv::TRawPicture p;
  p.Width = w;
  p.Height = h;
  p.Channels = channels;
  for (uint32_t i = 0; i < w * h * channels; ++i) p.Pixels.push_back(static_cast<uint8_t>(i * 29));
  return p;
}

bool Save(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
  std::string why;
  if (zv::SaveFileAtomically(folder + "/" + name, bytes, &why)) return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
    return 1;
  }
  std::vector<uint8_t> rgba, grey, jpeg;
  const bool ok = zv::EncodePng(Picture(4, 3, 4), rgba) && zv::EncodePng(Picture(4, 3, 1), grey) &&
                  zv::EncodeJpeg(Picture(8, 8, 3), 90, jpeg);
  if (!ok) return 1;
  return Save(argv[1], "rgba.png", rgba) && Save(argv[1], "grey.png", grey) &&
                 Save(argv[1], "photo.jpg", jpeg)
             ? 0
             : 1;
}
