// TSurfEngine: the store of named surfaces in the display's pixel format and every operation on
// them — loading PNG and JPEG pictures (from the archive, from files, from memory), the opaque
// copy, the alpha draws with global alpha and tint (also at fractional positions), glyph
// batches, translucent rectangles, saturating addition, antialiased lines, shaders, and the
// copying of redraw rectangles to the screen. Everything is addressed by surface name; an
// unknown name makes an operation do nothing. All arithmetic is integer per channel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/geometry_types.h"
#include "render/picture_codec.h"
#include "render/pixel_format.h"
#include "render/surface.h"
#include "render/surface_shader.h"

namespace zv {

class TFileFolder;

// One glyph placement of a font: a rectangle of the glyph sheet (inclusive right and bottom),
// the screen position of its top-left corner, the colour it is drawn in and its alpha.
struct TGlyphRequest {
  TRect SrcRect;
  int32_t DestX = 0;
  int32_t DestY = 0;
  uint32_t Color = 0;
  uint8_t Alpha = 255;
};

// One picture of a batch: the surface's name, the archive entry it is read from and whether
// it is a PNG (else a JPEG).
struct TPictureRequest {
  std::string Name;
  std::string EntryName;
  bool Png = true;
};

// One placement of a picture drawn many times (a particle of a screen effect): the whole
// position of its top-left corner, its alpha, colour and tint (as DrawWithAlphaChannelInReal's).
struct TSpritePlace {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Alpha = 255;
  uint32_t Color = 0;
  int32_t Tint = 0;
};

struct TSurfaceSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TSurfaceSize&, const TSurfaceSize&) = default;
};

class TSurfEngine {
public:
  // --- Store (surf_engine_store.cpp) ---------------------------------------------------------

  // Initialises the pixel format and screen size; applied again after a display change it
  // replaces them and leaves the surfaces as they are.
  void Create(const TPixelFormat& format, int screenWidth = 800, int screenHeight = 600);
  // Releases every surface and shader and the clip list.
  void Destroy();

  void AddSurface(const TSurface& surface);
  int IndexOfSurface(std::string_view name) const;
  TSurface* FindSurface(std::string_view name);
  const TSurface* FindSurface(std::string_view name) const;
  TSurfaceSize GetSurfaceSize(std::string_view name) const;
  void DeleteSurface(std::string_view name);

  // Gives the record pixel memory of width x height in the display format (content zero).
  // False for sizes outside 1..kMaxSurfaceSide.
  bool CreateSurface(int width, int height, TSurface& surface) const;
  // Appends a surface without alpha plane and with empty FileName.
  bool CreateEmptySurface(const std::string& name, int width, int height);

  void FillSurface(std::string_view name, uint8_t value);
  void FillSurfaceRect(std::string_view name, uint8_t value, TRect rect);
  // Red, green, blue and the colour value of a pixel; zeros outside the surface.
  TPixelColor GetPixel(const TSurface& surface, int x, int y) const;

  // --- Loading (surf_engine_load.cpp) --------------------------------------------------------
  // A picture that is missing gives no surface; one that is broken, truncated or too big gives
  // no surface and a line in the library log. The Load... operations return whether a surface
  // was appended.

  // From an archive entry; a PNG from the archive always gets an alpha plane (255 where the
  // picture has no alpha). The folder path is not used.
  bool LoadPNGFromFolder(TFileFolder& archive, const std::string& name,
                         const std::string& folderPath, const std::string& entryName);
  // From a file; only a PNG that carries alpha gets an alpha plane.
  bool LoadPNGFromFile(const std::string& name, const std::string& path);
  // From bytes in memory (read from position 0), with the alpha plane policy of the archive
  // (alphaPlaneAlways) or of files.
  bool LoadPNGFromStream(const TMemoryStream& stream, const std::string& name,
                         const std::string& fileName, bool alphaPlaneAlways);
  bool LoadJPEGFromFolder(TFileFolder& archive, const std::string& name, const std::string& entryName);
  bool LoadJPEGFromFile(const std::string& name, const std::string& path);
  bool LoadJPEGFromStream(const TMemoryStream& stream, const std::string& name,
                          const std::string& fileName);

  // Loads archive pictures as LoadPNGFromFolder and LoadJPEGFromFolder called for each request
  // in turn would, a request whose name is in the store by its turn left out: the same
  // surfaces in the same order and the same log lines. The entries are read on this thread
  // (the archive is not shared), decoded into surfaces on `threads` threads, this one among
  // them (0: one per core, at most kMaxBatchThreads), and appended here in list order;
  // afterEach(i) runs here after request i has had its turn (a loading bar moves with it).
  static constexpr int kMaxBatchThreads = 4;
  void LoadPictureBatch(TFileFolder& archive, std::span<const TPictureRequest> requests,
                        const std::function<void(size_t)>& afterEach = {}, int threads = 0);

  // Releases the pixel memory of every surface (what a display change does to the platform
  // surfaces); ReinitSurfaces builds it again.
  void ReleasePlatformSurfaces();
  // After a display change: reloads the named pictures first (names separated by blanks or
  // tabs), then rebuilds every surface without pixel memory, reporting progress.
  void ReinitSurfaces(TFileFolder* archive, const std::string& folderPath, const std::string& names);

  // --- Drawing (surf_engine_draw.cpp, surf_engine_alpha.cpp, surf_engine_line.cpp) ----------
  // Rectangles: DrawSurface's is exclusive, the alpha draws' inclusive.

  void DrawSurface(std::string_view source, std::string_view dest, int x, int y,
                   std::optional<TRect> rect = std::nullopt);
  void DrawSurfaceInd(int source, int dest, int x, int y, std::optional<TRect> rect = std::nullopt);
  void DrawWithAlphaChannel(std::string_view source, std::string_view dest, int x, int y, int alpha,
                            std::optional<TRect> rect = std::nullopt, uint32_t color = 0, int tint = 0);
  void DrawWithAlphaChannelInReal(std::string_view source, std::string_view dest, double x, double y,
                                  int alpha, std::optional<TRect> rect = std::nullopt,
                                  uint32_t color = 0, int tint = 0);
  // The same with the surfaces already found (an effect draws one picture thousands of times
  // a frame): nothing unless both have pixel memory.
  void DrawWithAlphaChannelInReal(const TSurface& source, TSurface& dest, double x, double y, int alpha,
                                  std::optional<TRect> rect = std::nullopt, uint32_t color = 0, int tint = 0);
  // One picture at many whole positions, each cut to `clip` (inclusive edges) and drawn as
  // DrawWithAlphaChannelInReal draws it there, in order: the same bytes, with the clip, the
  // weights and the mixing constants worked out once for the batch instead of once a draw.
  void DrawSpritesInReal(const TSurface& source, TSurface& dest, std::span<const TSpritePlace> places,
                         const TRect& clip);
  void ExtDraw(std::string_view source, std::string_view dest, std::span<const TGlyphRequest> glyphs,
               int count);
  void DrawColorRect(std::string_view name, TRect rect, int alpha, uint32_t color);
  void AddSurfaces(std::string_view dest, std::string_view sourceA, std::string_view sourceB,
                   std::optional<TRect> rectA = std::nullopt, std::optional<TRect> rectB = std::nullopt,
                   std::optional<TRect> bounds = std::nullopt);
  void DrawLine(std::string_view name, uint32_t color, double x1, double y1, double x2, double y2,
                int alpha);

  // --- Shaders, presentation, clipping (surface_shader.cpp, surf_engine_present.cpp) --------

  void LoadAllShadersFromFolder(TFileFolder& archive);
  bool LoadShader(TFileFolder& archive, const std::string& entryName);
  bool LoadShaderFromStream(const TMemoryStream& stream, const std::string& name);
  int IndexOfShader(std::string_view name) const;
  void DrawShader(std::string_view dest, std::string_view shader, std::optional<TRect> rect, int x,
                  int y, std::string_view source);

  // Copies the redraw rectangles (exclusive right and bottom) of the composed frame to the same
  // place of the destination (the screen), cut to both surfaces.
  void PresentRects(TSurface& dest, const TSurface& frame, const TRects& rects) const;
  // Refreshes the clip list: the visible parts of the window in window coordinates. The game's
  // window is always wholly visible, so an empty list means the one full screen rectangle.
  void CheckClipper(std::span<const TRect> visible = {});
  // Replaces the redraw rectangles by their visible parts.
  void ClipRedrawRects(TRects& redraw) const;

  // --- State ---------------------------------------------------------------------------------
  int ScreenWidth = 800;
  int ScreenHeight = 600;
  std::vector<TSurface> Surfaces;
  std::vector<TSurfaceShader> Shaders;
  TPixelFormat Format;
  TRects ClipList;
  // Called by ReinitSurfaces with a percent 0..100.
  std::function<void(int)> OnProgress;
  // Where "Shader ... loaded." goes (the game log); unset: nowhere.
  std::function<void(const std::string&)> OnGameLog;
  // The vectorised row kernels; off runs the plain per-pixel formulas (tests compare the two).
  bool UseFastPaths = true;

private:
  // Gives the record pixel memory of width x height in the format (content zero); false for
  // sizes outside 1..kMaxSurfaceSide. Throws std::bad_alloc when the memory is not there.
  static bool AllocateSurface(const TPixelFormat& format, int width, int height, TSurface& surface);
  // A surface in the format holding the decoded picture: false (nothing made) when its size
  // is refused.
  static bool SurfaceFromPicture(const TPixelFormat& format, const TDecodedPicture& picture,
                                 bool keepAlpha, bool alphaPlaneAlways, TSurface& surface);
  // Decodes PNG or JPEG bytes into a surface in the format named name / fileName. A PNG keeps
  // its alpha channel, and gets a full alpha plane when it has none and alphaPlaneAlways is
  // set (archive pictures). False with the reason when the bytes do not decode or the size is
  // refused; std::bad_alloc passes through. Needs nothing of the engine, so the batch loader's
  // worker threads call it too.
  static bool DecodePictureSurface(const TPixelFormat& format, std::span<const uint8_t> bytes, bool png,
                                   bool alphaPlaneAlways, const std::string& name,
                                   const std::string& fileName, TSurface& surface, std::string& why);
  static void LogLoadFailure(const std::string& what, const std::string& reason);
  bool LoadPictureBytes(std::span<const uint8_t> bytes, bool png, const std::string& name,
                        const std::string& fileName, bool alphaPlaneAlways);
  bool LoadPictureFile(const std::string& readPath, bool png, const std::string& name,
                       const std::string& fileName);
  bool LoadPictureEntry(TFileFolder& archive, bool png, const std::string& name,
                        const std::string& entryName);
  void DrawSurfaceRecords(const TSurface& src, TSurface& dst, int x, int y, std::optional<TRect> rect);
  TSurface* Drawable(std::string_view name);
};

}  // namespace zv
