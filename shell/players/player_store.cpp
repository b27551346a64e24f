// The current player and the players file, for the game form.
#include "shell/players/player_store.h"

#include "game/progression/player_modes.h"
#include "shell/kel_game_engine.h"
#include "shell/players/player_record.h"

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

void TKelGameEngine::TellPlayer(const std::string& message) { ShowError(message); }

void TKelGameEngine::ReportPlayersFile(const TPlayersOpen& opened) {
  if (opened.Read != TPlayersRead::Unreadable) return;
  std::string message = "The players file could not be read (" + opened.Error + ").";
  if (opened.Aside)
    message += " It was kept as \"" + opened.Aside->filename().string() +
               "\" and a new one is started.";
  TellPlayer(message);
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
  ReportPlayersFile(opened);
  if (opened.Read != TPlayersRead::Read) {
    AskPlayerName();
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
  if (!saved) TellPlayer("Exception error in TKelGameEngine.SavePlayerState! " + error);
}

namespace {

// A name the player typed: refused with the reason on screen when it could break a file.
bool NameAccepted(TKelGameEngine& game, const std::string& name) {
  const std::string problem = PlayerNameProblem(name);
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
  game.TellPlayer(std::string(failure) + " " + error);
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
  TKelParser doc;
  if (!NameAccepted(*this, newName) || !OpenForChange(*this, doc)) return false;
  TKelXMLTag* root = PlayersRoot(doc);
  if (FindPlayer(*root, newName) >= 0) {
    ShowPlayerExists(*this);
    return false;
  }
  const int32_t index = CurrentPlayerIndex(*root);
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
  // The first remaining player is the current one, as the file now says.
  const TKelXMLTag* first = PlayerAt(*root, 0);
  Game.Player.Name = first ? PlayerName(*first) : std::string();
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
