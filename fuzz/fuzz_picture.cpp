// Fuzzes picture loading in the surface engine: any bytes given as a PNG (archive and file
// alpha policies), as a JPEG and as a shader picture either make a surface or are refused with
// a log line; never a crash, a leak, a giant allocation or a read outside a buffer. A surface
// that loads is drawn onto a small frame in every way, in both depths.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/kel_log.h"
#include "render/surf_engine.h"

namespace {

void Exercise(zv::TSurfEngine& e, const std::string& name) {
  if (e.IndexOfSurface(name) < 0) return;
  e.DrawWithAlphaChannel(name, "frame", -3, 5, 200, std::nullopt, 0x123456, 77);
  e.DrawWithAlphaChannel(name, "frame", 20, -2, 255, zv::TRect{1, 1, 90, 90});
  e.DrawWithAlphaChannelInReal(name, "frame", 10.25, -0.5, 128, std::nullopt, 0xFF, 1);
  e.DrawSurface(name, "frame", 30, 30);
  const zv::TGlyphRequest glyph{{0, 0, 5, 5}, 2, 2, 0xFFFFFF, 200};
  e.ExtDraw(name, "frame", std::span<const zv::TGlyphRequest>(&glyph, 1), 1);
  e.AddSurfaces("frame", name, "frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zv::KelLog().Enabled = false;
    return true;
  }();
  (void)quiet;
  const zv::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  for (int bits : {32, 16}) {
    zv::TSurfEngine e;
    e.Create(bits == 32 ? zv::PixelFormat32() : zv::PixelFormat565(), 64, 48);
    e.CreateEmptySurface("frame", 64, 48);
    e.LoadPNGFromStream(stream, "png", "png", bits == 32);
    e.LoadJPEGFromStream(stream, "jpg", "jpg");
    Exercise(e, "png");
    Exercise(e, "jpg");
    if (bits == 32 && e.LoadShaderFromStream(stream, "Shader.png"))
      e.DrawShader("frame", "Shader.png", std::nullopt, 1, 1, "frame");
  }
  return 0;
}
