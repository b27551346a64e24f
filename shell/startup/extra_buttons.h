// Extra title buttons a distributor adds with "AddLogo.xml": link buttons (a picture, a
// caption or both) on the interface's forms, each opening its link with the desktop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TKelGameEngine;

inline constexpr const char* kExtraButtonsFile = "AddLogo.xml";
inline constexpr const char* kExtraButtonPrefix = "AddLogo";

// One "Logo" child of the file that makes a button.
struct TExtraButton {
  int32_t Number = 0;  // the child's place among the root's children, from 0
  std::string Parent;
  int32_t X = 0, Y = 0;
  std::string Picture, PictureMouseOn, PictureMouseDown;
  std::string Caption;
  bool HasCaptionColor = false, HasMouseOverColor = false;
  int32_t CaptionColor = 0, MouseOverColor = 0;
  bool HasUrl = false;
  std::string Url;
  bool UrlFromRegistry = false;  // Source="registry": Url names a stored value
};

struct TExtraButtonsFile {
  size_t Children = 0;  // every child of the root: the size of the link list
  std::vector<TExtraButton> Buttons;
};

// Reads the file's text. Children that are not "Logo" or lack a position with x and y or a
// parent are left out (their numbers stay taken). False with the reason when the text is no
// XML document or has no element.
bool ReadExtraButtons(std::string_view text, TExtraButtonsFile& file, std::string& error);

// The link a "registry" URL names: "HKEY\Key\Path.Value" read from the settings file (the
// part before the first backslash dropped, the rest split at its first full stop into the
// section and the key); empty when it cannot be read.
std::string ReadStoredLink(const std::filesystem::path& settingsFile, std::string_view text);

// What a button's link opens: a web or other address with a scheme ("https://...") as it
// stands; otherwise a file of the game's folders (the user folder first), as "file://...".
// Empty when nothing can be opened (an empty link, a name that leaves its folder, a
// "file:" address, which could name any file of the computer).
std::string ResolveLink(const std::string& link, const std::vector<std::filesystem::path>& folders);

// Reads "AddLogo.xml" from the user or data folder and adds its buttons; no file, no buttons.
// A file without elements is logged and adds nothing.
void LoadAdditionalButtons(TKelGameEngine& game);
// The mouse-up script of an added button: opens the link of the button that raised it.
void AddLogoMouseUp(TKelGameEngine& game);

}  // namespace zv
