// The player's hand: what a player does with the mouse in play — point at a screen position
// and click — and the moves built from it: take a tray piece, turn the held piece to a
// rotation, put it down at a board position, return it to the tray. The harness carries the
// clicks straight to the rules; the game's headless scripts send them as window events
// through the screen's own input routing, so a bot plays the real game as a player would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry_types.h"
#include "game/play/session/play_session.h"

namespace zv {

class TPlayerHand {
public:
  virtual ~TPlayerHand() = default;
  // The mouse moves to a point of the 800 x 600 screen.
  virtual void MoveTo(TPoint screen) = 0;
  // A click where the mouse is: button 0 left, 1 right (turns the held piece), 2 middle.
  virtual void Click(int32_t button, int32_t shift) = 0;
};

// Clicks the tray piece at place i of the tray (left to right); false when it is not on the
// screen's tray or was not taken.
bool TakeTrayPiece(TPlaySession& s, TPlayerHand& hand, size_t i);
// Turns the held piece (right click) until it has a type of its rotation chain; false when
// the chain lacks it or nothing is held.
bool TurnHeldTo(TPlaySession& s, TPlayerHand& hand, int32_t type);
// Moves the held piece so that its top-left corner lies at the board point, and clicks.
// True when it was put down.
bool PutHeldAtCorner(TPlaySession& s, TPlayerHand& hand, TPoint board);
// Clicks the tray at screen x with the held piece; true when it went back.
bool ReturnHeldToTray(TPlaySession& s, TPlayerHand& hand, int32_t x);
// Clicks the open drop section with the held piece; true when it was dropped.
bool DropHeldPiece(TPlaySession& s, TPlayerHand& hand);

// The hand of the harness and the tools: each move and click goes to the rules at once.
class TDirectHand final : public TPlayerHand {
public:
  explicit TDirectHand(TPlaySession& s) : s_(s) {}
  void MoveTo(TPoint screen) override;
  void Click(int32_t button, int32_t shift) override;

private:
  TPlaySession& s_;
};

}  // namespace zv
