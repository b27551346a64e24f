// One player of the players file: the `Player` element's children and the player record
// (TPlayer) they hold — the progress and counters of both modes, the hint flags, the powers
// and amulets of each mode, the nine episode maps, the pieces on the map and a level saved
// in progress of each mode. Values missing from the file keep their defaults; lists whose
// count disagrees with the numbers after it read only the numbers present.
#pragma once

#include <cstdint>

#include "core/xml/xml.h"
#include "game/player_model.h"

namespace zv {

// The episode maps the file keeps, each as kMapColumns × kMapRows numbers.
inline constexpr int32_t kStoredMaps = 9;

// Reads the player element into the record (its name aside): every value with its default;
// then the values of the mode `rezim` (1 Classic, 2 Stacker) become the play values.
void ReadPlayerElement(const TKelXMLTag& player, TPlayer& record, int32_t rezim);
// Writes the record into the player element: the play values go into the mode `rezim`
// first; `CurrentState`, each mode's saved level, the powers, amulets, maps and pieces on
// the map replace the element's children of those names (appended in that order); children
// of other names are kept.
void WritePlayerElement(TKelXMLTag& player, TPlayer& record, int32_t rezim);
// The children of a new player as the first players file writes it: `CurrentState` with the
// levels, episodes, scores, gold and the two flags, and the Classic powers.
void WriteNewPlayerElement(TKelXMLTag& player, const TPlayer& record);

}  // namespace zv
