// The level being played or edited (TLevel), its zones (TZon) and the per-zone-number
// statuses (TZonStatus), with the level's kinds and zone states.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lists.h"
#include "game/geometry/frag_numbers.h"

namespace zv {

// TLevel.Kind: what the level file's "Type" says.
enum TLevelKind : uint8_t {
  kLevelClassic = 0,
  kLevelStacker = 1,
  kLevelUnknownType = 2,  // the file gives no known type (older layout)
  kLevelBonus = 3,
};

// TZon.State.
enum TZonState : uint8_t {
  kZonResting = 0,
  kZonGone = 2,         // completed and faded out
  kZonFalling = 3,
  kZonWaitingToFall = 4,  // FallStart is when it starts
  kZonLost = 5,         // a bonus zone that left the board, fading out
};

// One part of a zone's vanishing animation: from StartAt on, the zone's outline is drawn
// turning by Angle degrees while it widens and fades. Frag, X and Y are kept from the stored
// layout (the part's frag and its place in the zone).
struct TZonPart {
  int32_t Frag = 0;
  int32_t StartAt = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Angle = 0;
};

inline constexpr uint8_t kOpaque = 255;
inline constexpr int32_t kZonFallAccel = 1000;  // pixels per second², on load
inline constexpr int32_t kFallDuration = 1000;

// A zone: a region of the level that the player fills with pieces.
struct TZon {
  double X = 0;  // position on the board in pixels (Stacker and bonus zones move)
  double Y = 0;
  int32_t FFrag = 0;  // anchor frag; Frags are relative to its cell
  int32_t Width = 0;  // bonus zones: size of the frag box in pixels
  int32_t Height = 0;
  int32_t FragsCount = 0;
  TIntegers Frags;       // frag number − FFrag + kind of FFrag
  TIntegers BoardFrags;  // bonus level: current absolute frag numbers
  TIntegers Riders;      // indices of the pieces lying on the zone
  TPoints Outline;
  TIntegers BottomFrags;  // relative frags with no frag of the zone at +92
  uint8_t State = kZonResting;
  int32_t Tag = -1;  // index of the zone's object in the engine's zone-object list
  double FallFromY = 0;
  int32_t FallSpeed = 0;  // pixels per second
  int32_t FallAccel = kZonFallAccel;
  int32_t FallStart = -1;  // start time of the fall step, -1 when none
  int32_t FallDuration = kFallDuration;
  TPoints OutlineA;
  TPoints OutlineB;
  std::vector<TZonPart> Parts;
  double FallY = 0;  // target y of the fall
  int32_t FragImage = 0;  // picture variant of the zone's frag pictures (1..11)
  uint8_t IsCreature = 0;
  uint8_t Alpha = kOpaque;
};
using TZons = std::vector<TZon>;

// One per zone number.
struct TZonStatus {
  uint8_t Complete = 0;
  uint8_t Rewarded = 0;
  int32_t FreeCount = 0;
  int32_t FragsCount = 0;  // frags of the zone when the level was set up
  int32_t LastFree = -1;   // last free frag found (bonus effects go there)
  uint8_t CanFall = 0;
  TIntegers Frags;   // the zone's absolute frag numbers
  TIntegers Bottom;  // its frags with no frag of the same zone directly below
  uint8_t Pushed = 0;
  uint8_t IsShadow = 0;  // holds the frags added by shadow pieces
};
using TZonStatuses = std::vector<TZonStatus>;

// Stacker creature rectangle within its picture.
struct TCreatureRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TCreatureRect&, const TCreatureRect&) = default;
};

// Tray fill factors of AddFishka's period.
inline constexpr double kAddPeriodFast = 0.3;
inline constexpr double kAddPeriodNormal = 1.0;
inline constexpr double kAddPeriodSlow = 1.5;

// The one level being played or edited. Frags, FragZones and FragOwner run in parallel.
struct TLevel {
  int32_t TrackSpeed = 0;  // tray conveyor, pixels per second
  int32_t ZonesSpeed = 0;  // bonus level: falling speed of zones
  int32_t ZonesCount = 0;  // bonus level: zones to complete
  int32_t ZonesLeft = 0;
  int32_t TimerLevel = 0;  // bonus level: time limit, milliseconds
  int32_t TimeLeft = 0;    // bonus level: seconds left, for the display
  int32_t AddFishka = 0;   // period between two new pieces, milliseconds
  double AddPeriodFactor = kAddPeriodNormal;
  TIntegers Frags;  // frag numbers of the level, sorted ascending on load
  TIntegers FragZones;  // zone number of each entry of Frags
  TIntegers FragZonesCopy;  // FragZones in the file's order
  TZonStatuses ZonesStatus;  // one per zone number
  uint8_t ZonesHigh = 0;
  TIntegers ZonesWeights;  // bonus level: weight per fishka type for falling zones
  TIntegers FishkaWeights;  // weight per fishka type for new pieces; empty: none
  TIntegers CurrentWeights;
  TIntegers CrowdCounts;
  TIntegers FragOwner;  // piece covering each entry of Frags, or -1
  uint16_t TimerLose = 0;    // milliseconds a full tray is tolerated
  uint16_t DropSection = 0;  // milliseconds the drop section stays closed
  uint8_t PictureInFolder = 0;  // 1: background is a file of the level folder; 0: in the pack
  int32_t PictureId = 0;
  std::string PictureName;
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  t_Strings Pictures;
  uint8_t Flag = 0;  // cleared on load
  int32_t DeltaX = 0;
  int32_t DeltaY = 0;
  int32_t InsetX = 6;
  int32_t InsetY = 7;
  TIntegers OuterFrags;  // frags beside the level that are not in it
  double TimeShadowFishka = 0;  // probability that a new piece is a shadow piece
  double TimeBonusFishka = 0;   // probability that a new piece carries a bonus gem
  int32_t GridColor = 0;
  uint8_t GridAlpha = 0;
  TZons Zons;
  int32_t CurrentY = 0;  // vertical scroll, pixels
  uint8_t Kind = kLevelUnknownType;
  std::string Title;
  std::string Music;
  std::string Creature;  // Stacker: creature picture, or empty
  TCreatureRect CreatureRect;
  int32_t Gold = 0;     // bonus level: gold for completing it
  int32_t AddZona = 0;  // bonus level: period between two new falling zones, milliseconds
  int32_t FragsInLevel = 0;
  bool AllZonesComplete = false;  // the all-zones-complete flag
};

// Index of a board frag in the level's Frags, or -1 (a linear search: Frags is not kept
// sorted once shadow pieces add frags).
int32_t LevelFragIndex(const TLevel& level, int32_t frag);

// Empties the level's board lists and zones as "clearing a level" does (Frags, FragZones,
// FragZonesCopy, Zons with their frags, FishkaWeights, ZonesStatus, FragOwner, OuterFrags,
// the picture list). The pieces, the tray and the engine's flags are cleared by the play
// fields' own ClearPlay.
void ClearLevelLists(TLevel& level);

}  // namespace zv
