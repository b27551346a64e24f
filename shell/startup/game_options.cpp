// Reading and writing the options of "options.cfg" with the INI reader.
#include "shell/startup/game_options.h"

#include <algorithm>
#include <system_error>

#include "core/files/file_save.h"

namespace zv {

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kColors = "Colors";

std::string ColorKey(size_t n) { return "Color" + std::to_string(n); }

// The value is clamped before the cast, so 300 gives 255 and -5 gives 0 instead of wrapping.
uint8_t ReadByte(const TIniFile& ini, const char* key, uint8_t defaultValue) {
  return static_cast<uint8_t>(std::clamp(ini.ReadInteger(kOptions, key, defaultValue), 0, 255));
}

}  // namespace

bool TGameOptions::Debug() const { return DebugMode == kDebugModeOn; }

TGameOptions ReadOptions(const TIniFile& ini) {
  TGameOptions o;
  // Each key falls back to the struct's own default when it is missing.
  o.ScreenWidth = ini.ReadInteger(kOptions, "ScreenWidth", o.ScreenWidth);
  o.ScreenHeight = ini.ReadInteger(kOptions, "ScreenHeight", o.ScreenHeight);
  o.WindowModeX = ini.ReadInteger(kOptions, "WindowModeX", o.WindowModeX);
  o.WindowModeY = ini.ReadInteger(kOptions, "WindowModeY", o.WindowModeY);
  o.SoundVolume = std::clamp(ini.ReadInteger(kOptions, "SoundVolume", o.SoundVolume), 0, 100);
  o.MusicVolume = std::clamp(ini.ReadInteger(kOptions, "MusicVolume", o.MusicVolume), 0, 100);
  o.DebugMode = ini.ReadInteger(kOptions, "DebugMode", o.DebugMode);
  // Any non-zero value, e.g. 2, becomes 1.
  o.FullScreenMode = ini.ReadInteger(kOptions, "FullScreenMode", o.FullScreenMode) != 0 ? 1 : 0;
  // Any depth other than 16, e.g. 24, becomes 32.
  o.BitsPerPixel = ini.ReadInteger(kOptions, "BitsPerPixel", o.BitsPerPixel) == 16 ? 16 : 32;
  o.FilePict = ini.ReadString(kOptions, "FilePict", o.FilePict);
  o.FilePict2 = ini.ReadString(kOptions, "FilePict2", o.FilePict2);
  o.Screen = ReadByte(ini, "Screen", o.Screen);
  o.LoadinLevel = ini.ReadString(kOptions, "LoadinLevel", o.LoadinLevel);
  o.LoadinLevelPack = ini.ReadString(kOptions, "LoadinLevelPack", o.LoadinLevelPack);
  o.LoadinLevelDebugMode = ini.ReadString(kOptions, "LoadinLevelDebugMode", o.LoadinLevelDebugMode);
  o.LoadinLevelPackDebugMode =
      ini.ReadString(kOptions, "LoadinLevelPackDebugMode", o.LoadinLevelPackDebugMode);
  o.GridTransparency = ReadByte(ini, "GridTransparency", o.GridTransparency);
  const int32_t rezim = ini.ReadInteger(kOptions, "Rezim", o.Rezim);
  // Any value other than 2, such as 0 or 3, becomes 1 (Classic).
  o.Rezim = rezim == 2 ? 2 : 1;
  o.GameFolderDir = ini.ReadString(kOptions, "GameFolderDir", o.GameFolderDir);
  // The keys are Color0 to Color9; a missing colour reads as 0.
  for (size_t n = 0; n < o.Colors.size(); ++n) o.Colors[n] = ini.ReadInteger(kColors, ColorKey(n), 0);
  return o;
}

void WriteOptions(const TGameOptions& o, TIniFile& ini) {
  ini.WriteInteger(kOptions, "SoundVolume", std::clamp(o.SoundVolume, 0, 100));
  ini.WriteInteger(kOptions, "MusicVolume", std::clamp(o.MusicVolume, 0, 100));
  ini.WriteInteger(kOptions, "WindowModeX", o.WindowModeX);
  ini.WriteInteger(kOptions, "WindowModeY", o.WindowModeY);
  ini.WriteInteger(kOptions, "FullScreenMode", o.FullScreenMode);
  ini.WriteInteger(kOptions, "BitsPerPixel", o.BitsPerPixel);
  ini.WriteInteger(kOptions, "DebugMode", o.DebugMode);
  ini.WriteString(kOptions, "FilePict", o.FilePict);
  ini.WriteString(kOptions, "FilePict2", o.FilePict2);
  ini.WriteInteger(kOptions, "Screen", o.Screen);
  ini.WriteString(kOptions, "LoadinLevel", o.LoadinLevel);
  ini.WriteString(kOptions, "LoadinLevelPack", o.LoadinLevelPack);
  ini.WriteString(kOptions, "LoadinLevelDebugMode", o.LoadinLevelDebugMode);
  ini.WriteString(kOptions, "LoadinLevelPackDebugMode", o.LoadinLevelPackDebugMode);
  ini.WriteInteger(kOptions, "GridTransparency", o.GridTransparency);
  ini.WriteInteger(kOptions, "Rezim", o.Rezim);
  // Colours are written as text made by IniHex, unlike the other integer keys.
  for (size_t n = 0; n < o.Colors.size(); ++n) ini.WriteString(kColors, ColorKey(n), IniHex(o.Colors[n]));
}

bool LoadOptionsFile(const std::filesystem::path& file, TGameOptions& options, std::string* error) {
  // The options are reset first, so a failed read still leaves the defaults in place.
  options = TGameOptions{};
  std::error_code ec;
  // An error while checking existence counts as a missing file: defaults and true.
  if (!std::filesystem::exists(file, ec)) return true;
  std::string text;
  if (!ReadWholeFile(file, text, error)) return false;
  options = ReadOptions(TIniFile(text));
  return true;
}

bool SaveOptionsFile(const std::filesystem::path& file, const TGameOptions& options,
                     std::string* error) {
  TIniFile ini;
  std::error_code ec;
  // is_symlink also catches a link whose target is missing, which exists reports as absent;
  // reading it then fails, and the link is left as it is.
  if (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec)) {
    // A file that is there but cannot be read holds the player's settings all the same (a
    // permission set wrong, a disk error): it is kept, and this run's options are not saved.
    std::string text, why;
    if (!ReadWholeFile(file, text, &why)) {
      if (error) *error = why + " (kept as it is; the options of this run are not saved)";
      return false;
    }
    // Parsing the existing text first keeps the keys and lines that WriteOptions does not write.
    ini.Parse(text);
  }
  WriteOptions(options, ini);
  // The text is written through SaveFileAtomically, so the old file is only replaced once the new
  // text is fully written.
  return SaveFileAtomically(file, std::string_view(ini.Text()), error);
}

}  // namespace zv
