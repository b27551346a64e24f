// The widget classes the interface file can name, in the order the interface unit registers
// them. Classes that do not exist yet keep their place in the list, so that adding one is
// filling in its entry.
#pragma once

#include <span>
#include <string_view>

#include "core/published_properties.h"

namespace zv {

struct TInterfaceClassEntry {
  std::string_view Name;
  // The class description; null while the class is not built.
  const TKelClassInfo& (*Info)() = nullptr;
};

// All sixteen creatable widget classes, in registration order.
std::span<const TInterfaceClassEntry> InterfaceClassOrder();

// Registers every built widget class in KelClassReg, in the order above (idempotent).
void RegisterInterfaceClasses();

}  // namespace zv
