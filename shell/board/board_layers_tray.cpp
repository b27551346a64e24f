// Board layers above the board: the pieces in the tray and those sliding back into it, the
// bonus pictures, the ghost of the held piece, and the tray's and drop section's timer bars.
#include <algorithm>
#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr uint8_t kTrayDropShadowAlpha = 180;
constexpr uint8_t kMovingDropShadowAlpha = 70;
constexpr uint8_t kGhostAlpha = 200;
constexpr int32_t kBurnFadeMs = 1000;
constexpr uint8_t kBurnFadeFloor = 10;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kRed = 255;
constexpr double kPulsesPerMs = 2.0 / 1000;  // the full tray's rim
constexpr int32_t kTrayRimLeft = kTrayLeft - 2, kTrayRimWidth = 3;

int32_t TrayX(const TFishka& f) { return static_cast<int32_t>(std::lround(f.PosX)); }

// A piece's picture and drop shadow as the tray and the moving pieces draw them.
void DrawPieceWithShadow(TSurfEngine& s, const TFishkaType& type, const TFishka& f, int32_t x,
                         const std::string& dest, uint8_t shadowAlpha, uint8_t alpha,
                         std::optional<TRect> cut) {
  if (f.Shadow) {
    s.DrawWithAlphaChannel(type.ShadowPicture, dest, x, f.Y + 3, alpha, cut);
    return;
  }
  s.DrawWithAlphaChannel(type.ShadowPicture, dest, x + 3, f.Y - 2, shadowAlpha, cut);
  s.DrawWithAlphaChannel(type.Picture, dest, x, f.Y, cut ? 255 : alpha, cut);
}

// The tray is redrawn every tick, but a piece that leaves it (taken, burnt, arrived) or
// slides back into it over the board must not leave its picture behind: what a piece drew,
// with its shadow, is marked, so that the next frame restores it.
void MarkDrawnPiece(TFrameContext& ctx, int32_t x, const TFishka& f) {
  ctx.Grid().FillRedrawRect({x - 1, f.Y - 3, x + f.Width + 4, f.Y + f.Height + 4});
}

}  // namespace

void DrawTrayLayer(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  for (int32_t index : s.Play.TStack) {
    TFishka* f = FishkaAt(s, index);
    if (f == nullptr || f->State == kFishkaMoving || !(f->PosX < kTrayCutX)) continue;
    const TFishkaType* type = FishkaTypeAt(s, f->FishkaType);
    if (type == nullptr) continue;
    // A burning piece fades during its last second; once at 10 or below it stays there.
    const int64_t left = static_cast<int64_t>(f->BurnAt) - ctx.Now;
    if (f->BurnAt != 0 && left < kBurnFadeMs && f->Alpha > kBurnFadeFloor)
      f->Alpha = static_cast<uint8_t>(std::clamp<int64_t>(std::llround(255.0 * left / kBurnFadeMs), 0, 255));
    const int32_t x = TrayX(*f);
    std::optional<TRect> cut;
    if (f->PosX + f->Width > kTrayCutX)  // only the columns left of x = 797
      cut = TRect{0, 0, f->Width - 1 - (x + f->Width - kTrayCutX), f->Height - 1};
    DrawPieceWithShadow(ctx.Surfaces, *type, *f, x, dest, kTrayDropShadowAlpha, f->Alpha, cut);
    MarkDrawnPiece(ctx, x, *f);
    const TPoint centre{x + f->Width / 2, f->Y + f->Height / 2};
    if (cut) continue;
    DrawPieceMarks(ctx, *f, {x, f->Y}, centre);
    if (ctx.State.PieceEffects) ctx.State.PieceEffects->Draw(index, {x, f->Y}, centre, f->Alpha, dest);
  }
}

void DrawMovingPieces(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  for (const TFishka& f : s.Play.Fishkas) {
    if (f.State != kFishkaMoving) continue;
    const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
    if (type == nullptr) continue;
    DrawPieceWithShadow(ctx.Surfaces, *type, f, TrayX(f), dest, kMovingDropShadowAlpha, 255, std::nullopt);
    MarkDrawnPiece(ctx, TrayX(f), f);
  }
}

void DrawBonusPictures(TFrameContext& ctx, const std::string& dest) {
  for (const TBonusPicture& b : ctx.State.BonusPictures) {
    if (!b.Visible || !std::isfinite(b.X) || !std::isfinite(b.Y)) continue;
    const int32_t x = static_cast<int32_t>(std::clamp(std::round(b.X), -1.0e6, 1.0e6));
    const int32_t y = static_cast<int32_t>(std::clamp(std::round(b.Y), -1.0e6, 1.0e6));
    ctx.Surfaces.DrawWithAlphaChannel(b.Picture, dest, x, y, b.Alpha);
    const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(b.Picture);
    ctx.Grid().FillRedrawRect({x, y, x + size.Width, y + size.Height});
  }
}

void DrawHeldGhost(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const TFishka* held = HeldFishka(s);
  if (held == nullptr || !s.Play.Fits) return;
  const TFishkaType* type = FishkaTypeAt(s, held->FishkaType);
  if (type == nullptr) return;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  if (IsBonusLevelPlay(s)) {
    const TPoint p = BoardToScreen(s.Extra.HeldSnap, at);
    ctx.Surfaces.DrawWithAlphaChannel(type->Picture, dest, p.X, p.Y, kGhostAlpha);
    ctx.Grid().FillRedrawRect({p.X, p.Y, p.X + held->Width, p.Y + held->Height});
    return;
  }
  const int32_t count = std::min<int32_t>(type->FragsCount, static_cast<int32_t>(s.Play.Placement.size()));
  for (int32_t k = 0; k < count; ++k) {
    const int32_t frag = s.Play.Placement[static_cast<size_t>(k)];
    TPoint anchor;
    if (!FragAnchor(s.Geometry, frag, anchor)) continue;
    const int32_t kind = FragKindOf(frag);
    const TPoint p = FragPicturePosition(kind, BoardToScreen(anchor, at));
    if (p.Y >= kBoardTopY)
      ctx.Surfaces.DrawWithAlphaChannel("SqrFrag" + std::to_string(kind + 1) + ".png", dest, p.X, p.Y, kGhostAlpha);
    ctx.Grid().FillRedrawRect({p.X, p.Y, p.X + kCellSize, p.Y + kCellSize});
  }
}

void DrawTrayTimerBar(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr || !ctx.Play->Play.NearLose) return;
  const TPlaySession& s = *ctx.Play;
  constexpr int32_t kTop = 4, kBottom = 79, kSpan = 75;
  ctx.Surfaces.DrawColorRect(dest, {784, kTop, 795, kBottom}, 125, kBlack);
  // A level without a tray time shows the bar full rather than dividing by zero.
  int32_t top = kTop;
  if (s.Level.TimerLose > 0) {
    const double risen = static_cast<double>(ctx.Now - s.Play.NearLoseSince) * kSpan / s.Level.TimerLose;
    top = kBottom - static_cast<int32_t>(std::clamp(std::round(risen), 0.0, static_cast<double>(kSpan)));
  }
  ctx.Surfaces.DrawColorRect(dest, {784, top, 795, kBottom}, 255, kRed);
  ctx.Grid().FillRedrawRect({790, 0, 799, 80});
  // The bar alone is easily missed at the tray's far end: the whole tray's rim glows red,
  // pulsing twice a second, and brighter as the loss comes nearer (the warning under the
  // tray is a label of the play screen).
  const double phase = std::sin(static_cast<double>(ctx.Now - s.Play.NearLoseSince) * kPulsesPerMs * 2 * M_PI);
  const double nearness = static_cast<double>(kBottom - top) / kSpan;
  const int32_t alpha = static_cast<int32_t>(std::lround(110 + 60 * nearness + 60 * phase));
  for (const TRect& side : {TRect{kTrayRimLeft, 0, 783, kTrayRimWidth}, TRect{kTrayRimLeft, 80 - kTrayRimWidth, 783, 80},
                            TRect{kTrayRimLeft, 0, kTrayRimLeft + kTrayRimWidth, 80}}) {
    ctx.Surfaces.DrawColorRect(dest, side, std::clamp(alpha, 0, 255), kRed);
    ctx.Grid().FillRedrawRect(side);
  }
}

void DrawDropTimerBar(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr || ctx.Play->Play.DropOpen) return;
  const TPlaySession& s = *ctx.Play;
  constexpr int32_t kLeft = 6, kTop = 202, kRight = 77, kBottom = 205, kSpan = 71;
  int32_t a = kSpan;  // a bin without a closing time shows the bar full
  if (s.Level.DropSection > 0) {
    const double earth = s.Game.Player.Earth / 100.0 + 1;
    const double v = earth * static_cast<double>(ctx.Now - s.Extra.Drop.ClosedAt) * kSpan / s.Level.DropSection;
    if (!(v < 800)) return;
    a = static_cast<int32_t>(std::clamp(std::round(v), 0.0, static_cast<double>(kSpan)));
  }
  ctx.Surfaces.DrawColorRect(dest, {kLeft, kTop, kRight, kBottom}, 255, kBlack);
  ctx.Grid().FillRedrawRect({kLeft, kTop, kRight, kBottom});
  ctx.Surfaces.DrawColorRect(dest, {kLeft, kTop, a + kLeft, kBottom}, 255, kRed);
  if (ctx.State.Layers.MarkerEffects) ctx.State.Layers.MarkerEffects();
}

}  // namespace zv
