// The play session: what the rules of play work on. It ties together the geometry, the game
// record, the level, the pieces in play, the game's random generator and the host, and keeps
// the few working values of play that the model records do not hold (the mouse, the timers
// of the tray and of the drop section). Every rule is a free function on a session.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "core/random.h"
#include "game/fishka_model.h"
#include "game/game_state.h"
#include "game/geometry/geometry_tables.h"
#include "game/levels/level_model.h"
#include "game/play/session/play_host.h"

namespace zv {

// Screen areas of the game screen (screen pixels, edges inclusive). The tray starts right of
// the left panel, whose top holds the buttons "More" and "Save": no button lies over the tray,
// where a tall piece would hide under it and a click on the piece would press the button.
inline constexpr TRect kTrayRect{88, 0, 792, 80};
inline constexpr TRect kConveyorRect{85, 80, 795, 87};
inline constexpr TRect kFireButtonRect{1, 217, 85, 311};
inline constexpr TRect kWaterButtonRect{1, 311, 85, 426};
inline constexpr TRect kAirButtonRect{1, 426, 85, 516};
inline constexpr TRect kEarthPickUpRect{0, 91, 83, 174};
inline constexpr TRect kDropSectionRect{0, 80, 83, 195};

inline constexpr int32_t kTrayLine = 80;       // pieces stand on this line
inline constexpr int32_t kTrayLeft = 90;       // left end of the tray's usable span
inline constexpr int32_t kTrayRight = 795;     // right end of the tray's usable span
inline constexpr int32_t kTrayEntryX = 797;    // where a new piece enters
inline constexpr int32_t kOffScreenX = 800;    // from here a piece is outside the screen
inline constexpr int32_t kTrayVisibleX = 790;  // a sliding piece left of this is visible
inline constexpr int32_t kTrayGap = 3;         // space between two pieces on the tray

// The element buttons and the elements they use.
enum TElement : int32_t {
  kElementNone = 0,
  kElementFire = 1,
  kElementWater = 2,
  kElementAir = 3,
};

// What the drop section remembers of the piece dropped into it.
struct TDropSectionState {
  int32_t Type = -1;  // fishka type of the dropped piece, -1 when there is none to take
  bool Shadow = false;
  bool Gem = false;
  int32_t BurnLeft = 0;   // a burning piece's time left, ms; 0 when it was not burning
  int32_t ClosedAt = 0;   // the bin counts as closed from this time
  int32_t OffShowAt = 0;  // when its "off" picture and effect are shown; 0 when shown
};

// Working values of play beside the model records.
// Water4: new triangles that a shadow piece will add beside the level when At passes.
struct TPendingShadow {
  TIntegers Placement;
  int32_t At = 0;
};

struct TPlayExtras {
  TPoint Mouse{400, 300};  // screen position of the mouse
  int32_t Rezim = 1;       // the option `Rezim`: mode of the current campaign
  int32_t LastAddAt = 0;   // when the last piece was added to the tray
  int32_t LastZonaAt = 0;  // bonus level: when the last falling zone was added
  int32_t LastExtraAt = 0;
  double ConveyorOffset = 0;  // texture offset of the conveyor strip, 0..63
  int32_t TakenType = -1;     // the held piece's type when it was taken
  bool CompleteShown = false;  // the level-complete sequence was started
  TPoint HeldSnap;             // where the held piece would lie (board pixels)
  int32_t HeldFitZone = -1;    // bonus level: the falling zone the held piece fits
  TIntegers HintPlacement;     // frags where the held type fits the first free region
  TDropSectionState Drop;
  // Bonus level: for each zone, the piece covering each entry of its BoardFrags, or -1.
  std::vector<TIntegers> ZoneOwners;
  std::vector<TPendingShadow> PendingShadows;
  TRect SaveButton{-1, -1, -2, -2};  // rectangles of "WGame_BSave" and "WGame_BAdd"
  TRect AddButton{-1, -1, -2, -2};
};

struct TPlaySession {
  TPlaySession(const TGeometry& geometry, TGame& game, TLevel& level, TPlayFields& play,
               TRandom& random, TGameHost& host)
      : Geometry(geometry), Game(game), Level(level), Play(play), Random(random), Host(host) {}

  const TGeometry& Geometry;
  TGame& Game;
  TLevel& Level;
  TPlayFields& Play;
  TRandom& Random;
  TGameHost& Host;
  TPlayExtras Extra;
};

// The fishka type record of a type index, or nullptr outside the table.
const TFishkaType* FishkaTypeAt(const TPlaySession& s, int32_t type);
// The piece at an index, or nullptr.
TFishka* FishkaAt(TPlaySession& s, int32_t index);
// The held piece, or nullptr.
TFishka* HeldFishka(TPlaySession& s);

bool IsStackerPlay(const TPlaySession& s);
bool IsBonusLevelPlay(const TPlaySession& s);

// The catalogue entry of an amulet the player owns, or nullptr (an owned name without a
// catalogue entry counts as absent).
const TAmulet* OwnedAmulet(const TGame& game, const std::string& name);

// Gives the piece its type's picture size (the shadow picture for a shadow piece).
void SizeFishkaToPicture(TPlaySession& s, TFishka& f);

// The piece's centre on the screen (pieces on the board are in board pixels).
TPoint FishkaScreenCentre(const TPlaySession& s, const TFishka& f);

// Runs a gameplay operation; a failure inside is logged as "Error " + operation through the
// host and play goes on. Returns false when it failed.
template <class Body>
bool GuardPlay(TPlaySession& s, const char* operation, Body&& body) {
  try {
    body();
    return true;
  } catch (const std::exception&) {
    s.Host.Log(std::string("Error ") + operation);
    return false;
  }
}

// The widget property texts the rules use.
std::string BoolText(bool value);  // "True" / "False"

// Shows the save button ("WGame_BSave" "Visible") when it is waiting for the first
// put-down or take-back of the level.
void ShowSaveButtonIfPending(TPlaySession& s);

}  // namespace zv
