// Full-screen pictures: the loading screen, the title, the play and editor backgrounds
// (with the tray, conveyor, left panel and board frame laid out where the game draws them)
// and the level backgrounds that fill the board area.
#include <cmath>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/art/art_themes.h"
#include "tools/artgen/drawing/paint.h"
#include "tools/artgen/drawing/scenery.h"

namespace zv::artgen {

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
// Where the play screen's parts lie (screen pixels).
constexpr int kTrayBottom = 80, kStripBottom = 87;
constexpr int kPanelRight = 85, kBoardTop = 92, kBoardW = 713, kBoardH = 505;
// The tray runs right of the left panel, whose top holds the "More" and "Save" buttons.
constexpr int kTrayLeft = 88, kTrayRight = 795;

void Sky(ArtContext& ctx, Canvas& c, uint32_t seed, int stars) {
  NightSky(c, ctx.C("sky_top"), ctx.C("sky_mid"), ctx.C("sky_low"), ctx.C("mist"), ctx.C("star"), seed, stars);
}

// A meadow scene: hills, trees, fireflies; used by the title and loading screens.
void Scenery(ArtContext& ctx, Canvas& c, uint32_t seed) {
  cairo_t* cr = c.Cr();
  const double w = c.Width(), h = c.Height();
  Moon(cr, w * 0.87, h * 0.13, 36, ctx.C("moon"));
  Hills(cr, w, h, h * 0.70, 40, Mix(ctx.C("mist"), ctx.C("hill"), 0.55), seed);
  for (int i = 0; i < 7; ++i) FirTree(cr, w * (0.55 + 0.065 * i), h * 0.76 + (i % 3) * 6, 70 + (i * 37 % 50), ctx.C("hill"));
  Hills(cr, w, h, h * 0.82, 26, ctx.C("hill"), seed + 1);
  FirTree(cr, w * 0.93, h * 0.95, 210, ctx.C("tree"));
  FirTree(cr, w * 0.04, h * 0.97, 180, ctx.C("tree"));
  Fireflies(ctx, cr, 0, h * 0.62, w, h * 0.35, 26, seed + 2);
}

void LoadingScreen(ArtContext& ctx) {
  Canvas c(kScreenW, kScreenH);
  Sky(ctx, c, 101, 220);
  Scenery(ctx, c, 11);
  cairo_t* cr = c.Cr();
  Lantern(ctx, cr, 150, 560, 1.1);
  Logo(ctx, cr, 400, 250, 96);
  // the plaque behind the loading bar (the bar is placed at x = 300 by the game)
  RoundedRect(cr, 286, 500, 228, 44, 10);
  SetSource(cr, ctx.C("velvet_dark"), 0.85);
  cairo_fill_preserve(cr);
  GoldStroke(cr, 500, 44, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, "loadingscreen.jpg", "screens", false);
}

void TitleScreen(ArtContext& ctx) {
  Canvas c(kScreenW, kScreenH);
  Sky(ctx, c, 202, 260);
  Scenery(ctx, c, 22);
  cairo_t* cr = c.Cr();
  Lantern(ctx, cr, 235, 545, 1.0);
  // the fairy lives in the title's hot area (60,380)-(180,515)
  Fairy(ctx, cr, 122, 440, 1.7);
  // The name sits low enough for the dialogs that open over the title (the instructions,
  // 436 pixels tall and centred from y 82) to cover it whole: higher, the top of its "Z"
  // showed above them as a stray patch.
  Logo(ctx, cr, 400, 166, 92);
  ctx.Save(c, "TitleBack.jpg", "screens", true);
}

// The wooden left panel of the play screen with its sockets.
void LeftPanel(ArtContext& ctx, cairo_t* cr, bool sockets) {
  cairo_pattern_t* wood = WoodPattern(kPanelRight, kScreenH, ctx.C("wood_light"), ctx.C("wood_dark"), 5, true);
  cairo_set_source(cr, wood);
  const int top = sockets ? 0 : kStripBottom;  // in play the panel reaches the top, beside the tray
  cairo_rectangle(cr, 0, top, kPanelRight, kScreenH - top);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  auto inset = [&](double x, double y, double w, double h) {
    RoundedRect(cr, x, y, w, h, 6);
    SetSource(cr, ctx.C("velvet_dark"), 0.8);
    cairo_fill_preserve(cr);
    GoldStroke(cr, y, h, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  };
  inset(4, 95, 77, 119);  // drop section
  if (sockets) {
    inset(4, 3, 77, 90);  // the plaque of "More", "Menu", "Save" and the level's number
    const double tops[3] = {217, 317, 426}, bottoms[3] = {311, 426, 516};
    const Rgba tint[3] = {ctx.C("fire"), ctx.C("water"), ctx.C("air")};
    for (int i = 0; i < 3; ++i) {
      const double cy = (tops[i] + bottoms[i]) / 2;
      cairo_arc(cr, 43, cy, 33, 0, 2 * M_PI);
      SetSource(cr, ctx.C("velvet_dark"), 0.85);
      cairo_fill_preserve(cr);
      GoldStroke(cr, cy - 33, 66, 2.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
      Glow(cr, 43, cy, 26, tint[i], 0.18);  // a faint promise of the element
    }
  }
  if (sockets) {
    inset(4, 522, 77, 74);  // the score and the gold, each under its name
  } else {
    // the level editor's tool column: the regions, and undo with redo
    inset(4, 220, 77, 262);
    inset(4, 488, 77, 108);
  }
}

void PlayBackground(ArtContext& ctx, const std::string& name, bool tray) {
  Canvas c(kScreenW, kScreenH);
  NightSky(c, ctx.C("velvet_dark"), ctx.C("velvet"), ctx.C("sky_mid"), ctx.C("mist"), ctx.C("star"), 303, 60);
  cairo_t* cr = c.Cr();
  if (tray) {
    // the tray: dark velvet between wooden ends, pieces stand on its floor at y = 80
    cairo_pattern_t* wood = WoodPattern(kScreenW, kStripBottom, ctx.C("wood_light"), ctx.C("wood_dark"), 3, false);
    cairo_set_source(cr, wood);
    cairo_rectangle(cr, 0, 0, kScreenW, kStripBottom + 5);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, kTrayBottom);
    const Rgba a = ctx.C("velvet_dark"), b = ctx.C("velvet");
    cairo_pattern_add_color_stop_rgb(v, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(v, 1, b.r, b.g, b.b);
    cairo_set_source(cr, v);
    cairo_rectangle(cr, kTrayLeft, 0, kTrayRight - kTrayLeft, kTrayBottom);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    for (int i = 0; i < 11; ++i) Glow(cr, 120 + i * 66, 60, 46, ctx.C("lantern"), 0.05);
    // the conveyor belt under the pieces
    SetSource(cr, ctx.C("ink"));
    cairo_rectangle(cr, kPanelRight, kTrayBottom, kTrayRight - kPanelRight, kStripBottom - kTrayBottom);
    cairo_fill(cr);
    SetSource(cr, ctx.C("gold"));
    cairo_rectangle(cr, kPanelRight, kTrayBottom, kTrayRight - kPanelRight, 1);
    cairo_rectangle(cr, kPanelRight, kStripBottom - 1, kTrayRight - kPanelRight, 1);
    cairo_fill(cr);
    // groove of the tray timer bar (784,4)-(795,79)
    RoundedRect(cr, 783, 3, 13, 77, 4);
    SetSource(cr, ctx.C("ink"));
    cairo_fill_preserve(cr);
    GoldStroke(cr, 3, 77, 1.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  } else {
    cairo_pattern_t* wood = WoodPattern(kScreenW, kStripBottom, ctx.C("wood_light"), ctx.C("wood_dark"), 3, false);
    cairo_set_source(cr, wood);
    cairo_rectangle(cr, 0, 0, kScreenW, kStripBottom + 5);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
  }
  LeftPanel(ctx, cr, tray);
  // board area and its gilded frame
  SetSource(cr, ctx.C("board"));
  cairo_rectangle(cr, kPanelRight, kBoardTop, kBoardW, kBoardH);
  cairo_fill(cr);
  // a faint lattice of the board's cells for levels whose picture does not fill the area
  SetSource(cr, ctx.C("mist"), 0.10);
  cairo_set_line_width(cr, 1);
  for (int x = kPanelRight + 6; x < kPanelRight + kBoardW; x += 35) {
    cairo_move_to(cr, x + 0.5, kBoardTop);
    cairo_line_to(cr, x + 0.5, kBoardTop + kBoardH);
  }
  for (int y = kBoardTop + 7; y < kBoardTop + kBoardH; y += 35) {
    cairo_move_to(cr, kPanelRight, y + 0.5);
    cairo_line_to(cr, kPanelRight + kBoardW, y + 0.5);
  }
  cairo_stroke(cr);
  cairo_rectangle(cr, kPanelRight - 0.5, kBoardTop - 2.5, kBoardW + 1.5, kBoardH + 3);
  GoldStroke(cr, kBoardTop - 3, kBoardH + 4, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, name, "screens", true);
}

// The level backgrounds drawn: three of the first episode, two of each later one.
constexpr int kLevelBackCount = 19;

// Level backgrounds fill the board area (713 x 505): dim scenes, so that zones and pieces
// read clearly over them.
void LevelBack(ArtContext& ctx, int n, const Rgba& tint, uint32_t seed) {
  Canvas c(kBoardW, kBoardH);
  NightSky(c, Darker(ctx.C("sky_top"), 0.2), Mix(ctx.C("sky_mid"), tint, 0.25), Mix(ctx.C("sky_low"), tint, 0.35),
           Mix(ctx.C("mist"), tint, 0.4), ctx.C("star"), seed, 160);
  cairo_t* cr = c.Cr();
  if (n % 2) Moon(cr, kBoardW * 0.15, kBoardH * 0.2, 26, ctx.C("moon"));
  Hills(cr, kBoardW, kBoardH, kBoardH * 0.74, 34, Mix(ctx.C("hill"), tint, 0.18), seed + 1);
  for (int i = 0; i < 5; ++i) FirTree(cr, 60 + i * 150 + (n * 40 % 70), kBoardH * 0.83, 80 + (i * 29 % 40), ctx.C("tree"));
  Hills(cr, kBoardW, kBoardH, kBoardH * 0.9, 14, ctx.C("tree"), seed + 2);
  Fireflies(ctx, cr, 0, kBoardH * 0.5, kBoardW, kBoardH * 0.45, 14, seed + 3);
  // a soft darkening so that the frags stand out
  SetSource(cr, ctx.C("ink"), 0.25);
  cairo_paint(cr);
  ctx.Save(c, "LevelBack" + std::to_string(n) + ".jpg", "screens", false);
}

// "BetweenLevelsBack.jpg": the screen between levels, a night scene in a carved frame
// around the place of the episode map.
void BetweenLevels(ArtContext& ctx) {
  Canvas c(kScreenW, kScreenH);
  Sky(ctx, c, 505, 200);
  Scenery(ctx, c, 55);
  cairo_t* cr = c.Cr();
  cairo_pattern_t* wood = WoodPattern(kScreenW, kScreenH, ctx.C("wood_light"), ctx.C("wood_dark"), 51, false);
  cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
  RoundedRect(cr, 18, 18, kScreenW - 36, kScreenH - 36, 16);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source(cr, wood);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  RoundedRect(cr, 18, 18, kScreenW - 36, kScreenH - 36, 16);
  GoldStroke(cr, 18, kScreenH - 36, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  ctx.Save(c, "BetweenLevelsBack.jpg", "screens", false);
}

// "ShopWindow.jpg": the amulet shop, a lantern-lit room of dark wood. Five shelves carry the
// amulets (the places of "WShop_B*" in Zorvane.li: rows from y = 84 every 90 pixels, four
// places from x = 236 every 136), each row named on a plaque at the left; along the bottom a
// velvet strip with twenty slots holds the player's own amulets ("WShop_L*": x = 170 + 31 i,
// y = 547). A small round window onto the night sits between the title and the gold.
void Shop(ArtContext& ctx) {
  Canvas c(kScreenW, kScreenH);
  cairo_t* cr = c.Cr();
  cairo_pattern_t* wall = WoodPattern(kScreenW, kScreenH, Darker(ctx.C("wood_light"), 0.25), ctx.C("wood_dark"), 61, true);
  cairo_set_source(cr, wall);
  cairo_paint(cr);
  cairo_pattern_destroy(wall);
  SetSource(cr, ctx.C("velvet_dark"), 0.5);
  cairo_paint(cr);
  Glow(cr, 400, 300, 420, ctx.C("lantern"), 0.12);
  for (int r = 0; r < 5; ++r) {
    const double y = 84 + r * 90;
    // the row's plaque
    RoundedRect(cr, 22, y + 18, 180, 40, 8);
    SetSource(cr, ctx.C("velvet"), 0.9);
    cairo_fill_preserve(cr);
    GoldStroke(cr, y + 18, 40, 2.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    // a soft light behind each place and the shelf under the row
    for (int k = 0; k < 4; ++k) Glow(cr, 236 + k * 136 + 36, y + 38, 52, ctx.C("lantern"), 0.22);
    cairo_pattern_t* shelf = WoodPattern(580, 14, ctx.C("wood_light"), ctx.C("wood_dark"), 70 + r, false);
    cairo_set_source(cr, shelf);
    cairo_rectangle(cr, 214, y + 74, 580, 14);
    cairo_fill(cr);
    cairo_pattern_destroy(shelf);
    SetSource(cr, ctx.C("gold"), 0.8);
    cairo_rectangle(cr, 214, y + 74, 580, 2);
    cairo_fill(cr);
    SetSource(cr, ctx.C("ink"), 0.45);
    cairo_rectangle(cr, 214, y + 88, 580, 5);
    cairo_fill(cr);
  }
  // the player's row
  RoundedRect(cr, 14, 538, 776, 46, 10);
  SetSource(cr, ctx.C("velvet_dark"), 0.92);
  cairo_fill_preserve(cr);
  GoldStroke(cr, 538, 46, 3, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  for (int i = 0; i < 20; ++i) {
    RoundedRect(cr, 169 + i * 31, 546, 30, 30, 5);
    SetSource(cr, ctx.C("velvet"), 1);
    cairo_fill_preserve(cr);
    SetSource(cr, ctx.C("gold_dark"), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // a round window onto the night, and the lanterns lighting the shop
  {
    Canvas sky(64, 64);
    Sky(ctx, sky, 606, 12);
    Moon(sky.Cr(), 40, 22, 8, ctx.C("moon"));
    cairo_save(cr);
    cairo_arc(cr, 230, 42, 30, 0, 2 * M_PI);
    cairo_clip_preserve(cr);
    cairo_set_source_surface(cr, sky.Surface(), 198, 10);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_arc(cr, 230, 42, 30, 0, 2 * M_PI);
    GoldStroke(cr, 12, 60, 4, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
  }
  ctx.Save(c, "ShopWindow.jpg", "screens", false);
}

}  // namespace

void DrawScreens(ArtContext& ctx) {
  BetweenLevels(ctx);
  Shop(ctx);
  LoadingScreen(ctx);
  TitleScreen(ctx);
  PlayBackground(ctx, "GamePlayBack.jpg", true);
  PlayBackground(ctx, "EditorBack.jpg", false);
  LevelBack(ctx, 1, ctx.C("water"), 401);
  LevelBack(ctx, 2, ctx.C("mist"), 402);
  LevelBack(ctx, 3, ctx.C("fire"), 403);
  // Two backgrounds for each later episode in its landscape: 4 and 5 for the second, ...
  for (int n = 4; n <= kLevelBackCount; ++n) {
    Canvas c(kBoardW, kBoardH);
    ThemedLevelScene(ctx, c, ThemeOfEpisode((n - 4) / 2 + 1), 400 + static_cast<uint32_t>(n));
    ctx.Save(c, "LevelBack" + std::to_string(n) + ".jpg", "screens", false);
  }
}

}  // namespace zv::artgen
