// Pieces in play (TFishka) with their states, the free regions of the board (TLocation),
// and the engine's play fields: the piece list, the tray order, the held piece and the
// timers and flags of the level in play.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/lists.h"
#include "game/geometry/frag_numbers.h"
#include "game/levels/level_model.h"

namespace zv {

// TFishka.State.
enum TFishkaState : uint8_t {
  kFishkaInTray = 0,
  kFishkaOnBoard = 1,
  kFishkaHeld = 2,
  kFishkaMoving = 4,
  kFishkaOnVanishingZon = 5,
  kFishkaOnFallingBonusZon = 6,
  kFishkaFallingWithZon = 7,
  kFishkaCarriedAway = 8,  // on a lost bonus zone
};

// TFishka.ArriveAction: what a finished move makes of the piece.
enum TArriveAction : uint8_t {
  kArriveInTray = 0,
  kArriveOnBoard = 1,
  kArriveRemoved = 5,
};

// The bonus gem a piece carries (its particle effect lives in the effects manager).
enum TBonusGem : uint8_t {
  kNoBonusGem = 0,
  kBonusGem = 1,     // "efBonusGem.xml"
  kBigBonusGem = 2,  // "efBigBonusGem.xml"
};

inline constexpr uint8_t kShadowFishkaAlpha = 220;
inline constexpr int32_t kElementEffectSlots = 4;

// A piece in play.
struct TFishka {
  int32_t X = 0;  // tray or held: screen pixels; on the board: board pixels
  int32_t Y = 0;
  int32_t FishkaType = 0;
  uint8_t State = kFishkaInTray;
  uint8_t ArriveAction = kArriveInTray;
  double PosX = 0;
  double PosY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  double TargetX = 0;
  double TargetY = 0;
  int32_t MoveEnd = 0;
  TBonusGem BonusGem = kNoBonusGem;
  std::array<bool, kElementEffectSlots> ElementEffects{};  // element effects attached
  TPoints BurnPoints;
  int32_t SparkleEnd = -1;
  uint8_t Shadow = 0;
  int32_t BurnAt = 0;
  uint8_t Burning = 0;
  uint8_t Alpha = kOpaque;
  int32_t FallFromY = 0;
  int32_t FallTargetY = 0;
  int32_t FallDuration = kFallDuration;
  int32_t FallStart = -1;
  uint8_t Scored = 0;
};
using TFishkas = std::vector<TFishka>;

// A free region: level frags with no piece on them, connected by shared edges.
struct TLocation {
  TIntegers Frags;  // in discovery order, the first being the seed
  int32_t Count = 0;
  int32_t TopY = 0;  // smallest drawing y of its frags
};
using TLocations = std::vector<TLocation>;

inline constexpr size_t kPlacementSize = 250;

// The engine's game fields beside TGame: the pieces and the play timers. Times are absolute
// ticks; 0 (or -1 where said) means "not running".
struct TPlayFields {
  TFishkas Fishkas;
  TIntegers TStack;  // tray order, indices into Fishkas, left to right
  int32_t Held = -1;            // piece on the mouse, -1 for none
  int32_t EditorFishka = -1;    // piece under the level editor's brush
  int32_t Now = 0;
  int32_t LastTick = 0;
  int32_t NearLoseSince = 0;
  bool NearLose = false;  // the tray is full
  bool DropOpen = true;   // the drop section is open
  int32_t CompleteAt = 0;
  int32_t RedrawAt = 0;
  int32_t ZonesCheckAt = 0;
  std::array<bool, 3> ElementAvailable{};  // fire, air, water power above 0
  bool Fits = false;  // result of the last fit test of the held piece
  std::array<int32_t, kPlacementSize> Placement{};  // frags under the held piece's frags
  int32_t ExtraPieces = 0;
  int32_t ExtraPeriod = 0;
  int32_t SpeedBoost = 0;
  TIntegers ZoneObjects;  // per-zone objects, by index
  int32_t NextHintAt = 0;
  int32_t NextStackerHintAt = 0;
  int32_t FirstPutAt = 0;
  bool ShowSaveButton = false;
  int32_t ForcedNextType = -1;  // a forced next piece type, -1 when none is pending
  int32_t BiggestLocation = -1;  // largest free region's Count, -1 when none
};

// Clearing the play state of a level: no pieces, empty tray, nothing held, not near losing,
// the drop section open, no forced next type.
void ClearPlay(TPlayFields& play);

// Clearing a level: the level's lists (ClearLevelLists) and the play state (ClearPlay).
// Unloading the level's background and creature pictures is the screen's part.
void ClearLevel(TLevel& level, TPlayFields& play);

}  // namespace zv
