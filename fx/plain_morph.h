// A morph whose value depends on time alone, copied out of its objects into one small block:
// the times, the weighted constant, parabolic and periodic functions it owns, and its scale,
// rotation and position. A particle's cloned morph is a tree of separate heap objects (the
// morph, its list of functions, each function); a system of thousands of particles updated
// every frame waits on memory for them. The copy gives the same numbers as the morph through
// the same inline arithmetic (PeriodicWaveValue, ParabolicValue, PlaceMorphSum).
#pragma once

#include <cstdint>

#include "fx/morph.h"
#include "fx/morph_func.h"
#include "fx/vector_math.h"

namespace zv {

class TPlainMorph {
public:
  // Functions a copy holds at most; a morph of more is not copied.
  static constexpr int32_t kMaxFuncs = 2;

  // Copies `morph` when nothing but time changes its value: no child morphs (their settings
  // apply again at every evaluation), only functions the morph owns (a shared one can be
  // changed by the settings of other morphs or by a script) of the constant, parabolic or
  // periodic kind, and at most kMaxFuncs of them. False (and the copy left empty) otherwise.
  bool CopyFrom(const TKelMorph& morph);
  bool Empty() const { return dim_ == 0; }

  // The morph's TimeOffset, which a particle's delay changes after the copy.
  void SetTimeOffset(int32_t offset) { timeOffset_ = offset; }
  // What TKelMorph::GetValue and GetScreenValue give at `time`.
  TVect Value(int64_t time) const;
  TVect ScreenValue(int64_t time) const;
  int32_t Dim() const { return dim_; }

private:
  enum TKind : uint8_t { kConstant, kParabolic, kPeriodic };
  struct TFunc {
    TKind Kind = kConstant;
    float Weight = 1;
    TPeriodicWave Waves[3];  // a component of two reads the first two only
    TVect P{0, 0, 0};  // constant: the value; parabolic: the start position
    TVect V{0, 0, 0};
    TVect A{0, 0, 0};
  };

  // What every evaluation reads first, then the functions; the 3D parts last.
  int32_t dim_ = 0;
  int32_t funcCount_ = 0;
  int64_t timeOrigin_ = 0;
  int32_t startTime_ = 0;
  int32_t timeOffset_ = 0;
  bool scaleSet_ = false, rotationSet_ = false, positionSet_ = false;
  float angle_ = 0;
  TVect scale_{1, 1, 1};
  TVect position_{0, 0, 0};
  TFunc funcs_[kMaxFuncs];
  TMatrix4 rotation_{};
  float cameraDistance_ = 0;
  int32_t viewportWidth_ = 0, viewportHeight_ = 0;
};

}  // namespace zv
