// Lookups on the geometry tables and the check that keeps every index inside its table.
#include "game/geometry/geometry_tables.h"

#include <unordered_set>

namespace zv {

// Scans in table order and returns the first match. ValidateGeometry rejects duplicate names, so
// after validation a name matches at most one type.
int32_t FishkaTypeByName(const TFishkaTypes& types, std::string_view name) {
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

// Picture names are not checked for uniqueness, so when two types share a picture the lower index
// is returned.
int32_t FishkaTypeByPicture(const TFishkaTypes& types, std::string_view picture) {
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].Picture == picture) return static_cast<int32_t>(i);
  return -1;
}

int32_t NextRotation(const TFishkaTypes& types, int32_t type) {
  // An index outside the table gives -1 before anything is read. Otherwise the result is the name
  // lookup's, which is also -1 when NextName names no type.
  if (type < 0 || static_cast<size_t>(type) >= types.size()) return -1;
  return FishkaTypeByName(types, types[type].NextName);
}

int32_t PreviousRotation(const TFishkaTypes& types, int32_t type) {
  if (type < 0 || static_cast<size_t>(type) >= types.size()) return -1;
  // Returns the first type whose NextName is this type's Name. If several types point here, the
  // lowest index wins.
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].NextName == types[type].Name) return static_cast<int32_t>(i);
  return -1;
}

namespace {

// Returns null when the frag number or the frag's Kind is outside its table. Callers index
// g.Frags[frag] only after a non-null result.
const TFragType* TypeOfFrag(const TGeometry& g, int32_t frag) {
  if (frag < 0 || static_cast<size_t>(frag) >= g.Frags.size()) return nullptr;
  const TFrag& f = g.Frags[frag];
  if (f.Kind >= g.FragTypes.size()) return nullptr;
  return &g.FragTypes[f.Kind];
}

}  // namespace

TPoints FragPolygon(const TGeometry& g, int32_t frag) {
  const TFragType* type = TypeOfFrag(g, frag);
  if (!type) return {};
  TPoints polygon;
  const TFrag& f = g.Frags[frag];
  // The bound also caps at the 10 corner slots, so an oversized CornerCount cannot read past
  // Corners.
  for (int i = 0; i < type->CornerCount && i < kMaxFragCorners; ++i) {
    const uint16_t p = f.Corners[i];
    // One bad point index discards the whole polygon instead of returning part of it.
    if (p >= g.Points.size()) return {};
    polygon.push_back({g.Points[p].X, g.Points[p].Y});
  }
  return polygon;
}

bool FragAnchor(const TGeometry& g, int32_t frag, TPoint& anchor) {
  anchor = {};
  const TFragType* type = TypeOfFrag(g, frag);
  // The slot cap is needed beyond the drawing-corner tests. For example, CornerCount 12 with
  // DrawXCorner 11 passes those tests but would index past the 10 slots.
  if (!type || type->DrawXCorner >= type->CornerCount || type->DrawYCorner >= type->CornerCount ||
      type->CornerCount > kMaxFragCorners)
    return false;
  const TFrag& f = g.Frags[frag];
  const uint16_t px = f.Corners[type->DrawXCorner];
  const uint16_t py = f.Corners[type->DrawYCorner];
  if (px >= g.Points.size() || py >= g.Points.size()) return false;
  // X and Y may come from different corners. Corners (10,50) and (40,20) with DrawX 0 and DrawY 1
  // give the anchor (10,20).
  anchor = {g.Points[px].X, g.Points[py].Y};
  return true;
}

TPoint FragPicturePosition(int32_t kind, TPoint anchor) {
  // Only these two kinds move. For example, kFragRight with anchor (100,60) becomes (83,60).
  if (kind == kFragRight) anchor.X -= kHalfCellShift;
  if (kind == kFragBottom) anchor.Y -= kHalfCellShift;
  return anchor;
}

std::string ValidateGeometry(const TGeometry& g) {
  // Returns at the first problem found. Frag types are checked first so that the later f.Kind
  // indexing and the corner loop stay inside their arrays.
  if (g.FragTypes.size() < static_cast<size_t>(kFragTypeCount))
    return "frag types: " + std::to_string(g.FragTypes.size()) + " records, 4 needed";
  for (size_t k = 0; k < g.FragTypes.size(); ++k) {
    const TFragType& t = g.FragTypes[k];
    if (t.CornerCount < 3 || t.CornerCount > kMaxFragCorners)
      return "frag type " + std::to_string(k) + ": corner count " + std::to_string(t.CornerCount);
    if (t.DrawXCorner >= t.CornerCount || t.DrawYCorner >= t.CornerCount)
      return "frag type " + std::to_string(k) + ": drawing corner outside its corners";
  }
  // Point tests use the corner count of frag type 0 for every frag (see FragAtBoardPoint).
  for (size_t k = 1; k < g.FragTypes.size(); ++k)
    if (g.FragTypes[k].CornerCount != g.FragTypes[0].CornerCount)
      return "frag type " + std::to_string(k) + ": corner count differs from frag type 0";
  if (g.Frags.size() < static_cast<size_t>(kFragCount))
    return "frags: " + std::to_string(g.Frags.size()) + " records, " +
           std::to_string(kFragCount) + " needed";
  for (size_t n = 0; n < g.Frags.size(); ++n) {
    const TFrag& f = g.Frags[n];
    if (f.Kind >= g.FragTypes.size())
      return "frag " + std::to_string(n) + ": kind " + std::to_string(f.Kind);
    // CornerCount is already known to be at most 10 here, so Corners[i] is in bounds.
    for (int i = 0; i < g.FragTypes[f.Kind].CornerCount; ++i)
      if (f.Corners[i] >= g.Points.size())
        return "frag " + std::to_string(n) + ": point index " + std::to_string(f.Corners[i]) +
               " beyond " + std::to_string(g.Points.size()) + " points";
  }
  std::unordered_set<std::string> names;
  for (size_t i = 0; i < g.FishkaTypes.size(); ++i) {
    const TFishkaType& t = g.FishkaTypes[i];
    const std::string what = "fishka type " + std::to_string(i) + " \"" + t.Name + "\": ";
    // An empty name is refused along with overlong names.
    if (t.Name.empty() || t.Name.size() > kMaxGeometryName || t.NextName.size() > kMaxGeometryName ||
        t.Picture.size() > kMaxGeometryName || t.ShadowPicture.size() > kMaxGeometryName)
      return what + "empty name or a name longer than 32 characters";
    if (!names.insert(t.Name).second) return what + "name used twice";
    // The vector length must equal FragsCount exactly, not just lie within 1..12.
    if (t.FragsCount < 1 || t.FragsCount > kMaxFishkaFrags ||
        t.Frags.size() != static_cast<size_t>(t.FragsCount))
      return what + "frags count " + std::to_string(t.FragsCount);
    for (const TFishkaFrag& f : t.Frags) {
      if (f.Kind < 0 || f.Kind >= kFragTypeCount) return what + "frag kind " + std::to_string(f.Kind);
      if (f.CornerCount > kMaxFishkaFragCorners)
        return what + "frag corner count " + std::to_string(f.CornerCount);
    }
  }
  // Every NextName is resolved before the rotation walk, so NextRotation cannot return -1 inside
  // that walk.
  for (size_t i = 0; i < g.FishkaTypes.size(); ++i)
    if (FishkaTypeByName(g.FishkaTypes, g.FishkaTypes[i].NextName) < 0)
      return "fishka type \"" + g.FishkaTypes[i].Name + "\": NextName \"" +
             g.FishkaTypes[i].NextName + "\" names no type";
  // Turning a piece must come back to where it started.
  for (size_t i = 0; i < g.FishkaTypes.size(); ++i) {
    int32_t t = static_cast<int32_t>(i);
    size_t steps = 0;
    do {
      // With A→B→C→A the walk from A visits B, C, A and stops. With A→B→B it never reaches A, and
      // the step bound of size+1 ends the loop so the failure can be reported.
      t = NextRotation(g.FishkaTypes, t);
    } while (t != static_cast<int32_t>(i) && ++steps <= g.FishkaTypes.size());
    if (t != static_cast<int32_t>(i))
      return "fishka type \"" + g.FishkaTypes[i].Name + "\": its rotations do not come back to it";
  }
  // An empty text means every check passed.
  return {};
}

}  // namespace zv
