// Shader maps: making the per-pixel 3 x 3 kernels from a shader picture, loading them from the
// archive, and drawing a shader (each destination pixel becomes the weighted sum of the 3 x 3
// source block around it).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/files/file_folder.h"
#include "core/kel_log.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

// Builds the weights of a 3 x 3 block. Red picks the column by its distance to the grid values 0,
// 128 and 255, and green picks the row the same way. d is half the sum of both distances, and each
// raw weight is d / 128 / turn + 1, floored at 0.
std::array<uint8_t, 9> ShaderKernel(uint8_t red, uint8_t green, uint8_t blue) {
  static constexpr int kGrid[3] = {0, 128, 255};
  std::array<uint8_t, 9> w{};
  // For blue 1..255 the angle lies between pi/2 and pi, so turn is negative and weights fall as d
  // grows. Blue 128 gives turn -1, so raw = 1 - d / 128. Near 255, turn is just below 0 and only
  // cells at d 0 keep weight. Blue 0 gives a huge turn, so all nine raw weights are about 1 and
  // each normalises to 28.
  const double turn = std::tan(blue * std::numbers::pi / 512 + std::numbers::pi / 2);
  int sum = 0;
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      const int d = (std::abs(kGrid[ix] - red) + std::abs(kGrid[iy] - green)) / 2;
      const double raw = std::max(0.0, d / 128.0 / turn + 1);
      w[static_cast<size_t>(3 * iy + ix)] = static_cast<uint8_t>(std::clamp(std::nearbyint(raw * 255), 0.0, 255.0));
      sum += w[static_cast<size_t>(3 * iy + ix)];
    }
  // Scaling by 255 / sum makes the weights total about 255, which DrawShader divides out with >>
  // 8. Example: red 128, green 128, blue 255 leaves only the centre at 255, and it stays 255. If
  // every weight is 0, the kernel falls back to the centre alone.
  if (sum > 0.1) {
    for (uint8_t& b : w) b = static_cast<uint8_t>(std::clamp(std::nearbyint(b * 255.0 / sum), 0.0, 255.0));
  } else {
    w.fill(0);
    w[4] = 255;
  }
  return w;
}

bool TSurfEngine::LoadShaderFromStream(const TMemoryStream& stream, const std::string& name) {
  TDecodedPicture pic;
  std::string why;
  // A picture that cannot be decoded is logged, and no shader is added.
  if (!DecodePngPicture(stream.Bytes(), pic, &why)) {
    KelLog().Log("Cannot load shader " + name + ": " + why);
    return false;
  }
  TSurfaceShader sh;
  sh.Name = name;
  sh.Width = pic.Width;
  sh.Height = pic.Height;
  sh.Weights.resize(static_cast<size_t>(pic.Width) * pic.Height * 9);
  // Many pixels share a colour; the kernel of the previous pixel is reused when it repeats.
  uint32_t lastKey = 0xFFFFFFFFu;
  std::array<uint8_t, 9> k{};
  for (size_t i = 0; i < static_cast<size_t>(pic.Width) * pic.Height; ++i) {
    const uint8_t* p = pic.Bgra.data() + i * 4;
    // Bgra stores blue, green, red, so p[2] is red and p[0] is blue.
    const uint32_t key = p[0] | (p[1] << 8) | (p[2] << 16);
    if (key != lastKey) {
      k = ShaderKernel(p[2], p[1], p[0]);
      lastKey = key;
    }
    std::memcpy(sh.Weights.data() + i * 9, k.data(), 9);
  }
  // Names are not checked for repeats. IndexOfShader finds the first shader loaded under a name.
  Shaders.push_back(std::move(sh));
  return true;
}

bool TSurfEngine::LoadShader(TFileFolder& archive, const std::string& entryName) {
  TMemoryStream stream;
  try {
    // A missing entry returns false without logging. A read exception is logged and also returns
    // false, so one bad entry does not stop LoadAllShadersFromFolder.
    if (!archive.ReadEntry(entryName, stream)) return false;
  } catch (const std::exception& e) {
    KelLog().Log("Cannot load shader " + entryName + ": " + e.what());
    return false;
  }
  return LoadShaderFromStream(stream, entryName);
}

void TSurfEngine::LoadAllShadersFromFolder(TFileFolder& archive) {
  try {
    for (size_t i = 0; i < archive.Dir.size(); ++i) {
      const std::string name = archive.Dir[i].Name;
      // Only entries starting with "Shader" and ending with ".png" are loaded, and the entry name
      // becomes the shader name.
      if (name.size() < 4 || name.compare(0, 6, "Shader") != 0 || name.compare(name.size() - 4, 4, ".png") != 0)
        continue;
      if (LoadShader(archive, name) && OnGameLog) OnGameLog("Shader " + name + " loaded.");
    }
  } catch (const std::exception&) {
    // Any exception escaping the loop is rethrown as a runtime_error with a fixed message.
    throw std::runtime_error("Exception error in TSurfEngine.LoadAllShadersFromFolder");
  }
}

int TSurfEngine::IndexOfShader(std::string_view name) const {
  for (size_t i = 0; i < Shaders.size(); ++i)
    if (Shaders[i].Name == name) return static_cast<int>(i);
  return -1;
}

void TSurfEngine::DrawShader(std::string_view dest, std::string_view shader, std::optional<TRect> rect,
                             int x, int y, std::string_view source) {
  const TSurfaceShader* sh = nullptr;
  TSurface* d = nullptr;
  TSurface* s = nullptr;
  try {
    // Only the lookups sit inside the try, so an exception there is reported with the shader name,
    // surface names and position.
    if (x > ScreenWidth || y > ScreenHeight) return;
    const int si = IndexOfShader(shader);
    if (si < 0) return;
    sh = &Shaders[static_cast<size_t>(si)];
    s = Drawable(source);
    d = Drawable(dest);
    if (!s || !d) return;
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage(
        "DrawShader.", "  stShader: " + std::string(shader) + " stDest: " + std::string(dest) +
                           " stSrc: " + std::string(source) + " x: " + std::to_string(x) + " y: " + std::to_string(y)));
  }
  // Without rect the whole map is used. Shader column c is drawn at destination column x + c - L,
  // and row r at y + r - T.
  int64_t L = 0, T = 0, R = sh->Width - 1, B = sh->Height - 1;
  if (rect) {
    L = rect->Left;
    T = rect->Top;
    R = rect->Right;
    B = rect->Bottom;
  }
  // Clips so that the last column lands at most at ScreenWidth - 1 and the last row at most at
  // ScreenHeight - 1.
  if (x + R - L >= ScreenWidth) R = ScreenWidth + L - x - 1;
  if (y + B - T >= ScreenHeight) B = ScreenHeight + T - y - 1;
  if (x < 0 || y < 0) return;
  // Shader columns L+1 .. R-2 (rows alike), kept where the kernel exists in the map, the 3 x 3
  // source block lies in the source and the pixel in the destination.
  const int64_t c0 = std::max<int64_t>({L + 1, 0, L + 1 - x}), r0 = std::max<int64_t>({T + 1, 0, T + 1 - y});
  // These bounds keep px - 1 >= 0 and px + 1 inside the source width, so every 3 x 3 block lies in
  // the source. Example: L 0, x 10, a shader 100 wide and both surfaces 800 wide give c0 = max(1,
  // 0, -9) = 1 and c1 = min(97, 99, 789, 788) = 97, which is destination columns 11 to 107.
  const int64_t c1 = std::min<int64_t>({R - 2, sh->Width - 1, L + d->Width - 1 - x, L + s->Width - 2 - x});
  const int64_t r1 = std::min<int64_t>({B - 2, sh->Height - 1, T + d->Height - 1 - y, T + s->Height - 2 - y});
  if (c1 < c0 || r1 < r0) return;
  const bool is16 = Format.BitCount == 16;
  const int bpp = Format.BytesPerPixel();
  const uint32_t masks[3] = {Format.RedMask, Format.GreenMask, Format.BlueMask};
  const int shifts[3] = {Format.RedShift, Format.GreenShift, Format.BlueShift};
  for (int64_t r = r0; r <= r1; ++r) {
    const int64_t py = y + r - T;
    uint8_t* drow = d->Bits() + static_cast<size_t>(py) * d->Pitch;
    const uint8_t* srows[3] = {s->Bits() + static_cast<size_t>(py - 1) * s->Pitch,
                               s->Bits() + static_cast<size_t>(py) * s->Pitch,
                               s->Bits() + static_cast<size_t>(py + 1) * s->Pitch};
    for (int64_t c = c0; c <= c1; ++c) {
      const uint8_t* w = sh->KernelAt(static_cast<int>(c), static_cast<int>(r));
      // A kernel with at least 250 of its weight on the centre would barely change the pixel, so
      // the destination pixel is not written.
      if (w[4] >= 250) continue;
      const int64_t px = x + c - L;
      uint8_t* dp = drow + static_cast<size_t>(px) * bpp;
      if (is16) {
        uint32_t sums[3] = {0, 0, 0};
        for (int i = 0; i < 9; ++i) {
          uint16_t v;
          std::memcpy(&v, srows[i / 3] + static_cast<size_t>(px - 1 + i % 3) * 2, 2);
          // Each channel is summed in place inside the packed value. With weights totalling about
          // 255 and 16-bit masks, the sums stay well within 32 bits.
          for (int m = 0; m < 3; ++m) sums[m] += w[i] * (v & masks[m]);
        }
        uint32_t out = 0;
        for (int m = 0; m < 3; ++m) {
          // The nine rounded weights may add up to a little more than 255: saturate the channel.
          const uint32_t v = std::min<uint32_t>((sums[m] >> shifts[m]) >> 8, masks[m] >> shifts[m]);
          out += (v << shifts[m]) & masks[m];
        }
        const auto o = static_cast<uint16_t>(out);
        std::memcpy(dp, &o, 2);
      } else {
        // For 32-bit pixels, bytes 0 to 2 are blended one by one, and byte 3 of the destination is
        // not written.
        for (int k = 0; k < 3; ++k) {
          uint32_t sum = 0;
          for (int i = 0; i < 9; ++i) sum += w[i] * srows[i / 3][static_cast<size_t>(px - 1 + i % 3) * 4 + k];
          dp[k] = static_cast<uint8_t>(std::min<uint32_t>(sum >> 8, 255));
        }
      }
    }
  }
}

}  // namespace zv
