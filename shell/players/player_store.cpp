// The current player and the players file, for the game form.
#include "shell/players/player_store.h"

#include <algorithm>

#include "game/progression/player_modes.h"
#include "shell/kel_game_engine.h"
#include "shell/players/high_scores.h"
#include "shell/players/player_record.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

TPlayersOpen OpenPlayersFile(const std::filesystem::path& file, TKelParser& doc) {
  TPlayersOpen opened;
  opened.Read = ReadPlayersFile(file, doc, opened.Error);
  if (opened.Read == TPlayersRead::Unreadable) {
    std::string error;
    opened.Aside = SetFileAside(file, error);
    if (!opened.Aside) opened.Error += "; " + error;
    doc.ClearTags();
  }
  return opened;
}

bool StorePlayerInFile(const std::filesystem::path& file, TPlayer& player, int32_t rezim,
                       TPlayersOpen& opened, std::string& error) {
  TKelParser doc;
  opened = OpenPlayersFile(file, doc);
  if (opened.Read == TPlayersRead::Unreadable && !opened.Aside) {
    // The damaged file could not be kept aside: it is not written over.
    error = opened.Error;
    return false;
  }
  if (opened.Read != TPlayersRead::Read) NewPlayersDocument(doc);
  TKelXMLTag* root = PlayersRoot(doc);
  int32_t index = FindPlayer(*root, player.Name);
  if (index < 0) {
    AddPlayerElement(*root, player.Name);
    index = PlayerCount(*root) - 1;
    if (opened.Read != TPlayersRead::Read) SetCurrentPlayerIndex(*root, index);
  }
  WritePlayerElement(*PlayerAt(*root, index), player, rezim);
  return WritePlayersFile(file, doc, error);
}

// ---- The game form -----------------------------------------------------------------------

std::filesystem::path TKelGameEngine::PlayersFile() const { return PlayersFilePath(Folders.User); }

std::filesystem::path TKelGameEngine::HighScoresFile() const { return Folders.User / kHighScoresFileName; }

void TKelGameEngine::TellPlayer(const std::string& message) {
  WriteLog(message);
  // On screen in the game's own message dialog once the interface is up; before that (or
  // without the dialog) in the desktop's error box.
  if (Ui.TopModal() != nullptr && Surfaces.FindSurface(kMemorySurface) != nullptr &&
      Ui.GetObjectByName("WMessage") != nullptr) {
    Ui.SetObjectProperty("WMessage_LText", "Caption", message);
    if (Ui.TopModal() == nullptr || Ui.TopModal()->Name() != "WMessage") Ui.ShowModal("WMessage");
    return;
  }
  ShowError(message);
}

std::string TKelGameEngine::ResourceText(const std::string& label, const std::string& fallback,
                                         const std::string& argument) const {
  std::string text = fallback;
  if (Ui.GetObjectByName(label) != nullptr) {
    const std::string caption = Ui.GetObjectValue(label, "Caption").AsText();
    if (!caption.empty()) text = caption;
  }
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

void TKelGameEngine::ReportPlayersFile(const TPlayersOpen& opened) {
  if (opened.Read != TPlayersRead::Unreadable) return;
  WriteLog("Error LoadPlayer: the players file could not be read (" + opened.Error + ")");
  if (!opened.Aside) {
    TellPlayer(ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s",
                            opened.Error));
    return;
  }
  TellPlayer(ResourceText("WResource_LPlayersFileAside",
                          "The players file could not be read. It was kept as \u201c%s\u201d; a new one is started.",
                          opened.Aside->filename().string()));
}

std::string TKelGameEngine::NameProblemText(const std::string& name) const {
  switch (CheckPlayerName(name)) {
    case TNameProblem::None: return {};
    case TNameProblem::Empty: return ResourceText("WResource_LNameEmpty", PlayerNameProblem(name));
    case TNameProblem::Unreadable: return ResourceText("WResource_LNameUnreadable", PlayerNameProblem(name));
    case TNameProblem::TooLong: return ResourceText("WResource_LNameTooLong", PlayerNameProblem(name));
    case TNameProblem::Characters: return ResourceText("WResource_LNameCharacters", PlayerNameProblem(name));
  }
  return {};
}

void TKelGameEngine::AskPlayerName() {
  Game.Player = TPlayer{};
  if (Folders.User.empty()) {
    // A game without a user folder (tests of the interface alone) keeps its player in memory.
    Game.Player.Name = "Player";
    return;
  }
  if (Ui.GetObjectByName("WYourName_EYourName") == nullptr) {
    // An interface without the name dialog's edit: the game goes on with a player of the
    // default name.
    CreatePlayer("Player");
    return;
  }
  if (Ui.GetObjectByName("WYourName_EYourName") != nullptr)
    Ui.SetObjectProperty("WYourName_EYourName", "Caption", "");
  if (Frame.Effects) Frame.Effects->DeleteAllScreenEffectByName(Frame.Effects->Main, "efTitle.xml");
  Ui.ShowModal("WYourName");
}

void TKelGameEngine::LoadPlayer(bool /*restore*/) {
  // A level saved in progress is read with the player; the campaign puts it back on the board
  // when the player chooses to play on.
  if (Folders.User.empty()) {
    if (Game.Player.Name.empty()) AskPlayerName();
    SelectPlayerMode(Game.Player, Options.Rezim);
    return;
  }
  TKelParser doc;
  const TPlayersOpen opened = OpenPlayersFile(PlayersFile(), doc);
  if (opened.Read != TPlayersRead::Read) {
    AskPlayerName();
    // The message stands over the name dialog.
    ReportPlayersFile(opened);
    return;
  }
  const TKelXMLTag* root = PlayersRoot(doc);
  const int32_t index = CurrentPlayerIndex(*root);
  if (index < 0) {
    AskPlayerName();
    return;
  }
  const TKelXMLTag* element = PlayerAt(*root, index);
  Game.Player.Name = PlayerName(*element);
  ReadPlayerElement(*element, Game.Player, Options.Rezim);
}

void TKelGameEngine::SavePlayer(uint8_t /*gameStateToSave*/) {
  // The campaign has already put the level in progress into (or out of) the player's record
  // by the state the save is made in.
  if (Game.Player.Name.empty() || Folders.User.empty()) return;
  TPlayersOpen opened;
  std::string error;
  const bool saved = StorePlayerInFile(PlayersFile(), Game.Player, Options.Rezim, opened, error);
  ReportPlayersFile(opened);
  if (!saved) {
    WriteLog("Exception error in TKelGameEngine.SavePlayerState! " + error);
    TellPlayer(ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s", error));
  }
}

namespace {

// A name the player typed: refused with the reason on screen when it could break a file.
bool NameAccepted(TKelGameEngine& game, const std::string& name) {
  const std::string problem = game.NameProblemText(name);
  if (!problem.empty()) game.TellPlayer(problem);
  return problem.empty();
}

// The players file for a change of its players list: false when there is no file to change
// (none, or one that could not be read and was kept aside, which the player is told).
bool OpenForChange(TKelGameEngine& game, TKelParser& doc) {
  if (game.Folders.User.empty()) return false;
  const TPlayersOpen opened = OpenPlayersFile(game.PlayersFile(), doc);
  game.ReportPlayersFile(opened);
  return opened.Read == TPlayersRead::Read;
}

bool WriteChange(TKelGameEngine& game, TKelParser& doc, const char* failure) {
  std::string error;
  if (WritePlayersFile(game.PlayersFile(), doc, error)) return true;
  game.WriteLog(std::string(failure) + " " + error);
  game.TellPlayer(game.ResourceText("WResource_LSaveFailed", "Your progress could not be saved: %s", error));
  return false;
}

void ShowPlayerExists(TKelGameEngine& game) {
  if (game.Ui.GetObjectByName("WPlayerExist") != nullptr) game.Ui.ShowModal("WPlayerExist");
}

}  // namespace

bool TKelGameEngine::CreatePlayer(const std::string& name) {
  if (Folders.User.empty() || !NameAccepted(*this, name)) return false;
  TKelParser doc;
  const TPlayersOpen opened = OpenPlayersFile(PlayersFile(), doc);
  ReportPlayersFile(opened);
  if (opened.Read == TPlayersRead::Unreadable && !opened.Aside) return false;
  // The first players file holds this player alone.
  if (opened.Read != TPlayersRead::Read) NewPlayersDocument(doc);
  TKelXMLTag* root = PlayersRoot(doc);
  // A name already in the file selects that player; nobody else's progress is touched.
  int32_t index = FindPlayer(*root, name);
  if (index < 0) {
    TPlayer fresh;
    fresh.Name = name;
    SelectPlayerMode(fresh, Options.Rezim);
    AddPlayerElement(*root, name);
    index = PlayerCount(*root) - 1;
    WriteNewPlayerElement(*PlayerAt(*root, index), fresh);
  }
  SetCurrentPlayerIndex(*root, index);
  if (!WriteChange(*this, doc, "TKelGameEngine.MakeNewPlayersFile!")) return false;
  LoadPlayer(false);
  return true;
}

bool TKelGameEngine::AddNewPlayer(const std::string& name) {
  TKelParser doc;
  if (!NameAccepted(*this, name) || !OpenForChange(*this, doc)) return false;
  if (!AddPlayerElement(*PlayersRoot(doc), name)) {
    ShowPlayerExists(*this);
    return false;
  }
  return WriteChange(*this, doc, "Exception error in TKelGameEngine.AddNewPlayer!");
}

void TKelGameEngine::SelectPlayer(const std::string& name) {
  TKelParser doc;
  if (!OpenForChange(*this, doc)) return;
  TKelXMLTag* root = PlayersRoot(doc);
  const int32_t index = FindPlayer(*root, name);
  if (index < 0) return;
  SetCurrentPlayerIndex(*root, index);
  WriteChange(*this, doc, "Exception error in TKelGameEngine.AddNewPlayer!");
  LoadPlayer(false);
}

bool TKelGameEngine::RenamePlayer(const std::string& newName) {
  return RenamePlayer(Game.Player.Name, newName);
}

bool TKelGameEngine::RenamePlayer(const std::string& oldName, const std::string& newName) {
  TKelParser doc;
  if (!NameAccepted(*this, newName) || !OpenForChange(*this, doc)) return false;
  TKelXMLTag* root = PlayersRoot(doc);
  if (FindPlayer(*root, newName) >= 0) {
    ShowPlayerExists(*this);
    return false;
  }
  const int32_t index = FindPlayer(*root, oldName);
  if (index >= 0) RenamePlayerElement(*root, index, newName);
  if (!WriteChange(*this, doc, "Exception error in TKelGameEngine.RenamePlayer!")) return false;
  LoadPlayer(false);
  return true;
}

void TKelGameEngine::DeletePlayer(const std::string& name) {
  TKelParser doc;
  if (!OpenForChange(*this, doc)) return;
  TKelXMLTag* root = PlayersRoot(doc);
  if (!DeletePlayerElement(*root, name)) return;
  // The current player stays current when another one is deleted; when it was the one
  // deleted, the first remaining player is.
  const int32_t current = FindPlayer(*root, Game.Player.Name);
  SetCurrentPlayerIndex(*root, std::max(current, 0));
  const TKelXMLTag* now = PlayerAt(*root, std::max(current, 0));
  Game.Player.Name = now ? PlayerName(*now) : std::string();
  WriteChange(*this, doc, "Exception error in TKelGameEngine.AddNewPlayer!");
}

void TKelGameEngine::SavePlayerFlag(const char* flagName, bool value) {
  if (std::string_view(flagName) == "ShowHints")
    Game.Player.ShowHints = value;
  else
    Game.Player.ShowInstructions = value;
  TKelParser doc;
  if (Game.Player.Name.empty() || !OpenForChange(*this, doc)) return;
  TKelXMLTag* root = PlayersRoot(doc);
  TKelXMLTag* player = PlayerAt(*root, FindPlayer(*root, Game.Player.Name));
  if (player == nullptr) return;
  TKelXMLTag* state = player->FindTag("CurrentState");
  if (state == nullptr) state = player->AddTag("CurrentState");
  TKelXMLTag* flag = state->FindTag(flagName);
  if (flag == nullptr) flag = state->AddTag(flagName);
  flag->SetText(value ? "true" : "false");
  WriteChange(*this, doc, "Exception error in TKelGameEngine.SavePlayerState!");
}

}  // namespace zv
