// The effect library's object base and its owning, name-searchable collection.
#include "fx/kel_base_object.h"

#include "core/text_helpers.h"

namespace zv {

// Drops the first character of the class name and appends "_Default", then cuts to
// kMaxEffectObjectName: "TKelStaticCollection" gives "KelStaticCollection_Default" (27 characters,
// kept whole), and an empty class name gives "_Default".
std::string DefaultObjectName(std::string_view className) {
  std::string_view rest = className.empty() ? className : className.substr(1);
  std::string name(rest);
  name += "_Default";
  return name.substr(0, kMaxEffectObjectName);
}

TKelBaseObject::TKelBaseObject(std::string_view className)
    : className_(className), name_(DefaultObjectName(className)) {}

void TKelBaseObject::SetName(std::string_view name) {
  name_ = std::string(name.substr(0, kMaxEffectObjectName));
}

// Uses the stored class name, so a base object constructed with some other class name passes that
// name on to its new object.
std::unique_ptr<TKelBaseObject> TKelBaseObject::Create() const {
  return std::make_unique<TKelBaseObject>(className_);
}

bool TKelBaseObject::Assign(const TKelBaseObject* other) {
  if (other == nullptr) return false;
  SetName(other->Name());
  return true;
}

bool TKelBaseObject::Init() { return true; }

// Any index outside 0..Count()-1 yields null, including the -1 that IndexOf returns for an unknown
// name; the libraries' Find methods rely on this to turn a missing name into none.
TKelBaseObject* TKelStaticCollection::Get(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// No name check happens here, so duplicates can be added; IndexOf then finds the first of them.
int32_t TKelStaticCollection::Add(std::unique_ptr<TKelBaseObject> object) {
  items_.push_back(std::move(object));
  return Count() - 1;
}

int32_t TKelStaticCollection::IndexOf(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TKelBaseObject* item = items_[static_cast<size_t>(i)].get();
    if (item != nullptr && SameTextAscii(item->Name(), name)) return i;
  }
  return -1;
}

void TKelStaticCollection::Clear() { items_.clear(); }

void TKelStaticCollection::ForEach(const std::function<bool(TKelBaseObject&)>& procedure) const {
  for (const auto& item : items_) {
    if (item == nullptr) continue;
    if (!procedure(*item)) return;
  }
}

std::unique_ptr<TKelBaseObject> TKelStaticCollection::Create() const {
  return std::make_unique<TKelStaticCollection>(ClassName());
}

bool TKelStaticCollection::Assign(const TKelBaseObject* other) {
  const auto* source = dynamic_cast<const TKelStaticCollection*>(other);
  if (source == nullptr) return false;
  if (source == this) return true;
  // Copy into a fresh list first, so that a collection may also be assigned from one of its
  // own entries' owners without destroying the source midway.
  std::vector<std::unique_ptr<TKelBaseObject>> copies;
  copies.reserve(source->items_.size());
  for (const auto& item : source->items_) {
    if (item == nullptr) {
      copies.push_back(nullptr);
      continue;
    }
    // The copy is made by the entry's own virtual Create and Assign, so entries of derived classes
    // keep their class and their data.
    std::unique_ptr<TKelBaseObject> copy = item->Create();
    if (copy == nullptr || !copy->Assign(item.get())) {
      items_.clear();
      return false;
    }
    copies.push_back(std::move(copy));
  }
  // The collection's name is copied only after every entry has been copied, so a failed copy
  // leaves the old name.
  TKelBaseObject::Assign(source);
  items_ = std::move(copies);
  return true;
}

bool TKelStaticCollection::Init() {
  bool result = true;
  for (const auto& item : items_) {
    if (item == nullptr) continue;
    // result is overwritten by each entry, so it stays true when there are no entries or only
    // empty ones.
    result = item->Init();
    if (!result) break;
  }
  return result;
}

}  // namespace zv
