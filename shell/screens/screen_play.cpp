// The screen flow's shared parts: the level in play and its session, the steps the
// handlers share (following what a progression operation left on the screen, the pause, the
// title, the instructions), the per-state work of each frame and the focus loss.
#include <algorithm>

#include "core/text_helpers.h"
#include "game/catalogues/amulet_files.h"
#include "game/play/board/placing.h"
#include "game/play/session/game_tick.h"
#include "game/play/session/play_pause.h"
#include "game/progression/campaign_host.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screen_flow.h"
#include "shell/screens/screens.h"
#include "shell/startup/extra_buttons.h"
#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

// The effects a level leaves behind when the player leaves it.
constexpr int32_t kSparkleFadeMs = 500;
constexpr int32_t kRegionColours = 11;
constexpr const char* kBetweenLevelsBack = "BetweenLevelsBack.jpg";

}  // namespace

TScreenFlow::TScreenFlow(TKelGameEngine& game)
    : Game(game),
      Host(game),
      Session(game.Geometry, game.Game, Level, Play, game.Random, Host),
      progression_(Session, Host, CampaignState) {
  Host.OnLevelWon = [this] {
    Guard("LevelComplete", [this] { Follow(LevelComplete(progression_, Now())); });
  };
  Host.OnLevelLost = [this] {
    Guard("LevelLose", [this] { LevelLost(progression_, Now()); });
  };
}

void TScreenFlow::RegisterHandlers() {
  RegisterTitleHandlers(*this);
  RegisterGameMenuHandlers(*this);
  RegisterDialogHandlers(*this);
  RegisterInstructionsHandlers(*this);
  RegisterBetweenLevelsHandlers(*this);
  RegisterShopHandlers(*this);
  RegisterCustomListHandlers(*this);
  RegisterPackDialogHandlers(*this);
  RegisterMusicChoiceHandlers(*this);
  RegisterPlayerHandlers(*this);
  RegisterHighScoreHandlers(*this);
  RegisterOptionsHandlers(Game);
  Game.Ui.HostMethods.Add("AddLogoMouseUp", [this] { AddLogoMouseUp(Game); });
}

void TScreenFlow::LoadCampaigns() {
  LoadEpisodes(progression_);
  std::string text;
  std::string error;
  t_Strings warnings;
  const std::string file(kAmuletsFile);
  if (!Host.ReadGameFile(file, text)) {
    Game.WriteLog("Error LoadAmulets: " + file + " is missing");
  } else if (!ReadAmuletsText(text, file, Game.Game.Amulets, error, &warnings)) {
    Game.WriteLog("Error LoadAmulets: " + error);
  }
  for (const std::string& w : warnings) Game.WriteLog("LoadAmulets: " + w);
}

int32_t TScreenFlow::Now() const { return static_cast<int32_t>(Game.FrameTick); }

void TScreenFlow::Guard(const char* handler, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception&) {
    Game.WriteLog(std::string("Error ") + handler);
  }
}

void TScreenFlow::Follow(TCampaignScreen screen) {
  switch (screen) {
    case TCampaignScreen::Playing:
      LoadZonePictures();
      pausedAt_ = 0;
      if (Game.Frame.PieceEffects) Game.Frame.PieceEffects->Resume(0);
      LevelSaved = false;
      AttachPlay(true);
      RebuildPlayBackground();
      RefreshPlayLabels();
      ShowLevelLabels();
      break;
    case TCampaignScreen::Instructions:
      ShowInstructions(TInstructionsFrom::NewGame);
      break;
    case TCampaignScreen::Title:
      AttachPlay(false);
      ShowTitle();
      break;
    case TCampaignScreen::LevelEditor:
      for (const auto& extension : Extensions)
        if (extension->ReturnFromPlay()) return;
      [[fallthrough]];
    case TCampaignScreen::CustomLevelList:
      AttachPlay(false);
      ShowTitle();
      ShowCustomLevelList(*this);
      break;
    case TCampaignScreen::LevelCompleteOverlay:
      ShowLevelPaid();
      [[fallthrough]];
    case TCampaignScreen::BonusLevelComplete:
    case TCampaignScreen::GameComplete:
      RefreshPlayLabels();
      RebuildPlayBackground();
      break;
    case TCampaignScreen::BonusLevelHint:
      // The hint stands alone over the board: the finished level's plaque goes.
      for (const char* widget : {"WGame_LLevelComplete", "WGame_LLevelPaid", "WGame_BContinue", "WGame_LLevel"})
        SetWidget(widget, "Visible", "False");
      [[fallthrough]];
    case TCampaignScreen::BetweenLevels:
      // The episode map is drawn over the night scene of the between-levels screen.
      Host.LoadPicture(kBetweenLevelsBack);
      if (Game.Surfaces.IndexOfSurface(kBetweenLevelsBack) >= 0 && Game.Surfaces.IndexOfSurface(kBackgroundSurface) >= 0)
        Game.Surfaces.DrawSurface(kBetweenLevelsBack, kBackgroundSurface, 0, 0);
      [[fallthrough]];
    case TCampaignScreen::StackerBetweenLevels:
    case TCampaignScreen::Continue:
      if (screen != TCampaignScreen::Continue) ShowOwnedAmulets(*this);
      AttachPlay(!Level.Frags.empty() && Game.Game.GameState != kStateBetweenLevels);
      FillRedrawRect(Game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
      break;
    case TCampaignScreen::Unchanged:
      break;
  }
}

void TScreenFlow::LoadZonePictures() {
  if (Game.Archive == nullptr) return;
  // The frags of a zone are drawn with the pictures of its region colour (1 to 11) and of a
  // completed zone, one per frag kind; they are loaded once, with the first level.
  for (int32_t kind = 1; kind <= 4; ++kind) {
    const std::string k = "%" + std::to_string(kind);
    for (int32_t region = 0; region <= kRegionColours; ++region) {
      const std::string name = region == 0 ? "FragRegionDone" + k : "FragRegion" + std::to_string(region) + k;
      if (Game.Surfaces.IndexOfSurface(name) < 0) Game.Surfaces.LoadPNGFromFolder(*Game.Archive, name, "", name + ".png");
    }
  }
}

void TScreenFlow::PauseGame() {
  if (pausedAt_ == 0) pausedAt_ = std::max<uint32_t>(Game.FrameTick, 1);
  if (TEffectsManager* effects = Game.Frame.Effects.get()) {
    const int32_t i = TEffectsManager::IndexOfScreenEffect(effects->Main, "efRain3.xml");
    if (i >= 0) effects->Main[static_cast<size_t>(i)].PauseTime = 1;
  }
  if (Game.Frame.PieceEffects) Game.Frame.PieceEffects->Pause();
}

void TScreenFlow::ResumePlay() {
  if (pausedAt_ == 0) return;
  const int64_t paused = static_cast<int64_t>(Game.FrameTick) - pausedAt_;
  pausedAt_ = 0;
  const int32_t by = static_cast<int32_t>(std::clamp<int64_t>(paused, 0, INT32_MAX / 2));
  if (by > 0) ShiftPlayTimes(Session, by);
  // The rain frozen by the pause and the pieces' own effects go on where they stood.
  if (TEffectsManager* effects = Game.Frame.Effects.get()) effects->ResumeFrozenEffects("efRain3.xml", by);
  if (Game.Frame.PieceEffects) Game.Frame.PieceEffects->Resume(by);
}

void TScreenFlow::AttachPlay(bool attached) { Game.Frame.Play = attached ? &Session : nullptr; }

void TScreenFlow::RebuildPlayBackground() { zv::RebuildPlayBackground(Game); }

void TScreenFlow::ShowTitle() {
  Game.Ui.HideModalList();
  Game.Game.GameState = kStateTitle;
  Game.Ui.ShowModal("WTitle");
  StartScreenEffect(Game, "efTitle.xml");
  // Back from play or the editor: the title music comes back over the level's.
  if (Game.Audio && Game.Audio->CurrentMusic != kTitleMusic)
    Game.Audio->FadeToMusic(kTitleMusic, 1000, 0, 0, 1000, static_cast<int32_t>(Game.FrameTick));
  TitleEffectFailed = false;
  HoverFailed.fill(false);
  WelcomeShown = false;
  FillRedrawRect(Game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
}

void TScreenFlow::ShowInstructions(TInstructionsFrom from) {
  InstructionsFrom = from;
  // The element pictures of the second page.
  for (const char* picture : {"ElementFire.png", "ElementWater.png", "ElementAir.png"})
    Host.LoadPicture(picture);
  // They stand over the screen they were opened from: the title, or the level under the
  // game menu; before a new game the title stays under them.
  if (from == TInstructionsFrom::GameMenu) {
    HideForm("WGameMenu");
  } else if (from == TInstructionsFrom::NewGame) {
    Game.Ui.HideModalList();
    Game.Ui.ShowModal("WTitle");
  }
  Game.Game.GameState = kStateModal;
  if (auto* box = Game.Ui.GetObjectAs<TKelCheckBox>("WInstructions_CBInstructionsOff")) {
    box->Checked = !Game.Game.Player.ShowInstructions;
    box->Invalidate();
  }
  SetWidget("WInstructions_TFPage1", "Visible", "True");
  const bool stacker = Game.Options.Rezim == 2;
  SetWidget(stacker ? "WInstructions_TFPage1_TFStacker" : "WInstructions_TFPage1_TFClassic", "Visible", "True");
  SetWidget(from == TInstructionsFrom::NewGame ? "WInstructions_TFPlay" : "WInstructions_TFOk", "Visible", "True");
  DeleteEffects({"efInstructionsBonusGem.xml"});
  Game.Ui.ShowModal("WInstructions");
  FillRedrawRect(Game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
}

void TScreenFlow::StartNewGameAfterInstructions() {
  DeleteEffects({"efInstructionsStacker1.xml", "efInstructionsClassic1.xml",
                 "efInstructionsBonusGem.xml", "efInstructionsBigBonusGem.xml"});
  Follow(StartNewGame(progression_, Now()));
}

void TScreenFlow::ClearPlayEffects() {
  Game.Frame.FadingPictures.clear();
  TEffectsManager* effects = Game.Frame.Effects.get();
  if (effects == nullptr) return;
  // Every effect play started goes (the powers' rain, fog and wind, the put-down sparkles
  // named after their pieces, the gems' pay-outs, the flights to the counters): the screens
  // after play draw this list over their forms, and the title starts its own again.
  effects->DeleteAllScreenEffects(effects->Main);
  // The level's sparkles fade out instead of vanishing.
  const int32_t end = Now() + kSparkleFadeMs;
  for (TPartEffect& e : effects->Second)
    if (e.EndTime <= 0 || e.EndTime > end) e.EndTime = end;
}

void TScreenFlow::DeleteEffects(std::initializer_list<const char*> names) {
  for (const char* name : names) Host.EndEffect(name);
}

void TScreenFlow::SetWidget(const std::string& widget, const std::string& property,
                            const std::string& value) {
  Host.SetProperty(widget, property, value);
}

bool TScreenFlow::WidgetVisible(const std::string& widget) const {
  const auto* w = Game.Ui.GetObjectAs<TKelInterfaceObject>(widget);
  return w != nullptr && w->Visible();
}

bool TScreenFlow::FormShown(const std::string& form) const {
  for (const TKelForm* f : Game.Ui.ModalList())
    if (f != nullptr && f->Name() == form) return true;
  return false;
}

void TScreenFlow::HideForm(const std::string& form) {
  if (FormShown(form)) Game.Ui.HideModal(form);
}

std::string TScreenFlow::TopForm() const {
  const TKelForm* top = Game.Ui.TopModal();
  return top != nullptr ? top->Name() : std::string();
}

bool TScreenFlow::DebugKeys() const { return Game.Options.DebugMode == kDebugKeysMode; }

void TScreenFlow::RefreshPlayLabels() {
  // The score label is the rules'; the gold on the plaque follows the player's gold here.
  const int32_t gold = Game.Game.Player.Money;
  if (gold != GoldShown) {
    GoldShown = gold;
    SetWidget("WGame_LGoldCount", "Caption", std::to_string(gold));
  }
}

IScreenExtension* TScreenFlow::ExtensionOf(uint8_t state) const {
  for (const auto& extension : Extensions)
    if (extension->OwnsState(state)) return extension.get();
  return nullptr;
}

void TScreenFlow::TickGameState() {
  for (const auto& extension : Extensions) Guard("GameTick", [&] { extension->Tick(); });
  switch (Game.Game.GameState) {
    case kStateTitle:
      TickTitle();
      if (TopForm() == "WChangePlayer") TickPlayerList(*this);
      break;
    case kStatePlaying:
    case kStateLevelCompleted:
      // Play goes on after a pause that no menu holds (the focus came back to a test play
      // from the editor, or to a level that is finishing).
      ResumePlay();
      if (Game.Frame.Play == &Session) {
        // The held piece hangs at the mouse: after a menu or a dialog the mouse is elsewhere,
        // and the piece follows it at once, not only at the next move.
        if (const TFishka* held = HeldFishka(Session))
          if (held->X != Session.Extra.Mouse.X - held->Width / 2 || held->Y != Session.Extra.Mouse.Y - held->Height / 2)
            MoveMouse(Session, Session.Extra.Mouse);
        Guard("GameTick", [this] { GameTick(Session, Now()); });
        RefreshPlayLabels();
        TickPlayLabels();
        if (Game.Game.GameState == kStatePlaying) ShowPlayHint(*this);
      }
      break;
    case kStateShop:
      TickShop(*this);
      break;
    default:
      break;
  }
}

void TScreenFlow::PauseOrOpenGameMenu() {
  // In play the game menu opens over the level (not in a test play from the level editor);
  // in any case play stops until it goes on.
  if (Game.Game.GameState == kStatePlaying && Game.Game.PlaySource != kPlayFromEditor) {
    Game.Ui.HostMethods.Call("WGame_BMenu_MouseUp");
    FillRedrawRect(Game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
  }
  PauseGame();
}

}  // namespace zv
