// Copying a morph of time alone into one block, and working out its value there.
#include "fx/plain_morph.h"

namespace zv {

// Sets dim_ to 0 before any check, so every early false leaves Empty() true. A slot of funcs_
// written before a later function is refused stays behind, but Value then loops over no
// components, so it adds nothing.
bool TPlainMorph::CopyFrom(const TKelMorph& morph) {
  dim_ = 0;
  if (!morph.Children.empty() || morph.Funcs.size() > static_cast<size_t>(kMaxFuncs)) return false;
  if (morph.Dim < 1 || morph.Dim > 3) return false;
  int32_t count = 0;
  for (const TMorphFuncRef& ref : morph.Funcs) {
    // Owned must hold the very object Func points to, so only a function this morph owns passes.
    // Its Dim must also equal the morph's, because Value reads dim_ components of every function.
    if (ref.Owned == nullptr || ref.Func != ref.Owned.get() || ref.Func->Dim != morph.Dim) return false;
    TFunc& f = funcs_[count++];
    // Resets the slot so that fields left by an earlier copy, such as the waves of a periodic
    // function, do not stay in a slot now reused for a constant.
    f = TFunc{};
    f.Weight = ref.Func->Weight;
    // The casts are tried in order and the first match fixes Kind. Any other function type refuses
    // the whole morph.
    if (const auto* c = dynamic_cast<const TKelConstantFunc*>(ref.Func)) {
      f.Kind = kConstant;
      f.P = c->Value;
    } else if (const auto* p = dynamic_cast<const TKelParabolicFunc*>(ref.Func)) {
      f.Kind = kParabolic;
      f.P = p->P;
      f.V = p->V;
      f.A = p->A;
    } else if (const auto* w = dynamic_cast<const TKelPeriodicFunc*>(ref.Func)) {
      f.Kind = kPeriodic;
      for (int i = 0; i < 3; ++i) f.Waves[i] = w->Waves[i];
    } else {
      return false;
    }
  }
  funcCount_ = count;
  timeOrigin_ = morph.TimeOrigin;
  startTime_ = morph.StartTime;
  timeOffset_ = morph.TimeOffset;
  scaleSet_ = morph.ScaleSet;
  rotationSet_ = morph.RotationSet;
  positionSet_ = morph.PositionSet;
  angle_ = morph.Angle;
  scale_ = morph.Scale;
  position_ = morph.Position;
  rotation_ = morph.Rotation;
  cameraDistance_ = morph.CameraDistance;
  viewportWidth_ = morph.ViewportWidth;
  viewportHeight_ = morph.ViewportHeight;
  dim_ = morph.Dim;
  return true;
}

TVect TPlainMorph::Value(int64_t time) const {
  // Shifts the time into the morph's own milliseconds, then converts to seconds. For example, time
  // 1000, start 200, offset 50 and origin 250 give 1000 ms, so t = 1.0.
  const int64_t ms = time + startTime_ + timeOffset_ - timeOrigin_;
  const double t = static_cast<double>(ms) * 0.001;
  const size_t n = static_cast<size_t>(dim_);
  // The sum is kept in three separate numbers: a vector written a component at a time and
  // read back whole waits for its stores (most of this function's time once).
  float sum[3] = {0, 0, 0};
  for (int32_t k = 0; k < funcCount_; ++k) {
    const TFunc& f = funcs_[k];
    // Only the first dim_ components are summed. The remaining entries of sum stay 0.
    for (size_t i = 0; i < n; ++i) {
      float one = 0;
      switch (f.Kind) {
        case kConstant:
          one = f.P[i];
          break;
        case kParabolic:
          one = ParabolicValue(f.P, f.V, f.A, i, t, false);
          break;
        case kPeriodic:
          one = PeriodicWaveValue(f.Waves[i], t, false);
          break;
      }
      sum[i] += f.Weight * one;
    }
  }
  // The plain sum goes through the same placement call as the morph, with the copied flags, scale,
  // angle, rotation and position.
  return PlaceMorphSum(TVect{sum[0], sum[1], sum[2]}, dim_, scaleSet_, scale_, rotationSet_, angle_, rotation_,
                       positionSet_, position_);
}

TVect TPlainMorph::ScreenValue(int64_t time) const {
  // The viewport width and height are passed as ProjectPoint's centre x and y arguments.
  return ProjectPoint(Value(time), cameraDistance_, static_cast<float>(viewportWidth_),
                      static_cast<float>(viewportHeight_));
}

}  // namespace zv
