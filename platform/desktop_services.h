// What the game asks of the desktop besides the window: an error box, the system mouse cursor
// (hidden while the game draws its own), the screen saver (kept off while the game has the
// focus), opening links, and waiting for the display's refresh when presenting.
#pragma once

#include <string>

namespace zv::platform {

// A modal error box with an OK button (SDL's simple message box). False when none could be
// shown (no display); the caller then writes the text to standard error.
bool ShowErrorBox(const std::string& title, const std::string& message);

// Shows or hides the system's mouse cursor over the game's window.
void ShowSystemCursor(bool visible);

// Lets the screen saver start (true) or keeps it off (false).
void AllowScreenSaver(bool allow);

// The desktop's clipboard as UTF-8 text. Reading gives false when there is no window system
// or the clipboard holds no text; writing without a window system does nothing.
bool ReadClipboardText(std::string& utf8);
void WriteClipboardText(const std::string& utf8);

// Opens a link (a web address, or a file as "file://...") with the desktop's program for it.
// False with the reason when the desktop cannot.
bool OpenUrl(const std::string& url, std::string* error = nullptr);

// Asks windows made from now on to present in step with the display's refresh (vertical
// sync). Where the driver cannot, presenting does not wait and the game paces itself.
void RequestVsync(bool on);

}  // namespace zv::platform
