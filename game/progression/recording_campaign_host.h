// A campaign host without a screen: game files come from a table and from folders on disk,
// the player record lives in memory, and everything else is recorded, so that tests and
// headless tools can run whole campaigns and look at what they asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/progression/campaign_host.h"

namespace zv {

class TRecordingCampaignHost : public TCampaignHost {
public:
  // Files by name; looked up before the folders.
  std::map<std::string, std::string> Files;
  // Folders searched in order for a file of the name (the file-name part only).
  std::vector<std::filesystem::path> Folders;

  std::optional<TPlayer> Stored;  // the player record, once saved (or set by a test)
  std::vector<uint8_t> SaveStates;  // the game state of every save
  int32_t Rezim = 1;
  std::vector<std::string> Pictures;
  std::vector<std::string> UnloadedPictures;
  std::vector<std::string> FilesRead;  // every name asked for, found or not
  std::vector<std::string> Music;
  std::vector<std::string> Jingles;
  int32_t FormsClosed = 0;
  std::vector<std::pair<std::string, std::string>> Previews;  // picture, level file
  std::vector<std::pair<std::string, std::string>> LogLines;  // line, log file
  std::vector<std::string> Told;  // messages shown to the player

  bool ReadGameFile(const std::string& name, std::string& text) override;
  void LoadPicture(const std::string& name) override;
  void UnloadPicture(const std::string& name) override;
  void SavePlayer(const TPlayer& player, uint8_t gameState) override;
  bool LoadPlayer(TPlayer& player) override;
  void SetRezim(int32_t rezim) override;
  void PlayMusic(const std::string& file) override;
  void PlayJingle(const std::string& file) override;
  void CloseAllForms() override;
  void PreparePreview(const std::string& picture, const std::string& levelFile) override;
  void WriteLog(const std::string& line, const std::string& logFile) override;
  void TellPlayer(const std::string& message) override { Told.push_back(message); }
};

}  // namespace zv
