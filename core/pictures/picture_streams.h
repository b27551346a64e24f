// Picture stream transforms used when the picture archive is built and read: PNG <-> JPEG,
// the alpha of a PNG as a grey PNG, the split of a transparent PNG into a JPEG colour
// picture plus a grey alpha picture, and the join back. Inputs are read from position 0 and
// left untouched; the output stream is replaced and left at position 0. Every failure
// (corrupt or truncated input, unsuitable pictures, codec errors) gives false, with an empty
// output and, when `error` is given, a one-line reason.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/memory_stream.h"

namespace zv {

// The quality byte that stands for the default JPEG quality.
inline constexpr uint8_t kDefaultJpegQualityByte = 255;
inline constexpr int kDefaultJpegQuality = 90;

bool PngToJpeg(const TMemoryStream& png, uint8_t quality, TMemoryStream& out,
               std::string* error = nullptr);
bool JpegToPng(const TMemoryStream& jpeg, TMemoryStream& out, std::string* error = nullptr);
// An 8-bit grey PNG of the same size whose grey values are the source's alpha values.
// A picture without alpha gives all 255 (fully opaque).
bool PngAlphaToGrey(const TMemoryStream& png, TMemoryStream& out, std::string* error = nullptr);
// PngToJpeg and then PngAlphaToGrey of the same source; true only when both succeed.
bool SplitPng(const TMemoryStream& png, uint8_t quality, TMemoryStream& jpegOut,
              TMemoryStream& alphaOut, std::string* error = nullptr);
// The colour picture with an alpha channel taken from the grey picture: row y of the alpha
// gets the first Width grey values of row y of the alpha picture. The alpha picture must be
// an 8-bit grey PNG at least as wide and as tall as the colour picture.
bool JoinPngAlpha(const TMemoryStream& colourPng, const TMemoryStream& alphaPng,
                  TMemoryStream& out, std::string* error = nullptr);
// As JoinPngAlpha with the colour picture given as JPEG.
bool JoinJpegAlpha(const TMemoryStream& jpeg, const TMemoryStream& alphaPng, TMemoryStream& out,
                   std::string* error = nullptr);

}  // namespace zv
