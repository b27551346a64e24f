// Published properties: the per-class tables through which interface files, language files
// and the game set and read any property of a named object by name, with a text value.
// A class describes itself once (TKelClassInfo: name, ancestor, own properties, how to create
// it); lookups ignore ASCII case and search the class first, then its ancestors.
// How a class declares its table: docs/properties.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

class TKelObject;

// The published types.
enum class TPropKind {
  Integer,      // 32-bit signed
  Byte,         // 0..255
  Boolean,      // "True" / "False"
  String,       // 8-bit text, taken as is
  Utf8String,   // 8-bit text holding UTF-8 (captions)
  WideString,   // 16-bit text, widened from UTF-8
  Enumeration,  // named values, ordinals 0..n-1
};

// Names of an enumeration's values in ordinal order, e.g. {"bmNormal", ..., "bmAvrBump"}.
// The names must live as long as the program (a static array).
using TEnumNames = std::span<const std::string_view>;

// A property value as the class holds it: Integer, Byte and Enumeration (ordinal) as
// int32_t, Boolean as bool, String and Utf8String as std::string, WideString as u16string.
using TPropRaw = std::variant<int32_t, bool, std::string, std::u16string>;

// A failure to convert, find, read or write a property. It is not a TKelException (and so
// not logged by itself): the engine operation that meets it reports it in its own words.
class TPropertyError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One entry of a class's table.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  TEnumNames EnumNames;  // Enumeration only
  std::function<TPropRaw(const TKelObject&)> Read;        // empty: write-only
  std::function<void(TKelObject&, const TPropRaw&)> Write;  // empty: read-only
  std::optional<std::string> DefaultText;  // value given to a new object, as text

  bool CanRead() const { return static_cast<bool>(Read); }
  bool CanWrite() const { return static_cast<bool>(Write); }

  // Builder style: Prop::Byte("Alpha", &T::Alpha).WithDefault("255").
  TPropInfo WithDefault(std::string text) && {
    DefaultText = std::move(text);
    return std::move(*this);
  }
};

// A class reference: its name, its ancestor, its own published properties and, for classes
// that can be created by name, the constructor the class registry calls.
struct TKelClassInfo {
  std::string Name;
  const TKelClassInfo* Parent = nullptr;
  std::vector<TPropInfo> Props;
  std::unique_ptr<TKelObject> (*Create)() = nullptr;  // null for abstract classes

  bool InheritsFrom(const TKelClassInfo& other) const;
};

template <class T>
std::unique_ptr<TKelObject> CreateKelObject() {
  return std::make_unique<T>();
}

// The class description of a creatable class T.
template <class T>
TKelClassInfo MakeClassInfo(std::string name, const TKelClassInfo* parent,
                            std::vector<TPropInfo> props) {
  return TKelClassInfo{std::move(name), parent, std::move(props), &CreateKelObject<T>};
}

// The class description of a class that is never created by name (a widget base).
inline TKelClassInfo MakeAbstractClassInfo(std::string name, const TKelClassInfo* parent,
                                           std::vector<TPropInfo> props) {
  return TKelClassInfo{std::move(name), parent, std::move(props), nullptr};
}

// Inside a TKelObject descendant's public section: declares its class description and
// makes the object report it. Define ClassInfo() in the .cpp with a function-local static.
#define ZV_KEL_CLASS_INFO                         \
  static const ::zv::TKelClassInfo& ClassInfo(); \
  const ::zv::TKelClassInfo& GetClassInfo() const override { return ClassInfo(); }

// ---- A value read by name ---------------------------------------------------------------

// What GetObjectValue gives: null (reads as empty text), a number (Integer, Byte), or text
// (strings, and the names of Boolean and enumeration values).
class TKelValue {
public:
  using Data = std::variant<std::monostate, int32_t, std::string, std::u16string>;

  TKelValue() = default;
  explicit TKelValue(int32_t number) : data_(number) {}
  explicit TKelValue(std::string text) : data_(std::move(text)) {}
  explicit TKelValue(std::u16string text) : data_(std::move(text)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
  const Data& Get() const { return data_; }

  // Decimal digits for a number, UTF-8 for 16-bit text, empty for null.
  std::string AsText() const;
  // True for a non-zero number, for "True" (any case) and for text holding a non-zero
  // number; false for everything else, null included.
  bool AsBool() const;

  bool operator==(const TKelValue&) const = default;

private:
  Data data_;
};

// ---- Text conversions (the rules every property write follows) -------------------------

// A decimal number (optional sign, digits, optional fraction and exponent, blanks around
// allowed); its integer part, truncated toward zero, must lie in [min, max].
std::optional<int32_t> ParsePropInteger(std::string_view text, int32_t min, int32_t max);
// "True" or "False", ignoring ASCII case; nothing else (digits included).
std::optional<bool> ParsePropBoolean(std::string_view text);
// Ordinal of the value named text (ignoring ASCII case), or -1.
int FindEnumValue(TEnumNames names, std::string_view text);

// The raw value a text gives for a property; throws TPropertyError when the text does not
// fit the property's type.
TPropRaw PropRawFromText(const TPropInfo& prop, std::string_view text);
// The value read by name for a raw value.
TKelValue PropValueFromRaw(const TPropInfo& prop, const TPropRaw& raw);

// ---- Lookups and access on an object ----------------------------------------------------

// The property of that name (ignoring ASCII case), own class first, then ancestors; null
// when the class publishes none.
const TPropInfo* FindProperty(const TKelClassInfo& cls, std::string_view name);
// Every published property of a class: ancestors' first, in declaration order; an entry
// redeclared by a descendant appears once, at the ancestor's place, as the descendant's.
std::vector<const TPropInfo*> PublishedProperties(const TKelClassInfo& cls);

// Sets a property of the object from text through its write access (setters run with all
// their effects). Throws TPropertyError for an unknown or read-only property or text that
// does not fit; whatever the setter throws passes through.
void SetPropText(TKelObject& object, std::string_view propName, std::string_view text);
// Reads a property by name. Throws TPropertyError for an unknown or write-only property.
TKelValue GetPropValue(const TKelObject& object, std::string_view propName);
// Writes every published default (descendant's over ancestor's) in table order.
void ApplyPropertyDefaults(TKelObject& object);

// ---- Building table entries ---------------------------------------------------------------

namespace Prop {

// Marks a property read-only (no write access) or write-only (no read access).
struct NoAccess {};
inline constexpr NoAccess kNone{};

namespace detail {

template <class M>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

// The value type an accessor deals in: a field's type, a getter's result, a setter's argument.
template <class A>
struct AccessValue;
template <class C, class M>
struct AccessValue<M C::*> {
  using Type = M;
};
template <class C, class Ret>
struct AccessValue<Ret (C::*)() const> {
  using Type = std::decay_t<Ret>;
};
template <class C, class Ret>
struct AccessValue<Ret (C::*)() const noexcept> {
  using Type = std::decay_t<Ret>;
};
template <class C, class Arg>
struct AccessValue<void (C::*)(Arg)> {
  using Type = std::decay_t<Arg>;
};
template <class C, class Arg>
struct AccessValue<void (C::*)(Arg) noexcept> {
  using Type = std::decay_t<Arg>;
};

// The object seen as the class that declared the accessor. A table entry is only ever used
// with objects of its class or a descendant, so this holds unless a table is misdeclared.
template <class C>
const C& As(const TKelObject& object) {
  if (const C* c = dynamic_cast<const C*>(&object)) return *c;
  throw TPropertyError("property accessor used on an object of another class");
}
template <class C>
C& As(TKelObject& object) {
  if (C* c = dynamic_cast<C*>(&object)) return *c;
  throw TPropertyError("property accessor used on an object of another class");
}

// A field pointer must hold exactly the published type; getters and setters only need to
// convert to and from it.
template <class Value, class A>
constexpr void CheckField() {
  if constexpr (std::is_member_object_pointer_v<A>) {
    static_assert(std::is_same_v<typename MemberOf<A>::Type, Value>,
                  "the field's type does not match the published type");
  }
}

// Reader from a field or a const getter; ToRaw turns the C++ value into TPropRaw.
template <class Value, class R, class ToRaw>
std::function<TPropRaw(const TKelObject&)> Reader(R read, ToRaw toRaw) {
  if constexpr (std::is_same_v<R, NoAccess>) {
    return {};
  } else {
    CheckField<Value, R>();
    using C = typename MemberOf<R>::Class;
    return [read, toRaw](const TKelObject& object) -> TPropRaw {
      const C& c = As<C>(object);
      if constexpr (std::is_member_object_pointer_v<R>) {
        return toRaw(c.*read);
      } else {
        return toRaw((c.*read)());
      }
    };
  }
}

// Writer to a field or a setter; FromRaw turns TPropRaw into the C++ value.
template <class Value, class W, class FromRaw>
std::function<void(TKelObject&, const TPropRaw&)> Writer(W write, FromRaw fromRaw) {
  if constexpr (std::is_same_v<W, NoAccess>) {
    return {};
  } else {
    CheckField<Value, W>();
    using C = typename MemberOf<W>::Class;
    return [write, fromRaw](TKelObject& object, const TPropRaw& raw) {
      C& c = As<C>(object);
      if constexpr (std::is_member_object_pointer_v<W>) {
        c.*write = fromRaw(raw);
      } else {
        (c.*write)(fromRaw(raw));
      }
    };
  }
}

template <class Value, class R, class W, class ToRaw, class FromRaw>
TPropInfo Make(std::string name, TPropKind kind, R read, W write, ToRaw toRaw,
               FromRaw fromRaw, TEnumNames names = {}) {
  TPropInfo p;
  p.Name = std::move(name);
  p.Kind = kind;
  p.EnumNames = names;
  p.Read = Reader<Value>(read, toRaw);
  p.Write = Writer<Value>(write, fromRaw);
  return p;
}

inline int32_t RawInt(const TPropRaw& raw) { return std::get<int32_t>(raw); }
inline TPropRaw IntRaw(int32_t v) { return v; }

}  // namespace detail

// 32-bit integer (also 32-bit colours and millisecond times).
template <class R, class W>
TPropInfo Int(std::string name, R read, W write) {
  return detail::Make<int32_t>(std::move(name), TPropKind::Integer, read, write,
                               &detail::IntRaw, &detail::RawInt);
}
template <class F>
TPropInfo Int(std::string name, F field) {
  return Int(std::move(name), field, field);
}

// Byte 0..255.
template <class R, class W>
TPropInfo Byte(std::string name, R read, W write) {
  return detail::Make<uint8_t>(
      std::move(name), TPropKind::Byte, read, write,
      [](uint8_t v) { return TPropRaw(static_cast<int32_t>(v)); },
      [](const TPropRaw& raw) { return static_cast<uint8_t>(std::get<int32_t>(raw)); });
}
template <class F>
TPropInfo Byte(std::string name, F field) {
  return Byte(std::move(name), field, field);
}

// Boolean.
template <class R, class W>
TPropInfo Bool(std::string name, R read, W write) {
  return detail::Make<bool>(
      std::move(name), TPropKind::Boolean, read, write, [](bool v) { return TPropRaw(v); },
      [](const TPropRaw& raw) { return std::get<bool>(raw); });
}
template <class F>
TPropInfo Bool(std::string name, F field) {
  return Bool(std::move(name), field, field);
}

// 8-bit string (names, pictures, scripts).
template <class R, class W>
TPropInfo Str(std::string name, R read, W write) {
  return detail::Make<std::string>(
      std::move(name), TPropKind::String, read, write,
      [](const std::string& v) { return TPropRaw(v); },
      [](const TPropRaw& raw) -> const std::string& { return std::get<std::string>(raw); });
}
template <class F>
TPropInfo Str(std::string name, F field) {
  return Str(std::move(name), field, field);
}

// 8-bit string holding UTF-8 text (captions).
template <class R, class W>
TPropInfo Utf8(std::string name, R read, W write) {
  TPropInfo p = Str(std::move(name), read, write);
  p.Kind = TPropKind::Utf8String;
  return p;
}
template <class F>
TPropInfo Utf8(std::string name, F field) {
  return Utf8(std::move(name), field, field);
}

// 16-bit string (edit and memo text).
template <class R, class W>
TPropInfo Wide(std::string name, R read, W write) {
  return detail::Make<std::u16string>(
      std::move(name), TPropKind::WideString, read, write,
      [](const std::u16string& v) { return TPropRaw(v); },
      [](const TPropRaw& raw) -> const std::u16string& {
        return std::get<std::u16string>(raw);
      });
}
template <class F>
TPropInfo Wide(std::string name, F field) {
  return Wide(std::move(name), field, field);
}

// Enumeration of type E (ordinals 0..names.size()-1), e.g.
// Prop::Enum("BlendingMode", &T::BlendingMode, kBlendingModeNames).
template <class R, class W>
TPropInfo Enum(std::string name, R read, W write, TEnumNames names) {
  using E = typename detail::AccessValue<
      std::conditional_t<std::is_same_v<R, NoAccess>, W, R>>::Type;
  static_assert(std::is_enum_v<E>, "Prop::Enum needs an enumeration field, getter or setter");
  return detail::Make<E>(
      std::move(name), TPropKind::Enumeration, read, write,
      [](E v) { return TPropRaw(static_cast<int32_t>(v)); },
      [](const TPropRaw& raw) { return static_cast<E>(std::get<int32_t>(raw)); }, names);
}
template <class F>
TPropInfo Enum(std::string name, F field, TEnumNames names) {
  return Enum(std::move(name), field, field, names);
}

}  // namespace Prop

}  // namespace zv
