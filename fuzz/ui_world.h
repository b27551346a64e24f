// The small world the interface and font targets draw into: a 32-bit surface engine with an
// 800x600 "MemorySurface", the drawing interface over it, a font engine and an interface
// engine with every widget class registered.
#pragma once

#include "core/kel_log.h"
#include "render/surf_engine.h"
#include "ui/drawing/surf_graphic.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/engine/ui_classes.h"
#include "ui/fonts/kel_font_engine.h"

namespace zv::fuzz {

struct TUiWorld {
  TSurfEngine Surfaces;
  TKelFontEngine Fonts;
  SurfGraphic Graphic{Surfaces};
  TKelInterfaceEngine Ui;

  TUiWorld() {
    static const bool registered = [] {
      RegisterInterfaceClasses();
      return true;
    }();
    (void)registered;
    KelLog().Enabled = false;
    KelLog().ShowMessage = nullptr;
    Surfaces.Create(PixelFormat32(), 800, 600);
    Surfaces.CreateEmptySurface("MemorySurface", 800, 600);
    Graphic.FontEngine = &Fonts;
    Fonts.Graphic = &Graphic;
    Ui.Graphic = &Graphic;
    Ui.FontEngine = &Fonts;
  }
};

}  // namespace zv::fuzz
