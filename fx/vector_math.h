// Float vectors (x, y, z) and 3 x 3 / 4 x 4 matrices of the effect library: lengths, sums,
// products, rotations, projection and the arc length of a cubic Bezier curve. An operation
// on a vector takes the number of components it works on (1, 2 or 3); components beyond it
// are left as in the first operand.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

using TVect = std::array<float, 3>;
using TMatrix3 = std::array<float, 9>;   // row after row
using TMatrix4 = std::array<float, 16>;  // row after row; row 3 is the translation

float VectLength(const TVect& v, int n = 3);
float VectLengthSq(const TVect& v, int n = 3);
// v / length; a length below 1e-6 gives the zero vector.
TVect VectNormalize(const TVect& v, int n = 3);
TVect VectAdd(const TVect& a, const TVect& b, int n = 3);
TVect VectSub(const TVect& a, const TVect& b, int n = 3);
TVect VectScale(const TVect& a, float k, int n = 3);
float VectDot(const TVect& a, const TVect& b, int n = 3);
// a + k (b - a).
TVect VectLerp(const TVect& a, const TVect& b, float k, int n = 3);
TVect VectCross(const TVect& a, const TVect& b);
// n = 1: cos(angle) v; n = 2: (x cos + y sin, -x sin + y cos); n = 3: rotation by angle
// (radians) about the axis, through the quaternion (axis sin(angle/2), cos(angle/2)) turned
// into a 3 x 3 matrix. The axis is taken as a direction (normalised; a zero axis leaves v).
TVect VectRotate(const TVect& v, const TVect& axis, int n, float angle);

TMatrix4 IdentityMatrix();
// Rotation about the X, Y or Z axis (either case) through the centre point, turning the same
// way as the 2-component VectRotate does in the plane of the other two axes (Z: x toward
// -y). Any other letter gives the identity.
TMatrix4 AxisRotationMatrix(char axis, float angle, const TVect& centre);
// The 4 x 4 product a b (a applied first to a row vector).
TMatrix4 MatrixMultiply(const TMatrix4& a, const TMatrix4& b);
// The point as a row vector times the rotation part, plus the translation row.
TVect VectorTransform(const TVect& p, const TMatrix4& m);

// Perspective: d = camera distance / (camera distance + z); (x d + centre x, centre y - d y).
// When camera distance + z is (nearly) 0 the point has no image and the centre is given.
TVect ProjectPoint(const TVect& p, float cameraDistance, float centreX, float centreY);

// Arc length of the cubic Bezier curve with the four control points, over n components: the
// control polygon's length when it differs from the chord by at most the tolerance,
// otherwise the sum of the two halves (split at the middle), computed in double and split at
// most 16 levels deep.
float BezierLength(const std::array<TVect, 4>& points, int n, float tolerance);

}  // namespace zv
