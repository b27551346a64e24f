// TKelFontEngine: the engine that holds the bitmap fonts by name, loads them from font
// description files and owns the glyph list through which every text is drawn.
#pragma once

#include <string>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/kel_object.h"
#include "core/xml/xml.h"
#include "render/surf_engine.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/fonts/kel_font.h"

namespace zv {

// One glyph placement: a rectangle of the font picture (right and bottom inclusive), the
// screen position of its top-left, its colour and alpha. The same record the surface
// engine's glyph batch draws.
using TCharRect = TGlyphRequest;
using TCharsRects = std::vector<TCharRect>;

// Length of the glyph list: the longest text drawn in one call.
inline constexpr int kMaxGlyphs = 3000;

class TKelFontEngine : public TKelEngine {
public:
  TKelFontEngine();

  // The host's drawing interface; set before any text is drawn. Not owned.
  IKelGraphic* Graphic = nullptr;
  // kMaxGlyphs placements, allocated once: placing a text never allocates.
  TCharsRects Glyphs;

  // Parses the stream as XML and adds the font its first top-level element describes.
  // Failure: "Exception error in [TKelFontEngine.LoadFontFromStream]".
  TKelFont* LoadFontFromStream(TMemoryStream& stream);
  // Creates a font, sets the element's attributes in document order as its published
  // properties and appends it. An attribute that names no property, or a value that does
  // not fit, fails the load and the font is not kept.
  // Failure: "Exception error in [TKelFontEngine.AddFontFromTag]".
  TKelFont* AddFontFromTag(const TKelXMLTag& element);
  // The Picture of every font that names one, in font order, joined by CR LF.
  std::string GetFontPictures() const;

  TKelFont* FindFont(std::string_view name) const { return GetObjectAs<TKelFont>(name); }
};

}  // namespace zv
