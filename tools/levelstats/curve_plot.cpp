/*
 * Draws the difficulty-curve PNG with cairo. WriteCurvePlot splits the measured levels by mode
 * into Classic and Stacker, keeping their input order, and hands each list to Panel, which draws
 * one panel; the two panels are stacked on one white RGB surface. Each panel paints alternating
 * episode bands, grid lines every 20 up to kMaxDifficulty, a dashed line at 50 and its titles. It
 * then draws one line per episode through the numbered levels, a marker for every level, and a red
 * tick under any level that lost a seed. The surface is encoded by content::WritePng.
 */
#include "tools/levelstats/curve_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_state.h"
#include "tools/content_common/image_out.h"

namespace zv::levelstats {

namespace {

// Shared by both panels; the surface is kWidth by 2 * kPanelHeight.
constexpr int kWidth = 1100;
constexpr int kPanelHeight = 300;
// Margins inside each panel, which leave a plot area of 1020 by 220 pixels.
constexpr int kLeft = 60, kRight = 20, kTop = 40, kBottom = 40;
// Top of the vertical scale: Difficulty values above it are clamped to the top edge, so 150 is
// drawn at the height of 120.
constexpr double kMaxDifficulty = 120;

// With centre set, x is the middle of the text's ink box, since the width and x_bearing from the
// extents are both subtracted.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, bool centre = false) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, centre ? x - e.width / 2 - e.x_bearing : x, y);
  cairo_show_text(cr, text.c_str());
}

// A new band starts at every change of episode between neighbours, so each run of equal episodes
// gets its own band.
void Panel(cairo_t* cr, const std::vector<const TMeasuredLevel*>& levels, const std::string& title, double top) {
  const double w = kWidth - kLeft - kRight, h = kPanelHeight - kTop - kBottom;
  const double x0 = kLeft, y0 = top + kTop;
  // With at least 1, an empty list causes no division by zero. Each level gets a column w/n wide
  // and px is its centre: with 10 levels the columns are 102 wide and level 0 sits at 60 + 51 =
  // 111.
  const size_t n = std::max<size_t>(levels.size(), 1);
  auto px = [&](size_t i) { return x0 + (i + 0.5) * w / n; };
  // Maps 0 to the bottom of the plot and kMaxDifficulty to its top: d = 60 lands at y0 + 110.
  auto py = [&](double d) { return y0 + h - std::clamp(d, 0.0, kMaxDifficulty) / kMaxDifficulty * h; };
  // episode bands
  size_t start = 0;
  int band = 0;
  // Runs one past the end so the last run of episodes is closed. On an empty list, i < size fails
  // first, so levels[start] is never read.
  for (size_t i = 0; i <= levels.size(); ++i) {
    if (i < levels.size() && levels[i]->Level.Episode == levels[start]->Level.Episode) continue;
    if (i > start) {
      cairo_rectangle(cr, x0 + start * w / n, y0, (i - start) * w / n, h);
      if (band % 2) cairo_set_source_rgb(cr, 0.93, 0.93, 0.97);
      else cairo_set_source_rgb(cr, 0.98, 0.98, 1.0);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.35, 0.35, 0.5);
      // The episode number is shown 1-based, centred under its band.
      Text(cr, x0 + (start + i) / 2.0 * w / n, y0 + h + 16, std::to_string(levels[start]->Level.Episode + 1), 11, true);
      ++band;
    }
    start = i;
  }
  // grid lines and the axis
  cairo_set_line_width(cr, 1);
  for (int d = 0; d <= kMaxDifficulty; d += 20) {
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.85);
    // Flooring and adding 0.5 puts the 1-pixel line on pixel centres so it is not smeared over two
    // rows.
    cairo_move_to(cr, x0, std::floor(py(d)) + 0.5);
    cairo_line_to(cr, x0 + w, std::floor(py(d)) + 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(cr, x0 - 30, py(d) + 4, std::to_string(d), 11);
  }
  // half the tray: where late levels should reach
  cairo_set_source_rgb(cr, 0.85, 0.55, 0.2);
  const double dash[] = {5, 4};
  // The dash applies only to the line at 50 and is cleared right after it, so later strokes are
  // solid.
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, x0, py(50));
  cairo_line_to(cr, x0 + w, py(50));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
  Text(cr, x0, top + 24, title, 16);
  Text(cr, x0 + w - 330, top + 24, "difficulty: tray mean % + lost games %", 11);
  Text(cr, x0 + w / 2, y0 + h + 32, "episode", 11, true);
  // the curve through the campaign levels, episode by episode
  cairo_set_source_rgb(cr, 0.2, 0.3, 0.75);
  cairo_set_line_width(cr, 2);
  bool open = false;
  int32_t episode = -1;
  for (size_t i = 0; i < levels.size(); ++i) {
    const TMeasuredLevel& l = *levels[i];
    // Bonus levels are left out of the line, which joins the numbered levels on either side of
    // them. A change of episode strokes the open path and starts a new one, so the line breaks
    // between episodes.
    if (l.Level.Number == 0) continue;
    const double d = Difficulty(l.Measure);
    if (!open || l.Level.Episode != episode) {
      if (open) cairo_stroke(cr);
      cairo_move_to(cr, px(i), py(d));
      open = true;
      episode = l.Level.Episode;
    } else {
      cairo_line_to(cr, px(i), py(d));
    }
  }
  if (open) cairo_stroke(cr);
  // The markers are drawn in a second pass so they sit on top of the line: bonus levels get an
  // orange ring, the others a filled blue dot.
  for (size_t i = 0; i < levels.size(); ++i) {
    const TMeasuredLevel& l = *levels[i];
    const double d = Difficulty(l.Measure);
    cairo_arc(cr, px(i), py(d), 3.5, 0, 2 * M_PI);
    if (l.Level.Number == 0) {
      cairo_set_source_rgb(cr, 0.8, 0.55, 0.05);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    } else {
      cairo_set_source_rgb(cr, 0.2, 0.3, 0.75);
      cairo_fill(cr);
    }
    // Fewer wins than seeds means at least one lost game.
    if (l.Measure.Wins < l.Measure.Seeds) {
      cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
      cairo_rectangle(cr, px(i) - 2, y0 + h - 6, 4, 6);
      cairo_fill(cr);
    }
  }
}

}  // namespace

bool WriteCurvePlot(const std::vector<TMeasuredLevel>& levels, const std::string& path, std::string* error) {
  std::vector<const TMeasuredLevel*> classic, stacker;
  // Holds pointers into levels, which stays alive for the whole function.
  for (const TMeasuredLevel& l : levels) (l.Level.Mode == kModeStacker ? stacker : classic).push_back(&l);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, 2 * kPanelHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  Panel(cr, classic, "Classic", 0);
  Panel(cr, stacker, "Stacker", kPanelHeight);
  // The surface outlives the context and is destroyed whether or not WritePng succeeded.
  cairo_destroy(cr);
  const bool ok = content::WritePng(surface, path, error);
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace zv::levelstats
