// The Classic episode map's pictures: for each episode of the Classic episode file its map
// (a moonlit valley seen from above with a golden path linking the level places in play
// order, laid out as shell/board/episode_map_layout.h places them), its backdrop and its icon;
// and the map's fixed pieces: the hidden-level sign, the plaque under a level tile, the next
// level's glow, the level number's disc and the frame around the shown episode's icon.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "game/catalogues/episode_files.h"
#include "shell/board/episode_map_layout.h"
#include "tools/artgen/art/art_context.h"
#include "tools/artgen/art/art_themes.h"
#include "tools/artgen/drawing/paint.h"
#include "tools/artgen/drawing/scenery.h"

namespace zv::artgen {

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kFrameInset = 18;  // the carved frame's inner edge, as on the other screens
constexpr int kIconSize = 44;
constexpr int kPlaceW = 98, kPlaceH = 72;
constexpr int kGlowW = 124, kGlowH = 98;
constexpr int kBadge = 24;

struct Pt {
  double x, y;
};

// A point of the Catmull-Rom curve through p1 and p2 (p0, p3 their neighbours).
Pt CatmullRom(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  auto f = [&](double a, double b, double c, double d) {
    return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// The smooth path through the places, as a list of points.
std::vector<Pt> PathThrough(const std::vector<Pt>& places) {
  std::vector<Pt> out;
  if (places.size() < 2) return places;
  for (size_t i = 0; i + 1 < places.size(); ++i) {
    const Pt& p0 = places[i == 0 ? 0 : i - 1];
    const Pt& p3 = places[std::min(i + 2, places.size() - 1)];
    for (int s = 0; s < 40; ++s) out.push_back(CatmullRom(p0, places[i], places[i + 1], p3, s / 40.0));
  }
  out.push_back(places.back());
  return out;
}

double DistanceToPath(const std::vector<Pt>& path, double x, double y) {
  double best = 1e9;
  for (const Pt& p : path) best = std::min(best, std::hypot(p.x - x, p.y - y));
  return best;
}

void Trace(cairo_t* cr, const std::vector<Pt>& path) {
  cairo_new_path(cr);
  for (size_t i = 0; i < path.size(); ++i)
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, path[i].x, path[i].y);
}

// The ground: a dim meadow with darker woods and lighter clearings, lit by the moon from the
// upper right; a river crosses it.
void Ground(ArtContext& ctx, Canvas& c, uint32_t seed, const std::vector<Pt>& river, TTheme theme) {
  const int w = c.Width(), h = c.Height();
  const TThemeColours colours = ThemeColours(ctx, theme);
  const Rgba meadow = colours.Ground;
  const Rgba wood = colours.Feature;
  const Rgba clearing = Mix(meadow, ctx.C("moon"), 0.12);
  const Rgba water = colours.Water;
  c.Flush();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double n = Fbm(x / 150.0, y / 120.0, seed, 5);
      Rgba g = n < 0.5 ? Mix(wood, meadow, std::clamp((n - 0.3) / 0.2, 0.0, 1.0))
                       : Mix(meadow, clearing, std::clamp((n - 0.55) / 0.25, 0.0, 1.0));
      // moonlight from the upper right, a soft shade towards the lower left
      const double light = 0.85 + 0.25 * (static_cast<double>(x) / w - static_cast<double>(y) / h);
      g = {g.r * light, g.g * light, g.b * light, 1};
      const double d = DistanceToPath(river, x, y);
      const double bank = 6 + 3 * Fbm(x / 40.0, y / 40.0, seed + 7, 2);
      if (d < bank) {
        const double shine = 0.18 * Fbm(x / 12.0, y / 30.0, seed + 9, 2);
        g = Mix(g, Mix(water, ctx.C("moon"), shine), std::clamp((bank - d) / 3.0, 0.0, 1.0));
      }
      const double grain = ((Hash(x, y, seed + 3) & 255) / 255.0 - 0.5) / 128.0;
      c.Set(x, y, {std::clamp(g.r + grain, 0.0, 1.0), std::clamp(g.g + grain, 0.0, 1.0),
                   std::clamp(g.b + grain, 0.0, 1.0), 1});
    }
  c.MarkDirty();
}

// Clusters of small fir trees in the woods, never on the path or near a place.
void Woods(ArtContext& ctx, cairo_t* cr, double w, double h, uint32_t seed, const std::vector<Pt>& path,
           const std::vector<Pt>& places, TTheme theme) {
  if (theme == TTheme::Desert || theme == TTheme::Sea || theme == TTheme::Town || theme == TTheme::Stars) return;
  const double woodland = theme == TTheme::Woods ? 0.6 : 0.46;
  const Rgba tree = theme == TTheme::Frozen ? Mix(ctx.C("tree"), ctx.C("moon"), 0.3) : ctx.C("tree");
  uint32_t state = seed;
  for (int i = 0; i < 900; ++i) {
    const double x = Random01(state) * w, y = 10 + Random01(state) * (h - 10);
    const double size = 12 + Random01(state) * 10;
    if (Fbm(x / 150.0, y / 120.0, seed - 11, 5) > woodland) continue;  // only where the ground is woodland
    if (DistanceToPath(path, x, y) < 16) continue;
    bool nearPlace = false;
    for (const Pt& p : places)
      nearPlace = nearPlace || (std::abs(p.x - x) < kPlaceW / 2 + 6 && std::abs(p.y - y) < kPlaceH / 2 + 14);
    if (nearPlace) continue;
    FirTree(cr, x + 1.5, y + 1.5, size, ctx.C("ink"));  // its shadow away from the moon
    FirTree(cr, x, y, size, Mix(tree, ctx.C("mist"), 0.25 + 0.2 * Random01(state)));
  }
}

// The golden path: a dark bed, then gold dashes, then a faint glow of lanterns along it.
void GoldenPath(ArtContext& ctx, cairo_t* cr, const std::vector<Pt>& path) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Trace(cr, path);
  SetSource(cr, ctx.C("ink"), 0.55);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  Trace(cr, path);
  SetSource(cr, ctx.C("gold_dark"), 0.7);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  const double dashes[] = {7, 6};
  cairo_set_dash(cr, dashes, 2, 0);
  Trace(cr, path);
  SetSource(cr, ctx.C("gold_light"), 0.9);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (size_t i = 20; i < path.size(); i += 40) Glow(cr, path[i].x, path[i].y, 14, ctx.C("lantern"), 0.35);
}

void EpisodeMap(ArtContext& ctx, const TEpisod& episode, uint32_t seed, TTheme theme) {
  Canvas c(kMapWidth, kMapHeight);
  cairo_t* cr = c.Cr();
  std::vector<Pt> places;
  for (const TEpisodLevel& l : episode.Levels) {
    if (l.Bonus || l.MapColumn < 0 || l.MapRow < 0) continue;
    const TMapSpot s = MapPlaceInPicture(l.MapColumn, l.MapRow);
    places.push_back({static_cast<double>(s.X), static_cast<double>(s.Y)});
  }
  const std::vector<Pt> path = PathThrough(places);
  // A river from the top edge to the bottom edge, winding through the middle.
  std::vector<Pt> riverPoints;
  for (int i = 0; i <= 6; ++i) {
    const double y = -20 + i * (kMapHeight + 40) / 6.0;
    riverPoints.push_back({kMapWidth * 0.52 + 80 * std::sin(i * 1.3 + seed % 7), y});
  }
  const std::vector<Pt> river = PathThrough(riverPoints);
  Ground(ctx, c, seed, river, theme);
  Woods(ctx, cr, kMapWidth, kMapHeight, seed + 11, path, places, theme);
  ThemeMarks(ctx, cr, theme, kMapWidth, kMapHeight, seed + 13);
  // the moon's reflection and a few fireflies over the meadows
  Fireflies(ctx, cr, 0, 0, kMapWidth, kMapHeight, 30, seed + 5);
  GoldenPath(ctx, cr, path);
  // each place: a lantern-lit clearing under its tile
  for (const Pt& p : places) Glow(cr, p.x, p.y, 70, ctx.C("lantern"), 0.22);
  // a vignette and the gilded edge
  cairo_pattern_t* v = cairo_pattern_create_radial(kMapWidth / 2.0, kMapHeight / 2.0, kMapHeight * 0.45,
                                                   kMapWidth / 2.0, kMapHeight / 2.0, kMapWidth * 0.62);
  const Rgba ink = ctx.C("ink");
  cairo_pattern_add_color_stop_rgba(v, 0, ink.r, ink.g, ink.b, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, ink.r, ink.g, ink.b, 0.6);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  RoundedRect(cr, 1.5, 1.5, kMapWidth - 3, kMapHeight - 3, 8);
  GoldStroke(cr, 0, kMapHeight, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, episode.Map, "map", false);
}

// The episode's backdrop: the night in the carved frame, a velvet banner for the episode's
// name and a plaque under the buttons; the map lies between them.
void EpisodeBackdrop(ArtContext& ctx, const TEpisod& episode, uint32_t seed, TTheme theme) {
  Canvas c(kScreenW, kScreenH);
  const Rgba tint = ThemeColours(ctx, theme).Tint;
  const double share = theme == TTheme::Meadow ? 0 : 0.3;
  NightSky(c, ctx.C("sky_top"), Mix(ctx.C("sky_mid"), tint, share), Mix(ctx.C("sky_low"), tint, share), ctx.C("mist"),
           ctx.C("star"), seed, 160);
  cairo_t* cr = c.Cr();
  Hills(cr, kScreenW, kScreenH, kScreenH * 0.86, 18, Mix(ctx.C("hill"), tint, share), seed + 1);
  cairo_pattern_t* wood = WoodPattern(kScreenW, kScreenH, ctx.C("wood_light"), ctx.C("wood_dark"), seed + 2, false);
  cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
  RoundedRect(cr, kFrameInset, kFrameInset, kScreenW - 2 * kFrameInset, kScreenH - 2 * kFrameInset, 16);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source(cr, wood);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  RoundedRect(cr, kFrameInset, kFrameInset, kScreenW - 2 * kFrameInset, kScreenH - 2 * kFrameInset, 16);
  GoldStroke(cr, kFrameInset, kScreenH - 2 * kFrameInset, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  // the shadow the map casts
  SetSource(cr, ctx.C("ink"), 0.55);
  RoundedRect(cr, kMapLeft - 3, kMapTop + 2, kMapWidth + 8, kMapHeight + 6, 10);
  cairo_fill(cr);
  // the banner behind the episode's name (the label lies at (420, 22), 320 x 40, between
  // the arrows; the episodes' icons stand in a row left of them)
  RoundedRect(cr, 422, 22, 316, 42, 14);
  SetSource(cr, ctx.C("velvet_dark"), 0.9);
  cairo_fill_preserve(cr);
  GoldStroke(cr, 22, 42, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  // the plaque under the next level's preview, its number and the buttons
  const double top = kMapTop + kMapHeight + 4;
  RoundedRect(cr, 24, top, kScreenW - 48, kScreenH - kFrameInset - 4 - top, 12);
  SetSource(cr, ctx.C("velvet_dark"), 0.78);
  cairo_fill_preserve(cr);
  GoldStroke(cr, top, kScreenH - kFrameInset - 4 - top, 1.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  Glow(cr, 120, top + 66, 110, ctx.C("lantern"), 0.10);  // light behind the next level's picture
  ctx.Save(c, episode.BackImage, "map", false);
}

// The episode's icon: a night medallion with the moon and a lantern.
void EpisodeIcon(ArtContext& ctx, const TEpisod& episode, uint32_t seed, TTheme theme) {
  Canvas c(kIconSize, kIconSize);
  cairo_t* cr = c.Cr();
  const double m = kIconSize / 2.0, r = m - 5;
  cairo_arc(cr, m, m, r, 0, 2 * M_PI);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, m - r, 0, m + r);
  const Rgba tint = ThemeColours(ctx, theme).Tint;
  const double share = theme == TTheme::Meadow ? 0 : 0.35;
  const Rgba a = Mix(ctx.C("sky_top"), tint, share * 0.5), b = Mix(ctx.C("sky_low"), tint, share);
  cairo_pattern_add_color_stop_rgb(sky, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, b.r, b.g, b.b);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  cairo_save(cr);
  cairo_arc(cr, m, m, r, 0, 2 * M_PI);
  cairo_clip(cr);
  ThemeSign(ctx, cr, theme, m, m, r, seed);
  cairo_restore(cr);
  cairo_arc(cr, m, m, r, 0, 2 * M_PI);
  GoldStroke(cr, m - r, 2 * r, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, episode.Icon, "map", false);
}

// "EpisodeFrame.png": the gilded ring drawn over the shown episode's icon.
void EpisodeFrame(ArtContext& ctx) {
  Canvas c(kIconSize, kIconSize);
  cairo_t* cr = c.Cr();
  const double m = kIconSize / 2.0;
  cairo_arc(cr, m, m, m - 2.5, 0, 2 * M_PI);
  GoldStroke(cr, 2.5, kIconSize - 5, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  for (int i = 0; i < 4; ++i) {  // four small studs
    const double a = M_PI / 4 + i * M_PI / 2;
    const double x = m + (m - 2.5) * std::cos(a), y = m + (m - 2.5) * std::sin(a);
    SetSource(cr, ctx.C("gold_light"));
    cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  ctx.Save(c, "EpisodeFrame.png", "map", true);
}

// "HidenLevelSign.png": a level not reached yet, a sealed night plaque with a question mark.
void HiddenLevelSign(ArtContext& ctx) {
  Canvas c(kMapTileWidth, kMapTileHeight);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 3, 3, kMapTileWidth - 6, kMapTileHeight - 6, 9);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, kMapTileHeight - 3);
  const Rgba a = ctx.C("velvet"), b = ctx.C("velvet_dark");
  cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.92);
  cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 0.92);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  uint32_t state = 77;
  for (int i = 0; i < 9; ++i) {  // a few faint stars
    const double x = 10 + Random01(state) * (kMapTileWidth - 20), y = 9 + Random01(state) * (kMapTileHeight - 18);
    Glow(cr, x, y, 3, ctx.C("star"), 0.5);
  }
  const double dashes[] = {4, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  RoundedRect(cr, 6.5, 6.5, kMapTileWidth - 13, kMapTileHeight - 13, 7);
  SetSource(cr, ctx.C("gold"), 0.55);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  OutlinedText(cr, ctx.Face("DejaVuSerif-Bold.ttf"), 34, "?", kMapTileWidth / 2.0, kMapTileHeight / 2.0 + 12, 1,
               ctx.C("gold_light"), ctx.C("gold"), ctx.C("ink"), 3);
  ctx.Save(c, "HidenLevelSign.png", "map", true);
}

// "MapPlace.png": the dark plaque with a gilded rim under each level's tile.
void MapPlace(ArtContext& ctx) {
  Canvas c(kPlaceW, kPlaceH);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 1.5, 1.5, kPlaceW - 3, kPlaceH - 3, 10);
  SetSource(cr, ctx.C("ink"), 0.62);
  cairo_fill_preserve(cr);
  GoldStroke(cr, 1.5, kPlaceH - 3, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, "MapPlace.png", "map", true);
}

// "MapPlaceNext.png": the lantern glow around the next level's place (drawn pulsing).
void MapPlaceNext(ArtContext& ctx) {
  Canvas c(kGlowW, kGlowH);
  cairo_t* cr = c.Cr();
  const double inset = (kGlowW - kPlaceW) / 2.0;
  RoundedRect(cr, inset - 2, inset - 2, kPlaceW + 4, kPlaceH + 4, 12);
  SetSource(cr, ctx.C("lantern"));
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  BoxBlur(c, 5);
  RoundedRect(cr, inset - 1, inset - 1, kPlaceW + 2, kPlaceH + 2, 11);
  SetSource(cr, ctx.C("lantern_hot"), 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  ctx.Save(c, "MapPlaceNext.png", "map", true);
}

// "MapLevelBadge.png": the gold disc the level number is written on.
void LevelBadge(ArtContext& ctx) {
  Canvas c(kBadge, kBadge);
  cairo_t* cr = c.Cr();
  const double m = kBadge / 2.0;
  cairo_arc(cr, m, m, m - 1, 0, 2 * M_PI);
  SetSource(cr, ctx.C("ink"), 0.8);
  cairo_fill(cr);
  cairo_arc(cr, m, m, m - 2.5, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(m - 3, m - 4, 1, m, m, m);
  const Rgba light = ctx.C("gold_light"), gold = ctx.C("gold");
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 1, gold.r, gold.g, gold.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  ctx.Save(c, "MapLevelBadge.png", "map", true);
}

}  // namespace

void DrawEpisodeMaps(ArtContext& ctx, const std::string& episodesFile) {
  EpisodeFrame(ctx);
  HiddenLevelSign(ctx);
  MapPlace(ctx);
  MapPlaceNext(ctx);
  LevelBadge(ctx);
  if (episodesFile.empty()) return;
  std::string text, error;
  if (!ReadWholeFile(episodesFile, text, &error)) throw std::runtime_error(error);
  TEpisodeFile file;
  if (!ReadEpisodeText(text, episodesFile, kModeClassic, file, error)) throw std::runtime_error(error);
  uint32_t seed = 900;
  for (size_t e = 0; e < file.Episodes.size(); ++e) {
    const TEpisod& episode = file.Episodes[e];
    const TTheme theme = ThemeOfEpisode(static_cast<int>(e));
    seed += 17;
    if (!episode.Map.empty()) EpisodeMap(ctx, episode, seed, theme);
    if (!episode.BackImage.empty()) EpisodeBackdrop(ctx, episode, seed + 1, theme);
    if (!episode.Icon.empty()) EpisodeIcon(ctx, episode, seed + 2, theme);
  }
}

}  // namespace zv::artgen
