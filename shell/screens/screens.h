// TScreenFlow: the screens of the game form. It keeps the level in play (the level, the
// pieces, the play session and the campaign's working set), the host through which the rules
// and the progression reach the engines, and the little the screens remember between events
// (where the instructions were opened from, the title's hover effects, the pause). Its
// handlers are entered in the interface engine's table under their published names
// ("WTitle_BPlay_MouseUp", ...); each screen's handlers live in a file of their own
// (screen_title.cpp, screen_game_menu.cpp, screen_dialogs.cpp, screen_instructions.cpp,
// screen_between_levels.cpp, screen_shop.cpp, and the players' and high-score screens in
// shell/players/); the routing of input by game state is screen_routing.cpp and
// the keyboard screen_keys.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include <functional>
#include <string>

#include "game/fishka_model.h"
#include "game/levels/level_model.h"
#include "game/play/session/play_session.h"
#include "game/progression/progression.h"
#include "game/progression/shop.h"
#include "platform/input_event.h"
#include "shell/packs/packs_screens.h"
#include "shell/players/player_screens.h"
#include "shell/screens/screen_extension.h"
#include "shell/screens/screen_host.h"

namespace zv {

class TKelGameEngine;

// The title's buttons in the order the title animation walks them, with the effect that runs
// while the mouse is over the button and the one that runs after it has left.
struct TTitleButton {
  const char* Widget;
  const char* Hover;
  const char* Leave;
};
inline constexpr std::array<TTitleButton, 7> kTitleButtons{{
    {"WTitle_BHighScores", "efOnHighscore.xml", "efOnHighscoreDead.xml"},
    {"WTitle_BOptions", "efOnOptions.xml", "efOnOptionsDead.xml"},
    {"WTitle_BQuit", "efOnQuit.xml", "efOnQuitDead.xml"},
    {"WTitle_BPlay", "efOnClassic.xml", "efOnClassicDead.xml"},
    {"WTitle_BEdit", "efOnEditor.xml", "efOnEditorDead.xml"},
    {"WTitle_BPlayCustomLevel", "efOnStacker.xml", "efOnStackerDead.xml"},
    {"WTitle_BInstructions", "efOnInstructions.xml", "efOnInstructionsDead.xml"},
}};

// The title's hot area: a click inside plays "FairyInTitle".
inline constexpr TRect kTitleFairyRect{60, 380, 180, 515};

// The option `DebugMode` that switches the debug keys on.
inline constexpr int32_t kDebugKeysMode = 806;

// Where the instructions were opened from: their OK button goes back there.
enum class TInstructionsFrom : uint8_t { Title, GameMenu, NewGame };

class TScreenFlow {
public:
  explicit TScreenFlow(TKelGameEngine& game);
  TScreenFlow(const TScreenFlow&) = delete;
  TScreenFlow& operator=(const TScreenFlow&) = delete;

  // Enters every screen handler in the interface engine's table (replacing any entered
  // before under the same name).
  void RegisterHandlers();
  // Start-up: the episode lists of both campaigns and the amulet catalogue, each from the
  // user folder when a file of that name is there, else from the archive.
  void LoadCampaigns();
  // One mouse, wheel, key or text event of the window: the interface engine first, then the
  // part of the game the game state selects (screen_routing.cpp).
  void RouteInput(const platform::TInputEvent& event);
  // GameTick's step for the current game state: the title animation, the play tick, the
  // finishing of a completed level.
  void TickGameState();
  // The application lost the focus: in play the game menu opens; in any case play pauses.
  void PauseOrOpenGameMenu();

  // ---- Shared steps of the handlers (screen_play.cpp) --------------------------------------
  int32_t Now() const;
  TProgression& Campaign() { return progression_; }
  // Runs a handler's body; a failure is logged as "Error " + the handler's name and the
  // screen stays as it was.
  void Guard(const char* handler, const std::function<void()>& body);
  // Finishes what a progression operation left on the screen: the instructions, the play
  // screen's own parts, a return to the title.
  void Follow(TCampaignScreen screen);
  // PauseGame: remembers when play stopped (once); ResumePlay moves every timer of the level
  // on by the paused time, so that nothing jumps when play goes on.
  void PauseGame();
  void ResumePlay();
  bool Paused() const { return pausedAt_ != 0; }
  // The pictures of the zones' frags, by region colour and for completed zones.
  void LoadZonePictures();
  // The level's pieces and the play session are shown by the frame while a level is loaded.
  void AttachPlay(bool attached);
  // The play background is built again and the whole screen redrawn.
  void RebuildPlayBackground();
  // Closes every form, shows the title with its effect, game state 0.
  void ShowTitle();
  // The instructions with the check box showing the player's choice, the first page of the
  // campaign's mode, the OK frame (or the Play frame before a new game).
  void ShowInstructions(TInstructionsFrom from);
  // Starts a new game of the campaign's mode after the instructions ("WInstructions_TFPlay").
  void StartNewGameAfterInstructions();
  // Leaves a level: the play effects end, the level's sparkles fade.
  void ClearPlayEffects();
  // Deletes screen effects by name (every entry of each name).
  void DeleteEffects(std::initializer_list<const char*> names);
  // Sets a widget property when the widget exists; a failure is logged.
  void SetWidget(const std::string& widget, const std::string& property, const std::string& value);
  bool WidgetVisible(const std::string& widget) const;
  // Closes a form (and those above it) when it is shown; nothing otherwise.
  void HideForm(const std::string& form);
  bool FormShown(const std::string& form) const;
  std::string TopForm() const;
  bool DebugKeys() const;

  // ---- Per-screen work -----------------------------------------------------------------
  void TickTitle();
  // The title's welcome line: the language's greeting and the player's name.
  void ShowWelcome();
  void RefreshPlayLabels();
  // The level's number on the top plaque and its title over the board, at a level's start;
  // the title goes after a moment, the tray-full warning comes and goes with the full tray;
  // a won level's overlay says what it paid (screen_play_labels.cpp).
  void ShowLevelLabels();
  void TickPlayLabels();
  void ShowLevelPaid();

  TKelGameEngine& Game;
  TLevel Level;
  TPlayFields Play;
  TScreenHost Host;
  TPlaySession Session;
  TCampaignState CampaignState;
  TShopState Shop;
  TCustomListState CustomList;  // the custom-level list and the pack dialogs (shell/packs/)
  TPlayerScreens PlayerScreens;

  // The editors (screen_extension.h), with the game state whose input they take.
  std::vector<std::shared_ptr<IScreenExtension>> Extensions;
  IScreenExtension* ExtensionOf(uint8_t state) const;
  // Opens a level of a pack (by the pack's name) in the level editor: an empty level name
  // makes a new level, an empty pack name opens the player's own pack. Set by the level
  // editor; empty in a game without one.
  std::function<void(const std::string& pack, const std::string& level)> EditLevel;

  TInstructionsFrom InstructionsFrom = TInstructionsFrom::Title;
  bool LevelSaved = false;  // "WGame_BSave" saved the level in progress
  // The title: an effect that could not be started is not tried again every frame.
  bool TitleEffectFailed = false;
  std::array<bool, kTitleButtons.size()> HoverFailed{};
  // The texts the play labels and the welcome line were last set from.
  int32_t GoldShown = -1;
  int32_t LevelTitleUntil = 0;  // the frame tick the level's title goes at; 0 when not shown
  bool TrayFullShown = false;
  std::string WelcomeShownFor;
  bool WelcomeShown = false;

private:
  TProgression progression_;
  uint32_t pausedAt_ = 0;  // the frame tick play paused at; 0 while not paused
};

// Handlers of each screen, entered by RegisterHandlers.
void RegisterTitleHandlers(TScreenFlow& flow);
void RegisterGameMenuHandlers(TScreenFlow& flow);
void RegisterDialogHandlers(TScreenFlow& flow);
void RegisterInstructionsHandlers(TScreenFlow& flow);
void RegisterBetweenLevelsHandlers(TScreenFlow& flow);
void RegisterShopHandlers(TScreenFlow& flow);
// The amulets the player owns as a row of small pictures on the screens between levels
// (screen_owned_amulets.cpp).
void ShowOwnedAmulets(TScreenFlow& flow);
// The shop's work in a frame: a bought amulet that has arrived in the player's row.
void TickShop(TScreenFlow& flow);
// The first bonus gem, big gem or shadow piece a player sees on the tray pauses play under its
// hint ("WHintBonusFishka", "WHintBigBonusFishka", "WHintShadowFishka"), when the player shows
// hints and has not had that one. True when a hint opened (screen_hints.cpp).
bool ShowPlayHint(TScreenFlow& flow);

// The keyboard (screen_keys.cpp): FormKeyDown after the shift state is recorded, and the
// surface report of the debug keys.
void ScreenKeyDown(TScreenFlow& flow, int32_t key, uint32_t shift);
void ScreenKeyUp(TScreenFlow& flow);
// Writes "CurrentSurfaces.log": one line per surface, then the total size.
void WriteSurfaceReport(TKelGameEngine& game);
// One line of the surface report: number padded to 3, name padded to 30, file name padded to
// 30, the byte size right-aligned in 10.
std::string SurfaceReportLine(int32_t number, const std::string& name, const std::string& file,
                              int64_t bytes);

}  // namespace zv
