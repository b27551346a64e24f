// THostMethods: a small table of named callbacks looked up ignoring ASCII case.
#include "ui/engine/host_methods.h"

#include <algorithm>

#include "core/text_helpers.h"

namespace zv {

const THostMethods::Entry* THostMethods::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (SameTextAscii(e.Name, name)) return &e;
  return nullptr;
}

void THostMethods::Add(std::string name, Handler handler) {
  for (auto& e : entries_) {
    if (SameTextAscii(e.Name, name)) {
      e.Run = std::move(handler);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(handler)});
}

void THostMethods::Remove(std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return SameTextAscii(e.Name, name); });
}

bool THostMethods::Contains(std::string_view name) const { return Find(name) != nullptr; }

bool THostMethods::Call(std::string_view name) const {
  const Entry* e = Find(name);
  if (e == nullptr || !e->Run) return false;
  // A copy: the handler may enter or remove handlers while it runs.
  Handler run = e->Run;
  run();
  return true;
}

}  // namespace zv
