// The recording campaign host.
#include "game/progression/recording_campaign_host.h"

#include "core/files/file_save.h"

namespace zv {

// The table is tried first, by exact name, then the folders. Every name asked for is recorded in
// FilesRead, whether it is found or not.
bool TRecordingCampaignHost::ReadGameFile(const std::string& name, std::string& text) {
  FilesRead.push_back(name);
  const auto it = Files.find(name);
  if (it != Files.end()) {
    text = it->second;
    return true;
  }
  const std::filesystem::path file = std::filesystem::path(name).filename();
  // Folders are searched only for a bare file name. "levels/a.xml" has the file part "a.xml",
  // which differs from the whole name, so the result is false; an empty name gives false too.
  if (file.empty() || file != std::filesystem::path(name)) return false;
  for (const std::filesystem::path& folder : Folders) {
    std::error_code ec;
    // A path that is not a regular file, or one that cannot be read, moves on to the next folder;
    // the first successful read wins.
    if (!std::filesystem::is_regular_file(folder / file, ec)) continue;
    std::string error;
    if (ReadWholeFile(folder / file, text, &error)) return true;
  }
  return false;
}

void TRecordingCampaignHost::LoadPicture(const std::string& name) { Pictures.push_back(name); }
void TRecordingCampaignHost::UnloadPicture(const std::string& name) { UnloadedPictures.push_back(name); }

void TRecordingCampaignHost::SavePlayer(const TPlayer& player, uint8_t gameState) {
  // Only the last record is kept, while every save's game state is appended.
  Stored = player;
  SaveStates.push_back(gameState);
}

bool TRecordingCampaignHost::LoadPlayer(TPlayer& player) {
  // Until a save or a test sets Stored, the result is false and the player is untouched.
  if (!Stored) return false;
  player = *Stored;
  return true;
}

void TRecordingCampaignHost::SetRezim(int32_t rezim) { Rezim = rezim; }

void TRecordingCampaignHost::PlayMusic(const std::string& file) { Music.push_back(file); }
void TRecordingCampaignHost::PlayJingle(const std::string& file) { Jingles.push_back(file); }

void TRecordingCampaignHost::CloseAllForms() { ++FormsClosed; }

void TRecordingCampaignHost::PreparePreview(const std::string& picture,
                                            const std::string& levelFile) {
  Previews.emplace_back(picture, levelFile);
}

void TRecordingCampaignHost::WriteLog(const std::string& line, const std::string& logFile) {
  LogLines.emplace_back(line, logFile);
}

}  // namespace zv
