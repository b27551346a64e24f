// What the progression needs of the game form beyond the play host: the game's data files
// (episode files, levels and bonus tables, looked up by file name), pictures to have loaded, the player
// record, music, the forms, level previews and the statistics log. The shell implements it
// on its engines; tests use TRecordingCampaignHost.
#pragma once

#include <cstdint>
#include <string>

#include "game/player_model.h"

namespace zv {

// The game's music (our modules; docs/content.md names what each stands for).
inline constexpr const char* kTitleMusic = "zorvane-title.xm";
inline constexpr const char* kWinJingle = "zorvane-win-jingle.xm";

class TCampaignHost {
public:
  virtual ~TCampaignHost() = default;

  // The text of a game data file by its file name (the archive entry of the file-name
  // part). False when there is no such file.
  virtual bool ReadGameFile(const std::string& name, std::string& text) = 0;
  // A picture into the surface store unless it is there already.
  virtual void LoadPicture(const std::string& name) = 0;
  // Frees a picture of the surface store (a level's background or creature once the level is
  // left); nothing when it is not there.
  virtual void UnloadPicture(const std::string& name) = 0;

  // The player record: keeps the current player as it is now (gameState: the state the
  // save is made in; 1 while a level is saved in progress), and gives it back.
  virtual void SavePlayer(const TPlayer& player, uint8_t gameState) = 0;
  // False when there is no current player; the player is then left as it was.
  virtual bool LoadPlayer(TPlayer& player) = 0;

  // The option `Rezim`: the mode of the current campaign (1 Classic, 2 Stacker).
  virtual void SetRezim(int32_t rezim) = 0;

  // Starts a music file (a level's music, the title music); an empty name keeps silence.
  virtual void PlayMusic(const std::string& file) = 0;
  // Plays a short piece of music once in place of the music playing, which comes back after
  // it (the jingle between levels).
  virtual void PlayJingle(const std::string& file) = 0;
  // Closes every modal form; the caller shows the next screen.
  virtual void CloseAllForms() = 0;
  // Makes sure the preview picture of a level exists (loads or builds it, Part of the
  // screen); `picture` is its name as PreviewPictureName gives it, `levelFile` the level.
  virtual void PreparePreview(const std::string& picture, const std::string& levelFile) = 0;
  // Tells the player about a failure on the screen (and in the game log): a level that
  // cannot be played.
  virtual void TellPlayer(const std::string& message) = 0;
  // Appends a line to a named log of the game ("Stat.log").
  virtual void WriteLog(const std::string& line, const std::string& logFile) = 0;
};

}  // namespace zv
