// Composing "MemorySurface": restoring changed cells, then the layers of the current game
// state in their fixed order, the debug overlay and the cursor.
#include "shell/frame/frame_draw.h"

#include <algorithm>
#include <cmath>

#include "core/files/memory_stream.h"
#include "core/lists.h"
#include "core/text_helpers.h"
#include "game/geometry/board_transform.h"
#include "game/geometry/frag_lookup.h"
#include "game/play/session/play_session.h"
#include "game/play/tray/tray.h"
#include "shell/board/board_layers.h"
#include "shell/frame/frame_background.h"
#include "ui/fonts/kel_font.h"

namespace zv {

namespace {

constexpr const char* kCursorPicture = "cursor.png";
constexpr uint8_t kHoverPieceAlpha = 210;
constexpr uint8_t kElementHoverAlpha = 230;
constexpr uint8_t kDropHoverAlpha = 200;
constexpr uint8_t kRibbonAlpha = 80;
// A held piece where it cannot go: see-through and reddened.
constexpr uint8_t kRefusedPieceAlpha = 150;
constexpr uint32_t kRefusedTint = 0x2020E0;  // red (red + 256 × green + 65536 × blue)
constexpr int kRefusedTintAmount = 120;
constexpr int32_t kBoardLeftX = 85;
constexpr int32_t kTraySurround = 4;
constexpr TRect kConveyorStrip{kConveyorRect.Left, 80, 795, 91};
constexpr int32_t kRibbonWidth = kConveyorStrip.Right - kConveyorStrip.Left;

void DrawForms(TFrameContext& ctx) {
  if (ctx.Interface.DrawForms) ctx.Interface.DrawForms();
}

void DrawMainEffects(TFrameContext& ctx) {
  if (TEffectsManager* e = ctx.Effects()) e->DrawKelScreenEffects(kFrameSurface, e->Main);
}

std::string TopForm(TFrameContext& ctx) { return ctx.Interface.TopForm ? ctx.Interface.TopForm() : std::string(); }

void CopyBackground(TFrameContext& ctx) { ctx.Surfaces.DrawSurface(kBackgroundSurface, kFrameSurface, 0, 0); }

void MarkCursorArea(TFrameContext& ctx) {
  const TSurfaceSize cursor = ctx.Surfaces.GetSurfaceSize(kCursorPicture);
  ctx.Grid().FillRedrawRect({std::min(ctx.Mouse.X, ctx.CursorDrawn.X) - 3, std::min(ctx.Mouse.Y, ctx.CursorDrawn.Y) - 3,
                             std::max(ctx.Mouse.X, ctx.CursorDrawn.X) + cursor.Width,
                             std::max(ctx.Mouse.Y, ctx.CursorDrawn.Y) + cursor.Height});
}

// While nothing is held, the placed piece under the mouse is drawn again a little lighter.
void DrawPieceUnderMouse(TFrameContext& ctx) {
  TPlaySession& s = *ctx.Play;
  if (s.Play.Held >= 0) return;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  const TPoint board = ScreenToBoard(ctx.Mouse, at);
  const int32_t frag = FragAtBoardPoint(s.Geometry, board.X, board.Y);
  const int32_t i = frag < 0 ? -1 : LevelFragIndex(s.Level, frag);
  if (i < 0 || static_cast<size_t>(i) >= s.Level.FragOwner.size()) return;
  const TFishka* f = FishkaAt(s, s.Level.FragOwner[static_cast<size_t>(i)]);
  if (f == nullptr || f->State != kFishkaOnBoard) return;
  const TFishkaType* type = FishkaTypeAt(s, f->FishkaType);
  if (type == nullptr) return;
  const TPoint p = BoardToScreen({f->X, f->Y}, at);
  DrawCutAtBoardTop(ctx.Surfaces, f->Shadow ? type->ShadowPicture : type->Picture, kFrameSurface, p.X, p.Y,
                    kHoverPieceAlpha);
  ctx.Grid().FillRedrawRect({p.X, std::max(p.Y, kBoardTopY), p.X + f->Width, p.Y + f->Height});
}

// The conveyor's ribbon, sliding with the tray's offset.
void DrawRibbon(TFrameContext& ctx) {
  const double offset = ctx.Play->Extra.ConveyorOffset;
  if (!std::isfinite(offset)) return;
  const double whole = std::floor(offset);
  const int32_t x = static_cast<int32_t>(std::clamp(whole, 0.0, 63.0));
  ctx.Surfaces.DrawWithAlphaChannelInReal("lenta.png", kFrameSurface, kConveyorStrip.Left - (offset - whole),
                                          kConveyorStrip.Top, kRibbonAlpha, TRect{x, 0, x + kRibbonWidth, 11});
}

// Whether the archive has an effect file. The hover effects of the element buttons are asked
// for on every frame in which they do not run; one whose file is missing is not tried (each
// try would log that the file is missing, sixty times a second).
bool EffectFileExists(const TEffectsManager& effects, const std::string& file) {
  TMemoryStream bytes;
  return effects.ReadEntry && effects.ReadEntry(file, bytes);
}

void DrawElementButtons(TFrameContext& ctx) {
  TPlaySession& s = *ctx.Play;
  struct TButton {
    TRect Area;
    const char* Picture;
    const char* Effect;
    int32_t Power;
  };
  const TPlayer& p = s.Game.Player;
  const TButton buttons[] = {{kFireHotArea, "ElementFire.png", "efElementFire.xml", p.Fire},
                             {kWaterHotArea, "ElementWater.png", "efElementWater.xml", p.Water},
                             {kAirHotArea, "ElementAir.png", "efElementAir.xml", p.Air}};
  TEffectsManager* effects = ctx.Effects();
  for (const TButton& b : buttons) {
    const bool inside = PointInRect({b.Area.Left, b.Area.Top, b.Area.Left + 83, b.Area.Bottom}, ctx.Mouse);
    if (inside && b.Power > 0) {
      ctx.Surfaces.DrawWithAlphaChannel(b.Picture, kFrameSurface, b.Area.Left, b.Area.Top, kElementHoverAlpha);
      ctx.Grid().FillRedrawRect(b.Area);
      if (effects != nullptr && !effects->IsRunning(b.Effect) && EffectFileExists(*effects, b.Effect)) {
        TEffectRequest r;
        r.Name = b.Effect;
        r.FileName = b.Effect;
        r.X = (b.Area.Left + b.Area.Right) / 2;
        r.Y = (b.Area.Top + b.Area.Bottom) / 2;
        effects->CreateKelEffectFromFile(effects->Main, r);
      }
    } else if (!inside && effects != nullptr) {
      effects->DeleteAllScreenEffectByName(effects->Main, b.Effect);
    }
  }
}

void DrawDropHighlight(TFrameContext& ctx) {
  const TPlaySession& s = *ctx.Play;
  if (!PointInRect(kDropSectionArea, ctx.Mouse) || s.Play.Held < 0 || !s.Play.DropOpen) return;
  ctx.Surfaces.DrawWithAlphaChannel("DropSectionOn.png", kFrameSurface, kDropSectionArea.Left, kDropSectionArea.Top,
                                    kDropHoverAlpha);
  ctx.Grid().FillRedrawRect(kDropSectionArea);
}

// Whether the held piece hangs where it cannot go: over a tray without room for it, or over
// the board where it does not fit. The player sees it at once, instead of finding out by a
// click that plays the error sound and leaves the piece hanging over its neighbours.
bool HeldPieceRefused(TPlaySession& s, const TFishka& f, TPoint mouse) {
  if (PointInRect(kTrayRect, mouse)) return !TrayHasRoomFor(s, f);
  const bool overBoard = mouse.X > kBoardLeftX && mouse.Y >= kBoardTopY;
  return overBoard && !s.Play.Fits;
}

void DrawHeldPiece(TFrameContext& ctx) {
  TPlaySession& s = *ctx.Play;
  const TFishka* f = HeldFishka(s);
  if (f == nullptr) return;
  const TFishkaType* type = FishkaTypeAt(s, f->FishkaType);
  if (type == nullptr) return;
  const std::string& picture = f->Shadow ? type->ShadowPicture : type->Picture;
  if (HeldPieceRefused(s, *f, ctx.Mouse))
    ctx.Surfaces.DrawWithAlphaChannel(picture, kFrameSurface, f->X, f->Y, kRefusedPieceAlpha, std::nullopt,
                                      kRefusedTint, kRefusedTintAmount);
  else
    ctx.Surfaces.DrawWithAlphaChannel(picture, kFrameSurface, f->X, f->Y, 255);
  // Where the piece is drawn, whether or not it stands at the mouse: the next frame restores
  // it, so that a piece that moves away or is put down leaves nothing behind.
  ctx.Grid().FillRedrawRect({f->X, f->Y, f->X + f->Width, f->Y + f->Height});
  const int32_t wide = f->Width / 2 + 5 + (f->Shadow ? 7 : 0);
  const int32_t high = f->Height / 2 + 5 + (f->Shadow ? 7 : 0);
  ctx.Grid().FillRedrawRect({std::min(ctx.Mouse.X, ctx.CursorDrawn.X) - wide, std::min(ctx.Mouse.Y, ctx.CursorDrawn.Y) - high,
                             std::max(ctx.Mouse.X, ctx.CursorDrawn.X) + wide, std::max(ctx.Mouse.Y, ctx.CursorDrawn.Y) + high});
  const TPoint centre{f->X + f->Width / 2, f->Y + f->Height / 2};
  DrawPieceMarks(ctx, *f, {f->X, f->Y}, centre);
  if (ctx.State.PieceEffects) ctx.State.PieceEffects->Draw(s.Play.Held, {f->X, f->Y}, centre, 255, kFrameSurface);
}

// A menu or dialog over a level in play (game state 3): the level stays visible under it.
// "BackGround" holds the play background once the level has pieces; a level just loaded
// under its hint (a bonus level) has none yet, and the screen under the hint is left as
// it is.
bool PlayUnderDialog(const TFrameContext& ctx) {
  return ctx.Play != nullptr && !ctx.Play->Play.Fishkas.empty();
}

// The play picture's moving parts that the play background lacks, as they stood when the
// dialog opened: the tray with its ribbon, the pieces sliding back, the bonus pictures, the
// falling zones and what lies on them. The held piece is not drawn: it hangs at the mouse,
// which went to the dialog (and to the menu button under the score), and it is drawn again
// at the mouse when play goes on. The whole screen is marked in this state, so nothing is
// marked here.
void DrawPlayUnderDialog(TFrameContext& ctx) {
  // A won level (the end of a campaign, a bonus level's prize) shows its finished picture, as
  // the level-complete overlay does: the tray that would go on filling is not part of it.
  if (!ctx.Play->Extra.CompleteShown) {
    DrawTrayLayer(ctx, kFrameSurface);
    DrawRibbon(ctx);
    DrawMovingPieces(ctx, kFrameSurface);
  }
  if (!ctx.State.BonusPictures.empty()) DrawBonusPictures(ctx, kFrameSurface);
  DrawFallingZones(ctx, kFrameSurface);
  DrawPiecesOnFallingZones(ctx, kFrameSurface);
}

void ComposePlay(TFrameContext& ctx) {
  TFrameLayerHooks& hooks = ctx.State.Layers;
  if (ctx.Play != nullptr && ctx.State.PlayBackgroundDirty) BuildPlayBackground(ctx);
  DrawBackgroundByGrid(ctx);
  if (ctx.Play == nullptr) {
    DrawForms(ctx);
    DrawMainEffects(ctx);
    return;
  }
  TPlaySession& s = *ctx.Play;
  DrawPieceUnderMouse(ctx);
  DrawTrayLayer(ctx, kFrameSurface);
  DrawRibbon(ctx);
  DrawMovingPieces(ctx, kFrameSurface);
  if (!ctx.State.BonusPictures.empty()) DrawBonusPictures(ctx, kFrameSurface);
  DrawFallingZones(ctx, kFrameSurface);
  DrawZoneOutlines(ctx, kFrameSurface);
  DrawFreeRegionHighlights(ctx, kFrameSurface, false);
  DrawPiecesOnFallingZones(ctx, kFrameSurface);
  DrawZoneVanishing(ctx, kFrameSurface);
  DrawFadingPictures(ctx, kFrameSurface);
  DrawHeldGhost(ctx, kFrameSurface);
  DrawTrayTimerBar(ctx, kFrameSurface);
  DrawForms(ctx);
  DrawDropTimerBar(ctx, kFrameSurface);
  if (s.Game.PlaySource != kPlayFromEditor && !IsBonusLevelPlay(s)) DrawElementButtons(ctx);
  DrawDropHighlight(ctx);
  if (hooks.FirePowerCursor) hooks.FirePowerCursor({ctx.Mouse.X + 20, ctx.Mouse.Y + 15});
  DrawMainEffects(ctx);
  DrawHeldPiece(ctx);
}

void ComposeBetweenLevels(TFrameContext& ctx, bool classic) {
  TFrameLayerHooks& hooks = ctx.State.Layers;
  ctx.Grid().MarkWholeScreen();
  DrawBackgroundByGrid(ctx);
  if (classic) {
    if (hooks.EpisodeMap) hooks.EpisodeMap();
    DrawMainEffects(ctx);
    TRect label;
    const std::string widget = "WBetweenLevel_LEpisod" + std::to_string(ctx.Game.Player.CurrentEpisodTemp + 1);
    if (ctx.Interface.WidgetRect && ctx.Interface.WidgetRect(widget, label) && label.Left > 0 && label.Left < 360)
      ctx.Surfaces.DrawWithAlphaChannel("EpisodeFrame.png", kFrameSurface, label.Left, label.Top + 20, 255);
  }
  DrawForms(ctx);
  if (classic && hooks.EpisodeUnderMouse) hooks.EpisodeUnderMouse();
}

void ComposeShop(TFrameContext& ctx) {
  TFrameLayerHooks& hooks = ctx.State.Layers;
  ctx.Grid().MarkWholeScreen();
  MarkCursorArea(ctx);
  if (!ctx.State.ShopBackgroundBuilt) {
    ctx.State.ShopBackgroundBuilt = true;
    if (hooks.BuildShopBackground) hooks.BuildShopBackground();
    CopyBackground(ctx);
    ctx.Grid().MarkWholeScreen();
  }
  DrawBackgroundByGrid(ctx);
  DrawMainEffects(ctx);
  if (hooks.ShopAmulets) hooks.ShopAmulets();
  DrawForms(ctx);
  if (hooks.ShopHeldAmulet) hooks.ShopHeldAmulet();
}

void ComposeByState(TFrameContext& ctx) {
  TFrameLayerHooks& hooks = ctx.State.Layers;
  const uint8_t state = ctx.Game.GameState;
  if (state != kStateShop) ctx.State.ShopBackgroundBuilt = false;
  ctx.State.LastGameState = state;
  switch (state) {
    case kStateTitle:
      ctx.Grid().MarkWholeScreen();
      DrawForms(ctx);
      DrawMainEffects(ctx);
      return;
    case kStatePlaying:
      ComposePlay(ctx);
      return;
    case kStateLevelEditor:
      DrawBackgroundByGrid(ctx);
      if (hooks.EditorBeforeForms) hooks.EditorBeforeForms();
      DrawForms(ctx);
      if (hooks.EditorAfterForms) hooks.EditorAfterForms();
      return;
    case kStateBetweenLevels: {
      const bool classic = ctx.Play != nullptr ? ctx.Play->Extra.Rezim == kModeClassic : ctx.Game.LevelMode == kModeClassic;
      ComposeBetweenLevels(ctx, classic);
      return;
    }
    case kStateShop:
      ComposeShop(ctx);
      return;
    case kStateShapeEditor:
      DrawBackgroundByGrid(ctx);
      DrawForms(ctx);
      if (hooks.ShapeEditor) hooks.ShapeEditor();
      return;
    case kStateLevelCompleted:
      ctx.Grid().MarkWholeScreen();
      // The piece that completed the level asked for the background to be built again; it
      // must show under the level-complete overlay.
      if (ctx.Play != nullptr && ctx.State.PlayBackgroundDirty) BuildPlayBackground(ctx);
      CopyBackground(ctx);
      if (hooks.CompletedLevel) hooks.CompletedLevel();
      // The sparkles of the completed level belong to the board: the level-complete panel
      // and its button stay over them, readable from the first frame.
      if (TEffectsManager* e = ctx.Effects()) e->DrawKelScreenEffects(kFrameSurface, e->Second);
      DrawMainEffects(ctx);
      DrawForms(ctx);
      return;
    default: {
      ctx.Grid().MarkWholeScreen();
      const bool overPlay = state == kStateModal && PlayUnderDialog(ctx);
      if (overPlay && ctx.State.PlayBackgroundDirty) BuildPlayBackground(ctx);
      CopyBackground(ctx);
      if (overPlay) DrawPlayUnderDialog(ctx);
      const std::string top = TopForm(ctx);
      if (top == "WEditorParameters" && hooks.EditorGridPreview) hooks.EditorGridPreview();
      DrawForms(ctx);
      if (top == "WInstructions") DrawMainEffects(ctx);
      return;
    }
  }
}

void DrawDebugOverlay(TFrameContext& ctx) {
  if (!ctx.DebugOverlay || ctx.DebugFont == nullptr) return;
  std::string text = "FPS: " + std::to_string(ctx.Fps);
  if (ctx.State.RestoredRects >= 1) text += " Rects:" + std::to_string(ctx.State.RestoredRects);
  ctx.DebugFont->DrawText(100, 100, 0, Utf8ToWide(text), 255, 255);
  ctx.Grid().FillRedrawRect({100, 110, 250, 120});
}

}  // namespace

void MarkTraySurroundings(TFrameContext& ctx) {
  if (ctx.Play == nullptr) return;
  const TPlaySession& s = *ctx.Play;
  for (const TFishka& f : s.Play.Fishkas) {
    if (f.State != kFishkaInTray && f.State != kFishkaMoving) continue;
    const int32_t x = static_cast<int32_t>(std::isfinite(f.PosX) ? std::clamp(f.PosX, -1.0e6, 1.0e6) : 0.0);
    if (x >= 800) continue;
    ctx.Grid().FillRedrawRect({x - kTraySurround, f.Y - kTraySurround, x + f.Width + kTraySurround,
                               f.Y + f.Height + kTraySurround});
  }
  ctx.Grid().FillRedrawRect(kConveyorStrip);
}

void MakeRedrawRectsFromGrid(TFrameState& state) {
  state.RedrawRects.clear();
  state.Grid.MakeRedrawRects(state.RedrawRects);
}

void DrawBackgroundByGrid(TFrameContext& ctx) {
  ctx.State.RestoredRects = 0;
  const int32_t background = ctx.Surfaces.IndexOfSurface(kBackgroundSurface);
  const int32_t frame = ctx.Surfaces.IndexOfSurface(kFrameSurface);
  TRects& rects = ctx.State.InterfaceRects;
  rects.clear();
  if (ctx.Interface.CollectRestoreRects) ctx.Interface.CollectRestoreRects(rects);
  for (const TRect& r : rects) ctx.Surfaces.DrawSurfaceInd(background, frame, r.Left, r.Top, r);
  rects.clear();
  if (ctx.Interface.CollectChangedRects) ctx.Interface.CollectChangedRects(rects);
  for (const TRect& r : rects) ctx.Grid().FillRedrawRect(r);
  ctx.State.RestoredRects = ctx.Grid().RestoreRuns(
      [&](const TRect& r) { ctx.Surfaces.DrawSurfaceInd(background, frame, r.Left, r.Top, r); });
}

void DrawMemorySurface(TFrameContext& ctx, const std::function<void(const std::string&)>& log) {
  try {
    if (TEffectsManager* e = ctx.Effects()) e->FrameTick = ctx.Now;
    MarkCursorArea(ctx);
    ComposeByState(ctx);
    DrawDebugOverlay(ctx);
    ctx.Surfaces.DrawWithAlphaChannel(kCursorPicture, kFrameSurface, ctx.Mouse.X, ctx.Mouse.Y, 255);
  } catch (const std::exception&) {
    if (log) log("Error DrawMemorySurface");
  }
}

const TRects& ComposeFrame(TFrameContext& ctx, const std::function<void(const std::string&)>& log) {
  if (ctx.Game.GameState == kStatePlaying) MarkTraySurroundings(ctx);
  MakeRedrawRectsFromGrid(ctx.State);
  DrawMemorySurface(ctx, log);
  return ctx.State.RedrawRects;
}

}  // namespace zv
