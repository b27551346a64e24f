// A focusable widget for the tests: the toolkit's focusable classes (edit, memo, grid) come
// later, and the focus rules of forms are tested with this stand-in.
#pragma once

#include <utility>
#include <vector>

#include "core/kel_object.h"
#include "ui/engine/kel_focused_object.h"

namespace zv::test {

class TTestFocusable : public TKelFocusedObject {
public:
  ZV_KEL_CLASS_INFO
  std::vector<int32_t> Keys;  // keys received
  std::vector<std::pair<uint32_t, bool>> Ticks;  // engine ticks: time, in the top form
  void KeyDown(int32_t& key, TShiftState) override { Keys.push_back(key); }
  void Tick(uint32_t time, bool inTopForm) override { Ticks.emplace_back(time, inTopForm); }
};

inline const TKelClassInfo& TTestFocusable::ClassInfo() {
  static const TKelClassInfo info =
      MakeClassInfo<TTestFocusable>("TTestFocusable", &TKelFocusedObject::ClassInfo(), {});
  return info;
}

inline void RegisterTestWidgets() { KelClassReg().RegisterClass(TTestFocusable::ClassInfo()); }

}  // namespace zv::test
