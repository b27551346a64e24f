// The table of what a headless script can expect. Each probe reads the game form's state as
// text; screens add theirs here.
#include "shell/script_probes.h"

#include <algorithm>
#include <array>

#include "core/text_helpers.h"
#include "game/play/play_session.h"
#include "shell/kel_game_engine.h"
#include "ui/widgets/kel_form.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

using TArgs = std::span<const std::string>;

// Every yes/no probe answers with the words "yes" and "no", so a script compares text.
std::string YesNo(bool v) { return v ? "yes" : "no"; }

// Reads only the interface engine's top modal form; with no modal form it answers "none".
std::string TopForm(TKelGameEngine& g, TArgs) {
  const TKelForm* top = g.Ui.TopModal();
  return top == nullptr ? "none" : top->Name();
}

// Searches the whole modal list, not only its top, so a form under a dialog still answers yes;
// null entries are skipped, and a[0] is the form's name.
std::string Shown(TKelGameEngine& g, TArgs a) {
  const auto& list = g.Ui.ModalList();
  return YesNo(std::any_of(list.begin(), list.end(), [&](const TKelForm* f) { return f != nullptr && f->Name() == a[0]; }));
}

// A widget that is not found answers no, the same as one that exists but is hidden.
std::string Visible(TKelGameEngine& g, TArgs a) {
  const auto* w = g.Ui.GetObjectAs<TKelInterfaceObject>(a[0]);
  return YesNo(w != nullptr && w->Visible());
}

// The widget is looked up first, so "prop WFoo Caption" with no WFoo answers "(no WFoo)" and a
// script can tell a missing widget from any text the property holds.
std::string Prop(TKelGameEngine& g, TArgs a) {
  if (g.Ui.GetObjectByName(a[0]) == nullptr) return "(no " + a[0] + ")";
  return g.Ui.GetObjectValue(a[0], a[1]).AsText();
}

// The size is read before the index check but used only when the surface is loaded: a 800 by 600
// picture answers "800x600", an unloaded one "missing".
std::string Surface(TKelGameEngine& g, TArgs a) {
  const TSurfaceSize s = g.Surfaces.GetSurfaceSize(a[0]);
  if (g.Surfaces.IndexOfSurface(a[0]) < 0) return "missing";
  return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

// Only the lines the log still holds as recent are searched, for the text anywhere in a line; the
// first match answers yes.
std::string LogHas(TKelGameEngine& g, TArgs a) {
  for (const std::string& line : g.Log.RecentLines())
    if (line.find(a[0]) != std::string::npos) return "yes";
  return "no";
}

// The level in play, or nullptr on the other screens.
const TPlaySession* PlayOf(const TKelGameEngine& g) { return g.Frame.Play; }

// Counts the FragOwner entries equal to -1: owners {-1, 2, -1} answer "2".
std::string FreeFrags(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  return std::to_string(std::count(s->Level.FragOwner.begin(), s->Level.FragOwner.end(), -1));
}

// Only pieces whose State is kFishkaOnBoard count; pieces in any other state do not.
std::string PiecesOnBoard(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  return std::to_string(std::count_if(s->Play.Fishkas.begin(), s->Play.Fishkas.end(),
                                      [](const TFishka& f) { return f.State == kFishkaOnBoard; }));
}

// The tray's count is the size of the session's TStack.
std::string TrayPieces(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  return s == nullptr ? "(no level)" : std::to_string(s->Play.TStack.size());
}

// Each entry holds the name a script uses, how many arguments its reader takes, the help text and
// the reader. Readers index a[0] and a[1] directly, so a probe must be given at least the count in
// its second field.
const std::array kProbes{
    TScriptProbe{"state", 0, "the game state (0 title, 1 playing, ...)",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.GameState); }},
    TScriptProbe{"level-mode", 0, "1 Classic, 2 Stacker, 3 bonus level",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.LevelMode); }},
    TScriptProbe{"play-source", 0, "where the level came from",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.PlaySource); }},
    TScriptProbe{"score", 0, "the player's score", [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.Player.Score); }},
    TScriptProbe{"gold", 0, "the player's gold", [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.Player.Money); }},
    TScriptProbe{"player", 0, "the current player's name", [](TKelGameEngine& g, TArgs) { return g.Game.Player.Name; }},
    TScriptProbe{"player-level", 0, "the player's next Classic campaign level (from 0)",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.Game.Player.CurrentLevel); }},
    TScriptProbe{"map-marks", 0, "finished levels marked on the player's episode maps",
                 [](TKelGameEngine& g, TArgs) {
                   // Sums the entries of every episode map, so the answer is the total across all
                   // maps, not the number of maps.
                   size_t marks = 0;
                   for (const auto& map : g.Game.Player.MapFrags) marks += map.size();
                   return std::to_string(marks);
                 }},
    TScriptProbe{"rezim", 0, "the option Rezim", [](TKelGameEngine& g, TArgs) { return std::to_string(g.Options.Rezim); }},
    TScriptProbe{"frames", 0, "frames composed since start",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.FramesTotal); }},
    TScriptProbe{"presented", 0, "frames that changed the screen since start",
                 [](TKelGameEngine& g, TArgs) { return std::to_string(g.FramesPresented); }},
    TScriptProbe{"active", 0, "yes while the game has the focus", [](TKelGameEngine& g, TArgs) { return YesNo(g.Active); }},
    TScriptProbe{"fullscreen", 0, "yes in full screen",
                 [](TKelGameEngine& g, TArgs) { return YesNo(g.Display && g.Display->IsFullScreen()); }},
    TScriptProbe{"top-form", 0, "the name of the top shown form, or none", TopForm},
    TScriptProbe{"shown", 1, "FORM: yes when the form is shown", Shown},
    TScriptProbe{"visible", 1, "WIDGET: yes when the widget exists and is visible", Visible},
    TScriptProbe{"rect", 1, "WIDGET: its screen rectangle LEFT TOP RIGHT BOTTOM, or missing",
                 [](TKelGameEngine& g, TArgs a) -> std::string {
                   // The existence check comes first, so a missing widget answers "missing";
                   // otherwise the four edges are joined by spaces, as in "10 20 110 60".
                   if (g.Ui.GetObjectByName(a[0]) == nullptr) return "missing";
                   const TRect r = WidgetScreenRect(g.Ui, a[0]);
                   return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
                          std::to_string(r.Bottom);
                 }},
    TScriptProbe{"prop", 2, "WIDGET PROPERTY: a published property's value", Prop},
    TScriptProbe{"surface", 1, "NAME: WIDTHxHEIGHT of a loaded picture, or missing", Surface},
    TScriptProbe{"free-frags", 0, "frags of the level in play that no piece covers", FreeFrags},
    TScriptProbe{"board-pieces", 0, "pieces lying on the board", PiecesOnBoard},
    TScriptProbe{"tray-pieces", 0, "pieces on the tray", TrayPieces},
    TScriptProbe{"log", 1, "TEXT: yes when a line of Zorvane.log holds the text", LogHas},
};

}  // namespace

// Exposes the table in its declared order.
std::span<const TScriptProbe> ScriptProbes() { return kProbes; }

// A linear search by exact name; the names in the table are distinct, so the first match is the
// only one, and an unknown name gives nullptr.
const TScriptProbe* FindScriptProbe(std::string_view name) {
  for (const TScriptProbe& p : kProbes)
    if (p.Name == name) return &p;
  return nullptr;
}

}  // namespace zv
