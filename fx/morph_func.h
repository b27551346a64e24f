// Morph functions: maps from a time in milliseconds to a vector of 1 to 3 floats, which
// morphs add up (weighted) to move, turn, scale and colour particles. Four kinds: constant,
// parabolic (uniform acceleration), periodic (sines with optional modulation) and piecewise
// (a path of straight and curved segments through knots, in its own header). Functions are
// read from the <Functions> section of an effect file and kept in function libraries.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fx/kel_base_object.h"
#include "fx/vector_math.h"

namespace zv {

class TKelXMLTag;

class TKelMorphFunc : public TKelBaseObject {
public:
  explicit TKelMorphFunc(std::string_view className) : TKelBaseObject(className) {}

  int32_t Dim = 2;     // components, 1..3
  bool Owned = true;   // destroyed by the morph that holds it (false once in a library)
  float Weight = 1.0f; // factor the morph applies

  // Parameter name to index ("Weight" is 0 in every kind); an unknown name raises
  // "[TKelMorphFunc.GetParamIdx]: Invalid <class> function "<name>" parameter "<param>"".
  virtual int32_t GetParamIdx(std::string_view param) const;
  // Sets parameter `index` from `count` values; index 0 sets Weight. A bad index raises
  // "[TKelMorpFunc.SetParam]: Invalid <class> function "<name>" parameter index <index>".
  virtual void SetParam(int32_t index, const float* values, int32_t count);
  void SetParamByName(std::string_view param, const float* values, int32_t count);
  // The value (or its derivative) at t milliseconds: Dim components of out are written,
  // the others are left as they were.
  virtual void GetValue(int64_t t, bool derivative, TVect& out) const = 0;
  // Reads the kind's child elements of a <Function> tag.
  virtual void ReadTag(const TKelXMLTag& tag) = 0;

  bool Assign(const TKelBaseObject* other) override;
  std::unique_ptr<TKelMorphFunc> Clone() const;

protected:
  [[noreturn]] void ThrowBadParam(std::string_view param) const;
  [[noreturn]] void ThrowBadIndex(int32_t index) const;
};

class TKelConstantFunc : public TKelMorphFunc {
public:
  TKelConstantFunc() : TKelMorphFunc("TKelConstantFunc") {}
  TVect Value{0, 0, 0};

  int32_t GetParamIdx(std::string_view param) const override;
  void SetParam(int32_t index, const float* values, int32_t count) override;
  void GetValue(int64_t t, bool derivative, TVect& out) const override;
  void ReadTag(const TKelXMLTag& tag) override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelConstantFunc>(); }
  bool Assign(const TKelBaseObject* other) override;
};

// p + v t + a t^2 with t in seconds (a is not halved: the files are written for this form).
class TKelParabolicFunc : public TKelMorphFunc {
public:
  TKelParabolicFunc() : TKelMorphFunc("TKelParabolicFunc") {}
  TVect P{0, 0, 0};
  TVect V{0, 0, 0};
  TVect A{0, 0, 0};

  int32_t GetParamIdx(std::string_view param) const override;
  void SetParam(int32_t index, const float* values, int32_t count) override;
  void GetValue(int64_t t, bool derivative, TVect& out) const override;
  void ReadTag(const TKelXMLTag& tag) override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelParabolicFunc>(); }
  bool Assign(const TKelBaseObject* other) override;
};

// One component of a periodic function:
// g1 sin(a1 t [+ g3 sin(a3 t + b3)] + b1) [sin(a2 t + b2)] + c, t in seconds.
struct TPeriodicWave {
  bool Product = false;
  bool Modulated = false;
  float G1 = 0, A1 = 0, B1 = 0, A2 = 0, B2 = 0, G3 = 0, A3 = 0, B3 = 0, C = 0;
};

// Reads one component's expression, for example "2*cos(3*t)" or
// "g1*sin(g3*sin(a3*t+b3)+a1*t+b1)*sin(a2*t+b2)+c"; cos becomes sin with a phase of pi/2.
// Raises "Open bracket not found in expression ...", "Mismatching brackets in expression
// ..." or "Invalid sine argument ..." on a broken text.
TPeriodicWave ParsePeriodicExpression(std::string_view text);

// One component of a periodic function (or its derivative) at t seconds. Inline so that a
// morph copied out of its objects (TPlainMorph) works out the very same numbers.
inline float PeriodicWaveValue(const TPeriodicWave& w, double t, bool derivative) {
  double inner = w.A1 * t, dInner = w.A1;
  if (w.Modulated) {
    inner += w.G3 * std::sin(w.A3 * t + w.B3);
    dInner += w.G3 * w.A3 * std::cos(w.A3 * t + w.B3);
  }
  const double main = w.G1 * std::sin(inner + w.B1);
  const double dMain = w.G1 * std::cos(inner + w.B1) * dInner;
  double value = main, slope = dMain;
  if (w.Product) {
    const double second = std::sin(w.A2 * t + w.B2);
    value = main * second;
    slope = dMain * second + main * w.A2 * std::cos(w.A2 * t + w.B2);
  }
  return static_cast<float>(derivative ? slope : value + w.C);
}

// Component i of p + v t + a t^2 (or its derivative) at t seconds.
inline float ParabolicValue(const TVect& p, const TVect& v, const TVect& a, size_t i, double t, bool derivative) {
  return static_cast<float>(derivative ? v[i] + 2.0 * a[i] * t : p[i] + v[i] * t + a[i] * t * t);
}

class TKelPeriodicFunc : public TKelMorphFunc {
public:
  TKelPeriodicFunc();
  TPeriodicWave Waves[3];

  int32_t GetParamIdx(std::string_view param) const override;
  void SetParam(int32_t index, const float* values, int32_t count) override;
  void GetValue(int64_t t, bool derivative, TVect& out) const override;
  void ReadTag(const TKelXMLTag& tag) override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelPeriodicFunc>(); }
  bool Assign(const TKelBaseObject* other) override;
};

// A library of functions found by name.
class TKelMorphFuncLib : public TKelStaticCollection {
public:
  TKelMorphFuncLib() : TKelStaticCollection("TKelMorphFuncLib") {}
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelMorphFuncLib>(); }
  TKelMorphFunc* Func(int32_t index) const { return static_cast<TKelMorphFunc*>(Get(index)); }
  TKelMorphFunc* Find(std::string_view name) const { return Func(IndexOf(name)); }
};

// Adds a function to a library, which then owns it; a function of a name the library
// already holds is not added (and is destroyed) and the existing index is returned. Raises
// "[AddFuncToLib]: Library reference is invalid" / "... Function reference is invalid".
int32_t AddFuncToLib(TKelMorphFuncLib* library, std::unique_ptr<TKelMorphFunc> func);

// The function library of the whole program; effects keep their own beside it.
TKelMorphFuncLib& GlobalFunctionsLibrary();

// Reads a <Function> element: Name (optional), Dim and Type ("constant", "piecewise",
// "periodic", "parabolic") and the kind's child elements. None for another element.
std::unique_ptr<TKelMorphFunc> CreateMorphFuncByTag(const TKelXMLTag& tag);

}  // namespace zv
