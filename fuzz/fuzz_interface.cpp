// Fuzz target: the interface description loader ("Zorvane.li" and the property overlays).
// Whatever loads is shown form by form, drawn, clicked, typed at, ticked and deleted, as a
// damaged file would be at the start of the game.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/kel_exception.h"
#include "fuzz/ui_world.h"
#include "ui/widgets/forms/kel_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::TUiWorld world;
  zv::TKelInterfaceEngine& ui = world.Ui;
  zv::TMemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    ui.LoadFromStream(stream);
  } catch (const zv::TKelException&) {
    // Reported by the library; what did load is still exercised.
  }
  for (const auto& object : ui.Objects())
    if (dynamic_cast<zv::TKelForm*>(object.get()) != nullptr && object->Parent() == nullptr)
      ui.ShowModal(object->Name());
  ui.Draw();
  for (int y = 10; y < 600; y += 97)
    for (int x = 10; x < 800; x += 131) {
      ui.MouseMove(zv::kShiftLeftButton, x, y);
      ui.MouseDown(zv::TMouseButton::mbLeft, zv::kShiftLeftButton, x, y);
      ui.MouseUp(zv::TMouseButton::mbLeft, 0, x, y);
    }
  int32_t key = zv::kKeyTab;
  ui.KeyDown(key, 0);
  ui.Tick(1000);
  zv::TRects rects;
  ui.CollectRedrawRects(rects);
  ui.Draw();
  while (ui.ObjectCount() > 0) ui.DeleteObject(ui.Object(0)->Name());
  return 0;
}
