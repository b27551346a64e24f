// Small lookups on a play session shared by every rule.
#include "game/play/session/play_session.h"

#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/play/bonuses/fire_points.h"

namespace zv {

const TFishkaType* FishkaTypeAt(const TPlaySession& s, int32_t type) {
  // Any negative index, or one at or past the table's end, gives nullptr.
  if (type < 0 || static_cast<size_t>(type) >= s.Geometry.FishkaTypes.size()) return nullptr;
  return &s.Geometry.FishkaTypes[type];
}

TFishka* FishkaAt(TPlaySession& s, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= s.Play.Fishkas.size()) return nullptr;
  return &s.Play.Fishkas[index];
}

// Held is -1 when the hand is empty, so this gives nullptr then.
TFishka* HeldFishka(TPlaySession& s) { return FishkaAt(s, s.Play.Held); }

bool IsStackerPlay(const TPlaySession& s) { return s.Game.LevelMode == kModeStacker; }
bool IsBonusLevelPlay(const TPlaySession& s) { return s.Game.LevelMode == kModeBonusLevel; }

// The name must be among the active amulets and also in the catalogue. The first catalogue entry
// with the name is returned.
const TAmulet* OwnedAmulet(const TGame& game, const std::string& name) {
  bool owned = false;
  for (const std::string& n : game.Player.ActiveAmulets) owned = owned || n == name;
  if (!owned) return nullptr;
  for (const TAmulet& a : game.Amulets)
    if (a.Name == name) return &a;
  return nullptr;
}

void SizeFishkaToPicture(TPlaySession& s, TFishka& f) {
  const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
  // An unknown type leaves the piece at 0 × 0.
  if (!type) {
    f.Width = f.Height = 0;
    return;
  }
  // A picture that is not loaded gives {0, 0}, so the piece takes no size.
  const TPoint size = s.Host.PictureSize(f.Shadow ? type->ShadowPicture : type->Picture);
  f.Width = size.X;
  f.Height = size.Y;
  // A burning piece's fires stay on its frags when it takes another shape.
  if (f.Burning) PlaceFirePoints(s, f);
}

TPoint FishkaScreenCentre(const TPlaySession& s, const TFishka& f) {
  TPoint corner{f.X, f.Y};
  const bool onBoard = f.State == kFishkaOnBoard || f.State == kFishkaFallingWithZon ||
                       f.State == kFishkaOnFallingBonusZon || f.State == kFishkaCarriedAway ||
                       f.State == kFishkaOnVanishingZon;
  // Pieces in these states keep board pixels and are moved to the screen. Tray and moving pieces
  // are already in screen pixels.
  if (onBoard)
    corner = BoardToScreen(corner, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  // The halves are integer, so a width of 45 puts the centre 22 pixels right of the corner.
  return {corner.X + f.Width / 2, corner.Y + f.Height / 2};
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

void ShowSaveButtonIfPending(TPlaySession& s) {
  // This is one-shot: clearing the flag means the property is set only once per level.
  if (!s.Play.ShowSaveButton) return;
  s.Play.ShowSaveButton = false;
  s.Host.SetProperty("WGame_BSave", "Visible", BoolText(true));
}

}  // namespace zv
