// The piecewise morph function: a path of straight and Bezier segments through knots,
// written as a small script ("Set Bezier; Set Timing 0.5; Path (0,0) (100,50)"0.2"
// (200,0); Ending Loop;"), with timing per segment (seconds, or a speed after "+") and an
// ending rule for the time after the path.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fx/morph_func.h"

namespace zv {

enum TPieceType : uint8_t { kPieceStraight = 0, kPieceCurve = 1 };
enum TPathEnding : uint8_t { kEndStop = 0, kEndLoop = 1, kEndReverseStop = 2, kEndReverse = 3 };

// One segment. P holds P0..P3; a straight piece keeps P1 and P2 at the thirds.
struct TPathPiece {
  int32_t Duration = 1000;  // milliseconds
  float Length = 0;
  TPieceType Type = kPieceCurve;
  std::array<TVect, 4> P{};
};

// A knot as the script wrote it; missing parts took the defaults current at that point.
struct TPathKnot {
  TVect Position{0, 0, 0};
  float Timing = 1.0f;  // seconds; negative: a speed in units per millisecond
  float FirstAngle = 0, SecondAngle = 0;  // degrees
  float FirstCorrection = 1.0f, SecondCorrection = 1.0f;
  TPieceType Type = kPieceCurve;  // of the segment starting here
};

// The built path: its knots, pieces, total duration (ms) and length.
struct TPathShape {
  std::vector<TPathKnot> Knots;
  std::vector<TPathPiece> Pieces;
  int64_t TotalDuration = 0;
  float TotalLength = 0;
};

class TKelPiecewiseFunc : public TKelMorphFunc {
public:
  TKelPiecewiseFunc() : TKelMorphFunc("TKelPiecewiseFunc") {}

  // Copies of the function (every particle that clones it) share one path until one of
  // them is given another, so a long path costs its memory once.
  std::shared_ptr<const TPathShape> Path = std::make_shared<TPathShape>();
  TVect EndValue{0, 0, 0};
  TPathEnding Ending = kEndStop;
  TPathKnot Defaults;  // applied to new knots

  // Reads a script and builds the path. Raises TKelException with the statement at fault.
  void SetScript(std::string_view script);
  // Builds the path through the knots: straight or curved segments, smoothed knots,
  // durations from the timings.
  void BuildPath(std::vector<TPathKnot> knots);

  // "[n]" anywhere in the name selects knot n (1-based); "Weight" is 0.
  int32_t GetParamIdx(std::string_view param) const override;
  // Index n >= 1 moves knot n and smooths it again with angles 0 and corrections 1.
  void SetParam(int32_t index, const float* values, int32_t count) override;
  void GetValue(int64_t t, bool derivative, TVect& out) const override;
  void ReadTag(const TKelXMLTag& tag) override;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TKelPiecewiseFunc>(); }
  bool Assign(const TKelBaseObject* other) override;

};

// Paths longer than this many knots are refused: a script is a hand-written path, and the
// bound keeps a broken file from building millions of pieces.
inline constexpr size_t kMaxPathKnots = 4096;

}  // namespace zv
