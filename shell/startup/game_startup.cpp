// The two start-up stages of the game form: FormCreate (log, options, sound, the working
// archive, geometry, fonts and the interface) and InitGame on the first activation (display,
// work surfaces, every picture with the loading bar, the title screen and the player).
#include <chrono>
#include <iostream>
#include <system_error>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/text_helpers.h"
#include "game/geometry/geometry_files.h"
#include "game/progression/campaign_host.h"
#include "platform/desktop_services.h"
#include "platform/install_progress.h"
#include "render/compose/archive_install.h"
#include "render/compose/archive_sums.h"
#include "shell/headless/input_recorder.h"
#include "shell/kel_game_engine.h"
#include "shell/languages/language_files.h"
#include "shell/players/high_scores.h"
#include "shell/players/players_file.h"
#include "shell/screens/screen_flow.h"
#include "shell/startup/extra_buttons.h"
#include "shell/startup/system_info.h"
#include "ui/engine/kel_interface_object.h"
#include "ui/engine/ui_classes.h"

namespace zv {

namespace {

constexpr const char* kFontFiles[] = {"KelUnicode.xml", "Artistik.xml", "ArtistikDigits.xml"};
constexpr const char* kInterfaceFile = "Zorvane.li";
constexpr const char* kLoadingScreen = "loadingscreen.jpg";
constexpr const char* kLoadingForm = "WGameLoading";
constexpr const char* kLoadingBar = "WGameLoading_PBGameLoading";
// The screens the game shows: without one of them a player would sit before an empty screen.
constexpr const char* kRequiredForms[] = {kLoadingForm,  "WTitle",          "WInstructions", "WGame",
                                          "WGameMenu",   "WAbortLevel",     "WExitToMainMenu",
                                          "WQuitGame",   "WGameOver",       "WContinue",
                                          "WBetweenLevel", "WBetweenLevelStacker", "WLoadCustom",
                                          "WLevelPackProperties", "WOptions", "WYourName",
                                          "WChangePlayer", "WHighScores", "WMessage"};

// The desktop's clipboard for the interface's edits.
class TDesktopClipboard : public IKelClipboard {
public:
  bool GetText(std::string& utf8) override { return platform::ReadClipboardText(utf8); }
  void SetText(const std::string& utf8) override { platform::WriteClipboardText(utf8); }
};

IKelClipboard& DesktopClipboard() {
  static TDesktopClipboard clipboard;  // holds nothing: every call goes to the desktop
  return clipboard;
}

}  // namespace

TKelGameEngine::TKelGameEngine(TGameFolders folders, platform::TClock& clock, TDisplayFactory makeDisplay)
    : Folders(std::move(folders)), Clock(clock), MakeDisplay(std::move(makeDisplay)) {
  Graphic.FontEngine = &Fonts;
  Fonts.Graphic = &Graphic;
  Ui.Graphic = &Graphic;
  Ui.FontEngine = &Fonts;
}

TKelGameEngine::~TKelGameEngine() { FormDestroy(); }

void TKelGameEngine::WriteLog(const std::string& message, const std::string& fileName) {
  Log.WriteLog(message, fileName);
  // Whoever reads the log for an error learns where the input that led to it is.
  if (Recorder && Recorder->IsOpen() && !RecordingPointedTo && fileName.empty() &&
      message.find("Error") != std::string::npos) {
    RecordingPointedTo = true;
    Log.WriteLog("The input of this run is recorded in " + Recorder->File().string() +
                 ": attach it to the bug report.");
  }
}

void TKelGameEngine::LogSystemInformation() {
  WriteLog("System Information");
  WriteLog("   OS Version: " + OperatingSystemDescription());
  WriteLog("   Processor: " + ProcessorName());
  WriteLog("   Total Memory: " + std::to_string(TotalMemoryBytes() >> 20) + " Mb");
  WriteLog("Form Create Method runed.");
}

void TKelGameEngine::FormCreate() {
  std::error_code ec;
  std::filesystem::create_directories(Folders.User, ec);
  StartTick = Clock.Tick();
  Log = TGameLog(Folders.User, StartTick, [this] { return Clock.Tick(); });
  Random.Seed(Seed ? *Seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  LogSystemInformation();
  RemoveStaleSaveTemporaries();
  LoadOptions();

  StartSound();

  InstallGameArchive();
  LoadMusicList();
  Geometry = LoadGeometry(kGeometrySetName, *Archive);
  // The episode and amulet lists join here when their readers exist.

  RegisterInterfaceClasses();
  RegisterScreenHandlers(*this);
  Ui.InterfaceFolder = Archive.get();
  LoadFonts();
  LoadInterface();
  // The language: the stored choice, the language screen's buttons, then the captions (the
  // loading screen already speaks the language).
  if (!Folders.User.empty()) Language = ReadLanguageSetting(Folders.User / kSettingsFileName);
  BuildLanguageButtons();
  LoadLanguage();
  Created = true;
}

void TKelGameEngine::RemoveStaleSaveTemporaries() {
  // A kill while saving leaves the save's temporary beside the file it was to replace (the
  // working archive's is megabytes); the old file is whole, so the temporary is only litter.
  const std::pair<std::filesystem::path, std::vector<std::string>> saved[] = {
      {Folders.User, {kOptionsFileName, kPlayersFileName, kHighScoresFileName}},
      {Folders.User / kWorkingArchiveFolder, {kShippedArchiveName, std::string(kShippedArchiveName) + kArchiveSumsSuffix}},
  };
  for (const auto& [folder, names] : saved)
    for (const std::string& name : RemoveStaleTemporaries(folder, names))
      WriteLog("Removed the temporary file " + (folder / name).string() + " of a save that was cut short.");
}

void TKelGameEngine::StartSound() {
  // A headless run is silent and needs no audio thread: it stays repeatable.
  std::string why;
  auto device = platform::SoundDevice::Open(Headless, &why);
  SoundUsable = device->HasOutput();
  Audio = std::make_unique<TGameAudio>(std::move(device), [this](const std::string& line) { WriteLog(line); });
  Audio->SetVolumes(Options.MusicVolume, Options.SoundVolume);
  WriteLog(SoundUsable ? "Bass init Ok..." : "Sound is off: " + why);
  Graphic.OnPlaySound = [this](std::string_view sound, int32_t volume) {
    if (Audio) Audio->PlayByName(sound, volume);
  };
}

void TKelGameEngine::LoadMusicList() {
  // The data folder's "Sounds", then the user's (a player's file replaces a shipped one of
  // the same name), then the archive for the names not taken.
  std::vector<std::filesystem::path> folders{Folders.Data / "Sounds"};
  if (Folders.User != Folders.Data) folders.push_back(Folders.User / "Sounds");
  Audio->LoadMusicList(folders, Archive.get());
}

void TKelGameEngine::InstallGameArchive() {
  int lastShown = -1, lastPrinted = -1;
  // The install runs before the game's window exists: a small window of its own shows the
  // progress (opened with the first step, so a working archive that is already there shows
  // none), and a terminal gets a line every ten percent.
  std::unique_ptr<platform::InstallProgressWindow> window;
  bool windowTried = Headless;
  const TPNGMorfProgress progress = [&](const std::string& text, int percent) {
    if (!windowTried) {
      windowTried = true;
      std::string why;
      window = platform::OpenInstallProgressWindow(&why);
      if (!window) WriteLog("Install progress window: " + why);
    }
    if (window && percent != lastShown) window->Show(percent, text);
    lastShown = percent;
    if (percent / 10 != lastPrinted / 10 || lastPrinted < 0) {
      if (!Headless) std::cout << "Installing game graphics ... " << text << std::endl;
      lastPrinted = percent;
    }
  };
  const TArchiveInstall install = zv::InstallGameArchive(Folders.Data, Folders.User, progress);
  window.reset();
  if (install.Rebuilt) WriteLog("Working archive rebuilt: " + install.Problem);
  if (!install.Warning.empty()) ShowError(install.Warning);
  if (install.Installed) WriteLog("Game archive installed: " + install.WorkingArchive.string());
  Archive = std::make_unique<TFileFolder>(TFileFolder::OpenFolder(install.WorkingArchive));
}

void TKelGameEngine::LoadFonts() {
  for (const char* name : kFontFiles) {
    TMemoryStream stream;
    if (!Archive->ReadEntry(name, stream))
      throw TKelException("Exception error in TKelGameEngine.FormCreate! Font " + std::string(name) +
                          " is missing from " + Archive->FileName.string());
    stream.SetPosition(0);
    Fonts.LoadFontFromStream(stream);
  }
  WriteLog("Kel Font Loaded Ok...");
}

void TKelGameEngine::LoadInterface() {
  // Without its screens the game would sit on an empty loading screen: a description that is
  // missing, does not load or lacks a screen the game shows is an error the player sees. The
  // working copy's checksums are dropped, so that the next start rebuilds it.
  const std::string where = std::string(kInterfaceFile) + " in " + Archive->FileName.string();
  const auto broken = [&](const std::string& why) {
    std::error_code ec;
    std::filesystem::remove(ArchiveSumsFile(Archive->FileName), ec);
    return TKelException("The interface description " + where + " " + why +
                         ": start Zorvane again to rebuild it, or reinstall Zorvane");
  };
  if (Archive->IndexOf(kInterfaceFile) < 0) throw broken("is missing");
  try {
    TMemoryStream stream;
    Archive->ReadEntry(kInterfaceFile, stream);
    stream.SetPosition(0);
    Ui.LoadFromStream(stream);
  } catch (const std::exception& e) {
    throw broken(std::string("is damaged (") + e.what() + ")");
  }
  for (const char* form : kRequiredForms)
    if (Ui.GetObjectByName(form) == nullptr) throw broken(std::string("is damaged (it has no screen ") + form + ")");
  WriteLog(Ui.GetInfo());
  WriteLog("Kel Interface Loaded Ok...");
}

bool TKelGameEngine::FormActivate() {
  if (!Initialised) {
    if (!InitGame()) return false;
  }
  AppActivate();
  return true;
}

bool TKelGameEngine::InitGame() {
  // Display: the chosen depth, else 16 bits; without either the game cannot run.
  platform::TDisplayOptions display;
  display.Width = kScreenWidth;
  display.Height = kScreenHeight;
  display.FullScreen = RunFullScreen.value_or(Options.FullScreenMode == 1);
  display.Position = TPoint{Options.WindowModeX, Options.WindowModeY};
  display.Title = ProductName;
  std::string reason;
  for (int bits : {Options.BitsPerPixel, 16}) {
    display.BitCount = bits;
    Display = MakeDisplay(display, &reason);
    if (Display) break;
  }
  if (!Display) {
    WriteLog("Error in init DirectX mode FullScreen=" + std::to_string(Options.FullScreenMode));
    ShowError("Zorvane cannot open its window: " + reason);
    return false;
  }
  // The edits copy to and paste from the desktop's clipboard; a headless run keeps its own.
  if (!Headless) Ui.Clipboard = &DesktopClipboard();
  Surfaces.Create(Display->Format(), kScreenWidth, kScreenHeight);
  Surfaces.OnGameLog = [this](const std::string& text) { WriteLog(text); };

  // Play values at their start.
  Game.LevelMode = kModeClassic;
  Game.Player.CurrentLevel = 0;
  Game.Player.Score = 0;
  Game.Player.Money = 0;
  Game.Player.PrevScore = 0;
  Game.Player.PrevMoney = 0;

  CreateWorkSurfaces(*this);
  LoadGameEffects(*this);
  PrepareLoadingScreen();

  if (Surfaces.IndexOfSurface(kLoadingScreen) < 0)
    Surfaces.LoadJPEGFromFolder(*Archive, kLoadingScreen, kLoadingScreen);
  Ui.HideModalList();
  if (Ui.GetObjectByName(kLoadingForm) != nullptr) Ui.ShowModal(kLoadingForm);
  LoadingCallbackActive = true;
  LoadSurfaces("surfaces.dat");
  LoadingCallbackActive = false;
  Surfaces.DeleteSurface(kLoadingScreen);
  Ui.UpdateScreenSize();
  Ui.RealignForms();

  // Drop every entry that start-up read into memory. The archive is reopened in place, so
  // whoever holds it (the interface engine, the effects) keeps a valid one.
  *Archive = TFileFolder::OpenFolder(Archive->FileName);
  Ui.InterfaceFolder = Archive.get();
  Ui.HideModalList();
  LoadAdditionalButtons(*this);

  Audio->LoadSoundsEvents(Folders.FindFile(std::string("Sounds/") + kSoundEventsFile), Archive.get());
  Audio->StartMusic(kTitleMusic);

  Game.GameState = kStateTitle;
  Ui.ShowModal("WTitle");
  StartScreenEffect(*this, "efTitle.xml");
  BoardOrigin = {85, 92};
  LoadPlayer(false);
  Surfaces.LoadAllShadersFromFolder(*Archive);
  CursorSize = Surfaces.GetSurfaceSize("cursor.png");
  PickedPieceRect = {0, 0, 0, 0};
  RecordButtonRects();
  Initialised = true;
  FpsSampleTick = Clock.Tick();
  WriteLog("Title screen shown.");
  return true;
}

void TKelGameEngine::PrepareLoadingScreen() {
  if (Ui.GetObjectByName(kLoadingForm) == nullptr) return;
  const std::string picture = Ui.GetObjectValue(kLoadingForm, "Picture").AsText();
  Ui.SetObjectProperty(kLoadingForm, "Picture", LowerAscii(picture));
  const std::string caption = Ui.GetObjectValue("WGameLoading_LLoading", "Caption").AsText();
  Ui.SetObjectProperty("WGameLoading_LLoadLevelText", "Caption", caption);
  Ui.SetObjectProperty(kLoadingBar, "Left", "300");
  Ui.SetObjectProperty("WGameLoading_LLoading", "Left", "420");
}

TRect WidgetScreenRect(const TKelInterfaceEngine& ui, const std::string& name) {
  // The absolute position: a widget inside a frame or a tab form has Left and Top relative
  // to its parent.
  const auto* widget = ui.GetObjectAs<TKelInterfaceObject>(name);
  if (widget == nullptr) return {-1, -1, -1, -1};
  return widget->CurrentRect();
}

void TKelGameEngine::RecordButtonRects() {
  SaveButtonRect = WidgetScreenRect(Ui, "WGame_BSave");
  AddButtonRect = WidgetScreenRect(Ui, "WGame_BAdd");
  ScrollUpButtonRect = WidgetScreenRect(Ui, "WEditorStack_BScrollUp");
  ScrollDownButtonRect = WidgetScreenRect(Ui, "WEditorStack_BScrollDown");
}

void TKelGameEngine::LoadOptions() {
  std::string error;
  const auto file = Folders.User / kOptionsFileName;
  if (!LoadOptionsFile(file, Options, &error))
    WriteLog("Error LoadOptions: " + error + "; the default options are used for this run and the file is kept");
}

bool TKelGameEngine::SaveOptions() {
  std::string error;
  if (SaveOptionsFile(Folders.User / kOptionsFileName, Options, &error)) return true;
  WriteLog("Error SaveOptions: " + error);
  // The player learns once per run and per cause that the settings are not kept; the old
  // file is whole and the game goes on.
  if (error != OptionsSaveErrorShown) {
    OptionsSaveErrorShown = error;
    ShowError("Zorvane cannot save its options: " + error);
  }
  return false;
}

}  // namespace zv
