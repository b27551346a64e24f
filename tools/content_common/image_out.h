// Writing the generators' pictures: PNG from a cairo image surface, JPEG for big opaque
// backgrounds. Both encode into memory and save through SaveFileAtomically.
#pragma once

#include <cairo.h>

#include <string>

namespace zv::content {

// Writes an ARGB32 or RGB24 cairo surface as PNG. False with *error set on failure.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string* error);

// Writes the surface's colours (alpha ignored) as a baseline JPEG of the given quality.
bool WriteJpeg(cairo_surface_t* surface, const std::string& path, int quality, std::string* error);

// Writes PNG or JPEG by the path's extension (".png" or ".jpg", any case).
bool WritePicture(cairo_surface_t* surface, const std::string& path, std::string* error);

}  // namespace zv::content
