// The constant, parabolic and periodic morph functions, the function library and reading a
// <Function> element.
#include "fx/morph_func.h"

#include <cmath>

#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "fx/fx_text.h"
#include "fx/piecewise_func.h"

namespace zv {

namespace {

// Copies up to `count` values into the first components of a vector.
void SetVector(TVect& v, const float* values, int32_t count) {
  // Stops at count or at three values; components past count keep their old values.
  for (int32_t i = 0; i < count && i < 3; ++i) v[static_cast<size_t>(i)] = values[i];
}

// Returns the first child with the name, ignoring ASCII case, or null.
const TKelXMLTag* Child(const TKelXMLTag& tag, std::string_view name) {
  for (const auto& child : tag.Tags)
    if (SameTextAscii(child->Name, name)) return child.get();
  return nullptr;
}

TVect VectorChild(const TKelXMLTag& tag, std::string_view name) {
  const TKelXMLTag* child = Child(tag, name);
  // A missing element reads as the zero vector.
  return child != nullptr ? StrToVect(child->Text) : TVect{0, 0, 0};
}

}  // namespace

// ---- the base ----

int32_t TKelMorphFunc::GetParamIdx(std::string_view param) const {
  // Index 0 is the Weight. Derived classes number their own parameters from 1 and fall back to
  // this, and an unknown name always raises.
  if (SameTextAscii(param, "Weight")) return 0;
  ThrowBadParam(param);
}

void TKelMorphFunc::SetParam(int32_t index, const float* values, int32_t count) {
  // Only the first value is used; with count 0 the weight is left as it is.
  if (index != 0) ThrowBadIndex(index);
  if (count > 0) Weight = values[0];
}

void TKelMorphFunc::SetParamByName(std::string_view param, const float* values, int32_t count) {
  // An unknown name raises in GetParamIdx before anything is set.
  SetParam(GetParamIdx(param), values, count);
}

void TKelMorphFunc::ThrowBadParam(std::string_view param) const {
  throw TKelException("[TKelMorphFunc.GetParamIdx]: Invalid " + ClassName() + " function \"" + Name() +
                      "\" parameter \"" + std::string(param) + "\"");
}

void TKelMorphFunc::ThrowBadIndex(int32_t index) const {
  throw TKelException("[TKelMorpFunc.SetParam]: Invalid " + ClassName() + " function \"" + Name() +
                      "\" parameter index " + std::to_string(index));
}

bool TKelMorphFunc::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelMorphFunc*>(other);
  if (o == nullptr || !TKelBaseObject::Assign(other)) return false;
  Dim = o->Dim;
  Weight = o->Weight;
  return true;
}

// Create gives an object of this function's own class and Assign fills it; ownership is then moved
// from the base-typed pointer into a unique_ptr of the function type.
std::unique_ptr<TKelMorphFunc> TKelMorphFunc::Clone() const {
  std::unique_ptr<TKelBaseObject> made = Create();
  auto* func = dynamic_cast<TKelMorphFunc*>(made.get());
  // On failure the made object is still held by made and is freed on return.
  if (func == nullptr || !func->Assign(this)) return nullptr;
  made.release();
  func->Owned = true;
  return std::unique_ptr<TKelMorphFunc>(func);
}

// ---- constant ----

int32_t TKelConstantFunc::GetParamIdx(std::string_view param) const {
  if (SameTextAscii(param, "Value")) return 1;
  return TKelMorphFunc::GetParamIdx(param);
}

void TKelConstantFunc::SetParam(int32_t index, const float* values, int32_t count) {
  // Parameter 1 is the constant vector; other indices go to the base, which raises for anything
  // but 0.
  if (index == 1) return SetVector(Value, values, count);
  TKelMorphFunc::SetParam(index, values, count);
}

void TKelConstantFunc::GetValue(int64_t, bool derivative, TVect& out) const {
  // The derivative of a constant is zero; only the first Dim components of out are written.
  for (int32_t i = 0; i < Dim; ++i) out[static_cast<size_t>(i)] = derivative ? 0.0f : Value[static_cast<size_t>(i)];
}

void TKelConstantFunc::ReadTag(const TKelXMLTag& tag) { Value = VectorChild(tag, "Value"); }

bool TKelConstantFunc::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelConstantFunc*>(other);
  if (o == nullptr || !TKelMorphFunc::Assign(other)) return false;
  Value = o->Value;
  return true;
}

// ---- parabolic ----

int32_t TKelParabolicFunc::GetParamIdx(std::string_view param) const {
  if (SameTextAscii(param, "StartPosition")) return 1;
  if (SameTextAscii(param, "StartVelocity")) return 2;
  if (SameTextAscii(param, "Acceleration")) return 3;
  return TKelMorphFunc::GetParamIdx(param);
}

void TKelParabolicFunc::SetParam(int32_t index, const float* values, int32_t count) {
  switch (index) {
    case 1: return SetVector(P, values, count);
    case 2: return SetVector(V, values, count);
    case 3: return SetVector(A, values, count);
    default: TKelMorphFunc::SetParam(index, values, count);
  }
}

void TKelParabolicFunc::GetValue(int64_t ms, bool derivative, TVect& out) const {
  // Milliseconds become seconds: 1500 ms gives t = 1.5.
  const double t = static_cast<double>(ms) * 0.001;
  for (size_t i = 0; i < static_cast<size_t>(Dim); ++i) out[i] = ParabolicValue(P, V, A, i, t, derivative);
}

// Each missing element resets its vector to zero.
void TKelParabolicFunc::ReadTag(const TKelXMLTag& tag) {
  P = VectorChild(tag, "StartPosition");
  V = VectorChild(tag, "StartVelocity");
  A = VectorChild(tag, "Acceleration");
}

bool TKelParabolicFunc::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelParabolicFunc*>(other);
  if (o == nullptr || !TKelMorphFunc::Assign(other)) return false;
  P = o->P;
  V = o->V;
  A = o->A;
  return true;
}

// ---- periodic ----

TKelPeriodicFunc::TKelPeriodicFunc() : TKelMorphFunc("TKelPeriodicFunc") {
  // The first two waves start with G1 and A1 at 1; the third keeps its defaults.
  for (int i = 0; i < 2; ++i) Waves[i].G1 = Waves[i].A1 = 1;
}

int32_t TKelPeriodicFunc::GetParamIdx(std::string_view param) const {
  // Parameters are numbered from 1 in table order, so "b2" is index 5; matching ignores ASCII
  // case.
  static constexpr const char* kNames[] = {"g1", "a1", "b1", "a2", "b2", "g3", "a3", "b3", "c"};
  for (int32_t i = 0; i < 9; ++i)
    if (SameTextAscii(param, kNames[i])) return i + 1;
  return TKelMorphFunc::GetParamIdx(param);
}

void TKelPeriodicFunc::SetParam(int32_t index, const float* values, int32_t count) {
  if (index < 1 || index > 9) return TKelMorphFunc::SetParam(index, values, count);
  // Value k goes to wave k (x, y, z) at the same field: index 2 ("a1") with values (3, 4) sets A1
  // of the first wave to 3 and of the second to 4, leaving the third.
  for (int32_t k = 0; k < count && k < 3; ++k) {
    TPeriodicWave& w = Waves[k];
    float* fields[] = {&w.G1, &w.A1, &w.B1, &w.A2, &w.B2, &w.G3, &w.A3, &w.B3, &w.C};
    *fields[index - 1] = values[k];
  }
}

void TKelPeriodicFunc::GetValue(int64_t ms, bool derivative, TVect& out) const {
  const double t = static_cast<double>(ms) * 0.001;
  // Each output component comes from its own wave.
  for (size_t i = 0; i < static_cast<size_t>(Dim); ++i) out[i] = PeriodicWaveValue(Waves[i], t, derivative);
}

void TKelPeriodicFunc::ReadTag(const TKelXMLTag& tag) {
  static constexpr const char* kElements[] = {"XParam", "YParam", "ZParam"};
  // An absent XParam, YParam or ZParam leaves that wave as it was.
  for (size_t i = 0; i < 3; ++i)
    if (const TKelXMLTag* child = Child(tag, kElements[i])) Waves[i] = ParsePeriodicExpression(child->Text);
}

bool TKelPeriodicFunc::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelPeriodicFunc*>(other);
  if (o == nullptr || !TKelMorphFunc::Assign(other)) return false;
  for (int i = 0; i < 3; ++i) Waves[i] = o->Waves[i];
  return true;
}

// ---- libraries ----

int32_t AddFuncToLib(TKelMorphFuncLib* library, std::unique_ptr<TKelMorphFunc> func) {
  if (library == nullptr) throw TKelException("[AddFuncToLib]: Library reference is invalid");
  if (func == nullptr) throw TKelException("[AddFuncToLib]: Function reference is invalid");
  // An existing name returns its index, and the given function is destroyed on return.
  const int32_t existing = library->IndexOf(func->Name());
  if (existing >= 0) return existing;
  // Library entries are marked not owned, unlike the copies Clone makes, which it marks owned.
  func->Owned = false;
  return library->Add(std::move(func));
}

TKelMorphFuncLib& GlobalFunctionsLibrary() {
  static TKelMorphFuncLib library;
  // The library is named once, on the first call.
  static const bool named = (library.SetName("GlobalFunctionsLibrary"), true);
  (void)named;
  return library;
}

std::unique_ptr<TKelMorphFunc> CreateMorphFuncByTag(const TKelXMLTag& tag) {
  if (!SameTextAscii(tag.Name, "Function")) return nullptr;
  const TKelParserAttribute* dim = tag.FindAttribute("Dim");
  if (dim == nullptr) throw TKelException("[CreateMorphFuncByTag]: <Function> tag has no \"Dim\" attribute");
  const TKelParserAttribute* type = tag.FindAttribute("Type");
  if (type == nullptr) throw TKelException("[CreateMorphFuncByTag]: <Function> tag has no \"Type\" attribute");
  std::unique_ptr<TKelMorphFunc> func;
  // Type is matched exactly, case included, unlike element and attribute names.
  if (type->Value == "constant") func = std::make_unique<TKelConstantFunc>();
  else if (type->Value == "piecewise") func = std::make_unique<TKelPiecewiseFunc>();
  else if (type->Value == "periodic") func = std::make_unique<TKelPeriodicFunc>();
  else if (type->Value == "parabolic") func = std::make_unique<TKelParabolicFunc>();
  else throw TKelException("[CreateMorphFuncByTag]: Invalid <Function> tag \"Type\" attribute value");
  // Dim is checked only after the type, so an unknown type is reported first.
  const int32_t dims = ParseInt(dim->Value);
  if (dims < 1 || dims > 3)
    throw TKelException("[CreateMorphFuncByTag]: Invalid <Function> tag \"Dim\" attribute value \"" +
                        dim->Value + "\"");
  func->Dim = dims;
  // Without a Name attribute the function keeps the name it was constructed with.
  if (const TKelParserAttribute* name = tag.FindAttribute("Name")) func->SetName(name->Value);
  // ReadTag runs last, after Dim and the name are set.
  func->ReadTag(tag);
  return func;
}

}  // namespace zv
