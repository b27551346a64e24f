// The opaque copy, the main alpha draw, glyph batches, translucent rectangles and the
// saturating addition of the surface engine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "render/blend_kernels.h"
#include "render/draw_clip.h"
#include "render/kel_game_exception.h"
#include "render/surf_engine.h"

namespace zv {

namespace {

// Builds the " Rect (l: t: r: b:)" suffix for error messages, from the edge values as they stand
// when the exception is caught, which can differ from what the caller passed.
std::string RectText(int64_t l, int64_t t, int64_t r, int64_t b) {
  return " Rect (l:" + std::to_string(l) + " t:" + std::to_string(t) + " r:" + std::to_string(r) +
         " b:" + std::to_string(b) + ")";
}

// Clamps an int to the 0..255 byte range, so 300 becomes 255 and -5 becomes 0.
int ClampByte(int v) { return std::clamp(v, 0, 255); }

// Draws the clipped block of src through its alpha plane onto dst, row by row.
void AlphaBlock(const TSurface& src, TSurface& dst, const TClippedDraw& c, const blend::TAlphaParams& p,
                int bitCount, bool fast) {
  // Bytes per pixel come from the bit count: 16 gives 2 and 32 gives 4.
  const int bpp = bitCount / 8;
  const uint8_t* s = src.Bits() + static_cast<size_t>(c.SrcTop) * src.Pitch + static_cast<size_t>(c.SrcLeft) * bpp;
  // The alpha plane holds one byte per pixel, so SrcLeft is added without scaling by bpp.
  const uint8_t* a = src.Alpha.data() + static_cast<size_t>(c.SrcTop) * src.AlphaPitch + c.SrcLeft;
  uint8_t* d = dst.Bits() + static_cast<size_t>(c.DestY) * dst.Pitch + static_cast<size_t>(c.DestX) * bpp;
  // Any depth other than 16 goes to the 32-bit kernels, and with fast set the whole block is
  // handed over in one call instead of row by row.
  if (bitCount != 16 && fast) {
    blend::AlphaBlock32Fast({d, s, a, dst.Pitch, src.Pitch, src.AlphaPitch, c.Width, c.Height}, p);
    return;
  }
  for (int row = 0; row < c.Height; ++row, s += src.Pitch, a += src.AlphaPitch, d += dst.Pitch) {
    if (bitCount == 16)
      blend::AlphaRow16(d, s, a, c.Width, p);
    else
      blend::AlphaRow32Plain(d, s, a, c.Width, p);
  }
}

}  // namespace

// Opaque copy whose rect takes Right and Bottom as exclusive edges. Without a rect the whole
// source is copied; R - 1 and B - 1 are passed to ClipDraw, which takes inclusive edges.
void TSurfEngine::DrawSurfaceRecords(const TSurface& src, TSurface& dst, int x, int y,
                                     std::optional<TRect> rect) {
  int64_t L = 0, T = 0, R = src.Width, B = src.Height, X = x, Y = y;
  if (rect) {
    L = rect->Left;
    T = rect->Top;
    R = rect->Right;
    B = rect->Bottom;
    // Cut to the screen as the platform's copy expects.
    if (X + (R - L) >= ScreenWidth) R = L + ScreenWidth - X;
    if (Y + (B - T) >= ScreenHeight) B = T + ScreenHeight - Y;
    L = std::max<int64_t>(L, 0);
    T = std::max<int64_t>(T, 0);
    R = std::max<int64_t>(R, 0);
    B = std::max<int64_t>(B, 0);
  }
  // A negative position moves the picture; it is not cut.
  X = std::max<int64_t>(X, 0);
  Y = std::max<int64_t>(Y, 0);
  // Positions past the screen are dropped here, while a position equal to the screen size still
  // reaches ClipDraw.
  if (X > ScreenWidth || Y > ScreenHeight) return;
  const TClippedDraw c = ClipDraw(L, T, R - 1, B - 1, X, Y, src.Width, src.Height, dst.Width, dst.Height);
  if (c.Empty()) return;
  // Bytes per pixel are taken from the engine's Format, not from the surfaces, so both surfaces
  // must share that format.
  const int bpp = Format.BytesPerPixel();
  const size_t rowBytes = static_cast<size_t>(c.Width) * bpp;
  const uint8_t* s = src.Bits() + static_cast<size_t>(c.SrcTop) * src.Pitch + static_cast<size_t>(c.SrcLeft) * bpp;
  uint8_t* d = dst.Bits() + static_cast<size_t>(c.DestY) * dst.Pitch + static_cast<size_t>(c.DestX) * bpp;
  // Source and destination are the same surface, and plain row copies could read rows already
  // overwritten.
  if (&src == &dst) {
    // Copying a surface onto itself: take the block first so that overlapping rows stay right.
    std::vector<uint8_t> block(rowBytes * c.Height);
    // The temporary block packs rows at rowBytes with no pitch padding, and the second loop
    // spreads them back out at dst.Pitch.
    for (int row = 0; row < c.Height; ++row) std::memcpy(block.data() + row * rowBytes, s + static_cast<size_t>(row) * src.Pitch, rowBytes);
    for (int row = 0; row < c.Height; ++row) std::memcpy(d + static_cast<size_t>(row) * dst.Pitch, block.data() + row * rowBytes, rowBytes);
    return;
  }
  // When a clipped row fills the whole pitch of both surfaces, the rows lie back to back and one
  // memcpy copies the block.
  if (rowBytes == static_cast<size_t>(src.Pitch) && src.Pitch == dst.Pitch) {
    std::memcpy(d, s, rowBytes * c.Height);
    return;
  }
  for (int row = 0; row < c.Height; ++row, s += src.Pitch, d += dst.Pitch) std::memcpy(d, s, rowBytes);
}

// Looks up both surfaces by name, and a name that finds no surface makes the call do nothing. Any
// std::exception from the lookup or the copy is rethrown as a KelException naming both surfaces.
void TSurfEngine::DrawSurface(std::string_view source, std::string_view dest, int x, int y,
                              std::optional<TRect> rect) {
  try {
    TSurface* s = Drawable(source);
    TSurface* d = Drawable(dest);
    if (!s || !d) return;
    DrawSurfaceRecords(*s, *d, x, y, rect);
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage("DrawSurface.", "  naSource: " + std::string(source) +
                                                            " naDest: " + std::string(dest)));
  }
}

// Index form of DrawSurface. Out-of-range indexes, a non-drawable format or a surface without
// pixel memory return quietly before any copy.
void TSurfEngine::DrawSurfaceInd(int source, int dest, int x, int y, std::optional<TRect> rect) {
  const int n = static_cast<int>(Surfaces.size());
  if (source < 0 || dest < 0 || source >= n || dest >= n || !Format.Drawable()) return;
  TSurface& s = Surfaces[static_cast<size_t>(source)];
  TSurface& d = Surfaces[static_cast<size_t>(dest)];
  if (!s.HasPixels() || !d.HasPixels()) return;
  try {
    DrawSurfaceRecords(s, d, x, y, rect);
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage("DrawSurfaceInd.", "  naSource: " + s.Name + " naDest: " + d.Name));
  }
}

void TSurfEngine::DrawWithAlphaChannel(std::string_view source, std::string_view dest, int x, int y,
                                       int alpha, std::optional<TRect> rect, uint32_t color, int tint) {
  // Both values are clamped before the zero test, so a negative alpha draws nothing.
  alpha = ClampByte(alpha);
  tint = ClampByte(tint);
  if (alpha == 0) return;
  TSurface* s = Drawable(source);
  if (!s) return;
  // Here rect uses inclusive edges, and DrawSurface takes exclusive ones, so one is added: 0,0,9,9
  // becomes 0,0,10,10, and DrawSurfaceRecords passes 9 and 9 to ClipDraw again.
  if (!s->HasAlphaPlane()) {
    // No alpha plane: an opaque copy; alpha, colour and tint are not used.
    std::optional<TRect> exclusive = rect;
    if (exclusive) {
      exclusive->Right += 1;
      exclusive->Bottom += 1;
    }
    DrawSurface(source, dest, x, y, exclusive);
    return;
  }
  TSurface* d = Drawable(dest);
  if (!d) return;
  // Without a rect the inclusive edges default to the whole source.
  int64_t L = 0, T = 0, R = s->Width - 1, B = s->Height - 1, X = x, Y = y;
  if (rect) {
    L = rect->Left;
    T = rect->Top;
    R = rect->Right;
    B = rect->Bottom;
  }
  try {
    // A negative position trims the source instead of moving it: X -5 with L 0 gives L 5 and X 0.
    if (X < 0) {
      L -= X;
      X = 0;
    }
    if (Y < 0) {
      T -= Y;
      Y = 0;
    }
    // Only a call without a rect cuts right and bottom to the destination here. Source width 100,
    // destination width 640 and X 600 give 699 > 639, so R drops by 60 to 39 and the last column
    // lands on 639. With a rect those edges are left to ClipDraw.
    if (!rect) {
      if (X + s->Width - 1 > d->Width - 1) R -= X + s->Width - d->Width;
      if (Y + s->Height - 1 > d->Height - 1) B -= Y + s->Height - d->Height;
    }
    const TClippedDraw c = ClipDraw(L, T, R, B, X, Y, s->Width, s->Height, d->Width, d->Height);
    if (c.Empty()) return;
    AlphaBlock(*s, *d, c, blend::MakeAlphaParams(Format, alpha, color, tint), Format.BitCount, UseFastPaths);
  } catch (const std::exception&) {
    throw KelException(SurfErrorMessage("DrawWithAlphaChannel.", "  naSource: " + std::string(source) +
                                                                     " naDest: " + std::string(dest) +
                                                                     " x: " + std::to_string(X) +
                                                                     " y: " + std::to_string(Y) +
                                                                     RectText(L, T, R, B)));
  }
}

// Draws many glyph rectangles from one alpha-plane source. Rects are inclusive, and each glyph
// gets its own alpha and colour.
void TSurfEngine::ExtDraw(std::string_view source, std::string_view dest,
                          std::span<const TGlyphRequest> glyphs, int count) {
  TSurface* s = Drawable(source);
  TSurface* d = Drawable(dest);
  if (!s || !d || !s->HasAlphaPlane()) return;
  // count is clamped to the span: 10 with 4 glyphs gives 4, and a negative count gives 0.
  count = std::clamp(count, 0, static_cast<int>(glyphs.size()));
  for (int i = 0; i < count; ++i) {
    const TGlyphRequest& g = glyphs[static_cast<size_t>(i)];
    int64_t L = g.SrcRect.Left, T = g.SrcRect.Top, R = g.SrcRect.Right, B = g.SrcRect.Bottom;
    int64_t X = g.DestX, Y = g.DestY;
    if (Y < 0) {
      T -= Y;
      Y = 0;
    }
    // The top is raised first, then the bottom is cut to the screen. ScreenHeight 600, Y 590, T 0
    // and B 19 give 610 > 600, so B becomes 9 and rows 590..599 are drawn.
    if (Y + (B - T) + 1 > ScreenHeight) B = ScreenHeight + T - Y - 1;
    if (X < 0) {
      L -= X;
      X = 0;
    }
    if (X + (R - L) + 1 > ScreenWidth) R = ScreenWidth + L - X - 1;
    const TClippedDraw c = ClipDraw(L, T, R, B, X, Y, s->Width, s->Height, d->Width, d->Height);
    if (c.Empty()) continue;
    // Tint is fixed at 1 for every glyph.
    AlphaBlock(*s, *d, c, blend::MakeAlphaParams(Format, g.Alpha, g.Color, 1), Format.BitCount, UseFastPaths);
  }
}

// Blends a colour over a rectangle whose Right and Bottom are exclusive: rows Top..Bottom-1, each
// Right - Left pixels wide from Left.
void TSurfEngine::DrawColorRect(std::string_view name, TRect r, int alpha, uint32_t color) {
  TSurface* s = Drawable(name);
  if (!s) return;
  alpha = ClampByte(alpha);
  if (r.Top < 0) r.Top = 0;
  if (r.Left < 0) r.Left = 0;
  if (r.Bottom > s->Height) r.Bottom = s->Height - 1;
  if (r.Right > s->Width) r.Right = s->Width - 1;
  // A rectangle starting past the surface, or empty after clamping, draws nothing.
  if (r.Left >= s->Width || r.Top >= s->Height || r.Right <= r.Left || r.Bottom <= r.Top) return;
  const int bpp = Format.BytesPerPixel();
  const int n = r.Right - r.Left;
  const TColorBytes c = ColorBytes32(color);
  const uint32_t masks[3] = {Format.RedMask, Format.GreenMask, Format.BlueMask};
  for (int y = r.Top; y < r.Bottom; ++y) {
    uint8_t* d = s->Bits() + static_cast<size_t>(y) * s->Pitch + static_cast<size_t>(r.Left) * bpp;
    if (Format.BitCount == 16)
      blend::ColorRow16(d, n, alpha, masks);
    else if (UseFastPaths)
      blend::ColorRow32Fast(d, n, alpha, c.b);
    else
      blend::ColorRow32Plain(d, n, alpha, c.b);
  }
}

// Writes into dest the saturating sum of pixels taken from sourceA at rectA and sourceB at rectB.
// B and the destination share rectB's position.
void TSurfEngine::AddSurfaces(std::string_view dest, std::string_view sourceA, std::string_view sourceB,
                              std::optional<TRect> rectA, std::optional<TRect> rectB,
                              std::optional<TRect> bounds) {
  TSurface* d = Drawable(dest);
  TSurface* a = Drawable(sourceA);
  TSurface* b = Drawable(sourceB);
  if (!d || !a || !b) return;
  // rectA defaults to the size of sourceB, and rectB to the destination's size.
  TRect ra = rectA.value_or(TRect{0, 0, b->Width, b->Height});
  TRect rb = rectB.value_or(TRect{0, 0, d->Width, d->Height});
  const TRect bo = bounds.value_or(TRect{0, 0, ScreenWidth - 1, ScreenHeight - 1});
  // Each rectangle's right and bottom are capped at the bounds, and if either rectangle misses the
  // bounds the whole call returns.
  for (TRect* r : {&ra, &rb}) {
    r->Right = std::min(r->Right, bo.Right);
    r->Bottom = std::min(r->Bottom, bo.Bottom);
    if (!(r->Right >= bo.Left && r->Bottom >= bo.Top && r->Left < bo.Right && r->Top < bo.Bottom)) return;
  }
  // Rows 0 .. height-1 and columns 0 .. width-1 of the second rectangle, kept where A, B and the
  // destination all have the pixel.
  const int64_t w = static_cast<int64_t>(rb.Right) - rb.Left, h = static_cast<int64_t>(rb.Bottom) - rb.Top;
  // Columns start where every offset is non-negative: ra.Left -3 and rb.Left 0 give i0 3.
  const int64_t i0 = std::max<int64_t>({0, -static_cast<int64_t>(ra.Left), -static_cast<int64_t>(rb.Left)});
  // Columns end at the rectangle width or where any of A, B or the destination runs out. With w
  // 50, A 40 wide at ra.Left 0, and the others wider, i1 is 40.
  const int64_t i1 = std::min<int64_t>({w, a->Width - static_cast<int64_t>(ra.Left), b->Width - static_cast<int64_t>(rb.Left),
                                        d->Width - static_cast<int64_t>(rb.Left)});
  const int64_t j0 = std::max<int64_t>({0, -static_cast<int64_t>(ra.Top), -static_cast<int64_t>(rb.Top)});
  const int64_t j1 = std::min<int64_t>({h, a->Height - static_cast<int64_t>(ra.Top), b->Height - static_cast<int64_t>(rb.Top),
                                        d->Height - static_cast<int64_t>(rb.Top)});
  // No pixel is shared by all three surfaces.
  if (i1 <= i0 || j1 <= j0) return;
  const int bpp = Format.BytesPerPixel();
  const int n = static_cast<int>(i1 - i0);
  const uint32_t masks[3] = {Format.RedMask, Format.GreenMask, Format.BlueMask};
  for (int64_t j = j0; j < j1; ++j) {
    // A is addressed through ra, while B and the destination both use rb.
    const uint8_t* ap = a->Bits() + static_cast<size_t>(ra.Top + j) * a->Pitch + static_cast<size_t>(ra.Left + i0) * bpp;
    const uint8_t* bp = b->Bits() + static_cast<size_t>(rb.Top + j) * b->Pitch + static_cast<size_t>(rb.Left + i0) * bpp;
    uint8_t* dp = d->Bits() + static_cast<size_t>(rb.Top + j) * d->Pitch + static_cast<size_t>(rb.Left + i0) * bpp;
    if (Format.BitCount == 16)
      blend::AddRow16(dp, ap, bp, n, masks);
    else if (UseFastPaths)
      blend::AddRow32Fast(dp, ap, bp, n);
    else
      blend::AddRow32Plain(dp, ap, bp, n);
  }
}

}  // namespace zv
