// The picture stream transforms, built on the PNG and JPEG codecs of core/.
#include "core/pictures/picture_streams.h"

#include <png.h>

#include <exception>

#include "core/pictures/jpeg_codec.h"
#include "core/pictures/png_codec.h"
#include "core/pictures/raw_picture.h"

namespace zv {

namespace {

// A null error pointer means the caller wants no reason, so the text is dropped.
void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Runs a transform; any exception (out of memory) is a failure too. On failure the output
// is left empty.
template <class Body>
bool Guarded(TMemoryStream& out, std::string* error, Body&& body) {
  bool ok = false;
  try {
    // The body sets its own reason and returns false for ordinary failures; only a std::exception
    // (such as std::bad_alloc) lands in the handler, with what() as the reason.
    ok = body();
  } catch (const std::exception& e) {
    SetError(error, e.what());
    ok = false;
  }
  // A body may have written part of the output before failing, so clearing here gives every false
  // result an empty stream.
  if (!ok) out.Clear();
  // Both outcomes end at position 0, as the callers expect.
  out.SetPosition(0);
  return ok;
}

// Clearing first keeps nothing of the stream's earlier content. The result is always true so that
// a body can end with it.
bool Store(const std::vector<uint8_t>& bytes, TMemoryStream& out) {
  out.Clear();
  out.Write(bytes.data(), bytes.size());
  out.SetPosition(0);
  return true;
}

// Only 255 maps to the default of 90. Any other byte passes unchanged, and EncodeJpeg clamps it: 0
// becomes 1 and 200 becomes 100.
int JpegQuality(uint8_t quality) {
  return quality == kDefaultJpegQualityByte ? kDefaultJpegQuality : quality;
}

// Gives the colour picture the alpha plane of the grey one.
bool JoinAlpha(const TRawPicture& colour, const TMemoryStream& alphaPng, TMemoryStream& out,
               std::string* error) {
  TRawPicture alpha;
  TPngFormat format;
  std::string why;
  // The reason is collected locally so that it reaches the caller with the "alpha picture: "
  // prefix.
  if (!DecodePng(alphaPng.Bytes(), alpha, &why, &format)) {
    SetError(error, "alpha picture: " + why);
    return false;
  }
  // This tests the file's own IHDR format, not the decoded channel count, so a palette or RGB PNG
  // is refused. A grey PNG with a transparency chunk passes and decodes to 2 channels.
  if (format.ColorType != PNG_COLOR_TYPE_GRAY || format.BitDepth != 8) {
    SetError(error, "alpha picture is not an 8-bit grey PNG");
    return false;
  }
  // A larger alpha picture is accepted and only its top-left part is used. With an alpha of 100 x
  // 80 and a colour picture of 100 x 60, alpha rows 60 to 79 are ignored.
  if (alpha.Width < colour.Width || alpha.Height < colour.Height) {
    SetError(error, "alpha picture " + std::to_string(alpha.Width) + " x " +
                        std::to_string(alpha.Height) + " is smaller than the colour picture " +
                        std::to_string(colour.Width) + " x " + std::to_string(colour.Height));
    return false;
  }
  // Any colour picture of 1 to 4 channels becomes RGBA; grey spreads to RGB and a missing alpha
  // starts at 255 before the loop overwrites it.
  TRawPicture joined = ConvertChannels(colour, 4);
  // A grey PNG with a transparency chunk decodes with an alpha channel; its grey is channel 0.
  for (uint32_t y = 0; y < joined.Height; ++y) {
    uint8_t* d = joined.Row(y);
    const uint8_t* s = alpha.Row(y);
    // Stepping by alpha.Channels reads the grey value whether the alpha picture decoded to 1 or 2
    // channels.
    for (uint32_t x = 0; x < joined.Width; ++x) d[x * 4 + 3] = s[x * alpha.Channels];
  }
  std::vector<uint8_t> bytes;
  if (!EncodePng(joined, bytes, error)) return false;
  return Store(bytes, out);
}

}  // namespace

bool PngToJpeg(const TMemoryStream& png, uint8_t quality, TMemoryStream& out, std::string* error) {
  return Guarded(out, error, [&] {
    TRawPicture picture;
    if (!DecodePng(png.Bytes(), picture, error)) return false;
    std::vector<uint8_t> bytes;
    if (!EncodeJpeg(picture, JpegQuality(quality), bytes, error)) return false;
    return Store(bytes, out);
  });
}

bool JpegToPng(const TMemoryStream& jpeg, TMemoryStream& out, std::string* error) {
  return Guarded(out, error, [&] {
    TRawPicture picture;
    if (!DecodeJpeg(jpeg.Bytes(), picture, error)) return false;
    std::vector<uint8_t> bytes;
    if (!EncodePng(picture, bytes, error)) return false;
    return Store(bytes, out);
  });
}

bool PngAlphaToGrey(const TMemoryStream& png, TMemoryStream& out, std::string* error) {
  return Guarded(out, error, [&] {
    TRawPicture picture;
    if (!DecodePng(png.Bytes(), picture, error)) return false;
    TRawPicture grey;
    grey.Width = picture.Width;
    grey.Height = picture.Height;
    grey.Channels = 1;
    // The size_t cast keeps Width * Height from overflowing 32 bits. Filling with 255 gives the
    // opaque result for pictures without alpha.
    grey.Pixels.assign(static_cast<size_t>(grey.Width) * grey.Height, 255);
    if (picture.Channels == 2 || picture.Channels == 4) {
      // Alpha is the last channel: index 1 for grey + alpha, 3 for RGBA.
      const uint32_t a = picture.Channels - 1;
      // Indexing by i * Channels is valid because DecodePng only succeeds when rows are packed
      // with Width * Channels bytes each.
      for (size_t i = 0; i < grey.Pixels.size(); ++i)
        grey.Pixels[i] = picture.Pixels[i * picture.Channels + a];
    }
    std::vector<uint8_t> bytes;
    if (!EncodePng(grey, bytes, error)) return false;
    return Store(bytes, out);
  });
}

bool SplitPng(const TMemoryStream& png, uint8_t quality, TMemoryStream& jpegOut,
              TMemoryStream& alphaOut, std::string* error) {
  // Clearing first means that when the JPEG step fails, alphaOut does not keep old content.
  alphaOut.Clear();
  if (!PngToJpeg(png, quality, jpegOut, error)) return false;
  return PngAlphaToGrey(png, alphaOut, error);
}

bool JoinPngAlpha(const TMemoryStream& colourPng, const TMemoryStream& alphaPng,
                  TMemoryStream& out, std::string* error) {
  return Guarded(out, error, [&] {
    TRawPicture colour;
    std::string why;
    // Decoded with a local reason so the caller sees it prefixed with "colour picture: ".
    if (!DecodePng(colourPng.Bytes(), colour, &why)) {
      SetError(error, "colour picture: " + why);
      return false;
    }
    return JoinAlpha(colour, alphaPng, out, error);
  });
}

bool JoinJpegAlpha(const TMemoryStream& jpeg, const TMemoryStream& alphaPng, TMemoryStream& out,
                   std::string* error) {
  return Guarded(out, error, [&] {
    TRawPicture colour;
    std::string why;
    if (!DecodeJpeg(jpeg.Bytes(), colour, &why)) {
      SetError(error, "colour picture: " + why);
      return false;
    }
    return JoinAlpha(colour, alphaPng, out, error);
  });
}

}  // namespace zv
