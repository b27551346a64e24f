// Drawing the Classic episode map: the backdrop and map picture go onto "BackGround" once per
// visit (the frame restores the screen from it), the level tiles, glow, numbers and the
// flying tile onto "MemorySurface" every frame.
#include "shell/board/episode_map_layer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "game/progression/between_levels.h"
#include "shell/kel_game_engine.h"
#include "shell/board/level_preview.h"
#include "shell/screens/screens.h"
#include "ui/fonts/kel_font.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

constexpr int32_t kTileShrink = 2;  // a map tile is its preview at half size
constexpr int32_t kGlowPeriodMs = 1600;
constexpr uint32_t kBadgeTextColor = 0x200C18;  // ink (colour value: red + 256 green + 65536 blue)
constexpr int32_t kPlaceWidth = 98, kPlaceHeight = 72;
constexpr int32_t kGlowWidth = 124, kGlowHeight = 98;
constexpr int32_t kBadgeSize = 24;
constexpr int32_t kEpisodeLabelLeftMax = 359;
constexpr uint32_t kHoverTint = 0x5CC4FF;  // lantern gold as a colour value

// What the map remembers between frames.
struct TMapLayerState {
  uint64_t LastFrame = 0;  // FramesTotal of the last map frame, 0 before the first
  bool Drawn = false;
  int32_t ShownEpisode = -1;
  int32_t FlownFor = -1;  // the level whose flight has been shown
  int32_t Flying = -1;    // the level flying now, -1 for none
  int32_t FlightStart = 0;
  std::vector<std::string> Pictures;  // the surfaces the shown episode's visit loaded or made
};

bool Inside(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// The backdrop and the map picture, onto the given surface.
void DrawMapPictures(TKelGameEngine& g, const TEpisodeMapView& view, const char* dest) {
  if (!view.BackImage.empty() && g.Surfaces.IndexOfSurface(view.BackImage) >= 0)
    g.Surfaces.DrawSurface(view.BackImage, dest, 0, 0);
  if (!view.Map.empty() && g.Surfaces.IndexOfSurface(view.Map) >= 0)
    g.Surfaces.DrawSurface(view.Map, dest, kMapLeft, kMapTop);
}

// A new visit of the map (or another episode): the pictures are loaded and laid onto the
// background, the tiles are made from the previews as they are now, a level just won flies.
// The surfaces a visit of this episode loads or makes: its backdrop and map, its levels'
// previews and their tiles, the next level's preview.
std::vector<std::string> VisitPictures(const TEpisodeMapView& view) {
  std::vector<std::string> names{view.BackImage, view.Map, view.NextPreview};
  for (const TMapCell& cell : view.Cells)
    if (cell.State != TMapCellState::Hidden) {
      names.push_back(cell.Picture);
      names.push_back(MapTileName(cell.Picture));
    }
  std::erase(names, std::string());
  return names;
}

// Another episode is shown: the pictures of the one shown before go, so that a long game
// holds one episode's map at a time (each is loaded or made again when it is shown again).
void ReleaseOtherEpisode(TKelGameEngine& g, TMapLayerState& st, const std::vector<std::string>& kept) {
  for (const std::string& name : st.Pictures)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) g.Surfaces.DeleteSurface(name);
  st.Pictures = kept;
}

// Another visit of the same episode: levels opened since the last visit bring their previews
// and tiles, which go with the episode's other pictures when another episode is shown.
void KeepEpisodePictures(TMapLayerState& st, const std::vector<std::string>& visit) {
  for (const std::string& name : visit)
    if (std::find(st.Pictures.begin(), st.Pictures.end(), name) == st.Pictures.end()) st.Pictures.push_back(name);
}

void BeginVisit(TScreenFlow& flow, TMapLayerState& st, const TEpisodeMapView& view, int32_t now) {
  TKelGameEngine& g = flow.Game;
  if (view.Episode != st.ShownEpisode)
    ReleaseOtherEpisode(g, st, VisitPictures(view));
  else
    KeepEpisodePictures(st, VisitPictures(view));
  st.ShownEpisode = view.Episode;
  for (const std::string* name : {&view.BackImage, &view.Map})
    if (!name->empty()) flow.Host.LoadPicture(*name);
  DrawMapPictures(g, view, kBackgroundSurface);
  DrawMapPictures(g, view, kFrameSurface);
  for (const TMapCell& cell : view.Cells) {
    if (cell.State == TMapCellState::Hidden) continue;
    const std::string tile = MapTileName(cell.Picture);
    if (!ShrinkSurface(g.Surfaces, cell.Picture, tile, kTileShrink, false)) g.Surfaces.DeleteSurface(tile);
  }
  const int32_t finished = flow.CampaignState.FinishedLevel;
  if (finished < 0) st.FlownFor = -1;
  if (view.FlyingLevel >= 0 && view.FlyingLevel != st.FlownFor) {
    st.Flying = view.FlyingLevel;
    st.FlownFor = view.FlyingLevel;
    st.FlightStart = now;
  }
}

void DrawNumber(TKelGameEngine& g, int32_t number, int32_t centreX, int32_t top) {
  g.Surfaces.DrawWithAlphaChannel(kMapBadgePicture, kFrameSurface, centreX - kBadgeSize / 2, top, 255);
  const TKelFont* font = g.Fonts.FindFont("KelUnicode");
  if (font == nullptr) return;
  const std::u16string text = Utf8ToWide(std::to_string(number));
  const int32_t x = centreX - font->TextWidth(text) / 2;
  font->DrawText(x, top + (kBadgeSize - font->Height) / 2, 0, text, 255, kBadgeTextColor);
}

void DrawTile(TKelGameEngine& g, const TMapCell& cell, TPoint corner, int32_t alpha) {
  if (cell.State == TMapCellState::Hidden) {
    g.Surfaces.DrawWithAlphaChannel(kHiddenLevelSign, kFrameSurface, corner.X, corner.Y, alpha);
    return;
  }
  const std::string tile = MapTileName(cell.Picture);
  if (g.Surfaces.IndexOfSurface(tile) >= 0)
    g.Surfaces.DrawWithAlphaChannel(tile, kFrameSurface, corner.X, corner.Y, alpha);
}

void DrawEpisodeMap(TScreenFlow& flow, TMapLayerState& st) {
  TKelGameEngine& g = flow.Game;
  const int32_t now = static_cast<int32_t>(g.FrameTick);
  const TGame& game = g.Game;
  const TEpisodeMapView view = EpisodeMapView(game, game.Player.CurrentEpisodTemp, flow.CampaignState.FinishedLevel);
  const bool newVisit = !st.Drawn || g.FramesTotal > st.LastFrame + 1 || view.Episode != st.ShownEpisode;
  st.Drawn = true;
  st.LastFrame = g.FramesTotal;
  if (newVisit) BeginVisit(flow, st, view, now);

  const double pulse = 0.5 + 0.5 * std::sin(2.0 * M_PI * static_cast<double>(((now % kGlowPeriodMs) + kGlowPeriodMs) % kGlowPeriodMs) / kGlowPeriodMs);
  const TMapCell* flying = nullptr;
  for (const TMapCell& cell : view.Cells) {
    const TMapSpot centre = MapPlaceCentre(cell.Column, cell.Row);
    const TMapSpot corner = MapTileCorner(cell.Column, cell.Row);
    if (cell.State == TMapCellState::Next)
      g.Surfaces.DrawWithAlphaChannel(kMapPlaceNextPicture, kFrameSurface, centre.X - kGlowWidth / 2,
                                      centre.Y - kGlowHeight / 2, 110 + static_cast<int32_t>(145 * pulse));
    g.Surfaces.DrawWithAlphaChannel(kMapPlacePicture, kFrameSurface, centre.X - kPlaceWidth / 2,
                                    centre.Y - kPlaceHeight / 2, 255);
    if (cell.Level == st.Flying) {
      flying = &cell;
    } else {
      DrawTile(g, cell, {corner.X, corner.Y}, 255);
    }
    DrawNumber(g, cell.Level + 1, centre.X, centre.Y + kPlaceHeight / 2 - kBadgeSize / 2);
  }
  if (flying != nullptr) {
    const int32_t elapsed = now - st.FlightStart;
    const TMapSpot target = MapTileCorner(flying->Column, flying->Row);
    const TPoint at = MapFlightCorner({target.X, target.Y}, elapsed);
    DrawTile(g, *flying, at, 160 + std::clamp(elapsed, 0, kMapFlightMs) * 95 / kMapFlightMs);
    if (elapsed >= kMapFlightMs) st.Flying = -1;
  }
}

// The episode picture under the mouse: the icon of an episode reached, which a click shows,
// lit in lantern gold over its label.
void DrawEpisodeUnderMouse(TScreenFlow& flow) {
  TKelGameEngine& g = flow.Game;
  const TEpisods& episodes = g.Game.ClassicEpisodes;
  const size_t reached = static_cast<size_t>(std::max(g.Game.Player.CurrentEpisod, 0));
  for (size_t e = 0; e < episodes.size() && e <= reached; ++e) {
    const std::string label = EpisodeIconName(static_cast<int32_t>(e));
    const auto* widget = g.Ui.GetObjectAs<TKelInterfaceObject>(label);
    if (widget == nullptr || !widget->Visible()) continue;
    const TRect r = WidgetScreenRect(g.Ui, label);
    if (r.Left < 1 || r.Left > kEpisodeLabelLeftMax || !Inside(r, g.Mouse)) continue;
    const TEpisod& episode = episodes[e];
    if (episode.Icon.empty()) continue;
    g.Surfaces.DrawWithAlphaChannel(episode.Icon, kFrameSurface,
                                    r.Left + widget->PictureShiftLeft() + episode.IconShiftLeft,
                                    r.Top + widget->PictureShiftTop() + episode.IconShiftTop, 200,
                                    std::nullopt, kHoverTint, 150);
  }
}

}  // namespace

std::string EpisodeIconName(int32_t episode) { return "WBetweenLevel_LEpisod" + std::to_string(episode + 1); }

std::string MapTileName(const std::string& preview) { return "MapTile" + preview; }

TPoint MapFlightCorner(TPoint target, int32_t elapsed) {
  if (elapsed >= kMapFlightMs) return target;
  const double t = std::clamp(static_cast<double>(elapsed) / kMapFlightMs, 0.0, 1.0);
  const double ease = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
  const double sx = kMapFlightStart.X - kMapTileWidth / 2.0, sy = kMapFlightStart.Y - kMapTileHeight / 2.0;
  return {static_cast<int32_t>(std::lround(sx + (target.X - sx) * ease)),
          static_cast<int32_t>(std::lround(sy + (target.Y - sy) * ease))};
}

void InstallEpisodeMapLayers(TScreenFlow& flow) {
  auto state = std::make_shared<TMapLayerState>();
  TFrameLayerHooks& layers = flow.Game.Frame.Layers;
  layers.EpisodeMap = [&flow, state] { DrawEpisodeMap(flow, *state); };
  layers.EpisodeUnderMouse = [&flow] { DrawEpisodeUnderMouse(flow); };
}

}  // namespace zv
