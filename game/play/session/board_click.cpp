// Mouse clicks on the game screen: turning the held piece, the element buttons, the tray,
// the drop section, taking pieces back and putting the held piece down.
#include "core/lists.h"
#include "game/play/bonuses/bonus_level.h"
#include "game/play/tray/drop_section.h"
#include "game/play/session/game_tick.h"
#include "game/play/board/placing.h"
#include "game/play/board/shadow_fishka.h"
#include "game/play/tray/tray.h"

namespace zv {

// Only the playing state takes clicks. The position is read from s.Extra.Mouse, not passed in, so
// the mouse must be moved there before the click.
void BoardClick(TPlaySession& s, int32_t button, int32_t shift) {
  if (s.Game.GameState != kStatePlaying) return;
  const TPoint m = s.Extra.Mouse;
  const bool held = s.Play.Held >= 0;
  // A right click only turns a held piece and does nothing with an empty hand. Bit 0 of shift
  // picks the turning direction passed to TurnHeld.
  if (button == 1) {
    if (!held) return;
    s.Host.PlaySound("Rotate");
    TurnHeld(s, (shift & 1) != 0);
    return;
  }
  if (button != 0) return;

  // The element buttons are tested before the tray and the board. In editor play and bonus levels
  // they are skipped, so such a click falls through to the areas below.
  if (s.Game.PlaySource != kPlayFromEditor && s.Game.PlaySource != kPlayBonusLevel) {
    const std::pair<TRect, int32_t> buttons[] = {{kFireButtonRect, kElementFire},
                                                 {kWaterButtonRect, kElementWater},
                                                 {kAirButtonRect, kElementAir}};
    for (const auto& [rect, element] : buttons)
      if (PointInRect(rect, m)) {
        s.Host.UseElementPower(element);
        return;
      }
  }

  if (PointInRect(kTrayRect, m)) {
    if (!held) {
      // An empty hand takes a tray piece unless the click lies over the save or add button
      // rectangles that BeginPlay read.
      if (!PointInRect(s.Extra.SaveButton, m) && !PointInRect(s.Extra.AddButton, m))
        TakeFishka(s, -1);
    } else {
      PutFishkaBackInSteck(s);
      s.Host.RedrawAll();
    }
    return;
  }

  if (!held) {
    // With the drop section closed, the earth pick-up area gives back the dropped piece. If that
    // take fails, the click goes on to the take-back below.
    if (!s.Play.DropOpen && PointInRect(kEarthPickUpRect, m) && TakeFromDropPlase(s)) return;
    if (IsBonusLevelPlay(s))
      TakeFromFallinZon(s);
    else
      TakeBack(s);
    return;
  }

  if (s.Play.DropOpen && PointInRect(kDropSectionRect, m)) {
    PutOnDropPlase(s);
    return;
  }
  // The put-down rule is chosen in this order: a bonus level's falling zone, then a shadow piece,
  // then a plain piece. A refused put only plays "NoPlase".
  bool put = false;
  if (IsBonusLevelPlay(s))
    put = PutFishkaOnFallinZon(s);
  else if (HeldFishka(s)->Shadow)
    put = PutShadowOnLevel(s);
  else
    put = PutFishkaOnLevel(s);
  if (!put) s.Host.PlaySound("NoPlase");
}

}  // namespace zv
