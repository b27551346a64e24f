// Undo and redo of the editor's steps. A step is the level's drawing as it was before a
// stroke, a recolouring, a clear, a flattening or a move; undo puts it back and keeps the
// drawing it replaced for redo. Snapshots are small (a level has at most a few thousand
// frags), and at most kEditHistorySteps are kept, the oldest dropped first.
#pragma once

#include <cstddef>
#include <deque>

#include "game/levels/level_model.h"

namespace zv {

inline constexpr size_t kEditHistorySteps = 200;

// What a step changes: the painted frags with their regions, and a Stacker level's zones.
struct TLevelDrawing {
  TIntegers Frags;
  TIntegers FragZones;
  TZons Zons;
};

TLevelDrawing DrawingOf(const TLevel& level);
// Puts a drawing back into the level (its frag owners cleared, the counts set).
void RestoreDrawing(TLevel& level, const TLevelDrawing& drawing);

class TEditHistory {
public:
  // Before a change: remembers the level's drawing and forgets what could be redone.
  void Record(const TLevel& level);
  // After a change that turned out to change nothing: forgets the step Record made.
  void DropLast();
  // The drawing the next undo puts back, or null.
  const TLevelDrawing* Last() const { return undo_.empty() ? nullptr : &undo_.back(); }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // False when there is nothing to undo or redo.
  bool Undo(TLevel& level);
  bool Redo(TLevel& level);
  void Clear();
  size_t UndoSteps() const { return undo_.size(); }

private:
  std::deque<TLevelDrawing> undo_;
  std::deque<TLevelDrawing> redo_;
};

}  // namespace zv
