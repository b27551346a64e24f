// The first start's install of the game's pictures takes a few seconds before the game's own
// window exists: a small window of its own shows how far it has come, so that a player who
// started the game from a desktop menu sees it working. The picture is drawn without fonts
// (they are in the archive being installed): a gilded bar and the percent in lit segments;
// the words are in the window's caption.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv::platform {

inline constexpr int kInstallWindowWidth = 330;
inline constexpr int kInstallWindowHeight = 191;

// The progress window's picture at a percent (clamped to 0..100), XRGB8888, row by row.
std::vector<uint32_t> DrawInstallProgress(int percent);

// The window's caption: "Zorvane (45%) - Installing game graphics ... <step>".
std::string InstallProgressCaption(int percent, const std::string& step);

class InstallProgressWindow {
public:
  virtual ~InstallProgressWindow() = default;
  // Draws the percent and sets the caption, then lets the desktop repaint the window.
  virtual void Show(int percent, const std::string& step) = 0;
};

// Opens the window, centred on the screen; null (and the reason) when there is no display.
// The window closes when the object goes.
std::unique_ptr<InstallProgressWindow> OpenInstallProgressWindow(std::string* error = nullptr);

}  // namespace zv::platform
