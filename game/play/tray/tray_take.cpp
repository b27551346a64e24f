// Taking a piece from the tray and putting the held piece back into it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/kel_exception.h"
#include "game/play/board/fit_test.h"
#include "game/play/board/placing.h"
#include "game/play/tray/tray.h"

namespace zv {

namespace {

constexpr int32_t kNearEdge = 8;  // a click this close beside a piece still takes it
constexpr int32_t kTrayMoveMs = 100;

bool Contains(const TFishka& f, TPoint p) {
  return p.X >= f.X && p.X < f.X + f.Width && p.Y >= f.Y && p.Y < f.Y + f.Height;
}

// A gap of the tray: free span [Start, End) and the place in TStack of the piece after it.
struct TTrayGap {
  double Start = 0;
  double End = 0;
  size_t Before = 0;
  double Width() const { return std::max(0.0, End - Start); }
};

// The gaps of a tray that is not empty, left to right: before the first piece, between
// pieces that start before the tray's right end, and after the last one when it ends before
// it. xs gets the x every piece rests at or moves to.
std::vector<TTrayGap> TrayGaps(const TPlaySession& s, std::vector<double>& xs) {
  std::vector<double> rights;
  xs.clear();
  for (int32_t index : s.Play.TStack) {
    const TFishka* p = index >= 0 && static_cast<size_t>(index) < s.Play.Fishkas.size()
                           ? &s.Play.Fishkas[static_cast<size_t>(index)]
                           : nullptr;
    const double x = p ? TrayRestingX(*p) : 0;
    xs.push_back(x);
    rights.push_back(x + (p ? p->Width : 0));
  }
  if (xs.empty()) return {};
  std::vector<TTrayGap> gaps{{kTrayLeft, xs[0], 0}};
  bool lastIncluded = xs[0] < kTrayRight;
  for (size_t i = 1; i < xs.size() && lastIncluded; ++i) {
    if (xs[i] >= kTrayRight) {
      lastIncluded = false;
      break;
    }
    gaps.push_back({rights[i - 1] + kTrayGap, xs[i], i});
  }
  if (lastIncluded && rights.back() < kTrayRight)
    gaps.push_back({rights.back(), static_cast<double>(kTrayRight), xs.size()});
  return gaps;
}

void TurnBackAsTaken(TPlaySession& s, TFishka& f) {
  if (s.Extra.TakenType >= 0) f.FishkaType = s.Extra.TakenType;
  SizeFishkaToPicture(s, f);
  FollowMouse(s, f);
}

bool PutBack(TPlaySession& s) {
  TFishka* held = HeldFishka(s);
  if (!held) return false;
  TFishka& f = *held;
  const TFishkaTypes& types = s.Geometry.FishkaTypes;
  // 1. A piece too tall for the tray is turned, at most once round.
  for (size_t turns = 0; f.Height > kTrayLine && turns < types.size(); ++turns) {
    const int32_t next = NextRotation(types, f.FishkaType);
    if (next < 0) break;
    f.FishkaType = next;
    SizeFishkaToPicture(s, f);
    if (next == s.Extra.TakenType) break;
  }
  const double mouseX = s.Extra.Mouse.X;
  auto finish = [&](size_t at, double x) {
    f.State = kFishkaMoving;
    f.ArriveAction = kArriveInTray;
    f.TargetX = x;
    f.TargetY = kTrayLine - f.Height;
    f.MoveEnd = s.Play.Now + kTrayMoveMs;
    InsertInteger(s.Play.TStack, s.Play.Held, static_cast<int32_t>(at));
    s.Host.PlaySound(f.Shadow ? "PutShadowInStack" : "PutInStack");
    s.Play.Held = -1;
    s.Play.Fits = false;
    s.Host.MarkDirty(kTrayRect);
    return true;
  };

  // 2. An empty tray takes the piece where the mouse is.
  if (s.Play.TStack.empty()) {
    double x = std::trunc(mouseX - f.Width / 2);
    if (x < kTrayLeft) x = kTrayLeft;
    f.PosX = f.TargetX = x;
    f.X = static_cast<int32_t>(x);
    f.PosY = f.TargetY = kTrayLine - f.Height;
    f.Y = static_cast<int32_t>(f.PosY);
    f.State = kFishkaInTray;
    s.Play.TStack.push_back(s.Play.Held);
    s.Host.PlaySound(f.Shadow ? "PutShadowInStack" : "PutInStack");
    s.Play.Held = -1;
    s.Play.Fits = false;
    s.Host.MarkDirty(kTrayRect);
    return true;
  }

  // 3. The gaps of the tray, left to right.
  std::vector<double> xs;
  std::vector<TTrayGap> gaps = TrayGaps(s, xs);
  double total = 0;
  for (const TTrayGap& g : gaps) total += g.Width();
  auto fail = [&] {
    s.Host.PlaySoundFile("Error.ogg", 100);
    TurnBackAsTaken(s, f);
    return false;
  };
  if (total < f.Width) return fail();

  // 4. The gap nearest the mouse, widened by pushing the pieces right of it.
  size_t k = 0;
  double best = -1;
  for (size_t i = 0; i < gaps.size(); ++i) {
    const double d = std::min(std::abs(gaps[i].Start - mouseX), std::abs(gaps[i].End - mouseX));
    if (best < 0 || d < best) {
      best = d;
      k = i;
    }
  }
  std::vector<double> shift(xs.size(), 0);
  double missing = f.Width - gaps[k].Width();
  for (size_t j = k + 1; missing > 0; ++j) {
    if (j >= gaps.size()) return fail();
    const double take = std::min(missing, gaps[j].Width());
    for (size_t p = gaps[k].Before; p < gaps[j].Before && p < shift.size(); ++p) shift[p] += take;
    gaps[k].End += take;
    gaps[j].Start += take;
    missing -= take;
  }

  // 5. Pushed pieces move aside; the piece moves into its gap.
  for (size_t p = 0; p < shift.size(); ++p) {
    if (shift[p] <= 0) continue;
    TFishka* q = FishkaAt(s, s.Play.TStack[p]);
    if (!q) continue;
    q->TargetX = xs[p] + shift[p];
    q->TargetY = kTrayLine - q->Height;
    q->State = kFishkaMoving;
    q->ArriveAction = kArriveInTray;
    q->MoveEnd = s.Play.Now + kTrayMoveMs;
  }
  const double wanted = std::min(gaps[k].End - f.Width - kTrayGap,
                                 std::trunc(mouseX - f.Width / 2) - kTrayGap);
  return finish(gaps[k].Before, std::max(gaps[k].Start, wanted));
}

}  // namespace

bool TrayHasRoomFor(const TPlaySession& s, const TFishka& f) {
  if (s.Play.TStack.empty()) return true;
  std::vector<double> xs;
  double total = 0;
  for (const TTrayGap& g : TrayGaps(s, xs)) total += g.Width();
  // A piece too tall for the tray goes in lying down.
  return total >= (f.Height > kTrayLine ? std::min(f.Width, f.Height) : f.Width);
}

int32_t GetFishka(TPlaySession& s) {
  int32_t found = -1;
  GuardPlay(s, "GetFishka", [&] {
    const TPoint m = s.Extra.Mouse;
    for (size_t i = 0; i < s.Play.Fishkas.size(); ++i) {
      const TFishka& f = s.Play.Fishkas[i];
      if (f.State == kFishkaInTray && Contains(f, m)) {
        found = static_cast<int32_t>(i);
        return;
      }
    }
    int32_t nearest = kNearEdge + 1;
    for (size_t i = 0; i < s.Play.Fishkas.size(); ++i) {
      const TFishka& f = s.Play.Fishkas[i];
      if (f.State != kFishkaInTray || m.Y < f.Y || m.Y >= f.Y + f.Height) continue;
      const int32_t d = std::min(std::abs(m.X - f.X), std::abs(m.X - (f.X + f.Width)));
      if (d < nearest) {
        nearest = d;
        found = static_cast<int32_t>(i);
      }
    }
  });
  return found;
}

bool TakeFishka(TPlaySession& s, int32_t index) {
  if (s.Play.Held >= 0) return false;
  if (index < 0) index = GetFishka(s);
  TFishka* f = FishkaAt(s, index);
  if (!f || f->State != kFishkaInTray || f->Burning) return false;
  s.Host.MarkDirty({f->X, f->Y, f->X + f->Width, f->Y + f->Height});
  const int32_t at = IndexOfInteger(s.Play.TStack, index);
  if (at >= 0) DeleteIntegerAt(at, s.Play.TStack);
  f->State = kFishkaHeld;
  s.Play.Held = index;
  s.Extra.TakenType = f->FishkaType;
  FollowMouse(s, *f);
  s.Host.PlaySound(f->Shadow ? "TakeShadowFishka" : "TakeFishka");
  s.Extra.HintPlacement.clear();
  if (!s.Game.Locations.empty())
    CanPutFishkaOnLocation(s, s.Game.Locations[0].Frags, f->FishkaType, false,
                           s.Extra.HintPlacement);
  RefreshHeldFit(s);
  // A shadow piece shows the grid of where it may go, which the play background draws.
  if (f->Shadow) s.Host.RedrawAll();
  return true;
}

bool PutFishkaBackInSteck(TPlaySession& s) {
  try {
    return PutBack(s);
  } catch (const std::exception&) {
    throw TKelException("Exception error in TKelGameEngine.PutFishkaBackInSteck!");
  }
}

}  // namespace zv
