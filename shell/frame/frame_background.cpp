// Building the play and editor backgrounds and drawing the level's cells.
#include "shell/frame/frame_background.h"

#include <algorithm>
#include <set>

#include "game/geometry/board_transform.h"
#include "game/play/session/play_session.h"
#include "shell/board/board_layers.h"

namespace zv {

namespace {

constexpr uint8_t kBackgroundFill = 150;
constexpr int32_t kBoardAreaWidth = 713;
constexpr int32_t kBoardAreaHeight = 505;
constexpr uint8_t kDroppedPieceAlpha = 50;
constexpr uint32_t kWhite = 0xFFFFFF;

// Top is the y at which the element's picture is drawn at x 1 on the panel.
struct TElementPicture {
  const char* Picture;
  int32_t Top;
};
// Indexed by the element number of OwnsElement: 0 fire, 1 water, 2 air.
constexpr TElementPicture kElementPictures[] = {
    {"ElementFire.png", 217}, {"ElementWater.png", 317}, {"ElementAir.png", 426}};

bool OwnsElement(const TPlayer& p, int element) {
  // Any number other than 0 and 1 is taken as air.
  return (element == 0 ? p.Fire : element == 1 ? p.Water : p.Air) > 0;
}

// A surface that already exists is kept as it is. A negative fill leaves the new surface unfilled,
// and a failed creation is skipped with nothing logged.
void EnsureSurface(TSurfEngine& s, const std::string& name, int w, int h, int fill) {
  if (s.IndexOfSurface(name) >= 0) return;
  if (!s.CreateEmptySurface(name, w, h)) return;
  if (fill >= 0) s.FillSurface(name, static_cast<uint8_t>(fill));
}

// The drop section as the rules leave it: the open bin from the level's first frame on; a
// closed bin shows the dropped piece faintly under the bin's picture, "on" until its closing
// moment and "off" from then on. Drawn during play, under a menu over play and under the
// level-complete overlay (without it the bin's frame stood empty).
void DrawDropSection(TFrameContext& ctx, TPlaySession& s) {
  const uint8_t state = s.Game.GameState;
  // Outside these states nothing of the drop section is drawn, and the panel picture shows
  // through.
  if (state != kStatePlaying && state != kStateModal && state != kStateLevelCompleted) return;
  if (s.Play.DropOpen) {
    ctx.Surfaces.DrawWithAlphaChannel("DropSectionOn.png", kBackgroundSurface, kDropSectionArea.Left,
                                      kDropSectionArea.Top, 255);
    return;
  }
  const TDropSectionState& drop = s.Extra.Drop;
  // The dropped piece is drawn only when its type is known. The bin's picture is drawn over it
  // either way.
  if (const TFishkaType* type = FishkaTypeAt(s, drop.Type)) {
    const std::string& picture = drop.Shadow ? type->ShadowPicture : type->Picture;
    const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(picture);
    const TRect& a = kDropSectionArea;
    // Centred in the drop section and cut to it.
    const int32_t x = a.Left + (a.Right - a.Left - size.Width) / 2;
    const int32_t y = a.Top + (a.Bottom - a.Top - size.Height) / 2;
    // The source rectangle is inclusive and cuts the picture to the section. For a section from x
    // 10 to 60 and a picture 70 wide: x = 10 + (50 - 70) / 2 = 0, so columns 10..59 of the picture
    // are drawn at x 10. A picture 30 wide gives x = 20 and all of its columns 0..29.
    const TRect src{std::max(0, a.Left - x), std::max(0, a.Top - y),
                    std::min(size.Width, a.Right - x) - 1, std::min(size.Height, a.Bottom - y) - 1};
    if (src.Right >= src.Left && src.Bottom >= src.Top)
      ctx.Surfaces.DrawWithAlphaChannel(picture, kBackgroundSurface, x + src.Left, y + src.Top,
                                        kDroppedPieceAlpha, src);
  }
  // While OffShowAt is non-zero the "on" picture is shown over the piece; once it is zero, the
  // "off" one.
  const char* bin = drop.OffShowAt != 0 ? "DropSectionOn.png" : "DropSectionOff.png";
  ctx.Surfaces.DrawWithAlphaChannel(bin, kBackgroundSurface, kDropSectionArea.Left, kDropSectionArea.Top, 255);
}

void DrawClassicCells(TFrameContext& ctx, const std::string& dest, bool halos) {
  TPlaySession& s = *ctx.Play;
  const TLevel& level = s.Level;
  const TBoardPlacement at{level.DeltaX, level.DeltaY, level.CurrentY};
  // Halos are drawn before any frag so that the frags cover them. Frags off the board are skipped,
  // and so is a second frag whose cell start was already handled, which gives each cell one halo.
  if (halos) {
    const TFragSet present(level.Frags);
    std::set<int32_t> cellsDone;
    for (int32_t f : level.Frags) {
      if (!IsBoardFrag(f) || !cellsDone.insert(FragCellStart(f)).second) continue;
      TPoint anchor;
      if (!FragAnchor(s.Geometry, f, anchor)) continue;
      const TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, at));
      // The halo is drawn 16 pixels up and left of the frag's picture position.
      DrawAdditive(ctx.Surfaces, HaloPicture(present, f), dest, p.X - 16, p.Y - 16);
    }
  }
  for (size_t i = 0; i < level.Frags.size(); ++i) {
    const int32_t f = level.Frags[i];
    TPoint anchor;
    if (!FragAnchor(s.Geometry, f, anchor)) continue;
    // FragZones runs alongside Frags; a frag past its end counts as zone 0.
    const int32_t zone = i < level.FragZones.size() ? level.FragZones[i] : 0;
    // A zone shows as complete only when halos are drawn, the zone index lies in ZonesStatus and
    // the zone is marked complete. A negative zone never does.
    const bool complete = halos && zone >= 0 && static_cast<size_t>(zone) < level.ZonesStatus.size() &&
                          level.ZonesStatus[static_cast<size_t>(zone)].Complete != 0;
    const TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, at));
    ctx.Surfaces.DrawWithAlphaChannel(ClassicFragPicture(zone, FragKindOf(f), complete), dest, p.X, p.Y, 255);
  }
}

void DrawBonusCells(TFrameContext& ctx, const std::string& dest) {
  TPlaySession& s = *ctx.Play;
  const TBoardPlacement at{s.Level.DeltaX, s.Level.DeltaY, s.Level.CurrentY};
  for (int32_t f : s.Level.Frags) {
    TPoint anchor;
    if (!FragAnchor(s.Geometry, f, anchor)) continue;
    const TPoint p = FragPicturePosition(FragKindOf(f), BoardToScreen(anchor, at));
    ctx.Surfaces.DrawWithAlphaChannel(RegionFragPicture(1, FragKindOf(f)), dest, p.X, p.Y, 255);
    // The whole cell is marked for redraw along with its picture.
    ctx.Grid().FillRedrawRect({p.X, p.Y, p.X + kCellSize, p.Y + kCellSize});
  }
}

void DrawEditorStackerLines(TFrameContext& ctx, const std::string& dest) {
  const TLevel& level = ctx.Play->Level;
  const int32_t left = kBoardOrigin.X + level.DeltaX;
  // Two white lines, 3150 and 0 below the board origin, move with the level's offsets and
  // CurrentY. A line is drawn only when it falls inside the screen's 600 rows.
  for (const int32_t offset : {3150, 0}) {
    const int32_t y = kBoardOrigin.Y + offset + level.DeltaY + level.CurrentY;
    if (y >= 0 && y < 600) ctx.Surfaces.DrawLine(dest, kWhite, left, y, 795, y, 255);
  }
}

}  // namespace

void CreateFrameSurfaces(TSurfEngine& surfaces,
                         const std::function<bool(const std::string&, TMemoryStream&)>& readEntry) {
  // A negative fill leaves these surfaces unfilled, and the selection squares and small back are
  // filled.
  EnsureSurface(surfaces, kFrameSurface, 800, 600, -1);
  EnsureSurface(surfaces, kBackgroundSurface, 800, 600, -1);
  EnsureSurface(surfaces, kAddBufferSurface, 800, 600, -1);
  EnsureSurface(surfaces, "Sqr0", 29, 29, -1);
  EnsureSurface(surfaces, "SqrSelect", 35, 35, 255);
  EnsureSurface(surfaces, "SqrSelect2", 35, 35, 100);
  EnsureSurface(surfaces, "SmallBack0", 178, 125, 220);
  // Without a reader only the empty surfaces are made. A picture already loaded is skipped, and
  // one the reader cannot supply is left out with nothing logged.
  if (!readEntry) return;
  for (const char* name : {"KelUnicode.png", "EditorEraser.png", "SqrFrag1.png", "SqrFrag2.png",
                           "SqrFrag3.png", "SqrFrag4.png"}) {
    if (surfaces.IndexOfSurface(name) >= 0) continue;
    TMemoryStream bytes;
    if (readEntry(name, bytes)) surfaces.LoadPNGFromStream(bytes, name, name, true);
  }
}

void DrawLevelPicture(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  const TLevel& level = ctx.Play->Level;
  const TSurfaceSize size = ctx.Surfaces.GetSurfaceSize(level.PictureName);
  if (size.Width <= 0 || size.Height <= 0) return;
  // A larger picture gives its centre part; a smaller one is centred, the odd pixel going
  // to the right and bottom.
  const int32_t cutX = std::max(0, (size.Width - kBoardAreaWidth) / 2);
  const int32_t cutY = std::max(0, (size.Height - kBoardAreaHeight) / 2);
  const int32_t w = std::min(size.Width, kBoardAreaWidth), h = std::min(size.Height, kBoardAreaHeight);
  const int32_t x = kBoardOrigin.X + level.DeltaX + (kBoardAreaWidth - w) / 2;
  const int32_t y = kBoardOrigin.Y + level.DeltaY + (kBoardAreaHeight - h) / 2;
  ctx.Surfaces.DrawSurface(level.PictureName, dest, x, y, TRect{cutX, cutY, cutX + w, cutY + h});
}

void DrawLevelCells(TFrameContext& ctx, const std::string& dest) {
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const bool stacker = s.Extra.Rezim == kModeStacker;
  // A bonus level shows its region pictures whatever the game state.
  if (IsBonusLevelPlay(s) || s.Game.LevelMode == kModeBonusLevel) {
    DrawBonusCells(ctx, dest);
    return;
  }
  switch (s.Game.GameState) {
    case kStatePlaying:
    case kStateLevelCompleted:
    case kStateModal:
      if (stacker)
        DrawRestingZones(ctx, dest);
      else
        DrawClassicCells(ctx, dest, true);
      return;
    case kStateLevelEditor:
      if (stacker) {
        DrawEditorStackerLines(ctx, dest);
        DrawRestingZones(ctx, dest);
      } else {
        DrawClassicCells(ctx, dest, false);
      }
      return;
    // Other states (title and lists) show the cells with no halos and no completed zones.
    default:
      DrawClassicCells(ctx, dest, false);
      return;
  }
}

void BuildPlayBackground(TFrameContext& ctx) {
  TSurfEngine& surfaces = ctx.Surfaces;
  // The whole screen is marked and the dirty flag is cleared first; whatever follows is drawn onto
  // the fresh background.
  ctx.Grid().MarkWholeScreen();
  ctx.State.PlayBackgroundDirty = false;
  // The grey fill covers what any part of the panel picture leaves undrawn.
  surfaces.FillSurface(kBackgroundSurface, kBackgroundFill);
  surfaces.DrawSurface("GamePlayBack.jpg", kBackgroundSurface, 0, 0);
  if (ctx.Play == nullptr) return;
  TPlaySession& s = *ctx.Play;
  const bool bonus = IsBonusLevelPlay(s);
  DrawDropSection(ctx, s);
  // Elements are not shown for a level played from the editor or for a bonus level.
  if (s.Game.PlaySource != kPlayFromEditor && !bonus)
    for (int e = 0; e < 3; ++e)
      if (OwnsElement(s.Game.Player, e))
        surfaces.DrawWithAlphaChannel(kElementPictures[e].Picture, kBackgroundSurface, 1, kElementPictures[e].Top, 255);
  DrawLevelPicture(ctx, kBackgroundSurface);
  if (!bonus) {
    DrawLevelCells(ctx, kBackgroundSurface);
    DrawFreeRegionHighlights(ctx, kBackgroundSurface, true);
  }
  const TFishka* held = HeldFishka(s);
  // The grid shows only while the held piece casts a shadow.
  if (held != nullptr && held->Shadow) DrawLevelGrid(ctx, kBackgroundSurface, s.Level.GridAlpha);
  const TEffectsManager* effects = ctx.Effects();
  const bool raining = effects != nullptr && (effects->IsRunning("efRain1.xml") ||
                                              effects->IsRunning("efRain2.xml") ||
                                              effects->IsRunning("efRain3.xml"));
  // While any rain effect runs, the placed pieces, the Stacker underline and the red line are left
  // off. TickScreenEffects marks the background dirty when a rain ends during play, so they come
  // back then.
  if (raining) return;
  DrawPlacedPieces(ctx, kBackgroundSurface);
  const bool stacker = s.Extra.Rezim == kModeStacker;
  if (stacker && !bonus)
    surfaces.DrawWithAlphaChannel("StackerUnderLine.png", kBackgroundSurface, 85, 592, 255);
  // In Stacker the red line is left off once the level is complete.
  if (ctx.State.Layers.RedLine && (!stacker || s.Game.GameState != kStateLevelCompleted))
    ctx.State.Layers.RedLine();
}

void BuildEditorBackground(TFrameContext& ctx, bool showCells) {
  ctx.Grid().MarkWholeScreen();
  ctx.Surfaces.FillSurface(kBackgroundSurface, kBackgroundFill);
  ctx.Surfaces.DrawSurface("EditorBack.jpg", kBackgroundSurface, 0, 0);
  if (ctx.Play == nullptr) return;
  DrawLevelPicture(ctx, kBackgroundSurface);
  // The editor's grid uses the options' transparency, not the level's grid alpha.
  DrawLevelGrid(ctx, kBackgroundSurface, ctx.GridTransparency);
  // Stacker levels always show their zones, since the editor has no other way to show where pieces
  // rest.
  if (showCells || ctx.Play->Extra.Rezim == kModeStacker) DrawLevelCells(ctx, kBackgroundSurface);
  if (ctx.State.Layers.EditorBackgroundParts) ctx.State.Layers.EditorBackgroundParts();
}

}  // namespace zv
