// Fuzz target: "AddLogo.xml", the distributor's extra title buttons. Every button read has a
// number among the file's children, and no link leaves the game's folders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/startup/extra_buttons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zv::TExtraButtonsFile file;
  std::string error;
  if (!zv::ReadExtraButtons(text, file, error)) return 0;
  for (const zv::TExtraButton& b : file.Buttons) {
    if (b.Number < 0 || static_cast<size_t>(b.Number) >= file.Children) __builtin_trap();
    // Without folders only a link with a scheme can be opened.
    const std::string link = zv::ResolveLink(b.Url, {});
    if (!link.empty() && link != b.Url) __builtin_trap();
    if (link.rfind("file:", 0) == 0 && link.find("..") != std::string::npos) __builtin_trap();
  }
  return 0;
}
