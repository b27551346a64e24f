// Named objects and the engines that own them: fonts and widgets are TKelObject descendants
// held by an engine, found by name, linked to a parent by the parent's name, created from a
// class name through the class registry, and driven by setting published properties from text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/published_properties.h"

namespace zv {

class TKelEngine;

// A named object of an engine. Descendants declare ZV_KEL_CLASS_INFO and their own table.
class TKelObject {
public:
  TKelObject() = default;
  virtual ~TKelObject() = default;
  TKelObject(const TKelObject&) = delete;
  TKelObject& operator=(const TKelObject&) = delete;

  // Published: ParentName (field), Name (through SetName), Tag (field).
  static const TKelClassInfo& ClassInfo();
  virtual const TKelClassInfo& GetClassInfo() const { return ClassInfo(); }
  const std::string& ClassName() const { return GetClassInfo().Name; }

  std::string ParentName;  // name of the parent object in the same engine; empty for none
  int32_t Tag = 0;         // free value for the user

  const std::string& Name() const { return name_; }
  // Renames the object. Another object of the engine with that name fails with
  // "[TKelEngine.SetName] The name \"{name}\" is present!" and then
  // "Exception error in [TKelObject.SetName]"; the name is kept. The same name does nothing.
  virtual void SetName(const std::string& name);

  // Parent becomes the engine's object named ParentName, or none.
  void SetParent();
  TKelObject* Parent() const { return parent_; }

  TKelEngine* Engine() const { return engine_; }
  void SetEngine(TKelEngine* engine) { engine_ = engine; }

  // Copies Tag, and the engine when this object has none yet; names are not copied.
  // Descendants extend it with their own fields.
  virtual void Assign(const TKelObject& source);

private:
  friend class TKelEngine;  // clears Parent links when the parent is deleted
  std::string name_;
  TKelEngine* engine_ = nullptr;
  TKelObject* parent_ = nullptr;
};

// Owns named objects in order; indexes are positions. Lookups by name are case-sensitive
// linear scans. Every operation turns a failure inside into a TKelException naming it.
class TKelEngine {
public:
  TKelEngine();
  // Destroys every object. A descendant that overrides Clear calls its own Clear in its
  // destructor (a base destructor cannot reach the override).
  virtual ~TKelEngine();
  TKelEngine(const TKelEngine&) = delete;
  TKelEngine& operator=(const TKelEngine&) = delete;

  // Appends the object (no name check) and makes this engine its engine; returns its index.
  int AddObject(std::unique_ptr<TKelObject> object);
  // Creates an object of the registered class, appends it and sets its engine, parent name
  // and name. Returns its index, or -1 when no class has that name. A duplicate name fails
  // ("Exception error in [TKelEngine.AddObject (ObjectName: \"{name}\") ]") and the new
  // object is removed again. The parent is resolved later (SetParent, SetParents).
  int AddObject(const std::string& name, const std::string& parentName,
                const std::string& className);

  // Destroys the object at the index; later objects move down one place; an index outside
  // the array does nothing. Objects whose Parent was the deleted one lose that link.
  void DeleteObject(int index);
  // Deletes the object of that name (engines may override what that involves).
  void DeleteObject(const std::string& name);

  int GetObjectIndexByName(std::string_view name) const;
  TKelObject* GetObjectByName(std::string_view name) const;
  template <class T>
  T* GetObjectAs(std::string_view name) const {
    return dynamic_cast<T*>(GetObjectByName(name));
  }

  // SetParent on every object in order.
  void SetParents();

  // Sets a published property of the named object from text (see published_properties.h).
  // False, silently, when no object has the name. A failed write logs
  // "Exception error in [TKelEngine.SetObjectProperty (SetPropValue)] Object Name: ..." and
  // raises "Exception error in [TKelEngine.SetObjectProperty]".
  bool SetObjectProperty(const std::string& objectName, const std::string& propName,
                         const std::string& value);
  // Reads a published property of the named object; null (empty text) when no object has
  // the name. A failed read raises "Exception error in [TKelEngine.GetObjectValue]".
  TKelValue GetObjectValue(const std::string& objectName, const std::string& propName) const;

  // Destroys every object and empties the array.
  virtual void Clear();

  int ObjectCount() const { return static_cast<int>(objects_.size()); }
  // The object at the index, or null outside the array.
  TKelObject* Object(int index) const;
  const std::vector<std::unique_ptr<TKelObject>>& Objects() const { return objects_; }

protected:
  // What DeleteObject(name) does; the font and interface engines override it.
  virtual void DoDeleteObject(const std::string& name);
  // Removes the object at the index without the library's failure wrapping.
  void RemoveObjectAt(int index);

private:
  std::vector<std::unique_ptr<TKelObject>> objects_;
};

// The list of classes that can be created by name. Each unit registers its classes from
// the constructor of the engine that uses them; registering again does nothing, so the
// order of static initialisation across libraries never matters.
class TKelClassReg {
public:
  TKelClassReg();  // registers TKelObject

  // Appends a creatable class (idempotent). A class without a constructor, or a second
  // class with a name already registered, is a programming error (std::invalid_argument).
  void RegisterClass(const TKelClassInfo& cls);
  // The first registered class whose name equals the name exactly (case-sensitive), or null.
  const TKelClassInfo* GetClassByName(std::string_view name) const;
  const std::vector<const TKelClassInfo*>& Classes() const { return classes_; }

private:
  std::vector<const TKelClassInfo*> classes_;
};

// The program's one class registry.
TKelClassReg& KelClassReg();

}  // namespace zv
