// The hints over play: the first time a player meets a bonus gem, a big gem or a shadow piece
// on the tray, play pauses under a short explanation (when the player's options show hints).
// Each hint is shown once per player; the set of hints shown is kept with the player.
#include "game/play/session/play_session.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"

namespace zv {

namespace {

struct THint {
  uint8_t Bit;       // in the player's hints-shown set
  const char* Form;
};
constexpr THint kBonusGemHint{0, "WHintBonusFishka"};
constexpr THint kBigGemHint{1, "WHintBigBonusFishka"};
constexpr THint kShadowHint{2, "WHintShadowFishka"};

// The hint a tray piece calls for, or none.
const THint* HintFor(const TFishka& f) {
  if (f.BonusGem == kBigBonusGem) return &kBigGemHint;
  if (f.BonusGem == kBonusGem) return &kBonusGemHint;
  if (f.Shadow) return &kShadowHint;
  return nullptr;
}

}  // namespace

bool ShowPlayHint(TScreenFlow& flow) {
  TPlaySession& s = flow.Session;
  TPlayer& player = s.Game.Player;
  if (!player.ShowHints || s.Game.PlaySource == kPlayFromEditor || s.Play.CompleteAt != 0) return false;
  // The piece must be wholly on the screen for the player to see what the hint speaks of.
  for (int32_t index : s.Play.TStack) {
    const TFishka* f = FishkaAt(s, index);
    if (f == nullptr || !(f->PosX + f->Width <= kTrayEntryX)) break;
    const THint* hint = HintFor(*f);
    if (hint == nullptr || (player.HintsShowed & (1u << hint->Bit)) != 0) continue;
    player.HintsShowed = static_cast<uint8_t>(player.HintsShowed | (1u << hint->Bit));
    flow.PauseGame();
    flow.Game.Game.GameState = kStateModal;
    flow.RebuildPlayBackground();
    flow.Game.Ui.ShowModal(hint->Form);
    return true;
  }
  return false;
}

}  // namespace zv
