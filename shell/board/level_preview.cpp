// Drawing level previews: the level's frags (and halos, and for a filled preview the pieces)
// into the work surface at full size, then shrinking it with its coverage as alpha.
#include "shell/board/level_preview.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr int32_t kWorkWidth = kPreviewWidth * kPreviewShrink;    // 720
constexpr int32_t kWorkHeight = kPreviewHeight * kPreviewShrink;  // 512
constexpr int32_t kHaloMargin = 16;  // a halo picture reaches this far beyond its cell
constexpr int32_t kRegionCount = 11;
// The outline around a shrunk picture: the game's ink colour, a little weaker than the
// picture's own edge.
constexpr uint8_t kRimRed = 0x18, kRimGreen = 0x0C, kRimBlue = 0x20;
constexpr int32_t kRimStrength = 200;  // of 256

// How much of each work pixel the picture covers: the highest alpha drawn there. Halos
// count at half strength, so the preview keeps a faint glow around its shape.
class TCoverage {
public:
  TCoverage() : alpha_(static_cast<size_t>(kWorkWidth) * kWorkHeight, 0) {}

  void Add(const TSurface* picture, int32_t x, int32_t y, int32_t strength) {
    if (picture == nullptr) return;
    const bool opaque = !picture->HasAlphaPlane();
    for (int32_t row = 0; row < picture->Height; ++row) {
      const int32_t wy = y + row;
      if (wy < 0 || wy >= kWorkHeight) continue;
      for (int32_t col = 0; col < picture->Width; ++col) {
        const int32_t wx = x + col;
        if (wx < 0 || wx >= kWorkWidth) continue;
        const int32_t a = opaque ? 255 : picture->Alpha[static_cast<size_t>(row) * picture->Width + col];
        uint8_t& c = alpha_[static_cast<size_t>(wy) * kWorkWidth + wx];
        c = static_cast<uint8_t>(std::max<int32_t>(c, a * strength / 256));
      }
    }
  }

  uint8_t At(int32_t x, int32_t y) const { return alpha_[static_cast<size_t>(y) * kWorkWidth + x]; }

private:
  std::vector<uint8_t> alpha_;
};

// A shrunk picture before it becomes a surface: straight colour and alpha per pixel.
struct TShrunk {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Rgb;  // red, green, blue
  std::vector<uint8_t> Alpha;
};

// Averages factor x factor blocks; `sample` gives a pixel's colour already multiplied by its
// coverage (0..255 each) and the coverage.
template <typename Sample>
TShrunk Shrink(int32_t width, int32_t height, int32_t factor, Sample sample) {
  TShrunk out;
  out.Width = width / factor;
  out.Height = height / factor;
  out.Rgb.assign(static_cast<size_t>(out.Width) * out.Height * 3, 0);
  out.Alpha.assign(static_cast<size_t>(out.Width) * out.Height, 0);
  const int32_t block = factor * factor;
  for (int32_t oy = 0; oy < out.Height; ++oy)
    for (int32_t ox = 0; ox < out.Width; ++ox) {
      int64_t sum[4] = {0, 0, 0, 0};
      for (int32_t j = 0; j < factor; ++j)
        for (int32_t i = 0; i < factor; ++i) {
          int32_t px[4];
          sample(ox * factor + i, oy * factor + j, px);
          for (int k = 0; k < 4; ++k) sum[k] += px[k];
        }
      const size_t o = static_cast<size_t>(oy) * out.Width + ox;
      out.Alpha[o] = static_cast<uint8_t>(std::min<int64_t>(255, sum[3] / block));
      if (sum[3] <= 0) continue;
      for (int k = 0; k < 3; ++k)
        out.Rgb[o * 3 + k] = static_cast<uint8_t>(std::min<int64_t>(255, sum[k] * 255 / sum[3]));
    }
  return out;
}

// A thin dark outline: each pixel not fully covered gets, under it, the rim colour with the
// strongest alpha of its eight neighbours.
void AddRim(TShrunk& p) {
  const std::vector<uint8_t> alpha = p.Alpha;
  for (int32_t y = 0; y < p.Height; ++y)
    for (int32_t x = 0; x < p.Width; ++x) {
      const size_t o = static_cast<size_t>(y) * p.Width + x;
      const int32_t a = alpha[o];
      if (a == 255) continue;
      int32_t near = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= p.Width || ny >= p.Height) continue;
          near = std::max<int32_t>(near, alpha[static_cast<size_t>(ny) * p.Width + nx]);
        }
      const int32_t rim = near * kRimStrength / 256 * (255 - a) / 255;  // rim alpha under the pixel
      const int32_t total = a + rim;
      if (total <= a) continue;
      const uint8_t rimRgb[3] = {kRimRed, kRimGreen, kRimBlue};
      for (int k = 0; k < 3; ++k)
        p.Rgb[o * 3 + k] = static_cast<uint8_t>((p.Rgb[o * 3 + k] * a + rimRgb[k] * rim) / total);
      p.Alpha[o] = static_cast<uint8_t>(std::min<int32_t>(255, total));
    }
}

// Makes the shrunk picture the surface `name`, replacing one of that name.
bool StoreShrunk(TSurfEngine& surfaces, const TShrunk& p, const std::string& name) {
  if (p.Width <= 0 || p.Height <= 0 || !surfaces.Format.Drawable()) return false;
  surfaces.DeleteSurface(name);
  if (!surfaces.CreateEmptySurface(name, p.Width, p.Height)) return false;
  TSurface* s = surfaces.FindSurface(name);
  if (s == nullptr || !s->HasPixels()) return false;
  const int32_t bytes = surfaces.Format.BytesPerPixel();
  for (int32_t y = 0; y < p.Height; ++y) {
    uint8_t* row = s->Bits() + static_cast<size_t>(y) * s->Pitch;
    for (int32_t x = 0; x < p.Width; ++x) {
      const size_t o = static_cast<size_t>(y) * p.Width + x;
      const uint32_t pixel = RgbToPixel(p.Rgb[o * 3], p.Rgb[o * 3 + 1], p.Rgb[o * 3 + 2], surfaces.Format);
      if (bytes == 2) {
        const uint16_t v = static_cast<uint16_t>(pixel);
        std::memcpy(row + static_cast<size_t>(x) * 2, &v, 2);
      } else {
        std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
      }
    }
  }
  s->Alpha = p.Alpha;
  s->AlphaPitch = p.Width;
  return true;
}

// A work surface of the preview's size, cleared to black.
bool ClearWorkSurface(TSurfEngine& surfaces, const char* name) {
  const TSurfaceSize size = surfaces.GetSurfaceSize(name);
  if (size.Width != kWorkWidth || size.Height != kWorkHeight) {
    surfaces.DeleteSurface(name);
    if (!surfaces.CreateEmptySurface(name, kWorkWidth, kWorkHeight)) return false;
  }
  surfaces.FillSurface(name, 0);
  const TSurface* s = surfaces.FindSurface(name);
  return s != nullptr && s->HasPixels();
}

// A board point in the work surface.
TPoint InWork(TPoint board, const TBoardPlacement& at) {
  const TPoint screen = BoardToScreen(board, at);
  return {screen.X - kBoardOrigin.X + kPreviewMargin, screen.Y - kBoardOrigin.Y + kPreviewMargin};
}

// The frag picture of a level frag: the completed gold of a filled level, else the zone's
// own picture number (Stacker) or the Classic colour rule.
std::string PreviewFragPicture(const TLevel& level, size_t index, int32_t kind, bool filled) {
  const int32_t zone = index < level.FragZones.size() ? level.FragZones[index] : 0;
  if (filled) return ClassicFragPicture(zone, kind, true);
  if (zone >= 0 && static_cast<size_t>(zone) < level.Zons.size()) {
    const int32_t image = level.Zons[static_cast<size_t>(zone)].FragImage;
    if (image >= 1 && image <= kRegionCount) return RegionFragPicture(image, kind);
  }
  return ClassicFragPicture(zone, kind, false);
}

}  // namespace

bool IsFilledPreviewName(std::string_view picture) {
  constexpr std::string_view prefix = "previewfish";
  return picture.size() >= prefix.size() && picture.substr(0, prefix.size()) == prefix;
}

bool BuildLevelPreview(TSurfEngine& surfaces, const TGeometry& geometry, const TLevel& level,
                       const std::vector<TMapFishka>* pieces, const std::string& name) {
  if (!surfaces.Format.Drawable()) return false;
  if (!ClearWorkSurface(surfaces, kPreviewWorkSurface)) return false;
  const bool filled = pieces != nullptr;
  const TBoardPlacement at{level.DeltaX, level.DeltaY, level.CurrentY};
  TCoverage coverage;

  // Halos first, one per cell, as on the play screen: on the black work surface drawing a
  // halo is adding its light; the cells then lie over them.
  const TFragSet present(level.Frags);
  std::set<int32_t> cellsDone;
  for (int32_t f : level.Frags) {
    if (!IsBoardFrag(f) || !cellsDone.insert(FragCellStart(f)).second) continue;
    TPoint anchor;
    if (!FragAnchor(geometry, f, anchor)) continue;
    const TPoint p = FragPicturePosition(FragKindOf(f), InWork(anchor, at));
    if (p.Y < 0) continue;  // a row cut by the top edge (a Stacker tower) is left out whole
    const std::string halo = HaloPicture(present, f);
    surfaces.DrawWithAlphaChannel(halo, kPreviewWorkSurface, p.X - kHaloMargin, p.Y - kHaloMargin, 255);
    coverage.Add(surfaces.FindSurface(halo), p.X - kHaloMargin, p.Y - kHaloMargin, 128);
  }
  for (size_t i = 0; i < level.Frags.size(); ++i) {
    const int32_t f = level.Frags[i];
    TPoint anchor;
    if (!FragAnchor(geometry, f, anchor)) continue;
    const int32_t kind = FragKindOf(f);
    const TPoint p = FragPicturePosition(kind, InWork(anchor, at));
    if (p.Y < 0) continue;
    const std::string picture = PreviewFragPicture(level, i, kind, filled);
    surfaces.DrawWithAlphaChannel(picture, kPreviewWorkSurface, p.X, p.Y, 255);
    coverage.Add(surfaces.FindSurface(picture), p.X, p.Y, 256);
  }
  if (filled) {
    for (const TMapFishka& piece : *pieces) {
      if (piece.Type < 0 || static_cast<size_t>(piece.Type) >= geometry.FishkaTypes.size()) continue;
      const std::string& picture = geometry.FishkaTypes[static_cast<size_t>(piece.Type)].Picture;
      const TPoint p = InWork({piece.X, piece.Y}, at);
      surfaces.DrawWithAlphaChannel(picture, kPreviewWorkSurface, p.X, p.Y, 255);
      coverage.Add(surfaces.FindSurface(picture), p.X, p.Y, 256);
    }
  }
  const TSurface* work = surfaces.FindSurface(kPreviewWorkSurface);
  if (work == nullptr) return false;
  TShrunk shrunk = Shrink(kWorkWidth, kWorkHeight, kPreviewShrink, [&](int32_t x, int32_t y, int32_t* px) {
    const TPixelColor c = surfaces.GetPixel(*work, x, y);
    px[0] = c.Red;
    px[1] = c.Green;
    px[2] = c.Blue;
    px[3] = coverage.At(x, y);
  });
  AddRim(shrunk);
  return StoreShrunk(surfaces, shrunk, name);
}

bool ShrinkSurface(TSurfEngine& surfaces, std::string_view source, const std::string& dest,
                   int32_t factor, bool rim) {
  const TSurface* s = surfaces.FindSurface(source);
  if (s == nullptr || !s->HasPixels() || factor < 1 || s->Width < factor || s->Height < factor) return false;
  const bool alpha = s->HasAlphaPlane();
  TShrunk shrunk = Shrink(s->Width, s->Height, factor, [&](int32_t x, int32_t y, int32_t* px) {
    const TPixelColor c = surfaces.GetPixel(*s, x, y);
    const int32_t a = alpha ? s->Alpha[static_cast<size_t>(y) * s->Width + x] : 255;
    px[0] = c.Red * a / 255;
    px[1] = c.Green * a / 255;
    px[2] = c.Blue * a / 255;
    px[3] = a;
  });
  if (rim) AddRim(shrunk);
  return StoreShrunk(surfaces, shrunk, dest);
}

}  // namespace zv
