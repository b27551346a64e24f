// Piece pictures drawn from the piece geometry itself: for every fishka type of
// "SqrTri2_FishkaTypes.dat" its picture, its shadow picture ("s.png") and its small picture.
#pragma once

#include <string>

#include "tools/artgen/art/art_context.h"

namespace zv::artgen {

// Reads the fishka-type records and draws each type's three pictures; throws
// std::runtime_error on an unreadable or malformed file.
void DrawPieces(ArtContext& ctx, const std::string& fishkaTypesPath);

}  // namespace zv::artgen
