// Fuzz target: the language files and the stored choice. The same bytes are read as an
// interface language file applied over the shipped interface (then the interface's own values
// are put back, as a change of language does), as a level-titles file and as "settings.ini".
// Putting the values back must give the shipped captions again, whatever the file set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "fuzz/ui_world.h"
#include "shell/languages/language_files.h"
#include "shell/startup/ini_file.h"

namespace {

constexpr const char* kProbeObject = "WTitle_BPlay";

// The shipped interface, loaded once: the language files are overlays on it.
struct TShippedInterface {
  zv::fuzz::TUiWorld World;
  std::string Caption;  // the probe object's own caption
  TShippedInterface() {
    std::string text;
    if (!zv::ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/content/archive/Zorvane.li", text)) __builtin_trap();
    zv::TMemoryStream stream(text);
    World.Ui.LoadFromStream(stream);
    Caption = World.Ui.GetObjectValue(kProbeObject, "Caption").AsText();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* shipped = new TShippedInterface();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zv::TKelInterfaceEngine& ui = shipped->World.Ui;

  zv::TMemoryStream stream(text);
  try {
    ui.LoadPropsFromStream(stream);
  } catch (const zv::TKelException&) {
    // A file that cannot be read changes nothing more; it is reported by the library.
  }
  ui.RestoreModProps();
  if (ui.GetObjectByName(kProbeObject) != nullptr &&
      ui.GetObjectValue(kProbeObject, "Caption").AsText() != shipped->Caption)
    __builtin_trap();

  zv::TLevelTitles titles;
  std::string error;
  (void)zv::ReadLevelTitles(text, titles, error);

  const zv::TIniFile settings(text);
  const std::string code = zv::LowerAscii3(settings.ReadString(zv::kLanguageSection, zv::kLanguageKey, ""));
  if (code.size() > 3) __builtin_trap();
  for (const char c : code)
    if (c >= 'A' && c <= 'Z') __builtin_trap();
  return 0;
}
