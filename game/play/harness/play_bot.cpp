// The bot: candidate places for every tray piece in every rotation, scored so that it avoids
// leaving regions no piece of the level can fill, then taken, turned and put with the mouse.
#include "game/play/harness/play_bot.h"

#include <algorithm>
#include <cmath>

#include "core/lists.h"
#include "game/geometry/board_transform.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/placing.h"

namespace zv {

namespace {

constexpr double kDeadRegion = -1000;  // a region left that nothing can fill
constexpr double kFillsRegion = 50;    // the piece fills its region exactly
constexpr double kPerNewRegion = -5;

struct TCandidate {
  int32_t Piece = -1;  // index in Fishkas
  int32_t Type = -1;
  TIntegers Placement;
  TPoint Corner;  // board pixels of the piece's top-left corner when put
  double Score = -1e300;
};

TIntegers RotationsOf(const TFishkaTypes& types, int32_t type) {
  TIntegers chain;
  for (int32_t t = type; t >= 0 && !ContainsInteger(t, chain) && chain.size() <= types.size();
       t = NextRotation(types, t))
    chain.push_back(t);
  return chain;
}

// Every type some piece of the level can be turned to: the rotations of weighted types.
TIntegers UsableTypes(const TPlaySession& s) {
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  TIntegers usable;
  for (size_t t = 0; t < types.size() && t < s.Level.FishkaWeights.size(); ++t) {
    if (s.Level.FishkaWeights[t] <= 0) continue;
    for (int32_t r : RotationsOf(types, static_cast<int32_t>(t)))
      if (!ContainsInteger(r, usable)) usable.push_back(r);
  }
  return usable;
}

// The connected parts of a set of frags.
std::vector<TIntegers> Components(const TIntegers& frags) {
  TFragSet left(frags);
  std::vector<TIntegers> parts;
  for (int32_t seed : frags) {
    if (!left.Has(seed)) continue;
    TIntegers part{seed};
    left.Remove(seed);
    for (size_t i = 0; i < part.size(); ++i)
      for (int32_t n : FragNeighbours(part[i]))
        if (n >= 0 && left.Has(n)) {
          left.Remove(n);
          part.push_back(n);
        }
    parts.push_back(std::move(part));
  }
  return parts;
}

bool Fillable(TPlaySession& s, const TIntegers& region, const TIntegers& usable) {
  const TFragSet set(region);
  TIntegers placement;
  for (int32_t t : usable) {
    if (s.Geometry.FishkaTypes[t].FragsCount > static_cast<int32_t>(region.size())) continue;
    if (CanPutFishkaOnLocation(s, region, set, t, true, placement)) return true;
  }
  return false;
}

double Evaluate(TPlaySession& s, const TIntegers& region, const TIntegers& placement,
                const TIntegers& usable) {
  TIntegers rest;
  for (int32_t f : region)
    if (!ContainsInteger(f, placement)) rest.push_back(f);
  double score = static_cast<double>(placement.size());
  if (rest.empty()) return score + kFillsRegion;
  for (const TIntegers& part : Components(rest)) {
    score += kPerNewRegion;
    if (!Fillable(s, part, usable)) score += kDeadRegion;
  }
  return score;
}

// Whether a piece lying at the corner can be clicked there: its centre on the board area.
bool Reachable(const TPlaySession& s, const TFishka& f, TPoint corner) {
  const TPoint screen = BoardToScreen(corner, {s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY});
  const TPoint centre{screen.X + f.Width / 2, screen.Y + f.Height / 2};
  return centre.X > kDropSectionRect.Right + 2 && centre.X < 800 &&
         centre.Y > kTrayLine + 1 && centre.Y < 600 && !PointInRect(kDropSectionRect, centre);
}

void BoardCandidates(TPlaySession& s, int32_t piece, const TIntegers& usable,
                     TCandidate& best) {
  const TFishka& f = s.Play.Fishkas[piece];
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  // The free regions, and each region cut down to each zone, so that pieces that keep to a
  // zone are found too.
  std::vector<TIntegers> areas;
  for (const TLocation& l : s.Game.Locations) {
    areas.push_back(l.Frags);
    std::vector<TIntegers> byZone;
    TIntegers zones;
    for (int32_t frag : l.Frags) {
      const int32_t i = LevelFragIndex(s.Level, frag);
      const int32_t zone = i >= 0 ? s.Level.FragZones[i] : -1;
      int32_t at = IndexOfInteger(zones, zone);
      if (at < 0) {
        zones.push_back(zone);
        byZone.emplace_back();
        at = static_cast<int32_t>(zones.size()) - 1;
      }
      byZone[at].push_back(frag);
    }
    if (byZone.size() > 1)
      for (TIntegers& z : byZone) areas.push_back(std::move(z));
  }
  TIntegers placement;
  for (int32_t type : RotationsOf(types, f.FishkaType)) {
    TFishka turned = f;
    turned.FishkaType = type;
    SizeFishkaToPicture(s, turned);
    for (size_t a = 0; a < areas.size(); ++a) {
      if (!CanPutFishkaOnLocation(s, areas[a], type, true, placement)) continue;
      const TPoint corner = PlacedFishkaCorner(s.Geometry, types[type], placement);
      if (!Reachable(s, turned, corner)) continue;
      // Score against the whole free region the placement lies in.
      const TIntegers* region = &areas[a];
      for (const TLocation& l : s.Game.Locations)
        if (ContainsInteger(placement[0], l.Frags)) region = &l.Frags;
      const double score = Evaluate(s, *region, placement, usable);
      if (score > best.Score) best = {piece, type, placement, corner, score};
    }
  }
}

void FallingZoneCandidates(TPlaySession& s, int32_t piece, TCandidate& best) {
  const TFishka& f = s.Play.Fishkas[piece];
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  TIntegers placement;
  for (size_t zi = 0; zi < s.Level.Zons.size(); ++zi) {
    const TZon& z = s.Level.Zons[zi];
    if (z.State != kZonFalling || z.BoardFrags.empty() || z.Y < 0) continue;
    const TIntegers owners = zi < s.Extra.ZoneOwners.size() ? s.Extra.ZoneOwners[zi]
                                                                     : TIntegers{};
    TIntegers free;
    for (size_t i = 0; i < z.BoardFrags.size(); ++i)
      if (i >= owners.size() || owners[i] == -1) free.push_back(z.BoardFrags[i]);
    for (int32_t type : RotationsOf(types, f.FishkaType)) {
      if (!CanPutFishkaOnLocation(s, free, type, false, placement)) continue;
      TPoint corner = PlacedFishkaCorner(s.Geometry, types[type], placement);
      corner.X += static_cast<int32_t>(std::lround(z.X));
      corner.Y += static_cast<int32_t>(std::lround(z.Y));
      TFishka turned = f;
      turned.FishkaType = type;
      SizeFishkaToPicture(s, turned);
      if (!Reachable(s, turned, corner)) continue;
      // Lower zones leave first: cover them first; a piece that covers a zone is best.
      double score = static_cast<double>(placement.size()) + z.Y / 35.0;
      if (placement.size() == free.size()) score += kFillsRegion;
      if (score > best.Score) best = {piece, type, placement, corner, score};
    }
  }
}

bool Takeable(const TFishka& f) {
  const TPoint centre{f.X + f.Width / 2, f.Y + f.Height / 2};
  return f.State == kFishkaInTray && !f.Burning && PointInRect(kTrayRect, centre);
}

bool DropHeld(TPlaySession& s, TPlayerHand& hand, TBotResult& result) {
  if (!DropHeldPiece(s, hand)) return false;
  ++result.PiecesDropped;
  return true;
}

}  // namespace

bool BotMove(TPlaySession& s, TPlayerHand& hand, TBotResult& result) {
  const bool bonus = IsBonusLevelPlay(s);
  const TIntegers usable = UsableTypes(s);
  TCandidate best;
  auto consider = [&](int32_t piece) {
    if (bonus)
      FallingZoneCandidates(s, piece, best);
    else
      BoardCandidates(s, piece, usable, best);
  };

  if (s.Play.Held >= 0) {
    if (!HeldFishka(s)->Shadow) consider(s.Play.Held);
  } else {
    for (int32_t index : s.Play.TStack) {
      const TFishka& f = s.Play.Fishkas[index];
      if (Takeable(f) && !f.Shadow) consider(index);
    }
  }

  if (best.Piece >= 0) {
    if (s.Play.Held != best.Piece) {
      const int32_t place = IndexOfInteger(s.Play.TStack, best.Piece);
      if (place < 0 || !TakeTrayPiece(s, hand, static_cast<size_t>(place))) return false;
    }
    if (TurnHeldTo(s, hand, best.Type) && PutHeldAtCorner(s, hand, best.Corner)) {
      ++result.PiecesPut;
      return true;
    }
    // It did not go down after all: back to the tray, or into the bin.
    if (!ReturnHeldToTray(s, hand, kTrayRight - 20)) DropHeld(s, hand, result);
    return false;
  }

  // Nothing fits: a held piece goes back; a shadow piece or a piece that fits nowhere goes
  // into the drop section while it is open.
  if (s.Play.Held >= 0) return ReturnHeldToTray(s, hand, kTrayRight - 20) || DropHeld(s, hand, result);
  if (!s.Play.DropOpen) return false;
  for (size_t i = 0; i < s.Play.TStack.size(); ++i) {
    const TFishka& f = s.Play.Fishkas[s.Play.TStack[i]];
    if (!Takeable(f)) continue;
    if (TakeTrayPiece(s, hand, i)) return DropHeld(s, hand, result);
  }
  return false;
}

bool BotMove(TPlayHarness& h, TBotResult& result) { return BotMove(h.Session, h.Hand(), result); }

double TrayShareCovered(const TPlaySession& s) {
  double covered = 0;
  for (int32_t index : s.Play.TStack) {
    const TFishka& f = s.Play.Fishkas[static_cast<size_t>(index)];
    if (f.State == kFishkaInTray || f.State == kFishkaMoving) covered += f.Width + kTrayGap;
  }
  return std::min(1.0, covered / static_cast<double>(kTrayRight - kTrayLeft));
}

TBotRun::TBotRun(TPlayHarness& h, const TBotLimits& limits) : h_(h), limits_(limits) {
  if (!h_.Started() && !h_.Start()) {
    result_.Reason = "the level did not start";
    done_ = true;
    return;
  }
  start_ = h_.Now();
  nextMove_ = start_;
}

bool TBotRun::Step(int32_t gameMs) {
  const int32_t until = h_.Now() + std::max(gameMs, 1);
  while (!done_ && h_.Now() < until) {
    if (h_.Won() || h_.Lost()) {
      done_ = true;
      break;
    }
    if (h_.Now() - start_ >= limits_.MaxGameMs) {
      result_.Reason = "not won within " + std::to_string(limits_.MaxGameMs / 1000) + " s of play";
      done_ = true;
      break;
    }
    if (h_.Session.Play.TStack.size() > limits_.MaxTrayPieces) {
      result_.Reason = "the tray grew past " + std::to_string(limits_.MaxTrayPieces) + " pieces";
      done_ = true;
      break;
    }
    if (h_.Now() >= nextMove_) {
      // Several moves in a row while pieces fit.
      for (int moves = 0; moves < std::max(limits_.MovesPerThink, 1) && !h_.Won() && !h_.Lost() &&
                          BotMove(h_, result_);
           ++moves) {
      }
      nextMove_ = h_.Now() + limits_.ThinkMs;
    }
    h_.Tick(h_.Now() + std::max(limits_.StepMs, 1));
    const double share = TrayShareCovered(h_.Session);
    result_.FullestTray = std::max(result_.FullestTray, share);
    trayTime_ += share;
    ++ticks_;
  }
  result_.MeanTray = ticks_ > 0 ? trayTime_ / static_cast<double>(ticks_) : 0;
  if (h_.Won() || h_.Lost()) done_ = true;
  result_.Won = h_.Won();
  result_.Lost = h_.Lost();
  result_.GameMs = h_.Now() - start_;
  if (result_.Won) result_.Reason = "won";
  if (result_.Lost) result_.Reason = "lost: the tray stayed full or the time ran out";
  return !done_;
}

TBotResult PlayWithBot(TPlayHarness& h, const TBotLimits& limits) {
  TBotRun run(h, limits);
  while (run.Step(limits.MaxGameMs)) {
  }
  return run.Result();
}

}  // namespace zv
