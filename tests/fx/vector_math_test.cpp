// Tests of the effect library's vector and matrix helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "fx/vector_math.h"

namespace zv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const TVect& a, const TVect& b, float eps = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], eps) << "component " << i;
}

TEST(VectorMath, LengthsAndNormalize) {
  EXPECT_FLOAT_EQ(VectLength({3, 4, 12}, 2), 5);
  EXPECT_FLOAT_EQ(VectLength({3, 4, 12}, 3), 13);
  EXPECT_FLOAT_EQ(VectLengthSq({3, 4, 12}, 1), 9);
  ExpectNear(VectNormalize({0, 3, 4}), {0, 0.6f, 0.8f});
  EXPECT_EQ(VectNormalize({0, 0, 1e-7f}), (TVect{0, 0, 0}));
  // Only the first n components take part; the rest stay as they were.
  EXPECT_EQ(VectNormalize({2, 0, 5}, 1), (TVect{1, 0, 5}));
}

TEST(VectorMath, Arithmetic) {
  EXPECT_EQ(VectAdd({1, 2, 3}, {10, 20, 30}), (TVect{11, 22, 33}));
  EXPECT_EQ(VectAdd({1, 2, 3}, {10, 20, 30}, 2), (TVect{11, 22, 3}));
  EXPECT_EQ(VectSub({1, 2, 3}, {1, 1, 1}), (TVect{0, 1, 2}));
  EXPECT_EQ(VectScale({1, 2, 3}, 2), (TVect{2, 4, 6}));
  EXPECT_FLOAT_EQ(VectDot({1, 2, 3}, {4, 5, 6}), 32);
  EXPECT_FLOAT_EQ(VectDot({1, 2, 3}, {4, 5, 6}, 2), 14);
  EXPECT_EQ(VectLerp({0, 0, 0}, {10, 20, 30}, 0.5f), (TVect{5, 10, 15}));
  EXPECT_EQ(VectCross({1, 0, 0}, {0, 1, 0}), (TVect{0, 0, 1}));
}

TEST(VectorMath, Rotate) {
  const float a = kPi / 2;
  ExpectNear(VectRotate({2, 7, 9}, {}, 1, kPi), {-2, 7, 9});
  // The plane form turns x toward -y.
  ExpectNear(VectRotate({1, 0, 0}, {}, 2, a), {0, -1, 0});
  ExpectNear(VectRotate({0, 1, 0}, {}, 2, a), {1, 0, 0});
  // About the z axis in space: counter-clockwise, x toward +y; the axis need not be unit.
  ExpectNear(VectRotate({1, 0, 0}, {0, 0, 5}, 3, a), {0, 1, 0});
  ExpectNear(VectRotate({0, 0, 1}, {1, 0, 0}, 3, a), {0, -1, 0});
  ExpectNear(VectRotate({1, 2, 3}, {0, 0, 0}, 3, a), {1, 2, 3});
}

TEST(VectorMath, AxisRotationAboutACentre) {
  const TMatrix4 m = AxisRotationMatrix('z', kPi / 2, {10, 10, 0});
  ExpectNear(VectorTransform({11, 10, 0}, m), {10, 9, 0});
  ExpectNear(VectorTransform({10, 10, 5}, m), {10, 10, 5});  // the centre stays
  ExpectNear(VectorTransform({0, 1, 0}, AxisRotationMatrix('X', kPi / 2, {})), {0, 0, -1});
  ExpectNear(VectorTransform({0, 0, 1}, AxisRotationMatrix('y', kPi / 2, {})), {-1, 0, 0});
  EXPECT_EQ(AxisRotationMatrix('q', 1, {}), IdentityMatrix());
  // Two quarter turns make a half turn.
  const TMatrix4 q = AxisRotationMatrix('Z', kPi / 2, {});
  ExpectNear(VectorTransform({1, 0, 0}, MatrixMultiply(q, q)), {-1, 0, 0});
}

TEST(VectorMath, ProjectPoint) {
  ExpectNear(ProjectPoint({10, 20, 0}, 100, 400, 300), {410, 280, 0});
  ExpectNear(ProjectPoint({10, 20, 100}, 100, 400, 300), {405, 290, 100});
  // The point at the camera has no image: the centre, never an infinite position.
  const TVect at = ProjectPoint({10, 20, -100}, 100, 400, 300);
  EXPECT_EQ(at[0], 400);
  EXPECT_EQ(at[1], 300);
}

TEST(VectorMath, BezierLength) {
  // A straight curve is as long as its chord.
  EXPECT_NEAR(BezierLength({TVect{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 2, 1e-6f), 30, 1e-4);
  // A quarter circle of radius 100 (the usual four-point approximation): about 157.08.
  const float k = 55.22847f;
  EXPECT_NEAR(BezierLength({TVect{100, 0, 0}, {100, k, 0}, {k, 100, 0}, {0, 100, 0}}, 2, 1e-6f),
              157.08f, 0.05f);
  // Rounding noise, a zero tolerance or a NaN point end in bounded time.
  EXPECT_GT(BezierLength({TVect{900, 0, 0}, {-900, 700, 0}, {900, 700, 0}, {-900, 0, 0}}, 3, 0), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BezierLength({TVect{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 2, 1e-6f);
}

}  // namespace
}  // namespace zv
