// The particle effects that pieces carry in the tray and in the hand: the sparkle of a bonus
// gem ("efBonusGem.xml", "efBigBonusGem.xml"), and for a burning piece the smoulder at its
// middle ("efSmoulderFishka2x1.xml", for every piece size) and a fire at each of its fire
// points ("efFlameFishka.xml", one per element effect the rules attach). The rules only say
// that a piece has a gem or burns where; this keeps one running effect for each, made when
// the piece gets it and dropped when the gem pays out, the fire goes out or the piece leaves
// the game.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "game/fishka_model.h"
#include "shell/effects/screen_effect.h"

namespace zv {

struct TPlaySession;
class TEffectsManager;

inline constexpr const char* kPieceGemEffect = "efBonusGem.xml";
inline constexpr const char* kPieceBigGemEffect = "efBigBonusGem.xml";
inline constexpr const char* kPieceSmoulderEffect = "efSmoulderFishka2x1.xml";
inline constexpr const char* kPieceFireEffect = "efFlameFishka.xml";

class TPieceEffects {
public:
  explicit TPieceEffects(TEffectsManager& manager) : manager_(manager) {}

  // Brings the effects in line with the pieces of the level in play (none: every effect
  // goes) and ticks them; nothing while play is paused.
  void Tick(const TPlaySession* play, int32_t tick);
  // A piece left the game: its effects go, and those of the pieces after it move down one
  // place with them.
  void PieceRemoved(int32_t index);
  // Play paused: the effects stand still until Resume, which moves their clocks on by the
  // time play was paused.
  void Pause() { paused_ = true; }
  void Resume(int32_t pausedMs);
  // Draws the effects of one piece whose top-left corner and centre on the screen are given,
  // with the piece's alpha (a burning piece fading out takes its fire with it): the fires at
  // the fire points, then the smoulder and the gem at the centre.
  void Draw(int32_t piece, TPoint corner, TPoint centre, uint8_t alpha, const std::string& dest) const;

  // Effects running now (gems, smoulders and fires together).
  int32_t Running() const;
  bool HasGemEffect(int32_t piece) const;
  bool HasSmoulder(int32_t piece) const;
  // Fires running on a piece.
  int32_t Fires(int32_t piece) const;

private:
  struct TCarried {
    TBonusGem Gem = kNoBonusGem;
    std::unique_ptr<IScreenEffect> GemEffect;
    std::unique_ptr<IScreenEffect> Smoulder;
    std::array<std::unique_ptr<IScreenEffect>, kElementEffectSlots> Fires;
    TPoints FirePoints;  // the piece's fire points, as the fires were last kept in step
  };
  // Every effect of a piece, the fires first (the order they are drawn in).
  static std::vector<IScreenEffect*> EffectsOf(const TCarried& carried);
  std::unique_ptr<IScreenEffect> Make(const std::string& file, int32_t tick);
  void Sync(TCarried& carried, const TFishka& f, int32_t tick);

  TEffectsManager& manager_;
  std::vector<TCarried> pieces_;  // by the piece's index in the play's list
  // Each file is read once and copied for every piece; a file that could not be read is
  // kept as none, so that it is logged once and not read again every frame.
  std::map<std::string, std::unique_ptr<IScreenEffect>> templates_;
  bool paused_ = false;
};

}  // namespace zv
