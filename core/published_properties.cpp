// Lookup of published properties and the text conversions every property write follows.
#include "core/published_properties.h"

#include <charconv>
#include <cmath>

#include "core/kel_object.h"
#include "core/text_helpers.h"

namespace zv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks here include CR and LF, so a value that still carries its line break is trimmed and
// parses like the bare value.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Checks the shape of a decimal number: [sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits]. Letters, hex, "inf" and "nan" are refused here.
bool IsDecimalNumber(std::string_view s) {
  // Integer and fraction digits share one count, so "5.", ".5" and "-.5" pass while ".", "+" and
  // "" fail.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
    if (expDigits == 0) return false;
  }
  // Any trailing text, such as "12px" or "1.5.2", leaves characters unconsumed and fails.
  return i == s.size();
}

// Used only in the "is not ..." message of PropRawFromText.
std::string KindText(const TPropInfo& prop) {
  switch (prop.Kind) {
    case TPropKind::Integer: return "an integer";
    case TPropKind::Byte: return "a byte (0 to 255)";
    case TPropKind::Boolean: return "True or False";
    case TPropKind::Enumeration: return "a value name";
    default: return "text";
  }
}

// Searches the object's class and then its ancestors through FindProperty; an unknown name throws
// with the object's class name.
const TPropInfo& RequireProperty(const TKelObject& object, std::string_view propName) {
  const TPropInfo* prop = FindProperty(object.GetClassInfo(), propName);
  if (prop == nullptr)
    throw TPropertyError("class " + object.ClassName() + " publishes no property \"" +
                         std::string(propName) + "\"");
  return *prop;
}

}  // namespace

bool TKelClassInfo::InheritsFrom(const TKelClassInfo& other) const {
  // The walk starts at the class itself, so every class counts as inheriting from itself.
  for (const TKelClassInfo* c = this; c != nullptr; c = c->Parent) {
    if (c == &other) return true;
  }
  return false;
}

// ---- TKelValue ----------------------------------------------------------------------------

std::string TKelValue::AsText() const {
  if (const auto* n = std::get_if<int32_t>(&data_)) return std::to_string(*n);
  if (const auto* s = std::get_if<std::string>(&data_)) return *s;
  if (const auto* w = std::get_if<std::u16string>(&data_)) return WideToUtf8(*w);
  return {};
}

// A number is tested directly; text is tried first as True/False, then as a number, so "1" and
// "2.5" give true, "0.4" truncates to 0 and gives false, and "yes" gives false.
bool TKelValue::AsBool() const {
  if (const auto* n = std::get_if<int32_t>(&data_)) return *n != 0;
  if (IsNull()) return false;
  std::string text = AsText();
  if (auto b = ParsePropBoolean(text)) return *b;
  if (auto n = ParsePropInteger(text, INT32_MIN, INT32_MAX)) return *n != 0;
  return false;
}

// ---- Conversions --------------------------------------------------------------------------

std::optional<int32_t> ParsePropInteger(std::string_view text, int32_t min, int32_t max) {
  // Blanks are trimmed before the shape check, so " 42 " gives 42.
  std::string_view s = TrimBlanks(text);
  if (!IsDecimalNumber(s)) return std::nullopt;
  // IsDecimalNumber demands a digit, so s is not empty here.
  if (s.front() == '+') s.remove_prefix(1);  // from_chars takes no plus sign
  // Parsing as a double lets fractions and exponents through: "1.5e2" gives 150.
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // An exponent too large for a double comes back as out of range and is refused.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  // Truncation comes before the range check, so "-3.9" gives -3 and, for a Byte, "255.7" gives 255
  // and "-0.5" gives 0.
  double whole = std::trunc(value);
  if (whole < static_cast<double>(min) || whole > static_cast<double>(max)) return std::nullopt;
  return static_cast<int32_t>(whole);
}

std::optional<bool> ParsePropBoolean(std::string_view text) {
  // No trimming happens here, so " True" is refused.
  if (SameTextAscii(text, "True")) return true;
  if (SameTextAscii(text, "False")) return false;
  return std::nullopt;
}

int FindEnumValue(TEnumNames names, std::string_view text) {
  for (size_t i = 0; i < names.size(); ++i) {
    // With names equal except for case, the lowest ordinal wins.
    if (SameTextAscii(names[i], text)) return static_cast<int>(i);
  }
  return -1;
}

TPropRaw PropRawFromText(const TPropInfo& prop, std::string_view text) {
  // The message is built only when a throw needs it.
  auto misfit = [&]() {
    return TPropertyError("\"" + std::string(text) + "\" is not " + KindText(prop) +
                          " for property " + prop.Name);
  };
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Byte: {
      const bool isByte = prop.Kind == TPropKind::Byte;
      // The Byte range is enforced here, so a Byte writer only ever receives 0 to 255.
      auto n = ParsePropInteger(text, isByte ? 0 : INT32_MIN, isByte ? 255 : INT32_MAX);
      if (!n) throw misfit();
      return *n;
    }
    case TPropKind::Boolean: {
      auto b = ParsePropBoolean(text);
      if (!b) throw misfit();
      return *b;
    }
    case TPropKind::String:
    case TPropKind::Utf8String:
      // Text is stored unchanged, blanks included.
      return std::string(text);
    case TPropKind::WideString:
      // Bytes that are not valid UTF-8 each become U+FFFD.
      return Utf8ToWide(text);
    case TPropKind::Enumeration: {
      // Only names match; "1" is refused unless some value is named "1".
      int ordinal = FindEnumValue(prop.EnumNames, text);
      if (ordinal < 0) throw misfit();
      return static_cast<int32_t>(ordinal);
    }
  }
  // Reached only for a Kind outside the listed enumerators.
  throw misfit();
}

TKelValue PropValueFromRaw(const TPropInfo& prop, const TPropRaw& raw) {
  // Each kind expects the TPropRaw alternative its Prop builder produces; std::get throws
  // std::bad_variant_access for any other.
  switch (prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Byte:
      return TKelValue(std::get<int32_t>(raw));
    case TPropKind::Boolean:
      // A Boolean reads back as "True" or "False", text that ParsePropBoolean accepts again.
      return TKelValue(std::string(std::get<bool>(raw) ? "True" : "False"));
    case TPropKind::String:
    case TPropKind::Utf8String:
      return TKelValue(std::get<std::string>(raw));
    case TPropKind::WideString:
      return TKelValue(std::get<std::u16string>(raw));
    case TPropKind::Enumeration: {
      int32_t ordinal = std::get<int32_t>(raw);
      // An ordinal outside the names (a value the class stored by itself) reads as a number.
      if (ordinal < 0 || static_cast<size_t>(ordinal) >= prop.EnumNames.size())
        return TKelValue(ordinal);
      return TKelValue(std::string(prop.EnumNames[ordinal]));
    }
  }
  // Reached only for a Kind outside the listed enumerators; gives null.
  return TKelValue();
}

// ---- Lookups and access -------------------------------------------------------------------

const TPropInfo* FindProperty(const TKelClassInfo& cls, std::string_view name) {
  // The own class is searched before its ancestors, so a descendant's redeclaration hides the
  // ancestor's entry.
  for (const TKelClassInfo* c = &cls; c != nullptr; c = c->Parent) {
    for (const TPropInfo& prop : c->Props) {
      if (SameTextAscii(prop.Name, name)) return &prop;
    }
  }
  return nullptr;
}

// The chain is walked from the root down. A name seen again replaces the earlier pointer in place:
// base {A, B} with child {B, C} gives A, the child's B, C.
std::vector<const TPropInfo*> PublishedProperties(const TKelClassInfo& cls) {
  std::vector<const TKelClassInfo*> chain;
  for (const TKelClassInfo* c = &cls; c != nullptr; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> result;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const TPropInfo& prop : (*it)->Props) {
      bool replaced = false;
      for (const TPropInfo*& known : result) {
        if (SameTextAscii(known->Name, prop.Name)) {
          known = &prop;
          replaced = true;
          break;
        }
      }
      if (!replaced) result.push_back(&prop);
    }
  }
  return result;
}

void SetPropText(TKelObject& object, std::string_view propName, std::string_view text) {
  const TPropInfo& prop = RequireProperty(object, propName);
  // Write access is checked before parsing, so a read-only property reports as read-only even when
  // the text would not fit.
  if (!prop.CanWrite())
    throw TPropertyError("property " + prop.Name + " of " + object.ClassName() +
                         " is read-only");
  // Conversion runs before Write, so text that does not fit throws and leaves the object
  // unchanged.
  prop.Write(object, PropRawFromText(prop, text));
}

TKelValue GetPropValue(const TKelObject& object, std::string_view propName) {
  const TPropInfo& prop = RequireProperty(object, propName);
  if (!prop.CanRead())
    throw TPropertyError("property " + prop.Name + " of " + object.ClassName() +
                         " is write-only");
  return PropValueFromRaw(prop, prop.Read(object));
}

void ApplyPropertyDefaults(TKelObject& object) {
  // Only the final entry per name is visited, so only a descendant's default is written. Read-only
  // entries are skipped, and a default that does not fit throws, which stops the defaults after
  // it.
  for (const TPropInfo* prop : PublishedProperties(object.GetClassInfo())) {
    if (prop->DefaultText && prop->CanWrite())
      prop->Write(object, PropRawFromText(*prop, *prop->DefaultText));
  }
}

}  // namespace zv
