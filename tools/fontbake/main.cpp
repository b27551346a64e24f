// fontbake: reads the font descriptions (content/fonts/fonts.txt) and bakes each font into
// "<Name>.xml" (the bitmap font description) and "<Name>.png" (its glyph picture).
#include <cairo.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "core/files/file_save.h"
#include "tools/content_common/desc_file.h"
#include "tools/content_common/image_out.h"
#include "tools/fontbake/charset.h"
#include "tools/fontbake/font_sheet.h"
#include "tools/fontbake/glyph_render.h"

namespace {

using zv::content::DescRecord;

// Cairo's ARGB32 stores premultiplied native-endian 32-bit words, and a surface row may be wider
// than width * 4, so rows are reached through the stride.
bool WriteSheet(const zv::fontbake::BakedFont& font, const std::string& path, std::string* error) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, font.sheetWidth, font.sheetHeight);
  // Cairo wants a flush before its pixel data is written directly and mark_dirty afterwards.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < font.sheetHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < font.sheetWidth; ++x) {
      const uint8_t* p = &font.rgba[(static_cast<size_t>(y) * font.sheetWidth + x) * 4];
      const uint32_t a = p[3];
      // Premultiplies with rounding: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  cairo_surface_mark_dirty(s);
  bool ok = zv::content::WritePng(s, path, error);
  // The surface is released whether or not the write worked.
  cairo_surface_destroy(s);
  return ok;
}

// Reads the look and the chars of one record, renders, bakes, then writes the PNG and then the
// XML; each failure throws to main.
void BakeOne(const DescRecord& r, const std::string& faces, const std::string& out) {
  const std::string face = r.Text("face");
  if (face.empty()) throw std::runtime_error("font " + r.name + ": no face");
  const int size = zv::content::DescInt(r, "size", 15);
  const std::string look = r.Text("look", "plain");
  zv::fontbake::FontLook fl;
  fl.fillTop = zv::content::DescColour(r, "fill", "FFFFFF");
  // Fill2 defaults to the fill text, so a font without fill2 has a flat fill.
  fl.fillBottom = zv::content::DescColour(r, "fill2", r.Text("fill", "FFFFFF"));
  fl.edge = zv::content::DescColour(r, "edge", "000000");
  if (look == "glow") {
    fl.glowRadius = zv::content::DescDouble(r, "glow", 2.0);
    fl.glowStrength = zv::content::DescDouble(r, "strength", 0.35);
    // The pad is the glow radius plus 1.5, truncated: glow 2.0 gives 3.
    fl.pad = static_cast<int>(fl.glowRadius + 1.5);
  } else if (look != "plain") {
    throw std::runtime_error("font " + r.name + ": look must be plain or glow");
  }
  // Chars is read as its word list rather than as one text.
  auto values = r.values.find("chars");
  if (values == r.values.end()) throw std::runtime_error("font " + r.name + ": no chars");
  const auto codes = zv::fontbake::ParseCharset(values->second);
  const auto rendered = zv::fontbake::RenderFace(faces + "/" + face, size, codes);
  const auto baked = zv::fontbake::BakeSheet(rendered, fl, zv::content::DescInt(r, "sheet", 512));

  std::string error;
  const std::string picture = r.name + ".png";
  // The picture is written before the description, so a failed picture write leaves no new XML.
  if (!WriteSheet(baked, out + "/" + picture, &error)) throw std::runtime_error(error);
  const std::string xml = zv::fontbake::FontXml(r.name, baked.height, picture, baked.descs);
  if (!zv::SaveFileAtomically(out + "/" + r.name + ".xml", xml, &error)) throw std::runtime_error(error);
  std::cout << "fontbake: " << r.name << ": " << baked.descs.size() << " glyphs, height " << baked.height
            << ", picture " << baked.sheetWidth << "x" << baked.sheetHeight;
  if (!rendered.missing.empty()) std::cout << ", " << rendered.missing.size() << " codes not in " << face;
  std::cout << "\n";
}

}  // namespace

// Arguments are read in flag-value pairs; unknown flags are skipped along with their value, and an
// odd last argument is ignored. Exit code 2 means usage, 1 means an error.
int main(int argc, char** argv) {
  std::string desc, faces, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--desc")) desc = argv[i + 1];
    else if (!std::strcmp(argv[i], "--faces")) faces = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
  }
  if (desc.empty() || faces.empty() || out.empty()) {
    std::cerr << "usage: fontbake --desc FONTS.txt --faces TTF_FOLDER --out FOLDER\n";
    return 2;
  }
  std::string error;
  auto file = zv::content::ReadDescFile(desc, {"font"}, &error);
  if (!file) {
    std::cerr << "fontbake: " << error << "\n";
    return 1;
  }
  try {
    // The first failing font ends the run; fonts baked before it stay written.
    for (const auto* r : file->OfKind("font")) BakeOne(*r, faces, out);
  } catch (const std::exception& e) {
    std::cerr << "fontbake: " << desc << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
