// Board layers of things that move with or vanish from the board: the pieces lying on
// falling zones (Stacker zones waiting to fall or falling, the bonus level's falling zones),
// the pictures of vanished pieces fading where they stood, and the marks a piece carries —
// its bonus gem and, while it burns, its flames.
#include <algorithm>
#include <cmath>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr int32_t kRiderFloorY = 595;  // nothing of a riding piece is drawn from here on
constexpr int32_t kFlameFrameMs = 90;  // flames flicker at this pace
constexpr int32_t kFlameFrames = 6;    // "FlameOnPiece.png" is a strip of six frames
constexpr double kGemPulseMs = 900;

bool RidesFallingZone(const TFishka& f) {
  return f.State == kFishkaOnFallingBonusZon || f.State == kFishkaFallingWithZon ||
         f.State == kFishkaCarriedAway;
}

// A picture cut at the board's top edge and at the floor.
void DrawBetweenTopAndFloor(TFrameContext& ctx, const std::string& picture, const std::string& dest, int32_t x,
                            int32_t y, int32_t alpha) {
  const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(picture);
  if (size.Width <= 0 || size.Height <= 0) return;
  const int32_t top = std::max(y, kBoardTopY);
  const int32_t bottom = std::min(y + size.Height, kRiderFloorY);
  if (top >= bottom) return;
  ctx.Surfaces.DrawWithAlphaChannel(picture, dest, x, top, alpha,
                                    TRect{0, top - y, size.Width - 1, bottom - y - 1});
  ctx.Grid().FillRedrawRect({x, top, x + size.Width, bottom});
}

}  // namespace

void DrawPiecesOnFallingZones(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  for (const TFishka& f : s.Play.Fishkas) {
    if (!RidesFallingZone(f)) continue;
    const TFishkaType* type = FishkaTypeAt(s, f.FishkaType);
    if (type == nullptr) continue;
    const TPoint p = BoardToScreen({f.X, f.Y}, at);
    DrawBetweenTopAndFloor(ctx, f.Shadow ? type->ShadowPicture : type->Picture, dest, p.X, p.Y, f.Alpha);
  }
}

uint8_t FadingPictureAlpha(const TFadingPicture& p, int32_t now) {
  const int64_t age = static_cast<int64_t>(now) - p.Start;
  if (age <= 0) return 255;
  if (p.LifeMs <= 0 || age >= p.LifeMs) return 0;
  return static_cast<uint8_t>(std::clamp<int64_t>(255 - age * 255 / p.LifeMs, 0, 255));
}

void DrawFadingPictures(TFrameContext& ctx, const std::string& dest) {
  std::vector<TFadingPicture>& list = ctx.State.FadingPictures;
  for (size_t i = 0; i < list.size();) {
    const TFadingPicture& p = list[i];
    const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(p.Picture);
    const int64_t age = std::max<int64_t>(0, static_cast<int64_t>(ctx.Now) - p.Start);
    const int32_t rise = p.LifeMs > 0 ? static_cast<int32_t>(std::min<int64_t>(age, p.LifeMs) * p.RiseBy / p.LifeMs) : 0;
    const int32_t y = p.Y - rise;
    // What it drew last frame (and where it stood) is redrawn, so that nothing stays behind.
    ctx.Grid().FillRedrawRect({p.X, std::max(y, kBoardTopY), p.X + size.Width, p.Y + size.Height});
    const uint8_t alpha = FadingPictureAlpha(p, ctx.Now);
    if (alpha == 0) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    DrawBetweenTopAndFloor(ctx, p.Picture, dest, p.X, y, alpha);
    ++i;
  }
}

std::string PieceGemPicture(TBonusGem gem) {
  switch (gem) {
    case kBonusGem: return "GemOnPiece.png";
    case kBigBonusGem: return "BigGemOnPiece.png";
    default: return {};
  }
}

TPoints PieceFlamePoints(const TFishka& f) {
  // Three tongues of fire along the piece's middle, the one in the centre a little higher.
  return {{f.Width / 4, f.Height / 2}, {f.Width / 2, f.Height / 3}, {f.Width * 3 / 4, f.Height / 2}};
}

void DrawPieceMarks(TFrameContext& ctx, const TFishka& f, TPoint corner, TPoint centre) {
  const std::string gem = PieceGemPicture(f.BonusGem);
  if (!gem.empty()) {
    const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(gem);
    // The gem glows slowly brighter and dimmer.
    const double phase = std::sin(ctx.Now * 2 * M_PI / kGemPulseMs);
    const int32_t alpha = static_cast<int32_t>(std::lround(215 + 40 * phase));
    const TPoint at{centre.X - size.Width / 2, centre.Y - size.Height / 2};
    ctx.Surfaces.DrawWithAlphaChannel(gem, kFrameSurface, at.X, at.Y, alpha);
    ctx.Grid().FillRedrawRect({at.X, at.Y, at.X + size.Width, at.Y + size.Height});
  }
  if (!f.Burning) return;
  const TSurfaceSize flame = ctx.Surfaces.GetSurfaceSize("FlameOnPiece.png");
  if (flame.Width <= 0) return;
  const int32_t frames = kFlameFrames;
  const int32_t w = flame.Width / frames;
  // The tongues stand at the fire points the rules gave the piece.
  const TPoints points = f.BurnPoints.empty() ? PieceFlamePoints(f) : f.BurnPoints;
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t frame = static_cast<int32_t>((ctx.Now / kFlameFrameMs + static_cast<int32_t>(i) * 2) % frames);
    const TPoint at{corner.X + points[i].X - w / 2, corner.Y + points[i].Y - flame.Height + 6};
    ctx.Surfaces.DrawWithAlphaChannel("FlameOnPiece.png", kFrameSurface, at.X, at.Y, std::max<int32_t>(f.Alpha, 60),
                                      TRect{frame * w, 0, frame * w + w - 1, flame.Height - 1});
    ctx.Grid().FillRedrawRect({at.X, at.Y, at.X + w, at.Y + flame.Height});
  }
}

}  // namespace zv
