// The surface store: creating, finding, deleting and filling surfaces, reading pixels back.
#include <algorithm>
#include <cstring>
#include <new>

#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

// Stores the pixel format and screen size. DrawShader clips against ScreenWidth and ScreenHeight,
// and Drawable, GetPixel and FillSurfaceRect read Format, so this must run before any of them.
void TSurfEngine::Create(const TPixelFormat& format, int screenWidth, int screenHeight) {
  Format = format;
  ScreenWidth = screenWidth;
  ScreenHeight = screenHeight;
}

// Empties the surface, shader and clip lists together. Format and the screen size are kept.
void TSurfEngine::Destroy() {
  Surfaces.clear();
  Shaders.clear();
  ClipList.clear();
}

void TSurfEngine::AddSurface(const TSurface& surface) { Surfaces.push_back(surface); }

// Linear search that returns the first surface with this name. When names repeat, later entries
// are shadowed, and only the first one is found, filled or deleted.
int TSurfEngine::IndexOfSurface(std::string_view name) const {
  for (size_t i = 0; i < Surfaces.size(); ++i)
    if (Surfaces[i].Name == name) return static_cast<int>(i);
  return -1;
}

TSurface* TSurfEngine::FindSurface(std::string_view name) {
  const int i = IndexOfSurface(name);
  return i < 0 ? nullptr : &Surfaces[static_cast<size_t>(i)];
}

const TSurface* TSurfEngine::FindSurface(std::string_view name) const {
  const int i = IndexOfSurface(name);
  return i < 0 ? nullptr : &Surfaces[static_cast<size_t>(i)];
}

// Returns null when the engine's format cannot be drawn to, as well as for unknown names, so
// callers need only one null check.
TSurface* TSurfEngine::Drawable(std::string_view name) {
  if (!Format.Drawable()) return nullptr;
  TSurface* s = FindSurface(name);
  // A surface without pixel memory is treated like an unknown name.
  return s && s->HasPixels() ? s : nullptr;
}

TSurfaceSize TSurfEngine::GetSurfaceSize(std::string_view name) const {
  const TSurface* s = FindSurface(name);
  return s ? TSurfaceSize{s->Width, s->Height} : TSurfaceSize{};
}

void TSurfEngine::DeleteSurface(std::string_view name) {
  const int i = IndexOfSurface(name);
  if (i >= 0) Surfaces.erase(Surfaces.begin() + i);
}

bool TSurfEngine::AllocateSurface(const TPixelFormat& format, int width, int height, TSurface& surface) {
  // A size out of range returns false and leaves the surface untouched.
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return false;
  const int bpp = std::max(1, format.BytesPerPixel());
  // Rows start on 4-byte boundaries, as display surfaces do.
  const int32_t pitch = (width * bpp + 3) & ~3;
  surface.Pixels.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
  surface.Pitch = pitch;
  surface.Width = width;
  surface.Height = height;
  return true;
}

bool TSurfEngine::CreateSurface(int width, int height, TSurface& surface) const {
  try {
    return AllocateSurface(Format, width, height, surface);
  } catch (const std::bad_alloc&) {
    // Only allocation failure becomes an exception. A rejected size is reported by the false
    // return.
    throw KelException(SurfErrorMessage("CreateSurface."));
  }
}

bool TSurfEngine::CreateEmptySurface(const std::string& name, int width, int height) {
  TSurface s;
  if (!CreateSurface(width, height, s)) return false;
  s.Name = name;
  // The surface is added only after allocation succeeds, so a failed call leaves the list
  // unchanged. An existing surface of the same name is not replaced.
  Surfaces.push_back(std::move(s));
  return true;
}

void TSurfEngine::FillSurface(std::string_view name, uint8_t value) {
  TSurface* s = FindSurface(name);
  if (!s || !s->HasPixels()) return;
  // Every byte is set to value, row padding included, so a multi-byte pixel gets value in each of
  // its bytes.
  std::memset(s->Pixels.data(), value, static_cast<size_t>(s->Pitch) * s->Height);
}

void TSurfEngine::FillSurfaceRect(std::string_view name, uint8_t value, TRect r) {
  TSurface* s = FindSurface(name);
  if (!s || !s->HasPixels()) return;
  if (r.Top < 0) r.Top = 0;
  if (r.Left < 0) r.Left = 0;
  if (r.Bottom > s->Height) r.Bottom = s->Height - 1;
  if (r.Right > s->Width) r.Right = s->Width - 1;
  // A rectangle starting outside the surface or turned inside out fills nothing.
  if (r.Left >= s->Width || r.Top >= s->Height || r.Right <= r.Left || r.Bottom <= r.Top) return;
  const int bpp = Format.BytesPerPixel();
  if (bpp <= 0) return;
  // Right and Bottom are exclusive here. Example: Left 2, Top 1, Right 5, Bottom 3 at 4 bytes per
  // pixel fills rows 1 and 2, 12 bytes each, starting 8 bytes into the row.
  const size_t bytes = static_cast<size_t>(r.Right - r.Left) * bpp;
  for (int y = r.Top; y < r.Bottom; ++y)
    std::memset(s->Pixels.data() + static_cast<size_t>(y) * s->Pitch + static_cast<size_t>(r.Left) * bpp,
                value, bytes);
}

TPixelColor TSurfEngine::GetPixel(const TSurface& s, int x, int y) const {
  // Coordinates outside the surface, or no pixel memory, give a default colour. So does any bit
  // count other than 16 or 32 below.
  if (!s.HasPixels() || x < 0 || y < 0 || x >= s.Width || y >= s.Height) return {};
  const uint8_t* p = s.Bits() + static_cast<size_t>(y) * s.Pitch;
  uint32_t pixel = 0;
  if (Format.BitCount == 16) {
    uint16_t v;
    std::memcpy(&v, p + static_cast<size_t>(x) * 2, 2);
    pixel = v;
  } else if (Format.BitCount == 32) {
    std::memcpy(&pixel, p + static_cast<size_t>(x) * 4, 4);
  } else {
    return {};
  }
  return PixelToColor(pixel, Format);
}

}  // namespace zv
