// Undo and redo of the editor's steps.
#include "editor/edit_history.h"

namespace zv {

// The snapshot copies only the frags, their regions and the zones; no other field of the level is
// kept for undo.
TLevelDrawing DrawingOf(const TLevel& level) { return {level.Frags, level.FragZones, level.Zons}; }

void RestoreDrawing(TLevel& level, const TLevelDrawing& drawing) {
  level.Frags = drawing.Frags;
  level.FragZones = drawing.FragZones;
  // FragZonesCopy is set from the same snapshot as FragZones, so the two are equal after every
  // restore.
  level.FragZonesCopy = drawing.FragZones;
  level.Zons = drawing.Zons;
  // Every restored frag gets owner -1, and the owner vector is resized to exactly the frag count
  // so that frag indexes stay within it.
  level.FragOwner.assign(level.Frags.size(), -1);
  level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
}

void TEditHistory::Record(const TLevel& level) {
  undo_.push_back(DrawingOf(level));
  while (undo_.size() > kEditHistorySteps) undo_.pop_front();
  redo_.clear();
}

void TEditHistory::DropLast() {
  if (!undo_.empty()) undo_.pop_back();
}

bool TEditHistory::Undo(TLevel& level) {
  if (undo_.empty()) return false;
  // The drawing about to be replaced goes to redo first, so that Redo can bring it back; the undo
  // snapshot is popped only after it has been copied into the level.
  redo_.push_back(DrawingOf(level));
  RestoreDrawing(level, undo_.back());
  undo_.pop_back();
  return true;
}

bool TEditHistory::Redo(TLevel& level) {
  if (redo_.empty()) return false;
  undo_.push_back(DrawingOf(level));
  RestoreDrawing(level, redo_.back());
  redo_.pop_back();
  return true;
}

void TEditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace zv
