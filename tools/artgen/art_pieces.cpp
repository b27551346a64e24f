// Piece pictures (see art_pieces.h).
#include "tools/artgen/art_pieces.h"

namespace zv::artgen {

void DrawPieces(ArtContext&, const std::string&) {}

}  // namespace zv::artgen
