// The small object base of the effect library: TKelBaseObject (a named object that can make
// a fresh object of its own class, copy another one and check that it is ready for use) and
// TKelStaticCollection (an owning list of such objects found by name). The libraries of
// morph functions, morphs, particle templates and particle systems are static collections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Names of effect objects are cut to this many characters.
inline constexpr size_t kMaxEffectObjectName = 32;

class TKelBaseObject {
public:
  // A new object is named after its class without the first letter, followed by
  // "_Default" (a TKelMorph starts as "KelMorph_Default").
  explicit TKelBaseObject(std::string_view className = "TKelBaseObject");
  virtual ~TKelBaseObject() = default;
  TKelBaseObject(const TKelBaseObject&) = delete;
  TKelBaseObject& operator=(const TKelBaseObject&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& ClassName() const { return className_; }

  // Replaces the name, cut to 32 characters.
  virtual void SetName(std::string_view name);
  // A new default object of the same class as this one (what lets a collection copy
  // entries of classes it does not know).
  virtual std::unique_ptr<TKelBaseObject> Create() const;
  // Copies from another object; the base copies the name. False when there is none (or,
  // in a derived class, when it is of a class this one cannot copy).
  virtual bool Assign(const TKelBaseObject* other);
  // Prepares the object for use; the base has nothing to prepare.
  virtual bool Init();

private:
  std::string className_;
  std::string name_;
};

// The default name of an object of a class: "TKelMorph" gives "KelMorph_Default".
std::string DefaultObjectName(std::string_view className);

class TKelStaticCollection : public TKelBaseObject {
public:
  TKelStaticCollection() : TKelBaseObject("TKelStaticCollection") {}
  explicit TKelStaticCollection(std::string_view className) : TKelBaseObject(className) {}

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // The object at the index, or none (also for an empty entry).
  TKelBaseObject* Get(int32_t index) const;
  // Appends an object (none is allowed) and returns its index.
  int32_t Add(std::unique_ptr<TKelBaseObject> object);
  // The first entry whose name equals the given one ignoring ASCII case, or -1; empty
  // entries are skipped.
  int32_t IndexOf(std::string_view name) const;
  // Destroys every object and empties the list.
  void Clear();
  // Calls the procedure for each non-empty entry in order while it returns true.
  void ForEach(const std::function<bool(TKelBaseObject&)>& procedure) const;

  std::unique_ptr<TKelBaseObject> Create() const override;
  // Empties itself, then copies every entry of the other collection into a new object of the
  // entry's class; an empty entry stays empty. When one copy fails the list is emptied and
  // the result is false; so it is for a source that is not a static collection.
  bool Assign(const TKelBaseObject* other) override;
  // Runs Init of each non-empty entry in order, stopping at the first that fails; true for
  // an empty list.
  bool Init() override;

private:
  std::vector<std::unique_ptr<TKelBaseObject>> items_;
};

}  // namespace zv
