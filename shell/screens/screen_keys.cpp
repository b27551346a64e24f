// The keyboard: taking tray pieces with Space and 1 to 9 during play, Alt+Enter for window
// and full screen, the keys that reach the interface, and the debug keys that the option
// DebugMode 806 switches on (gold in the shop, completing a level, full powers, the fire
// cursor, the report of loaded surfaces).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/play/board/placing.h"
#include "game/play/tray/tray.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/engine/kel_input.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

constexpr int32_t kKeyF1 = platform::kVkF1;
constexpr int32_t kKeyF6 = platform::kVkF1 + 5;
constexpr int32_t kKeyF8 = platform::kVkF1 + 7;
constexpr int32_t kKeyF9 = platform::kVkF1 + 8;
constexpr int32_t kKeyF12 = platform::kVkF1 + 11;
constexpr int32_t kKey1 = platform::kVk0 + 1;
constexpr int32_t kKey9 = platform::kVk0 + 9;
constexpr int32_t kDebugGold = 10000;
constexpr int32_t kDebugPower = 100;
constexpr const char* kSurfaceReport = "CurrentSurfaces.log";

std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Takes a tray piece onto the mouse; it follows the mouse at once. The keys 1 to 9 count
// only the pieces the player sees: one still riding in beyond the screen's edge is not there
// for them.
void TakeTrayPiece(TScreenFlow& flow, size_t place, bool onlyVisible) {
  TPlaySession& s = flow.Session;
  if (place >= (onlyVisible ? VisibleTrayPieces(s) : s.Play.TStack.size())) return;
  if (TakeFishka(s, s.Play.TStack[place]))
    if (TFishka* held = HeldFishka(s)) FollowMouse(s, *held);
  s.Host.RedrawAll();
}

void PlayKeys(TScreenFlow& flow, int32_t key, bool debug) {
  TPlaySession& s = flow.Session;
  if (flow.Game.Frame.Play != &s) return;
  const bool held = s.Play.Held >= 0;
  if (!held && key == kKeySpace) {
    // An empty tray gets its pieces first; a level that names no pieces leaves it empty and
    // nothing is taken.
    if (s.Play.TStack.empty()) AddFishka(s);
    TakeTrayPiece(flow, 0, false);
  } else if (!held && key >= kKey1 && key <= kKey9) {
    TakeTrayPiece(flow, static_cast<size_t>(key - kKey1), true);
  }
  if (!debug) return;
  TPlayer& player = s.Game.Player;
  if (key == kKeyControl && !held) {
    TEffectStart fire;
    fire.Name = "FireBig";
    fire.File = "efFireBig.xml";
    fire.X = s.Extra.Mouse.X;
    fire.Y = s.Extra.Mouse.Y;
    if (!s.Host.IsEffectRunning("FireBig")) s.Host.StartEffect(fire);
  } else if (key == kKeyF1) {
    // The level counts as won: its completion runs at the next tick.
    if (s.Play.CompleteAt == 0) s.Play.CompleteAt = std::max(flow.Now(), 1);
  } else if (key == kKeyF6) {
    player.Fire = player.Water = player.Air = kDebugPower;
    player.Money += kDebugGold;
    s.Play.ElementAvailable = {true, true, true};
    for (const char* label : {"WGame_LFireCount", "WGame_LWaterCount", "WGame_LAirCount"}) {
      flow.SetWidget(label, "Caption", std::to_string(kDebugPower));
      flow.SetWidget(label, "Visible", "True");
    }
    flow.RefreshPlayLabels();
    flow.RebuildPlayBackground();  // the element pictures are part of the play background
  }
}

}  // namespace

std::string SurfaceReportLine(int32_t number, const std::string& name, const std::string& file,
                              int64_t bytes) {
  return PadRight(std::to_string(number), 3) + PadRight(name, 30) + " " + PadRight(file, 30) + " " +
         PadLeft(std::to_string(bytes), 10);
}

void WriteSurfaceReport(TKelGameEngine& game) {
  std::error_code ec;
  if (!game.Log.Folder().empty()) std::filesystem::remove(game.Log.Folder() / kSurfaceReport, ec);
  int64_t total = 0;
  int32_t number = 0;
  for (const TSurface& surface : game.Surfaces.Surfaces) {
    const int64_t bytes = static_cast<int64_t>(surface.Width) * surface.Height * 4;
    total += bytes;
    game.WriteLog(SurfaceReportLine(++number, surface.Name, surface.FileName, bytes), kSurfaceReport);
  }
  game.WriteLog("Total surfaces size: " + std::to_string(total), kSurfaceReport);
}

void ScreenKeyDown(TScreenFlow& flow, int32_t key, uint32_t shift) {
  TKelGameEngine& game = flow.Game;
  game.LastKeyShift = shift;
  const bool debug = flow.DebugKeys();
  const uint8_t state = game.Game.GameState;

  // Gold in the shop, for testing the amulets.
  if (debug && state == kStateShop && (key == kKeyF9 || key == kKeyF8)) {
    ChangeShopGold(flow.Campaign(), flow.Shop, key == kKeyF9 ? +1 : -1);
    FillRedrawRect(game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
    return;
  }
  // Enter in a dialog asking a name is its OK button.
  if (key == kKeyReturn && (shift & kShiftAlt) == 0) {
    const std::string top = flow.TopForm();
    if (top == "WYourName" || top == "WNewPlayer" || top == "WRenamePlayer") {
      game.Ui.HostMethods.Call(top + "_BOk_MouseUp");
      return;
    }
  }
  if (debug && key == kKeyF12) WriteSurfaceReport(game);
  // The custom list: F1 shows the level packs, F2 the single level files.
  if (debug && (key == kKeyF1 || key == kKeyF1 + 1) && flow.TopForm() == "WLoadCustom") {
    flow.CustomList.SingleFiles = key != kKeyF1;
    RefreshCustomLevelList(flow);
    return;
  }
  if (state == kStatePlaying) PlayKeys(flow, key, debug);
  if (IScreenExtension* editor = flow.ExtensionOf(state))
    if (editor->KeyDown(key, shift)) return;

  if (key == kKeyReturn && (shift & kShiftAlt) != 0) {
    // Alt+Enter switches window and full screen.
    game.ChangeWindowMode();
    return;
  }
  if (game.LoadingCallbackActive || game.Surfaces.FindSurface(kMemorySurface) == nullptr) return;
  // Enter reaches only a top form with a default button, which presses it (never an edit).
  if (key == kKeyReturn) {
    const TKelForm* top = game.Ui.TopModal();
    if (top == nullptr || top->DefaultButton.empty()) return;
  }
  int32_t k = key;
  game.Ui.KeyDown(k, shift);
  // Ctrl with A, C, V or X types the control character of select all, copy, paste or cut:
  // the window system sends no text for them.
  if ((shift & (kShiftCtrl | kShiftAlt)) == kShiftCtrl &&
      (key == 'A' || key == 'C' || key == 'V' || key == 'X')) {
    char16_t control = static_cast<char16_t>(key - 'A' + 1);
    game.Ui.KeyPress(control);
  }
}

void ScreenKeyUp(TScreenFlow& flow) {
  flow.Game.LastKeyShift = 0;
  flow.Host.EndEffect("FireBig");
}

}  // namespace zv
