// Vector and matrix arithmetic of the effect library.
#include "fx/vector_math.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zv {

namespace {

// Clamping keeps every loop within the three entries of a TVect. A count of 0 or less touches no
// component, and a count above 3 touches all three.
int Components(int n) { return std::clamp(n, 0, 3); }

using TDVect = std::array<double, 3>;

double Distance(const TDVect& a, const TDVect& b, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

TDVect Mid(const TDVect& a, const TDVect& b) {
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// Bounds the recursion depth, so one curve is split into at most 2^16 leaf pieces.
constexpr int kMaxBezierDepth = 16;

// Gives the arc length by recursive halving. A piece whose control polygon is within the tolerance
// of its chord counts as its polygon length. For example, a straight piece with P1 and P2 at the
// thirds has polygon equal to chord, so it returns at once.
double BezierPart(const std::array<TDVect, 4>& p, int n, double tolerance, int depth) {
  const double polygon = Distance(p[0], p[1], n) + Distance(p[1], p[2], n) + Distance(p[2], p[3], n);
  const double chord = Distance(p[0], p[3], n);
  // A NaN difference fails the comparison and ends the splitting as well.
  if (!(polygon - chord > tolerance) || depth >= kMaxBezierDepth) return polygon;
  // de Casteljau at t = 1/2: repeated halving of the control points.
  const TDVect p01 = Mid(p[0], p[1]), p12 = Mid(p[1], p[2]), p23 = Mid(p[2], p[3]);
  const TDVect a = Mid(p01, p12), b = Mid(p12, p23);
  const TDVect m = Mid(a, b);
  // The halves share the midpoint m, and their control points come from the halving above. Each
  // half is measured with the same tolerance, so the error bound applies per piece, not to the
  // total.
  return BezierPart({p[0], p01, a, m}, n, tolerance, depth + 1) +
         BezierPart({m, b, p23, p[3]}, n, tolerance, depth + 1);
}

}  // namespace

float VectLengthSq(const TVect& v, int n) {
  float sum = 0;
  for (int i = 0; i < Components(n); ++i) sum += v[i] * v[i];
  return sum;
}

float VectLength(const TVect& v, int n) { return std::sqrt(VectLengthSq(v, n)); }

TVect VectNormalize(const TVect& v, int n) {
  const float length = VectLength(v, n);
  TVect r = v;
  // The length test is made per component, so a vector shorter than 1e-6 becomes zeros in the
  // first n components. Components past n keep v's values.
  for (int i = 0; i < Components(n); ++i) r[i] = length < 1e-6f ? 0.0f : v[i] / length;
  return r;
}

TVect VectAdd(const TVect& a, const TVect& b, int n) {
  TVect r = a;
  for (int i = 0; i < Components(n); ++i) r[i] = a[i] + b[i];
  return r;
}

TVect VectSub(const TVect& a, const TVect& b, int n) {
  TVect r = a;
  for (int i = 0; i < Components(n); ++i) r[i] = a[i] - b[i];
  return r;
}

TVect VectScale(const TVect& a, float k, int n) {
  TVect r = a;
  for (int i = 0; i < Components(n); ++i) r[i] = a[i] * k;
  return r;
}

float VectDot(const TVect& a, const TVect& b, int n) {
  float sum = 0;
  for (int i = 0; i < Components(n); ++i) sum += a[i] * b[i];
  return sum;
}

TVect VectLerp(const TVect& a, const TVect& b, float k, int n) {
  TVect r = a;
  for (int i = 0; i < Components(n); ++i) r[i] = a[i] + k * (b[i] - a[i]);
  return r;
}

TVect VectCross(const TVect& a, const TVect& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TVect VectRotate(const TVect& v, const TVect& axis, int n, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // With one component there is no plane to turn in, so only x is scaled by cos(angle).
  if (n <= 1) return {v[0] * c, v[1], v[2]};
  if (n == 2) return {v[0] * c + v[1] * s, -v[0] * s + v[1] * c, v[2]};
  const TVect u = VectNormalize(axis, 3);
  // A zero axis normalises to the zero vector, so v is returned unchanged rather than collapsed.
  if (VectLengthSq(u, 3) == 0) return v;
  // Half angles, because the quaternion's vector part is axis·sin(angle/2) and its scalar part is
  // cos(angle/2).
  const float hs = std::sin(angle / 2), w = std::cos(angle / 2);
  const float x = u[0] * hs, y = u[1] * hs, z = u[2] * hs;
  const TMatrix3 m{1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                   2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                   2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
  // Treats v as a column vector, r = m·v, unlike the row-vector convention of the 4 x 4 functions
  // below.
  return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
          m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

TMatrix4 IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TMatrix4 AxisRotationMatrix(char axis, float angle, const TVect& centre) {
  // The two axes of the turning plane, in the order the 2-component VectRotate uses them.
  int a = 0, b = 0;
  // Casting to unsigned char before toupper keeps a negative char value out of std::toupper's
  // range.
  switch (std::toupper(static_cast<unsigned char>(axis))) {
    case 'X': a = 1; b = 2; break;
    case 'Y': a = 2; b = 0; break;
    case 'Z': a = 0; b = 1; break;
    default: return IdentityMatrix();
  }
  const float c = std::cos(angle), s = std::sin(angle);
  // Row vectors: a' = a c + b s, b' = -a s + b c.
  TMatrix4 rotation = IdentityMatrix();
  // For Z (a = 0, b = 1) this sets m[0] = c, m[1] = -s, m[4] = s and m[5] = c. The row vector (x,
  // y) then gives x' = x c + y s and y' = -x s + y c.
  rotation[a * 4 + a] = c;
  rotation[a * 4 + b] = -s;
  rotation[b * 4 + a] = s;
  rotation[b * 4 + b] = c;
  TMatrix4 toOrigin = IdentityMatrix(), back = IdentityMatrix();
  for (int i = 0; i < 3; ++i) {
    toOrigin[12 + i] = -centre[i];
    back[12 + i] = centre[i];
  }
  // Row vectors apply matrices left to right: first shift the centre to the origin, then rotate,
  // then shift back.
  return MatrixMultiply(MatrixMultiply(toOrigin, rotation), back);
}

TMatrix4 MatrixMultiply(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = sum;
    }
  return r;
}

TVect VectorTransform(const TVect& p, const TMatrix4& m) {
  TVect r{};
  for (int col = 0; col < 3; ++col)
    r[col] = p[0] * m[col] + p[1] * m[4 + col] + p[2] * m[8 + col] + m[12 + col];
  return r;
}

TVect ProjectPoint(const TVect& p, float cameraDistance, float centreX, float centreY) {
  const float denominator = cameraDistance + p[2];
  // The negated comparison also sends a NaN denominator to the centre.
  if (!(std::fabs(denominator) >= 1e-6f)) return {centreX, centreY, p[2]};
  const float d = cameraDistance / denominator;
  // y is subtracted, so a positive y lands above centreY in screen terms where y grows downward.
  return {p[0] * d + centreX, centreY - d * p[1], p[2]};
}

float BezierLength(const std::array<TVect, 4>& points, int n, float tolerance) {
  std::array<TDVect, 4> p{};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) p[i][k] = points[i][k];
  return static_cast<float>(BezierPart(p, Components(n), tolerance, 0));
}

}  // namespace zv
