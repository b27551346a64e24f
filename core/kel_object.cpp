// TKelObject, TKelEngine and the class registry.
#include "core/kel_object.h"

#include <stdexcept>
#include <utility>

#include "core/kel_exception.h"

namespace zv {

// ---- TKelObject ---------------------------------------------------------------------------

const TKelClassInfo& TKelObject::ClassInfo() {
  // A function-local static builds the table once. Name is published through SetName, so setting
  // it as a property keeps the uniqueness check; the null ancestor marks the root class.
  static const TKelClassInfo info = MakeClassInfo<TKelObject>(
      "TKelObject", nullptr,
      {
          Prop::Str("ParentName", &TKelObject::ParentName),
          Prop::Str("Name", &TKelObject::Name, &TKelObject::SetName),
          Prop::Int("Tag", &TKelObject::Tag),
      });
  return info;
}

void TKelObject::SetName(const std::string& name) {
  // A duplicate name throws inside the guard, so the log gets the "[TKelEngine.SetName]" line
  // first and the guard's line after it. name_ stays unchanged.
  KelGuard("TKelObject.SetName", [&] {
    if (name == name_) return;
    // Names are unique within the engine; an object not held by an engine has nothing to
    // clash with.
    if (engine_ != nullptr && engine_->GetObjectByName(name) != nullptr)
      throw TKelException("[TKelEngine.SetName] The name \"" + name + "\" is present!");
    name_ = name;
  });
}

// Looks the parent up by its name on every call. Changes to ParentName, or to the engine's
// objects, take effect only when this runs again.
void TKelObject::SetParent() {
  KelGuard("TKelObject.SetParent", [&] {
    TKelObject* found = engine_ != nullptr ? engine_->GetObjectByName(ParentName) : nullptr;
    // An object naming itself as parent would make every walk up the parents endless.
    parent_ = found == this ? nullptr : found;
  });
}

// Leaves the name alone, so copying never breaks the engine's rule of unique names.
void TKelObject::Assign(const TKelObject& source) {
  Tag = source.Tag;
  // An object already held by an engine stays that engine's: pointing it at another engine
  // would check its name against objects it does not live with.
  if (engine_ == nullptr) engine_ = source.engine_;
}

// ---- TKelEngine ---------------------------------------------------------------------------

TKelEngine::TKelEngine() { KelClassReg(); }

// Calls this class's Clear explicitly. During destruction, a descendant's override could not be
// reached in any case.
TKelEngine::~TKelEngine() {
  try {
    TKelEngine::Clear();
  } catch (...) {
    // Already logged by Clear; a destructor must not throw.
  }
}

// A null object throws std::invalid_argument, which the guard turns into a TKelException.
// Otherwise the returned index is the last position.
int TKelEngine::AddObject(std::unique_ptr<TKelObject> object) {
  return KelGuard("TKelEngine.AddObject", [&] {
    if (!object) throw std::invalid_argument("no object");
    object->engine_ = this;
    objects_.push_back(std::move(object));
    return ObjectCount() - 1;
  });
}

// Appends the object with an empty name first, then names it. If "Button1" already exists, SetName
// throws, the new object is removed at its index, and the failure is rethrown for the guard to
// wrap. An unknown class returns -1 without logging.
int TKelEngine::AddObject(const std::string& name, const std::string& parentName,
                          const std::string& className) {
  return KelGuard("TKelEngine.AddObject (ObjectName: \"" + name + "\") ", [&] {
    const TKelClassInfo* cls = KelClassReg().GetClassByName(className);
    if (cls == nullptr) return -1;
    int index = AddObject(cls->Create());
    TKelObject& object = *objects_[index];
    object.ParentName = parentName;
    try {
      object.SetName(name);
    } catch (...) {
      // A duplicate name must not leave a nameless object behind.
      RemoveObjectAt(index);
      throw;
    }
    return index;
  });
}

// Moves the object out before erasing it, so its address can still be compared with each parent_
// link. It is destroyed only after every link to it is cleared.
void TKelEngine::RemoveObjectAt(int index) {
  if (index < 0 || index >= ObjectCount()) return;
  std::unique_ptr<TKelObject> gone = std::move(objects_[index]);
  objects_.erase(objects_.begin() + index);
  for (const auto& object : objects_) {
    if (object->parent_ == gone.get()) object->parent_ = nullptr;
  }
  gone.reset();
}

// Removes by position directly, without going through DoDeleteObject, so overrides of that method
// play no part here.
void TKelEngine::DeleteObject(int index) {
  KelGuard("TKelEngine.DeleteObject", [&] { RemoveObjectAt(index); });
}

void TKelEngine::DeleteObject(const std::string& name) {
  KelGuard("TKelEngine.DeleteObject", [&] { DoDeleteObject(name); });
}

// An unknown name gives -1, which RemoveObjectAt ignores.
void TKelEngine::DoDeleteObject(const std::string& name) {
  RemoveObjectAt(GetObjectIndexByName(name));
}

// Returns the first match in order.
int TKelEngine::GetObjectIndexByName(std::string_view name) const {
  return KelGuard("TKelEngine.GetObjectIndexByName", [&] {
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (objects_[i]->Name() == name) return static_cast<int>(i);
    }
    return -1;
  });
}

TKelObject* TKelEngine::GetObjectByName(std::string_view name) const {
  return KelGuard("TKelEngine.GetObjectByName", [&]() -> TKelObject* {
    for (const auto& object : objects_) {
      if (object->Name() == name) return object.get();
    }
    return nullptr;
  });
}

TKelObject* TKelEngine::Object(int index) const {
  if (index < 0 || index >= ObjectCount()) return nullptr;
  return objects_[index].get();
}

// Each object looks its parent up by name, so the order of objects does not affect the result.
void TKelEngine::SetParents() {
  KelGuard("TKelEngine.SetParents", [&] {
    for (const auto& object : objects_) object->SetParent();
  });
}

// A failed write logs the detailed line naming object, property and value, then the guard logs the
// outer one. An unknown object returns false and logs nothing.
bool TKelEngine::SetObjectProperty(const std::string& objectName, const std::string& propName,
                                   const std::string& value) {
  return KelGuard("TKelEngine.SetObjectProperty", [&] {
    TKelObject* object = GetObjectByName(objectName);
    if (object == nullptr) return false;
    try {
      SetPropText(*object, propName, value);
    } catch (const std::exception&) {
      throw TKelException(KelErrorMessage("TKelEngine.SetObjectProperty (SetPropValue)",
                                          "Object Name: \"" + objectName + "\" Property: \"" +
                                              propName + "\" Value: " + value));
    }
    return true;
  });
}

TKelValue TKelEngine::GetObjectValue(const std::string& objectName,
                                     const std::string& propName) const {
  return KelGuard("TKelEngine.GetObjectValue", [&] {
    const TKelObject* object = GetObjectByName(objectName);
    if (object == nullptr) return TKelValue();
    try {
      return GetPropValue(*object, propName);
    } catch (const std::exception&) {
      // Names the object and property in the log; the caller sees the operation's message.
      throw TKelException(KelErrorMessage("TKelEngine.GetObjectValue (GetPropValue)",
                                          "Object Name: \"" + objectName + "\" Property: \"" +
                                              propName + "\""));
    }
  });
}

// After the swap objects_ is already empty, so a destructor that queries the engine finds no
// objects.
void TKelEngine::Clear() {
  KelGuard("TKelEngine.Clear", [&] {
    // Take the objects out first: a destructor that looks into the engine finds it empty.
    std::vector<std::unique_ptr<TKelObject>> gone;
    gone.swap(objects_);
    for (auto& object : gone) object.reset();
  });
}

// ---- TKelClassReg -------------------------------------------------------------------------

TKelClassReg::TKelClassReg() { RegisterClass(TKelObject::ClassInfo()); }

// The identity check comes before the name check, so registering the same table again returns
// quietly, while a different table with the same name throws. The check below builds one throwaway
// instance, which is destroyed at the end of that expression.
void TKelClassReg::RegisterClass(const TKelClassInfo& cls) {
  for (const TKelClassInfo* known : classes_) {
    if (known == &cls) return;
    if (known->Name == cls.Name)
      throw std::invalid_argument("class \"" + cls.Name + "\" is registered twice");
  }
  if (cls.Create == nullptr)
    throw std::invalid_argument("class \"" + cls.Name + "\" cannot be created by name");
  // A class that forgot ZV_KEL_CLASS_INFO would report its ancestor's table.
  if (&cls.Create()->GetClassInfo() != &cls)
    throw std::invalid_argument("class \"" + cls.Name + "\" does not report its own class info");
  classes_.push_back(&cls);
}

const TKelClassInfo* TKelClassReg::GetClassByName(std::string_view name) const {
  return KelGuard("TKelClassReg.GetClassByName", [&]() -> const TKelClassInfo* {
    for (const TKelClassInfo* cls : classes_) {
      if (cls->Name == name) return cls;
    }
    return nullptr;
  });
}

// A function-local static is built on first use, so the registry exists, with TKelObject
// registered, whenever any caller reaches it.
TKelClassReg& KelClassReg() {
  static TKelClassReg registry;
  return registry;
}

}  // namespace zv
