// Helpers of the content tests: reading generated files and decoding generated pictures
// with the game's own codecs.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/files/file_save.h"
#include "core/pictures/jpeg_codec.h"
#include "core/pictures/png_codec.h"
#include "core/pictures/raw_picture.h"

namespace zv::content_test {

inline std::string ContentPath(const std::string& name) { return std::string(ZV_CONTENT_DIR) + "/" + name; }

inline std::string ReadContent(const std::string& name) {
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile(ContentPath(name), bytes, &error)) << error;
  return bytes;
}

// Decodes a generated PNG or JPEG (by its extension); false with a test failure otherwise.
inline bool LoadPicture(const std::string& name, TRawPicture& picture) {
  std::string bytes, error;
  if (!ReadWholeFile(ContentPath(name), bytes, &error)) {
    ADD_FAILURE() << name << ": " << error;
    return false;
  }
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const bool png = name.size() > 4 && name.substr(name.size() - 4) == ".png";
  const bool ok = png ? DecodePng(view, picture, &error) : DecodeJpeg(view, picture, &error);
  if (!ok) ADD_FAILURE() << name << ": " << error;
  return ok;
}

// Alpha of a decoded picture at (x, y); 255 for pictures without alpha.
inline int AlphaAt(const TRawPicture& p, uint32_t x, uint32_t y) {
  if (p.Channels != 2 && p.Channels != 4) return 255;
  return p.Row(y)[x * p.Channels + p.Channels - 1];
}

}  // namespace zv::content_test
