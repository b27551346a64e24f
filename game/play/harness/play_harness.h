// A headless harness for tests and tools: it owns a game, a level, the pieces, a seeded
// random generator and a recording host, loads a level, runs the clock it is given, and acts
// as the player does — with the mouse: take a tray piece, turn it, put it where a board
// position says, take a piece back, return it to the tray — and lets the state be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/random.h"
#include "game/fishka_model.h"
#include "game/game_state.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"
#include "game/play/harness/player_hand.h"
#include "game/play/session/play_session.h"
#include "game/play/session/recording_host.h"

namespace zv {

class TPlayHarness {
public:
  explicit TPlayHarness(const TGeometry& geometry, uint64_t seed = 1);
  TPlayHarness(const TPlayHarness&) = delete;
  TPlayHarness& operator=(const TPlayHarness&) = delete;

  // Reads a level file from disk. False with the reader's error ("<file>: ...") when it
  // cannot be read; the level is then empty and cannot start.
  bool LoadLevelFile(const std::filesystem::path& path, std::string& error);
  // Takes a level built in code; the mode follows its Kind (Stacker, Bonus, else Classic).
  void SetLevel(const TLevel& level);

  // Starts the loaded level at the given tick (the rules' part of starting a level).
  // False when no level was loaded.
  bool Start(int32_t now = 1000);
  bool Started() const { return started_; }

  // The clock: one game tick at `now`, or ticks every `step` ms for `ms` ms.
  void Tick(int32_t now);
  void Advance(int32_t ms, int32_t step = 20);
  int32_t Now() const { return Play.Now; }

  // The player's hand.
  void MouseTo(TPoint screen);
  void Click(int32_t button = 0, int32_t shift = 0);
  // Clicks the tray piece at place i of the tray (left to right); false when it is not on
  // the screen's tray or could not be taken.
  bool TakeTrayPiece(size_t i);
  bool Turn(bool backwards = false);
  // Turns the held piece to a type of its rotation chain; false when the chain lacks it.
  bool TurnTo(int32_t type);
  // Moves the held piece so that its top-left corner lies at the board point, and clicks.
  bool PutAtCorner(TPoint board);
  // Moves the held piece over the frags of a placement (as CanPutFishkaOnLocation gives it)
  // and clicks. True when the piece was put down.
  bool PutOnPlacement(const TIntegers& placement);
  // Clicks the centre of a board frag with nothing held.
  bool TakeBackAt(int32_t frag);
  // Clicks the tray at screen x with the held piece.
  bool ReturnToTray(int32_t x);

  // Lays a piece of a whole-cell type on a cell of the board as if it had been put there,
  // owning the cell's four frags (no score, no zone count): a quick way to fill a board for
  // tests and benchmarks. Returns its index.
  int32_t LayWholeCellPiece(int32_t type, int32_t row, int32_t column);

  // What the player sees.
  bool Won() const { return Host.Won > 0; }
  bool Lost() const { return Host.Lost > 0; }
  TFishka* Held();
  TFishka* TrayPiece(size_t i);
  size_t TraySize() const { return Play.TStack.size(); }
  // The screen centre of a board frag.
  TPoint FragScreenCentre(int32_t frag) const;

  const TGeometry& Geometry;
  TGame Game;
  TLevel Level;
  TPlayFields Play;
  TRandom Random;
  TRecordingHost Host;
  TPlaySession Session;

  TPlayerHand& Hand() { return hand_; }

private:
  TDirectHand hand_;
  bool loaded_ = false;
  bool started_ = false;
};

}  // namespace zv
