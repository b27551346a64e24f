#include "tools/artgen/art_context.h"
namespace zv::artgen { void DrawPlayParts(ArtContext&) {} }
