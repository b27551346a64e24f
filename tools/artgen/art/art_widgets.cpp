// Interface pictures: buttons in their three states (normal, mouse over, pressed), dialog
// panels, check boxes, radio buttons, the sliders, the edit cursor and field, the tree's
// expanders, the grid's selection bar and the loading progress bar. Sizes and styles come from widgets.txt.
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/artgen/art/art_context.h"
#include "tools/artgen/drawing/paint.h"

namespace zv::artgen {

namespace {

// The three looks of every button; Buttons saves one picture per state, named with the suffixes
// "", "Over" and "Down" in this order.
enum class State { Normal, Over, Down };

// Builds a button in layers. First comes a shadow. Then the body, either wood grain or a velvet
// gradient. Then overlays for hover, press and sheen, clipped to the body. Last comes a gold
// border. The corner radius is capped at 12 or a third of the height, so h = 30 gives r = 10 and h
// = 48 gives r = 12.
void GoldButton(ArtContext& ctx, Canvas& c, State s, bool woodBody) {
  cairo_t* cr = c.Cr();
  const double w = c.Width(), h = c.Height();
  const double r = std::min(12.0, h / 3);
  // drop shadow
  RoundedRect(cr, 2, 3, w - 3, h - 3, r);
  SetSource(cr, ctx.C("ink"), 0.45);
  cairo_fill(cr);
  // Pressed buttons shift their body 1.5 px right and down instead of 0.5 px, toward the shadow,
  // so they look pushed in.
  const double inset = s == State::Down ? 1.5 : 0.5;
  RoundedRect(cr, 1 + inset, 1 + inset, w - 4, h - 4, r);
  if (woodBody) {
    // The fixed seed gives all three states of one button the same grain, so only the overlays
    // change between Normal, Over and Down.
    cairo_pattern_t* wood = WoodPattern(static_cast<int>(w), static_cast<int>(h), ctx.C("wood_light"),
                                        ctx.C("wood_dark"), 17, false);
    cairo_set_source(cr, wood);
    // fill_preserve keeps the body path for the clip below. The pattern can be destroyed at once
    // because cairo holds its own reference while it is the source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
  } else {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    // The top of the velvet body is velvet moved 35% toward mist, fading to velvet_dark at the
    // bottom.
    const Rgba top = Mix(ctx.C("velvet"), ctx.C("mist"), 0.35), bottom = ctx.C("velvet_dark");
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
  }
  // The clip keeps the glow, darkening and sheen inside the body shape. The restore lifts it again
  // before the border is stroked, so the outer half of the gold line is not cut off.
  cairo_save(cr);
  cairo_clip(cr);
  if (s == State::Over) Glow(cr, w / 2, h * 0.55, w * 0.55, ctx.C("lantern"), 0.5);
  if (s == State::Down) {
    SetSource(cr, ctx.C("ink"), 0.35);
    // With the clip active, cairo_paint darkens exactly the body at 35% ink.
    cairo_paint(cr);
  }
  // a sheen on the upper half
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, h / 2);
  // The sheen is much fainter when pressed (alpha 0.04 instead of 0.14), so a pressed button looks
  // less lit.
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, s == State::Down ? 0.04 : 0.14);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  cairo_set_source(cr, sheen);
  cairo_rectangle(cr, 0, 0, w, h / 2);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
  const Rgba gold = s == State::Over ? Lighter(ctx.C("gold"), 0.25) : ctx.C("gold");
  // The body path is rebuilt because cairo_clip and the fills inside the clip used up the current
  // path.
  RoundedRect(cr, 1 + inset, 1 + inset, w - 4, h - 4, r);
  GoldStroke(cr, inset, h - 4, s == State::Over ? 3.5 : 3, gold, ctx.C("gold_light"), ctx.C("gold_dark"));
}

// Draws a gold disc on a drop shadow, with a dark centre and a cream line mark picked by the mark
// name. An unknown or empty name leaves the path empty, so the final stroke draws nothing and the
// centre stays plain.
void RoundButton(ArtContext& ctx, Canvas& c, State s, const std::string& mark) {
  cairo_t* cr = c.Cr();
  const double w = c.Width(), h = c.Height();
  // A pressed button drops its centre 1 px. The radius fits the shorter side with a 2 px margin;
  // for example, 40 x 36 gives r = 16.
  const double cx = w / 2, cy = h / 2 + (s == State::Down ? 1 : 0), r = std::min(w, h) / 2 - 2;
  if (s == State::Over) Glow(cr, cx, cy, r + 2, ctx.C("lantern"), 0.6);
  cairo_arc(cr, cx + 1, cy + 1.5, r, 0, 2 * M_PI);
  SetSource(cr, ctx.C("ink"), 0.4);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* p = GoldGradient(cy - r, cy + r, s == State::Over ? Lighter(ctx.C("gold"), 0.2) : ctx.C("gold"),
                                    ctx.C("gold_light"), ctx.C("gold_dark"));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The dark centre takes 72% of the radius, which leaves a gold ring 28% of r wide.
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  SetSource(cr, s == State::Down ? ctx.C("ink") : ctx.C("velvet_dark"));
  cairo_fill(cr);
  SetSource(cr, ctx.C("cream"));
  // The mark is at least 2 px thick and otherwise 18% of the radius.
  cairo_set_line_width(cr, std::max(2.0, r * 0.18));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // k is the half-size of every mark; r = 16 gives k = 5.12.
  const double k = r * 0.32;
  if (mark == "left" || mark == "right") {
    // d mirrors the chevron: for "left" the tip lands at cx - 0.7k, for "right" at cx + 0.7k.
    const double d = mark == "left" ? -1 : 1;
    cairo_move_to(cr, cx - d * k * 0.6, cy - k);
    cairo_line_to(cr, cx + d * k * 0.7, cy);
    cairo_line_to(cr, cx - d * k * 0.6, cy + k);
  } else if (mark == "up" || mark == "down") {
    // For "up" (d = -1) the tip lands at cy - 0.7k, above the centre; "down" mirrors it below.
    const double d = mark == "up" ? -1 : 1;
    cairo_move_to(cr, cx - k, cy - d * k * 0.6);
    cairo_line_to(cr, cx, cy + d * k * 0.7);
    cairo_line_to(cr, cx + k, cy - d * k * 0.6);
  } else if (mark == "square") {
    // The square, like every mark except the brush drop, is only outlined by the stroke at the
    // end.
    cairo_rectangle(cr, cx - k, cy - k, 2 * k, 2 * k);
  } else if (mark == "triangle") {
    cairo_move_to(cr, cx - k * 1.1, cy - k * 0.55);
    cairo_line_to(cr, cx + k * 1.1, cy - k * 0.55);
    cairo_line_to(cr, cx, cy + k * 0.65);
    cairo_close_path(cr);
  } else if (mark == "brush") {
    // A paint drop above a little pool.
    cairo_move_to(cr, cx, cy - k * 1.2);
    // Two mirrored curves run from the top point down to the bottom and back, forming a drop.
    // fill_preserve fills it, and the later stroke outlines it along with the pool line below.
    cairo_curve_to(cr, cx + k * 0.9, cy - k * 0.1, cx + k * 0.6, cy + k * 0.6, cx, cy + k * 0.6);
    cairo_curve_to(cr, cx - k * 0.6, cy + k * 0.6, cx - k * 0.9, cy - k * 0.1, cx, cy - k * 1.2);
    cairo_fill_preserve(cr);
    cairo_move_to(cr, cx - k * 1.1, cy + k * 1.1);
    cairo_line_to(cr, cx + k * 1.1, cy + k * 1.1);
  } else if (mark == "undo" || mark == "redo") {
    const double d = mark == "undo" ? -1 : 1;
    // In cairo's downward y, the angles π to 2π trace the upper half of the circle. The arrowhead
    // is a separate sub-path: a V whose tip points down, just below the arc's left end for undo or
    // right end for redo.
    cairo_arc(cr, cx, cy + k * 0.2, k * 0.9, M_PI, 2 * M_PI);
    if (d < 0) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx - k * 0.9 - k * 0.5, cy - k * 0.2);
      cairo_line_to(cr, cx - k * 0.9, cy + k * 0.5);
      cairo_line_to(cr, cx - k * 0.9 + k * 0.5, cy - k * 0.2);
    } else {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx + k * 0.9 - k * 0.5, cy - k * 0.2);
      cairo_line_to(cr, cx + k * 0.9, cy + k * 0.5);
      cairo_line_to(cr, cx + k * 0.9 + k * 0.5, cy - k * 0.2);
    }
  } else if (mark == "cross") {
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
  }
  // One stroke draws whichever mark path was built above.
  cairo_stroke(cr);
}

// For each "button" entry in widgets.txt, this checks the size and picks a drawing by style.
// "round" uses RoundButton with the entry's mark, "wood" uses a wooden GoldButton, and any other
// style, "gold" by default, uses the velvet one. Each button writes three PNGs.
void Buttons(ArtContext& ctx) {
  for (const auto* b : ctx.Widgets().OfKind("button")) {
    auto size = b->values.find("size");
    // The size must give exactly two values. std::stoi also throws on text that does not start
    // with a number.
    if (size == b->values.end() || size->second.size() != 2)
      throw std::runtime_error("widgets.txt: button " + b->name + " needs \"size W H\"");
    const int w = std::stoi(size->second[0]), h = std::stoi(size->second[1]);
    // Accepted sizes run from 8 to 800 wide and 8 to 600 high, inclusive.
    if (w < 8 || h < 8 || w > 800 || h > 600)
      throw std::runtime_error("widgets.txt: button " + b->name + " has a size out of range");
    const std::string style = b->Text("style", "gold");
    const State states[3] = {State::Normal, State::Over, State::Down};
    const char* suffix[3] = {"", "Over", "Down"};
    for (int i = 0; i < 3; ++i) {
      Canvas c(w, h);
      if (style == "round") RoundButton(ctx, c, states[i], b->Text("mark"));
      else GoldButton(ctx, c, states[i], style == "wood");
      ctx.Save(c, b->name + suffix[i] + ".png", "widgets", false);
    }
  }
}

// Dialog panels: dark velvet with a faint starry pattern in a carved wooden frame with a
// gold line and gilded corners.
void Panels(ArtContext& ctx) {
  // Panels are checked like buttons, but with a 40-pixel minimum side.
  for (const auto* p : ctx.Widgets().OfKind("panel")) {
    auto size = p->values.find("size");
    if (size == p->values.end() || size->second.size() != 2)
      throw std::runtime_error("widgets.txt: panel " + p->name + " needs \"size W H\"");
    const int w = std::stoi(size->second[0]), h = std::stoi(size->second[1]);
    if (w < 40 || h < 40 || w > 800 || h > 600)
      throw std::runtime_error("widgets.txt: panel " + p->name + " has a size out of range");
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 0, 0, w, h, 14);
    cairo_pattern_t* wood = WoodPattern(w, h, ctx.C("wood_light"), ctx.C("wood_dark"), 29, false);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    // b is the width of the wooden frame; the velvet inner area is inset by it on every side.
    const double b = 11;
    RoundedRect(cr, b, b, w - 2 * b, h - 2 * b, 8);
    // The radial gradient is lit from a point 35% down the panel and darkens out to 0.7 times the
    // longer side.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.35, 10, w / 2, h / 2, std::max(w, h) * 0.7);
    const Rgba in = ctx.C("velvet"), out = ctx.C("velvet_dark");
    cairo_pattern_add_color_stop_rgb(v, 0, in.r, in.g, in.b);
    cairo_pattern_add_color_stop_rgb(v, 1, out.r, out.g, out.b);
    cairo_set_source(cr, v);
    // fill_preserve keeps the inner path for the clip that confines the stars.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(v);
    cairo_save(cr);
    cairo_clip(cr);
    // The star seed comes from the size alone, so panels of equal size get identical star fields;
    // a 300 x 200 panel starts from 9500.
    uint32_t state = static_cast<uint32_t>(w * 31 + h);
    // There is one faint star per 2500 square pixels; a 300 x 200 panel gets 24.
    for (int i = 0; i < w * h / 2500; ++i) {
      const double x = Random01(state) * w, y = Random01(state) * h;
      Glow(cr, x, y, 2 + 2 * Random01(state), ctx.C("star"), 0.25);
    }
    cairo_restore(cr);
    // The inner path is rebuilt because the clip consumed it.
    RoundedRect(cr, b, b, w - 2 * b, h - 2 * b, 8);
    GoldStroke(cr, b, h - 2 * b, 2.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    // The gilded studs sit on the four corners of the inner velvet area. Each has radius 6 and a
    // white highlight set up and to the left.
    const double corners[4][2] = {{b, b}, {w - b, b}, {w - b, h - b}, {b, h - b}};
    for (const auto& k : corners) {
      cairo_arc(cr, k[0], k[1], 6, 0, 2 * M_PI);
      cairo_pattern_t* g = GoldGradient(k[1] - 6, k[1] + 6, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      Glow(cr, k[0] - 1.5, k[1] - 1.5, 3, {1, 1, 1, 1}, 0.7);
    }
    ctx.Save(c, p->name + ".png", "widgets", false);
  }
}

// Draws the check box and radio button at 24 x 24 px, off and on. The gold gradient's y-span
// matches each shape: 2 to 22 for the box, 2.5 to 21.5 for the circle of radius 9.5 around 12.
void Boxes(ArtContext& ctx) {
  for (int checked = 0; checked < 2; ++checked) {
    Canvas c(24, 24);  // check box: "CheckBox.png" unchecked, "CheckBoxOn.png" checked
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 2, 2, 20, 20, 4);
    SetSource(cr, ctx.C("velvet_dark"));
    cairo_fill_preserve(cr);
    GoldStroke(cr, 2, 20, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    if (checked) {
      Glow(cr, 12, 12, 11, ctx.C("lantern"), 0.5);
      SetSource(cr, ctx.C("lantern_hot"));
      cairo_set_line_width(cr, 3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_move_to(cr, 7, 12);
      cairo_line_to(cr, 11, 16);
      cairo_line_to(cr, 18, 7);
      cairo_stroke(cr);
    }
    ctx.Save(c, checked ? "CheckBoxOn.png" : "CheckBox.png", "widgets", false);
  }
  for (int checked = 0; checked < 2; ++checked) {
    Canvas c(24, 24);  // radio button: "Radio.png" / "RadioOn.png"
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 12, 12, 9.5, 0, 2 * M_PI);
    SetSource(cr, ctx.C("velvet_dark"));
    cairo_fill_preserve(cr);
    GoldStroke(cr, 2.5, 19, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    if (checked) {
      Glow(cr, 12, 12, 10, ctx.C("lantern"), 0.6);
      cairo_arc(cr, 12, 12, 4.5, 0, 2 * M_PI);
      SetSource(cr, ctx.C("lantern_hot"));
      cairo_fill(cr);
    }
    ctx.Save(c, checked ? "RadioOn.png" : "Radio.png", "widgets", false);
  }
}

// Turns a canvas a quarter to the right: what is drawn next in the canvas's height x width
// lands upright in the vertical slider's pictures, with the same gilding across the track.
void TurnedUpright(Canvas& c) {
  // After this, a point (x, y) lands at device (W - y, x). For a 16 x 160 vertical track, drawing
  // along x from 0 to 160 runs down the canvas, and y from 0 to 16 spans its width.
  cairo_translate(c.Cr(), c.Width(), 0);
  cairo_rotate(c.Cr(), M_PI / 2);
}

// Draws the slider tracks and thumbs (horizontal, and vertical by turning the same drawing), the
// edit cursor and field, the tree expanders and the grid selection bar.
void SliderAndFields(ArtContext& ctx) {
  // The horizontal slider, and the vertical one beside a list, drawn the same way turned.
  for (int vertical = 0; vertical < 2; ++vertical) {
    {
      // The track; the vertical one as tall as the list of music files it scrolls.
      const int length = vertical ? 160 : 200;
      // The horizontal track is 200 x 16 and the vertical one 16 x 160; both are drawn in length x
      // 16 coordinates.
      Canvas c(vertical ? 16 : length, vertical ? length : 16);
      cairo_t* cr = c.Cr();
      if (vertical) TurnedUpright(c);
      // The groove is 8 px thick, centred in the 16 px breadth, which is why the gold gradient
      // below spans y 4 to 12.
      RoundedRect(cr, 1, 4, length - 2, 8, 4);
      SetSource(cr, ctx.C("ink"));
      cairo_fill_preserve(cr);
      GoldStroke(cr, 4, 8, 1.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
      ctx.Save(c, vertical ? "SliderTrackV.png" : "SliderTrack.png", "widgets", false);
    }
    for (int over = 0; over < 2; ++over) {
      // The thumb is drawn in 16 x 26 coordinates. The vertical canvas swaps them to 26 x 16, so
      // the turn makes it lie across the track.
      Canvas c(vertical ? 26 : 16, vertical ? 16 : 26);  // slider thumb
      cairo_t* cr = c.Cr();
      if (vertical) TurnedUpright(c);
      if (over) Glow(cr, 8, 13, 10, ctx.C("lantern"), 0.6);
      RoundedRect(cr, 2, 1, 12, 24, 5);
      cairo_pattern_t* g = GoldGradient(1, 25, over ? Lighter(ctx.C("gold"), 0.25) : ctx.C("gold"),
                                        ctx.C("gold_light"), ctx.C("gold_dark"));
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      SetSource(cr, ctx.C("ink"));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // This yields SliderBar.png, SliderBarOver.png, SliderBarV.png and SliderBarOverV.png.
      const std::string name = std::string(over ? "SliderBarOver" : "SliderBar") + (vertical ? "V" : "") + ".png";
      ctx.Save(c, name, "widgets", false);
    }
  }
  {
    Canvas c(2, 18);  // the edit cursor, one text line high
    SetSource(c.Cr(), ctx.C("cream"));
    cairo_paint(c.Cr());
    ctx.Save(c, "EditCursor.png", "widgets", false);
  }
  {
    Canvas c(260, 30);  // the field behind an edit
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, 258, 28, 6);
    SetSource(cr, ctx.C("ink"), 0.9);
    cairo_fill_preserve(cr);
    GoldStroke(cr, 1, 28, 1.5, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    ctx.Save(c, "EditBack.png", "widgets", false);
  }
  for (int expanded = 0; expanded < 2; ++expanded) {
    // The tree's expanders: a gold triangle pointing right (collapsed) or down (expanded).
    Canvas c(14, 14);
    cairo_t* cr = c.Cr();
    if (expanded) {
      cairo_move_to(cr, 2, 4);
      cairo_line_to(cr, 12, 4);
      cairo_line_to(cr, 7, 11);
    } else {
      cairo_move_to(cr, 4, 2);
      cairo_line_to(cr, 11, 7);
      cairo_line_to(cr, 4, 12);
    }
    cairo_close_path(cr);
    SetSource(cr, ctx.C("gold_light"));
    cairo_fill_preserve(cr);
    SetSource(cr, ctx.C("gold_dark"));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    ctx.Save(c, expanded ? "TreeExpanded.png" : "TreeCollapsed.png", "widgets", false);
  }
  {
    Canvas c(300, 20);  // the grid's selection bar
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 0, 0, 300, 20, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 20);
    const Rgba g = ctx.C("lantern");
    // The selection bar fades from 55% lantern at the top to 25% at the bottom.
    cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ctx.Save(c, "GridCursor.png", "widgets", false);
  }
}

// The loading bar: "ProgressBar.png" is its track (the bar's Picture), "ProgressBarStep.png"
// one repeated step (its BarPicture; StepWidth 8, BarShiftLeft 4, BarShiftTop 5).
void ProgressBar(ArtContext& ctx) {
  {
    Canvas c(200, 22);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, 198, 20, 9);
    SetSource(cr, ctx.C("ink"));
    cairo_fill_preserve(cr);
    GoldStroke(cr, 1, 20, 2, ctx.C("gold"), ctx.C("gold_light"), ctx.C("gold_dark"));
    ctx.Save(c, "ProgressBar.png", "widgets", true);
  }
  {
    Canvas c(8, 12);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 0.5, 0, 7, 12, 2.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 12);
    const Rgba hot = ctx.C("lantern_hot"), warm = ctx.C("lantern");
    cairo_pattern_add_color_stop_rgb(p, 0, hot.r, hot.g, hot.b);
    // The bottom stop scales the lantern colour by 0.85, 0.7 and 0.4 per channel, so the step
    // darkens toward a deeper orange.
    cairo_pattern_add_color_stop_rgb(p, 1, warm.r * 0.85, warm.g * 0.7, warm.b * 0.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ctx.Save(c, "ProgressBarStep.png", "widgets", true);
  }
}

// The pictures before the captions of the custom-level tree: a pack is a small gold-bound
// book, a damaged pack the same book greyed with a red mark, a level a gem.
void TreeIcons(ArtContext& ctx) {
  // The damaged book uses fixed greys rather than palette colours, so it looks greyed whatever the
  // palette is.
  for (int damaged = 0; damaged < 2; ++damaged) {
    Canvas c(16, 16);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 2, 1.5, 12, 13, 2);
    const Rgba cover = damaged ? Rgba{0.35, 0.32, 0.42, 1} : ctx.C("velvet");
    SetSource(cr, cover);
    cairo_fill_preserve(cr);
    SetSource(cr, damaged ? Rgba{0.6, 0.58, 0.62, 1} : ctx.C("gold"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 4.5, 1.5, 1.5, 13);  // the spine
    cairo_fill(cr);
    if (damaged) {
      SetSource(cr, ctx.C("danger"));
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, 7, 5);
      cairo_line_to(cr, 13, 11);
      cairo_move_to(cr, 13, 5);
      cairo_line_to(cr, 7, 11);
      cairo_stroke(cr);
    } else {
      SetSource(cr, ctx.C("gold_light"));
      // The small light-gold bar stands for a title label on the undamaged cover.
      cairo_rectangle(cr, 8, 6, 4, 1.5);
      cairo_fill(cr);
    }
    ctx.Save(c, damaged ? "TreePackDamaged.png" : "TreePack.png", "widgets", true);
  }
  {
    Canvas c(16, 16);
    cairo_t* cr = c.Cr();
    Glow(cr, 8, 8, 7, ctx.C("lantern"), 0.35);
    cairo_move_to(cr, 8, 2.5);
    cairo_line_to(cr, 13, 8);
    cairo_line_to(cr, 8, 13.5);
    cairo_line_to(cr, 3, 8);
    cairo_close_path(cr);
    // The gem reuses the gold gradient's banding, with lantern tones over its 2.5 to 13.5 height.
    cairo_pattern_t* g = GoldGradient(2.5, 13.5, ctx.C("lantern"), ctx.C("lantern_hot"), ctx.C("gold_dark"));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetSource(cr, ctx.C("ink"));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    ctx.Save(c, "TreeLevel.png", "widgets", true);
  }
}

}  // namespace

void DrawWidgets(ArtContext& ctx) {
  TreeIcons(ctx);
  Buttons(ctx);
  Panels(ctx);
  Boxes(ctx);
  SliderAndFields(ctx);
  ProgressBar(ctx);
}

}  // namespace zv::artgen
