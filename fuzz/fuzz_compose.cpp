// Fuzz target for the composition scripts: any text is run as a script against two tiny
// pictures ("a.png" colour, "b.png" with alpha); a script may fail with TKelException but
// must never crash, read outside a picture or build one beyond the size limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "render/compose/compose_picture.h"
#include "render/compose/compose_script.h"

namespace {

zv::TRawPicture Tiny(uint32_t w, uint32_t h, uint32_t channels) {
  zv::TRawPicture p;
  p.Width = w, p.Height = h, p.Channels = channels;
  for (size_t i = 0; i < size_t(w) * h * channels; ++i) p.Pixels.push_back(static_cast<uint8_t>(i * 37 + 11));
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zv::KelLog().Enabled = false;
    return true;
  }();
  (void)quiet;
  static const zv::TRawPicture a = Tiny(3, 2, 3), b = Tiny(2, 2, 4);
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  zv::TComposeSource source = [](const std::string& name, zv::TRawPicture& out) {
    if (name == "a.png") out = a;
    else if (name == "b.png") out = b;
    else return false;
    return true;
  };
  try {
    zv::TComposeResult r = zv::RunCompositionScript(script, source);
    if (r.Made) {
      const zv::TRawPicture& p = r.Picture;
      if (!zv::ComposedSizeAllowed(p.Width, p.Height) || (p.Channels != 3 && p.Channels != 4) ||
          p.Pixels.size() != p.Stride() * p.Height)
        std::abort();
    }
  } catch (const zv::TKelException&) {
  }
  return 0;
}
