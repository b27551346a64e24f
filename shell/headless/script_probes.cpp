// The table of what a headless script can expect. Each probe reads the game form's state as
// text; screens add theirs here.
#include "shell/headless/script_probes.h"

#include <algorithm>
#include <array>

#include "audio/game_audio.h"
#include "core/text_helpers.h"
#include "game/play/session/play_session.h"
#include "shell/kel_game_engine.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/lists/kel_grid.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

using TArgs = std::span<const std::string>;

std::string YesNo(bool v) { return v ? "yes" : "no"; }

std::string TopForm(TKelGameEngine& g, TArgs) {
  const TKelForm* top = g.Ui.TopModal();
  return top == nullptr ? "none" : top->Name();
}

std::string Shown(TKelGameEngine& g, TArgs a) {
  const auto& list = g.Ui.ModalList();
  return YesNo(std::any_of(list.begin(), list.end(), [&](const TKelForm* f) { return f != nullptr && f->Name() == a[0]; }));
}

std::string Visible(TKelGameEngine& g, TArgs a) {
  const auto* w = g.Ui.GetObjectAs<TKelInterfaceObject>(a[0]);
  return YesNo(w != nullptr && w->Visible());
}

std::string Prop(TKelGameEngine& g, TArgs a) {
  if (g.Ui.GetObjectByName(a[0]) == nullptr) return "(no " + a[0] + ")";
  return g.Ui.GetObjectValue(a[0], a[1]).AsText();
}

// The cells of a grid's row (from 0, the header not counted) joined by " | ", or "none".
std::string GridRow(TKelGameEngine& g, TArgs a) {
  const auto* grid = g.Ui.GetObjectAs<TKelGrid>(a[0]);
  if (grid == nullptr) return "(no " + a[0] + ")";
  const int64_t columns = std::max(grid->ColumnCount, 1);
  const int64_t first = (ParseInt(a[1]) + (grid->FixedRow() ? 1 : 0)) * columns;
  if (first < 0 || first + columns > static_cast<int64_t>(grid->Cells.size())) return "none";
  std::string row;
  for (int64_t i = first; i < first + columns; ++i)
    row += (i == first ? "" : " | ") + WideToUtf8(grid->Cells[static_cast<size_t>(i)].Text);
  return row;
}

std::string Surface(TKelGameEngine& g, TArgs a) {
  const TSurfaceSize s = g.Surfaces.GetSurfaceSize(a[0]);
  if (g.Surfaces.IndexOfSurface(a[0]) < 0) return "missing";
  return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

std::string LogHas(TKelGameEngine& g, TArgs a) {
  for (const std::string& line : g.Log.RecentLines())
    if (line.find(a[0]) != std::string::npos) return "yes";
  return "no";
}

// The level in play, or nullptr on the other screens.
const TPlaySession* PlayOf(const TKelGameEngine& g) { return g.Frame.Play; }

std::string FreeFrags(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  return std::to_string(std::count(s->Level.FragOwner.begin(), s->Level.FragOwner.end(), -1));
}

// The level shown (in play or in the editor): its frags, and how many of each zone number,
// as "N: z0 z1 ...", so that a painted level can be compared after a save and a load.
std::string LevelFrags(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  std::vector<int32_t> perZone;
  for (int32_t z : s->Level.FragZones) {
    if (z < 0 || z > 1000) continue;
    if (perZone.size() <= static_cast<size_t>(z)) perZone.resize(static_cast<size_t>(z) + 1, 0);
    ++perZone[static_cast<size_t>(z)];
  }
  std::string text = std::to_string(s->Level.Frags.size()) + ":";
  for (int32_t n : perZone) text += " " + std::to_string(n);
  return text;
}

std::string PiecesOnBoard(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  return std::to_string(std::count_if(s->Play.Fishkas.begin(), s->Play.Fishkas.end(),
                                      [](const TFishka& f) { return f.State == kFishkaOnBoard; }));
}

// Pieces riding a moving zone: lying on a falling bonus zone, falling with a Stacker zone, or
// carried away by a lost bonus zone.
std::string RidingPieces(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  return std::to_string(std::count_if(s->Play.Fishkas.begin(), s->Play.Fishkas.end(), [](const TFishka& f) {
    return f.State == kFishkaOnFallingBonusZon || f.State == kFishkaFallingWithZon || f.State == kFishkaCarriedAway;
  }));
}

// Zones falling or about to fall, "N" or "N creature" when the creature's zone is among them.
std::string FallingZones(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  int32_t falling = 0;
  bool creature = false;
  for (const TZon& z : s->Level.Zons)
    if (z.State == kZonFalling || z.State == kZonWaitingToFall) {
      ++falling;
      creature = creature || z.IsCreature;
    }
  return std::to_string(falling) + (creature ? " creature" : "");
}

std::string TrayPieces(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  return s == nullptr ? "(no level)" : std::to_string(s->Play.TStack.size());
}

// The tray's pieces the player sees: from the left, those left of where the screen's edge
// hides a piece riding in.
std::string TrayShown(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  if (s == nullptr) return "(no level)";
  size_t count = 0;
  for (int32_t index : s->Play.TStack) {
    if (index < 0 || static_cast<size_t>(index) >= s->Play.Fishkas.size() ||
        !(s->Play.Fishkas[static_cast<size_t>(index)].PosX < kTrayVisibleX))
      break;
    ++count;
  }
  return std::to_string(count);
}

std::string Held(TKelGameEngine& g, TArgs) {
  const TPlaySession* s = PlayOf(g);
  return s == nullptr ? "(no level)" : YesNo(s->Play.Held >= 0);
}

// The pictures of the surface store in bytes, without the level previews and the map's tiles:
// those are the mosaic that grows with the campaign by design; everything else must stay
// flat from level to level.
std::string SurfaceBytes(TKelGameEngine& g, TArgs) {
  int64_t bytes = 0;
  for (const TSurface& s : g.Surfaces.Surfaces) {
    if (s.Name.rfind("preview", 0) == 0 || s.Name.rfind("MapTile", 0) == 0) continue;
    bytes += static_cast<int64_t>(s.Width) * s.Height * 4;
  }
  return std::to_string(bytes);
}

std::string Amulets(TKelGameEngine& g, TArgs) {
  std::string names;
  for (const std::string& a : g.Game.Player.ActiveAmulets) names += (names.empty() ? "" : ",") + a;
  return names.empty() ? "none" : names;
}

// What the owned amulets give the rules of the level in play: the Economy percents of score
// and gold, and what the level's start derived from the others (the bin's Earth, the gem
// chances, the Water4 shadow pieces).
std::string AmuletPowers(TKelGameEngine& g, TArgs) {
  const TGame& game = g.Game;
  int32_t score = 0, gold = 0;
  for (const char* name : {"Economy1", "Economy2"})
    if (const TAmulet* a = OwnedAmulet(game, name)) score += a->Power;
  for (const char* name : {"Economy3", "Economy4"})
    if (const TAmulet* a = OwnedAmulet(game, name)) gold += a->Power;
  const TPlayer& p = game.Player;
  return "score+" + std::to_string(score) + "% gold+" + std::to_string(gold) + "% earth " + std::to_string(p.Earth) +
         " gems+" + std::to_string(p.BonusChance) + "% big " + std::to_string(p.BigBonusChance) + "% shadows " +
         std::to_string(p.ElementPower);
}

// The sound device's global volumes, as the options set them.
std::string Volumes(TKelGameEngine& g, TArgs) {
  if (!g.Audio) return "(no sound)";
  const platform::TSoundMixer& mixer = g.Audio->Device().Mixer();
  return "music " + std::to_string(mixer.GlobalMusicVolume()) + " sound " + std::to_string(mixer.GlobalSampleVolume());
}

// How often the sound of an event has been started and still plays (the silent device of a
// headless run keeps every playback).
std::string EventPlaybacks(TKelGameEngine& g, TArgs a) {
  if (!g.Audio) return "(no sound)";
  const uint32_t handle = MusicHandle(g.Audio->Events.SoundName(a[0]), g.Audio->Musics);
  return std::to_string(handle == 0 ? 0 : g.Audio->Device().Mixer().PlaybacksOf(handle));
}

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
                   if (g.Ui.GetObjectByName(a[0]) == nullptr) return "missing";
                   const TRect r = WidgetScreenRect(g.Ui, a[0]);
                   return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
                          std::to_string(r.Bottom);
                 }},
    TScriptProbe{"prop", 2, "WIDGET PROPERTY: a published property's value", Prop},
    TScriptProbe{"grid-row", 2, "GRID ROW: the row's cells (from 0, the header not counted) joined by \" | \", or none",
                 GridRow},
    TScriptProbe{"surface", 1, "NAME: WIDTHxHEIGHT of a loaded picture, or missing", Surface},
    TScriptProbe{"free-frags", 0, "frags of the level in play that no piece covers", FreeFrags},
    TScriptProbe{"level-frags", 0, "frags of the level shown and their count per zone: N: z0 z1 ...", LevelFrags},
    TScriptProbe{"board-pieces", 0, "pieces lying on the board", PiecesOnBoard},
    TScriptProbe{"riding-pieces", 0, "pieces riding a falling zone (or carried away by a lost bonus zone)", RidingPieces},
    TScriptProbe{"falling-zones", 0, "zones falling or about to fall; \"N creature\" when the creature's is one", FallingZones},
    TScriptProbe{"tray-pieces", 0, "pieces on the tray", TrayPieces},
    TScriptProbe{"tray-shown", 0, "pieces on the tray the player sees (not riding in beyond the edge)", TrayShown},
    TScriptProbe{"held", 0, "yes while a piece hangs at the mouse", Held},
    TScriptProbe{"log", 1, "TEXT: yes when a line of Zorvane.log holds the text", LogHas},
    TScriptProbe{"surface-bytes", 0, "bytes of the surface store without level previews and map tiles", SurfaceBytes},
    TScriptProbe{"amulets", 0, "the player's amulets of the mode, by comma, or none", Amulets},
    TScriptProbe{"amulet-powers", 0, "what the owned amulets give the rules", AmuletPowers},
    TScriptProbe{"volumes", 0, "the sound device's global volumes: music M sound S", Volumes},
    TScriptProbe{"event-playbacks", 1, "EVENT: playbacks of the event's sound started so far", EventPlaybacks},
};

}  // namespace

std::span<const TScriptProbe> ScriptProbes() { return kProbes; }

const TScriptProbe* FindScriptProbe(std::string_view name) {
  for (const TScriptProbe& p : kProbes)
    if (p.Name == name) return &p;
  return nullptr;
}

}  // namespace zv
