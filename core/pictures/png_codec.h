// PNG decoding and encoding on byte buffers with libpng. Every failure of the codec (a
// corrupt or truncated file, a size beyond the limits) is a false result with a reason,
// never a crash or a read outside the buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/pictures/raw_picture.h"

namespace zv {

// How the picture is stored in the file (IHDR): bit depth and libpng colour type.
struct TPngFormat {
  int BitDepth = 0;
  int ColorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
};

// Decodes to 8 bits per channel: palettes become RGB, low bit depths grow to 8, 16-bit
// channels keep their high byte, a transparency chunk becomes an alpha channel. Stored
// values are taken as they are (no gamma correction). `format`, when given, receives the
// file's own format.
bool DecodePng(std::span<const uint8_t> bytes, TRawPicture& picture, std::string* error = nullptr,
               TPngFormat* format = nullptr);

// Encodes an 8-bit picture of 1 to 4 channels as grey, grey + alpha, RGB or RGBA.
bool EncodePng(const TRawPicture& picture, std::vector<uint8_t>& bytes,
               std::string* error = nullptr);

}  // namespace zv
