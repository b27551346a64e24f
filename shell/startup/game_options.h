// The options of "options.cfg": the keys of section "Options" with their defaults and the ten
// colours of section "Colors". Loading never fails on content (a missing file or key gives the
// default, a value out of range is brought into range); saving writes the keys in their fixed
// order through a temporary file, keeping lines of the file it does not know.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/startup/ini_file.h"

namespace zv {

inline constexpr const char* kOptionsFileName = "options.cfg";

struct TGameOptions {
  int32_t ScreenWidth = 800;   // read only, never written
  int32_t ScreenHeight = 600;  // read only, never written
  int32_t WindowModeX = 200;
  int32_t WindowModeY = 200;
  int32_t SoundVolume = 100;  // 0..100
  int32_t MusicVolume = 100;  // 0..100
  int32_t DebugMode = 0;      // kDebugModeOn switches the debug features on
  int32_t FullScreenMode = 0;  // 1 = full screen
  int32_t BitsPerPixel = 32;   // 32 or 16
  std::string FilePict = "pict2.png";
  std::string FilePict2 = "screen2.png";
  uint8_t Screen = 1;
  std::string LoadinLevel;
  std::string LoadinLevelPack;
  std::string LoadinLevelDebugMode;
  std::string LoadinLevelPackDebugMode;
  uint8_t GridTransparency = 255;
  int32_t Rezim = 1;          // mode of the current campaign: 1 Classic, 2 Stacker
  std::string GameFolderDir;  // read only: folder of the debug mode's single level files
  std::array<int32_t, 10> Colors{};

  bool Debug() const;
};

inline constexpr int32_t kDebugModeOn = 806;

// Reads every key with its default. Volumes are clamped to 0..100, bytes to 0..255, a depth
// other than 16 counts as 32, a full-screen value other than 0 as 1, a mode other than 1 or 2
// as 1: a hand-edited file can not send nonsense on to the display or the sound.
TGameOptions ReadOptions(const TIniFile& ini);
// Writes the keys in the fixed order (without ScreenWidth, ScreenHeight and GameFolderDir).
void WriteOptions(const TGameOptions& options, TIniFile& ini);

// Loads the file; a missing file gives the defaults and true. A file that exists but cannot
// be read gives the defaults, false and the reason.
bool LoadOptionsFile(const std::filesystem::path& file, TGameOptions& options, std::string* error);
// Saves the options into the file (its unknown lines kept) through a temporary file. A file
// that exists but cannot be read is never replaced: false and the reason.
bool SaveOptionsFile(const std::filesystem::path& file, const TGameOptions& options,
                     std::string* error);

}  // namespace zv
