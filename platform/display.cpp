// What both displays share: presenting into the back buffer and saving screenshots.
#include "platform/display.h"

#include "core/files/file_save.h"
#include "render/picture_codec.h"

namespace zv::platform {

Display::Display(const TPixelFormat& format, int width, int height) : format_(format) {
  // A temporary engine creates the back buffer in the given format and size; the buffer is then
  // named "Screen".
  TSurfEngine sizer;
  sizer.Create(format, width, height);
  sizer.CreateSurface(width, height, back_);
  back_.Name = "Screen";
}

void Display::Present(const TSurfEngine& engine, const TSurface& frame, const TRects& rects) {
  // The rectangles are copied into the back buffer before Show, so the shown buffer already holds
  // them.
  engine.PresentRects(back_, frame, rects);
  Show(rects);
}

void Display::PresentAll(const TSurfEngine& engine, const TSurface& frame) {
  // One rectangle covers the whole back buffer, with exclusive right and bottom edges.
  Present(engine, frame, TRects{TRect{0, 0, Width(), Height()}});
}

std::vector<uint8_t> ScreenToRgb(const TSurface& screen, const TPixelFormat& format) {
  // Three bytes per pixel, row after row without padding; 800 x 600 gives 1,440,000 bytes.
  std::vector<uint8_t> rgb(static_cast<size_t>(screen.Width) * screen.Height * 3);
  const int bpp = format.BytesPerPixel();
  for (int y = 0; y < screen.Height; ++y)
    for (int x = 0; x < screen.Width; ++x) {
      uint32_t v = 0;
      const uint8_t* p = screen.Bits() + static_cast<size_t>(y) * screen.Pitch + static_cast<size_t>(x) * bpp;
      // Pixel bytes are joined low byte first, up to four bytes; a 16-bit pixel is p[0] | p[1] <<
      // 8.
      for (int k = 0; k < bpp && k < 4; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
      const TPixelColor c = PixelToColor(v, format);
      uint8_t* o = rgb.data() + (static_cast<size_t>(y) * screen.Width + x) * 3;
      o[0] = c.Red;
      o[1] = c.Green;
      o[2] = c.Blue;
    }
  return rgb;
}

bool Display::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
  if (!back_.HasPixels()) {
    if (error) *error = "no screen to save";
    return false;
  }
  std::vector<uint8_t> png;
  // The PNG is built in memory first, so the file is written only after encoding succeeds.
  if (!EncodePngRgb(back_.Width, back_.Height, ScreenToRgb(back_, format_), png, error)) return false;
  return SaveFileAtomically(file, std::span<const uint8_t>(png), error);
}

}  // namespace zv::platform
