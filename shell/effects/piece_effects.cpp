// Keeping the pieces' gem and smoulder effects in step with the pieces, and drawing them.
#include "shell/effects/piece_effects.h"

#include <algorithm>

#include "game/play/session/play_session.h"
#include "shell/effects/effects_manager.h"

namespace zv {

namespace {

const char* GemEffectFile(TBonusGem gem) {
  switch (gem) {
    case kBonusGem: return kPieceGemEffect;
    case kBigBonusGem: return kPieceBigGemEffect;
    default: return nullptr;
  }
}

}  // namespace

// Looks the file up among the templates and reads it only on the first request; a failed read is
// stored as none too, so later calls return none at once without reading or logging again. Each
// piece gets its own clone, started at the given tick.
std::unique_ptr<IScreenEffect> TPieceEffects::Make(const std::string& file, int32_t tick) {
  auto found = templates_.find(file);
  if (found == templates_.end())
    found = templates_.emplace(file, manager_.LoadEffectFile(file, "Error PieceEffects:")).first;
  // Returns none, and the caller keeps none, when the file could not be read or the clone fails.
  if (found->second == nullptr) return nullptr;
  std::unique_ptr<IScreenEffect> effect = found->second->Clone();
  if (effect == nullptr) return nullptr;
  effect->SetStartTime(tick);
  effect->Start();
  return effect;
}

// Only what changed is made or dropped, so an effect that goes on from frame to frame keeps
// running rather than starting over.
void TPieceEffects::Sync(TCarried& carried, const TFishka& f, int32_t tick) {
  // A change of gem kind, big to small for instance, replaces the sparkle; a gem with no effect
  // file (no gem) just drops it.
  if (carried.Gem != f.BonusGem) {
    carried.Gem = f.BonusGem;
    const char* file = GemEffectFile(f.BonusGem);
    carried.GemEffect = file != nullptr ? Make(file, tick) : nullptr;
  }
  // The smoulder is made once when burning starts and kept while it lasts; it goes as soon as the
  // piece stops burning.
  if (f.Burning && carried.Smoulder == nullptr)
    carried.Smoulder = Make(kPieceSmoulderEffect, tick);
  else if (!f.Burning)
    carried.Smoulder.reset();
  // Kept so that Draw places the fires at the points they were made for.
  carried.FirePoints = f.BurnPoints;
  for (size_t k = 0; k < carried.Fires.size(); ++k) {
    // A slot burns only if the rules attach an element effect to it and the piece has a fire point
    // for it. For example, with two burn points and all slots attached, slots 0 and 1 get fires
    // and slot 2 gets none.
    const bool attached = f.ElementEffects[k] && k < f.BurnPoints.size();
    if (attached && carried.Fires[k] == nullptr)
      carried.Fires[k] = Make(kPieceFireEffect, tick);
    else if (!attached)
      carried.Fires[k].reset();
  }
}

std::vector<IScreenEffect*> TPieceEffects::EffectsOf(const TCarried& carried) {
  std::vector<IScreenEffect*> effects;
  for (const auto& fire : carried.Fires)
    if (fire != nullptr) effects.push_back(fire.get());
  for (IScreenEffect* effect : {carried.Smoulder.get(), carried.GemEffect.get()})
    if (effect != nullptr) effects.push_back(effect);
  return effects;
}

// No play session means no level: every piece's effects go, and a pause left over is forgotten.
void TPieceEffects::Tick(const TPlaySession* play, int32_t tick) {
  if (play == nullptr) {
    pieces_.clear();
    paused_ = false;
    return;
  }
  if (paused_) return;
  const TFishkas& fishkas = play->Play.Fishkas;
  // Growing adds pieces with no effects, and shrinking drops the last ones. Only PieceRemoved
  // keeps the places in step when a piece leaves from the middle, so it must come before the next
  // Tick.
  pieces_.resize(fishkas.size());
  for (size_t i = 0; i < fishkas.size(); ++i) {
    TCarried& carried = pieces_[i];
    Sync(carried, fishkas[i], tick);
    for (IScreenEffect* effect : EffectsOf(carried)) effect->Tick(tick);
  }
}

void TPieceEffects::PieceRemoved(int32_t index) {
  // An index outside the list is ignored.
  if (index >= 0 && static_cast<size_t>(index) < pieces_.size()) pieces_.erase(pieces_.begin() + index);
}

void TPieceEffects::Resume(int32_t pausedMs) {
  if (!paused_) return;
  paused_ = false;
  // With no paused time the clocks stand where they are; the flag is still cleared.
  if (pausedMs <= 0) return;
  for (TCarried& carried : pieces_)
    for (IScreenEffect* effect : EffectsOf(carried)) effect->ShiftClock(pausedMs);
}

void TPieceEffects::Draw(int32_t piece, TPoint corner, TPoint centre, uint8_t alpha, const std::string& dest) const {
  if (piece < 0 || static_cast<size_t>(piece) >= pieces_.size()) return;
  const TCarried& carried = pieces_[static_cast<size_t>(piece)];
  // Each fire is drawn at the piece's corner plus its fire point. The loop stops at the shorter of
  // the slots and the stored points. The manager takes the position as y, then x.
  for (size_t k = 0; k < carried.Fires.size() && k < carried.FirePoints.size(); ++k)
    if (carried.Fires[k] != nullptr)
      manager_.DrawKelParticleEffect(*carried.Fires[k], dest, {}, alpha, std::nullopt,
                                     corner.Y + carried.FirePoints[k].Y, corner.X + carried.FirePoints[k].X);
  // The smoulder under the gem's glint, as the fire is on the piece and the gem on top.
  for (const IScreenEffect* effect : {carried.Smoulder.get(), carried.GemEffect.get()})
    if (effect != nullptr)
      manager_.DrawKelParticleEffect(*effect, dest, {}, alpha, std::nullopt, centre.Y, centre.X);
}

int32_t TPieceEffects::Running() const {
  int32_t count = 0;
  // Counts the effects that exist now, so it matches what Draw would draw.
  for (const TCarried& carried : pieces_) count += static_cast<int32_t>(EffectsOf(carried).size());
  return count;
}

int32_t TPieceEffects::Fires(int32_t piece) const {
  if (piece < 0 || static_cast<size_t>(piece) >= pieces_.size()) return 0;
  const auto& fires = pieces_[static_cast<size_t>(piece)].Fires;
  // Counts the slots that hold a running fire, not the piece's fire points.
  return static_cast<int32_t>(std::count_if(fires.begin(), fires.end(), [](const auto& f) { return f != nullptr; }));
}

bool TPieceEffects::HasGemEffect(int32_t piece) const {
  return piece >= 0 && static_cast<size_t>(piece) < pieces_.size() && pieces_[static_cast<size_t>(piece)].GemEffect != nullptr;
}

bool TPieceEffects::HasSmoulder(int32_t piece) const {
  return piece >= 0 && static_cast<size_t>(piece) < pieces_.size() && pieces_[static_cast<size_t>(piece)].Smoulder != nullptr;
}

}  // namespace zv
