// TKelGameEngine: the game form (`TForm1`). It owns, for the whole run, the display, the
// surface engine, the archive, the font and interface engines, the game record with the
// player, the geometry and the frame state, and runs the two start-up stages (FormCreate, then
// InitGame on the first activation), one frame of the main loop (AppIdle), painting, the
// reaction to losing and regaining the focus, the log and the shutdown. The screens reach the
// shared state through its public members; their handlers live in files of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/game_audio.h"
#include "core/files/file_folder.h"
#include "core/geometry_types.h"
#include "core/random.h"
#include "game/game_state.h"
#include "game/geometry/geometry_tables.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "render/surf_engine.h"
#include "shell/frame/frame_compose.h"
#include "shell/players/player_store.h"
#include "shell/screens/screen_extension.h"
#include "shell/startup/game_folders.h"
#include "shell/startup/game_log.h"
#include "shell/startup/game_options.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/kel_font_engine.h"

namespace zv {

class TInputRecorder;

class TScreenFlow;

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;
inline constexpr const char* kProductName = "Zorvane";
inline constexpr const char* kWorkingArchiveName = "temp/game.zxc";
inline constexpr const char* kMemorySurface = "MemorySurface";

// Makes the display (the window, or the headless one); null with a reason when it cannot.
using TDisplayFactory =
    std::function<std::unique_ptr<platform::Display>(const platform::TDisplayOptions&, std::string*)>;

class TKelGameEngine {
public:
  TKelGameEngine(TGameFolders folders, platform::TClock& clock, TDisplayFactory makeDisplay);
  ~TKelGameEngine();
  TKelGameEngine(const TKelGameEngine&) = delete;
  TKelGameEngine& operator=(const TKelGameEngine&) = delete;

  // ---- Start-up (game_startup.cpp, load_surfaces.cpp) ----------------------------------------
  // First stage: log, options, sound, archive, geometry, fonts, interface. A failure that
  // leaves nothing to play with (no archive, no geometry) raises TKelException.
  void FormCreate();
  // The game form became the active one: the whole screen is marked and, the first time
  // only, InitGame runs. False when the game cannot go on (no display).
  bool FormActivate();
  // Second stage: display, surfaces with the loading bar, title screen, player.
  bool InitGame();
  // Builds "temp/game.zxc" in the user folder from the shipped archive when it is missing
  // or broken, and opens it.
  void InstallGameArchive();
  // Removes what a save cut short by a kill left in the user folder and in "temp/".
  void RemoveStaleSaveTemporaries();
  // Loads every picture of the game, reporting progress to LoadingProgress.
  void LoadSurfaces(const std::string& listFile);
  // Moves the loading bars and shows the loading screen at once.
  void LoadingProgress(int percent);

  // ---- The main loop (main_loop.cpp) -------------------------------------------------------
  // One frame: tick, game tick by state, redraw rectangles, compose, present.
  void AppIdle();
  // GameTick: the interface, the screen effects, the music timer and the state's work.
  void GameTick();
  // Presents the frame again without ticking (the window was uncovered).
  void FormPaint();
  void AppActivate();
  void AppDeactivate();
  // An error that reached the application: logged and shown in an error box; play goes on.
  void AppException(const std::string& message);
  // Routes one event of the display: focus, paint and quit here, input to the screens.
  void HandleEvent(const platform::TInputEvent& event);

  // ---- Shutdown (game_shutdown.cpp) --------------------------------------------------------
  // The window is being closed: saves the options and ends the main loop.
  void FormClose();
  // Saves the options again and releases the engines in order. Runs once.
  void FormDestroy();
  // A handler asks to close the window (the title's Quit button).
  void Close() { FormClose(); }

  // ---- Options, player, log ----------------------------------------------------------------
  void LoadOptions();
  // Saves "options.cfg"; a failure is logged and shown to the player once per cause, never
  // fatal: the old file stays whole.
  bool SaveOptions();
  std::string OptionsSaveErrorShown;
  void WriteLog(const std::string& message, const std::string& fileName = {});

  // ---- Players (shell/players/player_store.cpp) ---------------------------------------------
  // The current player from "players.dat" (with a level saved in progress); without a players
  // file or a current player, asks for a name.
  void LoadPlayer(bool restore);
  // Writes the current player into "players.dat" (gameStateToSave: the state the save is made
  // in; the campaign has put a level in progress into the record in state 1).
  void SavePlayer(uint8_t gameStateToSave);
  // The first start's name: a new players file with this player, or, when the file holds
  // players already, the player added (or selected when the name exists). False when the name
  // is refused (the reason is shown).
  bool CreatePlayer(const std::string& name);
  // A new player with only a name; false when the name is refused or taken ("WPlayerExist").
  bool AddNewPlayer(const std::string& name);
  void SelectPlayer(const std::string& name);
  // Renames the current player (or the player of that name); false when the name is
  // refused or taken.
  bool RenamePlayer(const std::string& newName);
  bool RenamePlayer(const std::string& oldName, const std::string& newName);
  // Removes the player; the current player stays current, or when it was the one removed
  // the first remaining one is (none: the name is empty).
  void DeletePlayer(const std::string& name);
  // Stores one flag of the player ("ShowInstructions", "ShowHints"), nothing else of the
  // record: a level in progress and the score of the level being played stay as stored.
  void SavePlayerFlag(const char* flag, bool value);
  void SaveShowInstructions(bool show) { SavePlayerFlag("ShowInstructions", show); }
  // Shows "WYourName" with an empty name field.
  void AskPlayerName();
  std::filesystem::path PlayersFile() const;
  std::filesystem::path HighScoresFile() const;
  // A message on screen ("WMessage") and in the log that the player must read.
  void TellPlayer(const std::string& message);
  // The language's text of a "WResource" label ("%s" replaced by the argument), or the
  // fallback when the interface lacks it.
  std::string ResourceText(const std::string& label, const std::string& fallback,
                           const std::string& argument = {}) const;
  // Why a typed name is refused, in the language shown; empty when it is good.
  std::string NameProblemText(const std::string& name) const;
  void ReportPlayersFile(const TPlayersOpen& opened);

  // ---- Languages (shell/languages/) ---------------------------------------------------------
  // Applies the current language: the interface's first values, the language file's values
  // and pictures, the level titles; falls back to English (stored as the choice).
  void LoadLanguage();
  // Stores the language code in settings.ini of the user folder.
  void SaveLanguageToReg();
  // A radio button on "WLanguage" for every language besides English, in the files' order.
  void BuildLanguageButtons();
  void LoadLevelTitles(const std::string& code);
  void ReLoadSurfaceByModificators(const std::filesystem::path& file);
  // "lng" of the user folder, then of the data folder.
  std::vector<std::filesystem::path> LanguageFolders() const;
  std::string Language;  // the current language's code, lower case
  // What the options screen shows until OK: full screen and the full screen's depth.
  bool OptionsFullScreenChoice = false;
  int32_t OptionsBitsChoice = 32;

  // Switches between window and full screen (Alt+Enter, the options screen).
  void ChangeWindowMode();
  // --windowed / --fullscreen: the mode of this run, in place of the stored option until the
  // player switches (which stores the new choice).
  std::optional<bool> RunFullScreen;
  // The window's place goes into the options (WindowModeX, WindowModeY) when it is a window.
  void RememberWindowPosition();

  // The buttons of "AddLogo.xml" (shell/startup/extra_buttons.h): the link of each child by
  // number, and the pictures loaded for them.
  std::vector<std::string> ExtraButtonUrls;
  std::vector<std::string> ExtraButtonPictures;

  // ---- Owned state -------------------------------------------------------------------------
  TGameFolders Folders;
  platform::TClock& Clock;
  TDisplayFactory MakeDisplay;
  std::string ProductName = kProductName;
  uint32_t StartTick = 0;
  TGameLog Log;
  TGameOptions Options;
  TRandom Random;
  // --seed, or nothing for a seed from the clock.
  std::optional<uint32_t> Seed;
  // Standard error instead of error boxes (headless runs).
  bool Headless = false;
  // --record: the run's input is written as a headless script (not owned; may be null).
  TInputRecorder* Recorder = nullptr;
  bool RecordingPointedTo = false;  // the log already names the recording after an error

  std::unique_ptr<platform::Display> Display;
  TSurfEngine Surfaces;
  std::unique_ptr<TFileFolder> Archive;
  // The sound device, the music list, the sound events and queue (a silent device when
  // there is no audio output or the run is headless).
  std::unique_ptr<TGameAudio> Audio;
  TKelFontEngine Fonts;
  SurfGraphic Graphic{Surfaces, kMemorySurface};
  TKelInterfaceEngine Ui;

  TGame Game;
  TGeometry Geometry;
  TFrameState Frame;
  // The screens: their handlers, the level in play and the routing of input (screens.h).
  std::shared_ptr<TScreenFlow> Screens;
  // Parts above the shell (the editors), made with the screens; set before FormCreate.
  std::vector<TScreenExtensionFactory> ScreenExtensions;

  // Main loop.
  uint32_t FrameTick = 0;
  uint16_t FramesCounted = 0;
  uint64_t FramesTotal = 0;  // frames composed since start
  uint64_t FramesPresented = 0;  // frames that changed the screen
  uint16_t Fps = 0;
  uint32_t FpsSampleTick = 0;
  TPoint Mouse{kScreenWidth / 2, kScreenHeight / 2};
  TPoint CursorDrawn{kScreenWidth / 2, kScreenHeight / 2};
  TSurfaceSize CursorSize;
  TRect PickedPieceRect{0, 0, 0, 0};
  TPoint BoardOrigin{85, 92};
  TRect SaveButtonRect, AddButtonRect, ScrollUpButtonRect, ScrollDownButtonRect;
  uint32_t LastKeyShift = 0;

  bool Created = false;       // FormCreate has run
  bool Initialised = false;   // InitGame has run
  bool Active = false;        // frames run only while the game has the focus
  bool Closing = false;       // the window is being closed
  bool SoundUsable = false;   // the sound device started
  bool LoadingCallbackActive = false;  // LoadSurfaces is reporting progress

private:
  void LogSystemInformation();
  void LoadFonts();
  void LoadInterface();
  void StartSound();
  void LoadMusicList();
  void PrepareLoadingScreen();
  void PresentFrame(const char* failureMessage);
  void LoadPicture(const std::string& name);
  void LoadPictureList(const std::string& names, int fromPercent);
  // Draws the loading screen with the bars at `percent` and shows it (the whole screen the
  // first time, then the bars' place at a pace a window can follow).
  void ShowLoadingScreen(int percent);
  void RecordButtonRects();
  void ShowError(const std::string& message);
  bool destroyed_ = false;
  bool loadingScreenShown_ = false;
  std::chrono::steady_clock::time_point loadingPresentedAt_;
};

// The rectangle (left, top, left + width, top + height) of a widget read by name; all -1
// when there is no such widget.
TRect WidgetScreenRect(const TKelInterfaceEngine& ui, const std::string& name);

}  // namespace zv
