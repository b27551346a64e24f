// A bot that plays a level by the rules, through a player's hand (the mouse): it looks for a tray
// piece and a rotation that fit a free region (CanPutFishkaOnLocation), prefers places that
// leave no region nothing can fill, puts the piece there, and drops pieces that fit nowhere
// into the drop section. The level checker uses it to prove a level winnable.
#pragma once

#include <cstdint>
#include <string>

#include "game/play/harness/play_harness.h"
#include "game/play/session/play_session.h"
#include "game/play/harness/player_hand.h"

namespace zv {

struct TBotLimits {
  int32_t MaxGameMs = 60 * 60 * 1000;  // give up after this much game time
  int32_t StepMs = 40;                 // game tick step
  int32_t ThinkMs = 120;               // time between two of the bot's moves
  int32_t MovesPerThink = 8;           // moves in a row while pieces fit (1: a steady player)
  size_t MaxTrayPieces = 200;          // a tray this full never empties again: give up
};

struct TBotResult {
  bool Won = false;
  bool Lost = false;
  int32_t PiecesPut = 0;
  int32_t PiecesDropped = 0;
  int32_t GameMs = 0;
  double FullestTray = 0;  // the largest share (0..1) of the tray's span that pieces covered
  double MeanTray = 0;     // the share covered on average over the game's time
  std::string Reason;  // why it stopped
};

// One move of the bot in play: puts a tray piece where it fits, or drops one that fits
// nowhere, with the hand's clicks. False when it did nothing.
bool BotMove(TPlaySession& s, TPlayerHand& hand, TBotResult& result);
// The same at the harness's current time, with the harness's hand.
bool BotMove(TPlayHarness& h, TBotResult& result);

// A bot's game that runs a little at a time, so that a screen can show its progress: each
// Step plays up to that much game time. Step is false once the level is won, lost or given
// up (the result says which and why).
class TBotRun {
public:
  TBotRun(TPlayHarness& h, const TBotLimits& limits = {});
  bool Step(int32_t gameMs);
  bool Done() const { return done_; }
  const TBotResult& Result() const { return result_; }

private:
  TPlayHarness& h_;
  TBotLimits limits_;
  TBotResult result_;
  int32_t start_ = 0;
  int32_t nextMove_ = 0;
  double trayTime_ = 0;  // the tray's share summed over the ticks
  int64_t ticks_ = 0;
  bool done_ = false;
};

// The share (0..1) of the tray's span that the pieces waiting on it cover, gaps included.
double TrayShareCovered(const TPlaySession& s);

// Starts the level (unless started) and plays until it is won, lost or the limit is reached.
TBotResult PlayWithBot(TPlayHarness& h, const TBotLimits& limits = {});

}  // namespace zv
