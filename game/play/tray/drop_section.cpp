// The drop section: dropping, the closed time, and taking the dropped piece back.
#include "game/play/tray/drop_section.h"

#include "game/play/board/placing.h"

namespace zv {

namespace {

constexpr const char* kDropGemEffect = "DropFishkaBonus";
constexpr const char* kSmoulderEffect = "DropSmoulder";
// Screen point where the bin's effects play.
constexpr TPoint kBinCentre{41, 137};

// Either Earth amulet lets the dropped piece be taken back.
bool EarthTakesBack(const TGame& game) {
  return OwnedAmulet(game, "Earth3") || OwnedAmulet(game, "Earth4");
}

}  // namespace

bool PutOnDropPlase(TPlaySession& s) {
  const int32_t index = s.Play.Held;
  TFishka* f = HeldFishka(s);
  if (!f || !s.Play.DropOpen) return false;
  const int32_t now = s.Play.Now;
  s.Host.PlaySound("PutOnDropPlase");
  TDropSectionState& d = s.Extra.Drop;
  d.Type = f->FishkaType;
  d.Shadow = f->Shadow != 0;
  d.Gem = f->BonusGem != kNoBonusGem;
  // Remaining burn time in ms. For example, BurnAt 9000 at now 8000 keeps 1000; the value is 0
  // when not burning or already past.
  d.BurnLeft = f->Burning && f->BurnAt > now ? f->BurnAt - now : 0;
  const bool earth4 = OwnedAmulet(s.Game, "Earth4") != nullptr;
  if (earth4) s.Host.PlaySound("DropPlaseTransform");
  // Gem and smoulder effects are named so that reopening or taking back can end them. They are
  // shown only when take-back is possible.
  if (EarthTakesBack(s.Game)) {
    if (d.Gem)
      s.Host.StartEffect({kDropGemEffect, "efBonusGem.xml", kBinCentre.X, kBinCentre.Y, "", 0});
    if (d.BurnLeft > 0)
      s.Host.StartEffect(
          {kSmoulderEffect, "efSmoulderFishka2x1.xml", kBinCentre.X, kBinCentre.Y, "", 0});
  }
  DelFishka(s, index);
  s.Play.Held = -1;
  s.Play.Fits = false;
  s.Play.DropOpen = false;
  // The closed time is counted from the closing, 400 ms after the drop, not from the drop itself.
  d.ClosedAt = now + kDropCloseDelay;
  d.OffShowAt = now + kDropCloseDelay;
  s.Host.MarkDirty(kDropSectionRect);
  return true;
}

void DropSectionTick(TPlaySession& s, int32_t now) {
  TDropSectionState& d = s.Extra.Drop;
  // An OffShowAt of 0 means no closing picture is pending.
  if (d.OffShowAt != 0 && now >= d.OffShowAt) {
    d.OffShowAt = 0;
    s.Host.DrawOnBackground("DropSectionOff.png", kDropSectionRect.Left, kDropSectionRect.Top);
    s.Host.StartEffect({"", "efDropPlace.xml", kBinCentre.X, kBinCentre.Y, "", 0});
    s.Host.PlaySound("DropPlaseClose");
    s.Host.MarkDirty(kDropSectionRect);
  }
  if (s.Play.DropOpen) return;
  // Earth speeds reopening. For example, with Earth 50, 1000 ms after ClosedAt counts as 1500.
  // Before ClosedAt the value is negative, so the bin cannot open.
  const double closedFor = (1 + s.Game.Player.Earth / 100.0) * (static_cast<double>(now) - d.ClosedAt);
  if (closedFor <= s.Level.DropSection) return;
  s.Play.DropOpen = true;
  if (d.Gem) s.Host.EndEffect(kDropGemEffect);
  s.Host.EndEffect(kSmoulderEffect);
  s.Host.PlaySound("DropPlaseOpen");
  s.Host.DrawOnBackground("DropSectionOn.png", kDropSectionRect.Left, kDropSectionRect.Top);
  s.Host.MarkDirty(kDropSectionRect);
}

bool TakeFromDropPlase(TPlaySession& s) {
  TDropSectionState& d = s.Extra.Drop;
  // Needs an empty hand, a closed bin, a kept type that still exists, and an Earth amulet.
  if (s.Play.Held >= 0 || s.Play.DropOpen || d.Type < 0 || !FishkaTypeAt(s, d.Type) ||
      !EarthTakesBack(s.Game))
    return false;
  const int32_t now = s.Play.Now;
  s.Host.PlaySound("TakeFromDropPlase");
  const bool earth4 = OwnedAmulet(s.Game, "Earth4") != nullptr;
  TFishka f;
  f.FishkaType = d.Type;
  f.Alpha = kOpaque;
  // Earth4 flips shadow: a dropped shadow piece comes back plain, and a plain piece comes back as
  // a shadow.
  f.Shadow = (d.Shadow != earth4) ? 1 : 0;
  f.BonusGem = d.Gem ? kBonusGem : kNoBonusGem;
  f.State = kFishkaHeld;
  f.SparkleEnd = -1;
  f.FallStart = -1;
  if (d.BurnLeft > 0) {
    f.Burning = 1;
    // The burn resumes with the time that was left at the drop.
    f.BurnAt = now + d.BurnLeft;
  }
  SizeFishkaToPicture(s, f);
  s.Play.Fishkas.push_back(f);
  s.Play.Held = static_cast<int32_t>(s.Play.Fishkas.size()) - 1;
  s.Extra.TakenType = f.FishkaType;
  FollowMouse(s, s.Play.Fishkas.back());
  // The dropped piece can be taken once.
  d.Type = -1;
  if (d.Gem) s.Host.EndEffect(kDropGemEffect);
  s.Host.EndEffect(kSmoulderEffect);
  // Without Earth4 the bin reopens at once. With it, the bin stays closed until DropSectionTick
  // opens it.
  if (!earth4) {
    s.Play.DropOpen = true;
    s.Host.PlaySound("DropPlaseOpen");
  }
  // Fit is refreshed for the new held piece.
  RefreshHeldFit(s);
  s.Host.MarkDirty(kDropSectionRect);
  return true;
}

}  // namespace zv
