// The headless harness: a level, a clock and a player's mouse, with nothing on a screen.
#include "game/play/harness/play_harness.h"

#include <algorithm>

#include "game/geometry/board_transform.h"
#include "game/geometry/frag_numbers.h"
#include "game/levels/level_files.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/placing.h"
#include "game/play/session/game_tick.h"

namespace zv {

namespace {

// Any level kind other than Stacker or Bonus plays as Classic.
uint8_t ModeOfKind(uint8_t kind) {
  if (kind == kLevelStacker) return kModeStacker;
  if (kind == kLevelBonus) return kModeBonusLevel;
  return kModeClassic;
}

}  // namespace

// Session is built from references to Game, Level, Play, Random and Host. The header declares
// those members before Session, so they are constructed first, and hand_ is constructed after
// Session.
TPlayHarness::TPlayHarness(const TGeometry& geometry, uint64_t seed)
    : Geometry(geometry),
      Random(seed),
      Host(&geometry),
      Session(geometry, Game, Level, Play, Random, Host),
      hand_(Session) {
  Game.Shop = NewShop();
}

// Both flags are cleared first, so a failed load leaves the harness unable to Start. The reader
// always loads in Classic mode without the picture; SetLevel then sets the real mode from the
// level's Kind. On failure the reader's error is used, or a path-based message if it gave none,
// and the half-read lists are cleared.
bool TPlayHarness::LoadLevelFile(const std::filesystem::path& path, std::string& error) {
  loaded_ = started_ = false;
  TLevelLoadOptions options;
  options.LevelMode = kModeClassic;
  options.OnPlayingScreen = true;
  options.LoadPicture = false;
  TLevelLoadResult result;
  if (!LoadLevel(path, nullptr, Geometry, options, Level, result)) {
    error = result.Error.empty() ? path.string() + ": the level cannot be read" : result.Error;
    ClearLevelLists(Level);
    return false;
  }
  SetLevel(Level);
  return true;
}

// The copy is skipped when the level passed in is the harness's own Level, as it is from
// LoadLevelFile. The play source and Rezim (2 for Stacker, else 1) follow the mode. started_ is
// reset, so Start must be called again after every new level.
void TPlayHarness::SetLevel(const TLevel& level) {
  if (&level != &Level) Level = level;
  Game.LevelMode = ModeOfKind(Level.Kind);
  Game.PlaySource = Game.LevelMode == kModeBonusLevel ? kPlayBonusLevel : kPlayCampaign;
  Session.Extra.Rezim = Game.LevelMode == kModeStacker ? 2 : 1;
  loaded_ = true;
  started_ = false;
}

bool TPlayHarness::Start(int32_t now) {
  if (!loaded_) return false;
  BeginPlay(Session, now);
  started_ = true;
  return true;
}

// Ticks before Start are ignored.
void TPlayHarness::Tick(int32_t now) {
  if (started_) GameTick(Session, now);
}

// Steps are clamped to at least 1 ms and the last one is cut to end exactly at now + ms. For
// example, with ms 50 and step 20 the ticks fall at now+20, now+40 and now+50. Ticking ends early
// on a win or a loss.
void TPlayHarness::Advance(int32_t ms, int32_t step) {
  if (!started_) return;
  step = std::max(step, 1);
  const int32_t end = Play.Now + ms;
  while (Play.Now < end && !Won() && !Lost()) {
    const int32_t before = Play.Now;
    Tick(std::min(end, Play.Now + step));
    if (Play.Now == before) break;  // the screen left play: no more ticks
  }
}

void TPlayHarness::MouseTo(TPoint screen) { hand_.MoveTo(screen); }

void TPlayHarness::Click(int32_t button, int32_t shift) { hand_.Click(button, shift); }

TFishka* TPlayHarness::Held() { return HeldFishka(Session); }

TFishka* TPlayHarness::TrayPiece(size_t i) {
  return i < Play.TStack.size() ? FishkaAt(Session, Play.TStack[i]) : nullptr;
}

bool TPlayHarness::TakeTrayPiece(size_t i) { return zv::TakeTrayPiece(Session, hand_, i); }

// Right button; shift 1 turns the other way. True only means a click was made while holding, not
// that the type changed.
bool TPlayHarness::Turn(bool backwards) {
  if (Play.Held < 0) return false;
  Click(1, backwards ? 1 : 0);
  return true;
}

bool TPlayHarness::TurnTo(int32_t type) { return TurnHeldTo(Session, hand_, type); }

bool TPlayHarness::PutAtCorner(TPoint board) { return PutHeldAtCorner(Session, hand_, board); }

// The corner is computed for the held piece's current type, so the placement must belong to that
// rotation.
bool TPlayHarness::PutOnPlacement(const TIntegers& placement) {
  const TFishka* f = Held();
  if (!f || placement.empty()) return false;
  const TFishkaType& type = Geometry.FishkaTypes[f->FishkaType];
  return PutAtCorner(PlacedFishkaCorner(Geometry, type, placement));
}

bool TPlayHarness::TakeBackAt(int32_t frag) {
  if (Play.Held >= 0) return false;
  MouseTo(FragScreenCentre(frag));
  Click();
  return Play.Held >= 0;
}

bool TPlayHarness::ReturnToTray(int32_t x) { return ReturnHeldToTray(Session, hand_, x); }

// Pixel position is the cell's origin. Only the cell's frags that the level lists get the new
// owner. The piece is not put in the tray stack.
int32_t TPlayHarness::LayWholeCellPiece(int32_t type, int32_t row, int32_t column) {
  TFishka f;
  f.FishkaType = type;
  f.State = kFishkaOnBoard;
  f.X = column * kCellSize;
  f.Y = row * kCellSize;
  SizeFishkaToPicture(Session, f);
  const int32_t index = static_cast<int32_t>(Play.Fishkas.size());
  Play.Fishkas.push_back(f);
  for (int32_t kind = 0; kind < kFragsPerCell; ++kind) {
    const int32_t i = LevelFragIndex(Level, FragNumber(row, column, kind));
    if (i >= 0 && static_cast<size_t>(i) < Level.FragOwner.size()) Level.FragOwner[static_cast<size_t>(i)] = index;
  }
  return index;
}

// Uses the level's offsets and current scroll, so the result changes as the board scrolls.
TPoint TPlayHarness::FragScreenCentre(int32_t frag) const {
  return BoardToScreen(FragCentre(frag), {Level.DeltaX, Level.DeltaY, Level.CurrentY});
}

}  // namespace zv
