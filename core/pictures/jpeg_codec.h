// JPEG decoding and encoding on byte buffers with libjpeg(-turbo). Every failure of the
// codec (a corrupt or truncated file, a size beyond the limits) is a false result with a
// reason, never a crash or a read outside the buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/pictures/raw_picture.h"

namespace zv {

// Decodes to 3-channel RGB (grey JPEGs spread to RGB). A file that ends before its last
// pixel counts as corrupt.
bool DecodeJpeg(std::span<const uint8_t> bytes, TRawPicture& picture, std::string* error = nullptr);

// Encodes the colour of a picture (alpha dropped; grey stays grey) with a quality of 1..100
// (values outside are clamped).
bool EncodeJpeg(const TRawPicture& picture, int quality, std::vector<uint8_t>& bytes,
                std::string* error = nullptr);

}  // namespace zv
