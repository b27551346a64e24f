// The player's moves, built from pointing and clicking.
#include "game/play/harness/player_hand.h"

#include "game/geometry/board_transform.h"
#include "game/play/board/placing.h"
#include "game/play/session/game_tick.h"

namespace zv {

namespace {

constexpr TPoint kDropSectionPoint{40, 140};  // inside the drop section's bin
constexpr int32_t kTrayClickY = 40;

TPoint CentreOf(const TFishka& f) { return {f.X + f.Width / 2, f.Y + f.Height / 2}; }

}  // namespace

// Fails when a piece is already held, when the piece is not lying in the tray, or when its centre
// is outside the visible tray. Succeeds only if this very piece ends up held.
bool TakeTrayPiece(TPlaySession& s, TPlayerHand& hand, size_t i) {
  if (i >= s.Play.TStack.size() || s.Play.Held >= 0) return false;
  const int32_t index = s.Play.TStack[i];
  const TFishka* f = FishkaAt(s, index);
  if (f == nullptr || f->State != kFishkaInTray) return false;
  const TPoint centre = CentreOf(*f);
  if (!PointInRect(kTrayRect, centre)) return false;
  hand.MoveTo(centre);
  hand.Click(0, 0);
  return s.Play.Held == index;
}

// At most FishkaTypes.size()+1 checks, so a type missing from the chain ends in false instead of
// endless clicking.
bool TurnHeldTo(TPlaySession& s, TPlayerHand& hand, int32_t type) {
  for (size_t turns = 0; turns <= s.Geometry.FishkaTypes.size(); ++turns) {
    const TFishka* f = HeldFishka(s);
    if (f == nullptr) return false;
    if (f->FishkaType == type) return true;
    hand.Click(1, 0);
  }
  return false;
}

// The mouse is aimed where the piece's centre lies when its corner sits at the board point.
// Success means the click left that piece no longer held.
bool PutHeldAtCorner(TPlaySession& s, TPlayerHand& hand, TPoint board) {
  const TFishka* f = HeldFishka(s);
  if (f == nullptr) return false;
  const int32_t index = s.Play.Held;
  const TPoint screen = BoardToScreen(board, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  hand.MoveTo({screen.X + f->Width / 2, screen.Y + f->Height / 2});
  hand.Click(0, 0);
  return s.Play.Held != index;
}

// The click is at a fixed height inside the tray, at the given x.
bool ReturnHeldToTray(TPlaySession& s, TPlayerHand& hand, int32_t x) {
  if (s.Play.Held < 0) return false;
  hand.MoveTo({x, kTrayClickY});
  hand.Click(0, 0);
  return s.Play.Held < 0;
}

bool DropHeldPiece(TPlaySession& s, TPlayerHand& hand) {
  if (!s.Play.DropOpen || s.Play.Held < 0) return false;
  hand.MoveTo(kDropSectionPoint);
  hand.Click(0, 0);
  return s.Play.Held < 0;
}

// Moves and clicks go straight to the session's mouse handlers.
void TDirectHand::MoveTo(TPoint screen) { MoveMouse(s_, screen); }

void TDirectHand::Click(int32_t button, int32_t shift) { BoardClick(s_, button, shift); }

}  // namespace zv
