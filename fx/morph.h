// Morphs: vector-valued functions of time built from weighted morph functions, then scaled,
// rotated (a plane angle, or in 3D the rotator's matrix) and moved. Settings can be fixed
// numbers, random ranges drawn when the morph is initialised, or the current values of
// other morphs (child morphs). Read from the <Morphs> section of an effect file.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fx/kel_base_object.h"
#include "fx/morph_func.h"
#include "fx/vector_math.h"

namespace zv {

class TKelXMLTag;
class TRandom;
class TKelMorph;
class TKelMorphLib;

// The rotation of a 3D morph: items turning about an axis through a centre, applied in
// order. "Z[1]; (400,300); X=0.5" turns about Z by the first Rotation component, then about
// X through (400, 300) by 0.5 radians.
class TKelRotator {
public:
  struct TItem {
    char Axis = 'Z';
    float Angle = 0;         // radians
    int32_t Component = 0;   // 0: fixed angle; 1..3: taken from that Rotation component
    TVect Centre{0, 0, 0};
    TMatrix4 Matrix = IdentityMatrix();
  };
  std::vector<TItem> Items;
  TMatrix4 Result = IdentityMatrix();

  // Raises "[TKelRotator.AddItem]: Invalid base axis value ..." or
  // "[TKelRotator.SetRotationPattern]: Invalid rotation pattern parameter index".
  void SetRotationPattern(std::string_view pattern);
  // Gives the bound items the components of a Rotation vector and rebuilds the product.
  void SetAngles(const TVect& rotation);
  void Rebuild();
};

// What a setting changes.
enum TMorphTarget : int32_t {
  kTargetPosition = 0,
  kTargetRotation = 1,
  kTargetScale = 2,
  kTargetStartTime = 3,
  kTargetFuncParam = 4,
};

// Where a setting's value comes from.
enum TMorphSource : int32_t {
  kSourceFixed = 0,
  kSourceRandom = 1,
  kSourceMorph = 2,
  kSourceBirthTime = 3,  // particles only: "T", the time origin becomes the creation time
};

struct TMorphSetting {
  TMorphTarget Target = kTargetPosition;
  int32_t FuncIndex = -1;   // kTargetFuncParam: which of the morph's functions
  int32_t ParamIndex = -1;  // and which parameter of it
  TMorphSource Source = kSourceFixed;
  TVect Min{0, 0, 0};  // the fixed value, or the range's minimum
  TVect Max{0, 0, 0};
  TKelMorph* Morph = nullptr;  // kSourceMorph; not owned
};

// A function of a morph: shared with the library, or a copy the morph owns.
struct TMorphFuncRef {
  TKelMorphFunc* Func = nullptr;
  std::unique_ptr<TKelMorphFunc> Owned;
};

// What a morph does to the weighted sum of its functions, in this order: scales it, turns it
// (a 1-component value by the cosine of the angle, 2 components in the plane, 3 by the
// rotator's matrix) and moves it. Inline so that a morph copied out of its objects
// (TPlainMorph) works out the very same numbers.
inline TVect PlaceMorphSum(TVect sum, int32_t dim, bool scaleSet, const TVect& scale, bool rotationSet, float angle,
                           const TMatrix4& rotation, bool positionSet, const TVect& position) {
  const size_t n = static_cast<size_t>(dim);
  if (scaleSet)
    for (size_t i = 0; i < n; ++i) sum[i] *= scale[i];
  if (rotationSet) {
    if (dim == 1) sum[0] *= std::cos(angle);
    else if (dim == 2) sum = VectRotate(sum, {0, 0, 1}, 2, angle);
    else sum = VectorTransform(sum, rotation);
  }
  if (positionSet)
    for (size_t i = 0; i < n; ++i) sum[i] += position[i];
  return sum;
}

class TKelMorph : public TKelBaseObject {
public:
  TKelMorph() : TKelBaseObject("TKelMorph") {}

  int32_t Dim = 2;
  int64_t TimeOrigin = 0;
  int32_t StartTime = 0;   // milliseconds added to the morph's own time
  int32_t TimeOffset = 0;  // milliseconds added per instance (a particle's delay)
  TKelMorphFuncLib* FuncLib = nullptr;  // not owned
  TKelMorphLib* MorphLib = nullptr;     // not owned
  std::vector<TMorphFuncRef> Funcs;
  int32_t ViewportWidth = 400;  // stored halved
  int32_t ViewportHeight = 300;
  float CameraDistance = 720.0f;
  TVect Scale{1, 1, 1};
  bool ScaleSet = false;
  TVect Position{0, 0, 0};
  bool PositionSet = false;
  float Angle = 0;
  TMatrix4 Rotation = IdentityMatrix();
  bool RotationSet = false;
  TKelRotator RotationPattern;
  std::vector<TMorphSetting> Dynamic;  // computed by Init (and child values by GetValue)
  struct TChild {
    TKelMorph* Morph = nullptr;  // a library morph, not owned
    TVect Last{0, 0, 0};
  };
  std::vector<TChild> Children;
  TRandom* Random = nullptr;  // the effect's generator; not owned

  // Sets the time origin or StartTime here and in the child morphs.
  void SetTimeOrigin(int64_t origin);
  void SetStartTime(int32_t startTime);

  // Adds a library function (shared, or an owned copy with clone); false when the library
  // lacks it or its Dim differs.
  bool AddFunc(std::string_view name, bool clone);
  int32_t FuncIndex(std::string_view name) const;

  // Applies a value to a target as Init does.
  void ApplySetting(const TMorphSetting& setting, const TVect& value);
  // The value of a setting: fixed, a random draw, or a child's value.
  TVect SettingValue(const TMorphSetting& setting, int64_t time);

  TVect GetValue(int64_t time, bool derivative = false);
  // A 3D morph's value projected to the screen.
  TVect GetScreenValue(int64_t time);

  bool Init() override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelMorph>(); }
  bool Assign(const TKelBaseObject* other) override;

  // Reads the <Functions> and <Properties> children of a <Morph> element.
  void ReadTag(const TKelXMLTag& tag);

private:
  bool HasChildSettings() const;
  void ReadProperty(const std::string& name, const std::string& value);
};

class TKelMorphLib : public TKelStaticCollection {
public:
  TKelMorphLib() : TKelStaticCollection("TKelMorphLib") {}
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelMorphLib>(); }
  TKelMorph* Morph(int32_t index) const { return static_cast<TKelMorph*>(Get(index)); }
  TKelMorph* Find(std::string_view name) const { return Morph(IndexOf(name)); }
};

// Adds a morph to a library (which owns it); an existing name returns the existing index.
// Raises "[AddMorphToLib]: Library reference is invalid" / "... Morph reference is invalid".
int32_t AddMorphToLib(TKelMorphLib* library, std::unique_ptr<TKelMorph> morph);

TKelMorphLib& GlobalMorphsLibrary();

// Reads a <Morph> element (Name and Dim required, StartTime optional: the time origin in
// milliseconds) with the given libraries. None for another element.
std::unique_ptr<TKelMorph> CreateMorphByTag(const TKelXMLTag& tag, TKelMorphFuncLib* funcLib,
                                            TKelMorphLib* morphLib);

// A property value "min..max" (".." at the fourth character or later) into its two vectors.
bool ReadRange(std::string_view text, TVect& min, TVect& max);

}  // namespace zv
