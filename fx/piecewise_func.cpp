// The piecewise morph function: its script, building and smoothing the path, evaluating it.
#include "fx/piecewise_func.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"
#include "fx/fx_text.h"

namespace zv {

namespace {

// Converts the knot angles, given in degrees, to radians in SmoothKnot.
constexpr float kDegree = static_cast<float>(std::numbers::pi / 180);

// A timing: seconds, or after a leading "+" a speed, stored negative.
float Timing(std::string_view text) {
  text = xml::Trim(text);
  // BuildPath divides a piece's length by the speed, so "+0.5" on a piece of length 100 gives 200
  // ms, while "1.5" means 1500 ms.
  if (!text.empty() && text.front() == '+') return -StrToFloatStrict(text.substr(1));
  return StrToFloatStrict(text);
}

// Up to three numbers separated by "," into the first components; more are ignored.
TVect Numbers(std::string_view text, int32_t& count) {
  TVect v{0, 0, 0};
  // Missing components stay 0, so "1,2" gives (1, 2, 0) with count 2.
  const std::vector<std::string> pieces = SplitText(text, ',', false);
  count = 0;
  for (const std::string& piece : pieces) {
    if (count == 3) break;
    v[static_cast<size_t>(count++)] = StrToFloatStrict(piece);
  }
  return v;
}

// "a,b" or "a" (one number sets both) into two floats.
void Pair(std::string_view text, float& first, float& second) {
  const std::vector<std::string> pieces = SplitText(text, ',', false);
  first = StrToFloatStrict(pieces[0]);
  // "30" sets both values to 30.
  second = pieces.size() > 1 ? StrToFloatStrict(pieces[1]) : first;
}

// The text between `open` and the next `close` after position `from`, or none.
bool Enclosed(std::string_view text, char open, char close, std::string_view& inside) {
  // Only the first pair is examined; the search for the close starts after the open, so the same
  // character can serve as both, as with quotes.
  const size_t a = text.find(open);
  if (a == std::string_view::npos) return false;
  const size_t b = text.find(close, a + 1);
  if (b == std::string_view::npos) return false;
  inside = text.substr(a + 1, b - a - 1);
  return true;
}

TVect Rotated(const TVect& handle, const TVect& axis, int32_t dim, float angle) {
  // Angles within 1e-6 of zero skip the rotation.
  if (std::fabs(angle) <= 1e-6f) return handle;
  return VectRotate(handle, axis, dim, angle);
}


float PieceLength(const TPathPiece& piece, int32_t dim) {
  // Straight pieces measure their chord; curves use BezierLength with a 1e-6 tolerance.
  if (piece.Type == kPieceStraight) return VectLength(VectSub(piece.P[3], piece.P[0], dim), dim);
  return BezierLength(piece.P, dim, 1e-6f);
}

// Gives knot k smooth handles between its incoming and outgoing pieces (or, at an open end,
// mirrors the handle at the piece's other end).
void SmoothKnot(TPathShape& shape, int32_t n, size_t k, float firstAngle, float secondAngle, float firstCorrection,
                float secondCorrection) {
  std::vector<TPathPiece>& pieces = shape.Pieces;
  const std::vector<TPathKnot>& knots = shape.Knots;
  if (pieces.empty()) return;
  firstAngle *= kDegree;
  secondAngle *= kDegree;
  // The first knot of a closed path joins the last piece to the first one.
  const bool closed = knots.size() > 2 && VectLengthSq(VectSub(knots.front().Position, knots.back().Position, n), n) < 1e-12f;
  // a is the piece ending at knot k and b the one starting there; the last knot has no b.
  TPathPiece* a = k >= 1 ? &pieces[k - 1] : (closed ? &pieces.back() : nullptr);
  TPathPiece* b = k < pieces.size() ? &pieces[k] : nullptr;
  if (a != nullptr && b != nullptr) {
    // in points from the knot back to the previous knot, out points to the next knot.
    const TVect in = VectSub(a->P[0], a->P[3], n), out = VectSub(b->P[3], b->P[0], n);
    const float inLen = VectLength(in, n), outLen = VectLength(out, n);
    const TVect axis = VectNormalize(VectCross(in, out));
    TVect dirA{0, 0, 0}, dirB{0, 0, 0};
    if (a->Type == kPieceCurve && b->Type == kPieceCurve) {
      // c follows the chord from the previous knot to the next one. The shorter side's direction
      // is its own direction u blended toward c by short/long, and the longer side takes the
      // opposite direction. With equal lengths both handles lie along that chord; with one side
      // near zero length the ratio is 0 and u is used unchanged.
      TVect c = VectNormalize(VectSub(b->P[3], a->P[0], n), n);
      const bool inShorter = inLen <= outLen;
      if (inShorter) c = VectScale(c, -1, n);
      const TVect u = VectNormalize(inShorter ? in : out, n);
      const float longLen = inShorter ? outLen : inLen, shortLen = inShorter ? inLen : outLen;
      const float ratio = longLen < 1e-6f ? 0.0f : shortLen / longLen;
      const TVect shortDir = VectNormalize(VectAdd(u, VectScale(VectSub(c, u, n), ratio, n), n), n);
      const TVect longDir = VectScale(shortDir, -1, n);
      dirA = inShorter ? shortDir : longDir;
      dirB = inShorter ? longDir : shortDir;
    } else if (a->Type == kPieceCurve) {
      // A curve entering a straight piece gets an incoming handle opposite the straight's
      // direction, so the curve meets the straight piece tangentially; the case below mirrors
      // this.
      dirA = VectScale(VectNormalize(out, n), -1, n);
    } else if (b->Type == kPieceCurve) {
      dirB = VectScale(VectNormalize(in, n), -1, n);
    }
    if (a->Type == kPieceCurve) {
      // The handle length is 0.4 × the piece's chord × the correction, for example 4 for a chord
      // of 10 with correction 1, then rotated by the knot's angle.
      const TVect handle = Rotated(VectScale(dirA, firstCorrection * inLen * 0.4f, n), axis, n, firstAngle);
      a->P[2] = VectAdd(a->P[3], handle, n);
      // Moving a handle changes the curve, so its length is measured again.
      a->Length = PieceLength(*a, n);
    }
    if (b->Type == kPieceCurve) {
      const TVect handle = Rotated(VectScale(dirB, secondCorrection * outLen * 0.4f, n), axis, n, secondAngle);
      b->P[1] = VectAdd(b->P[0], handle, n);
      b->Length = PieceLength(*b, n);
    }
    // A straight neighbour keeps its handles at the thirds of its chord.
    return;
  }
  // An open end: the free handle mirrors the handle at the piece's other end along its chord.
  TPathPiece* piece = a != nullptr ? a : b;
  if (piece == nullptr || piece->Type != kPieceCurve) return;
  const TVect chord = VectNormalize(VectSub(piece->P[3], piece->P[0], n), n);
  const TVect h = a != nullptr ? VectSub(piece->P[1], piece->P[0], n) : VectSub(piece->P[2], piece->P[3], n);
  const float correction = a != nullptr ? firstCorrection : secondCorrection;
  const float angle = a != nullptr ? firstAngle : secondAngle;
  // The other-end handle is reflected across the plane normal to the chord. With the chord along x
  // and that handle at (3, 1), the free handle becomes (-3, 1), giving a symmetric arc.
  const TVect mirrored = VectSub(h, VectScale(chord, 2 * VectDot(h, chord, n), n), n);
  const TVect handle = Rotated(VectScale(mirrored, correction, n), VectNormalize(VectCross(chord, h)), n, angle);
  if (a != nullptr) piece->P[2] = VectAdd(piece->P[3], handle, n);
  else piece->P[1] = VectAdd(piece->P[0], handle, n);
  piece->Length = PieceLength(*piece, n);
}

}  // namespace

void TKelPiecewiseFunc::SetScript(std::string_view script) {
  std::vector<TPathKnot> knots;
  bool hadPath = false;
  std::string_view rest = script;
  // Statements end with ";"; text after the last ";" is ignored.
  for (size_t end; (end = rest.find(';')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    const std::string_view statement = xml::Trim(rest.substr(0, end));
    if (statement.empty()) continue;
    const size_t blank = statement.find_first_of(" \t\r\n");
    const std::string_view keyword = statement.substr(0, blank);
    const std::string_view body = blank == std::string_view::npos ? std::string_view() : xml::Trim(statement.substr(blank));
    const auto fail = [&] {
      throw TKelException("[TKelPiecewiseFunc.SetScript]: Function \"" + Name() + "\" has an invalid statement \"" +
                          std::string(statement) + "\"");
    };
    if (SameTextAscii(keyword, "set")) {
      const size_t gap = body.find_first_of(" \t\r\n");
      const std::string_view what = body.substr(0, gap);
      // Defaults are copied into each knot as it is read, so a set statement affects only the
      // knots of later path statements.
      if (SameTextAscii(what, "bezier")) { Defaults.Type = kPieceCurve; continue; }
      if (SameTextAscii(what, "linear")) { Defaults.Type = kPieceStraight; continue; }
      if (gap == std::string_view::npos) fail();
      const std::string_view value = xml::Trim(body.substr(gap));
      if (SameTextAscii(what, "timing")) Defaults.Timing = Timing(value);
      else if (SameTextAscii(what, "firstangle")) Defaults.FirstAngle = StrToFloatStrict(value);
      else if (SameTextAscii(what, "secondangle")) Defaults.SecondAngle = StrToFloatStrict(value);
      else if (SameTextAscii(what, "poscorrectionfirst")) Defaults.FirstCorrection = StrToFloatStrict(value);
      else if (SameTextAscii(what, "poscorrectionsecond")) Defaults.SecondCorrection = StrToFloatStrict(value);
      else fail();
    } else if (SameTextAscii(keyword, "path")) {
      hadPath = true;
      // A later path statement replaces the knots of an earlier one.
      knots.clear();
      std::string_view text = body;
      for (size_t open = text.find('('); open != std::string_view::npos;) {
        const size_t next = text.find('(', open + 1);
        // A knot's text runs from its "(" to the next "(", so its modifiers follow its closing
        // bracket, for example (0,0) [30,45] {1,2} "2" .. (10,0).
        const std::string_view knotText = text.substr(open, next == std::string_view::npos ? text.npos : next - open);
        TPathKnot knot = Defaults;
        const size_t closeAt = knotText.find(')');
        if (closeAt == std::string_view::npos) fail();
        int32_t count = 0;
        knot.Position = Numbers(knotText.substr(1, closeAt - 1), count);
        // A knot needs at least one coordinate; missing ones are 0.
        if (count < 1) fail();
        const std::string_view tail = knotText.substr(closeAt + 1);
        std::string_view inside;
        if (Enclosed(tail, '[', ']', inside)) Pair(inside, knot.FirstAngle, knot.SecondAngle);
        if (Enclosed(tail, '{', '}', inside)) Pair(inside, knot.FirstCorrection, knot.SecondCorrection);
        if (Enclosed(tail, '"', '"', inside)) knot.Timing = Timing(inside);
        if (tail.find("..") != std::string_view::npos) knot.Type = kPieceCurve;
        // Checked last, so "--" wins when both markers appear.
        if (tail.find("--") != std::string_view::npos) knot.Type = kPieceStraight;
        knots.push_back(knot);
        // The check follows the push, so exactly kMaxPathKnots knots are accepted.
        if (knots.size() > kMaxPathKnots)
          throw TKelException("[TKelPiecewiseFunc.SetScript]: Function \"" + Name() + "\" has more than " +
                              std::to_string(kMaxPathKnots) + " knots");
        open = next;
      }
    } else if (SameTextAscii(keyword, "ending")) {
      // The ending word may be followed directly by "(".
      const size_t gap = body.find_first_of(" \t\r\n(");
      const std::string_view what = body.substr(0, gap);
      if (SameTextAscii(what, "loop")) Ending = kEndLoop;
      else if (SameTextAscii(what, "reverse")) Ending = kEndReverse;
      else if (SameTextAscii(what, "stop") || SameTextAscii(what, "reversestop")) {
        std::string_view inside;
        // stop and reversestop set Ending only when bracketed values follow; components beyond
        // those given keep their earlier EndValue.
        if (gap != std::string_view::npos && Enclosed(body.substr(gap), '(', ')', inside)) {
          Ending = SameTextAscii(what, "stop") ? kEndStop : kEndReverseStop;
          int32_t count = 0;
          const TVect v = Numbers(inside, count);
          for (int32_t i = 0; i < count; ++i) EndValue[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
        }
      } else {
        fail();
      }
    } else {
      fail();
    }
  }
  // Without a path statement the current knots are rebuilt.
  BuildPath(hadPath ? std::move(knots) : Path->Knots);
}

void TKelPiecewiseFunc::BuildPath(std::vector<TPathKnot> knots) {
  auto shape = std::make_shared<TPathShape>();
  shape->Knots = std::move(knots);
  const std::vector<TPathKnot>& k = shape->Knots;
  // There is one piece per pair of consecutive knots, typed by its starting knot, with handles at
  // the chord's thirds, so an unsmoothed piece is a straight line traced at even speed.
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    TPathPiece piece;
    piece.Type = k[i].Type;
    piece.P[0] = k[i].Position;
    piece.P[3] = k[i + 1].Position;
    piece.P[1] = VectLerp(piece.P[0], piece.P[3], 1.0f / 3);
    piece.P[2] = VectLerp(piece.P[0], piece.P[3], 2.0f / 3);
    piece.Length = PieceLength(piece, Dim);
    shape->Pieces.push_back(piece);
  }
  // Knots 1 onward are smoothed in order and knot 0 last, so each open end mirrors a handle its
  // neighbouring knot has already set.
  for (size_t i = 1; i < k.size(); ++i)
    SmoothKnot(*shape, Dim, i, k[i].FirstAngle, k[i].SecondAngle, k[i].FirstCorrection, k[i].SecondCorrection);
  if (!k.empty()) SmoothKnot(*shape, Dim, 0, k[0].FirstAngle, k[0].SecondAngle, k[0].FirstCorrection, k[0].SecondCorrection);
  for (size_t i = 0; i < shape->Pieces.size(); ++i) {
    TPathPiece& piece = shape->Pieces[i];
    // Each piece takes the timing of its starting knot; a speed at or below 1e-6 leaves the
    // duration 0.
    const float timing = k[i].Timing;
    double ms = 0;
    if (timing >= 0) ms = std::round(static_cast<double>(timing) * 1000);
    else if (-timing > 1e-6f) ms = std::round(piece.Length / -static_cast<double>(timing));
    // A speed near zero or a huge timing is kept within the 32-bit duration.
    piece.Duration = static_cast<int32_t>(std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
    shape->TotalDuration += piece.Duration;
    shape->TotalLength += piece.Length;
  }
  // A new shape replaces Path instead of changing the old one, so functions that share the old
  // shape through Assign keep it.
  Path = std::move(shape);
}

int32_t TKelPiecewiseFunc::GetParamIdx(std::string_view param) const {
  const size_t open = param.find('[');
  if (open != std::string_view::npos) {
    const size_t close = param.find(']', open);
    // "name[3]" selects knot 3; a "[" without a "]" falls back to the base lookup.
    if (close != std::string_view::npos) return ParseInt(param.substr(open + 1, close - open - 1));
  }
  return TKelMorphFunc::GetParamIdx(param);
}

void TKelPiecewiseFunc::SetParam(int32_t index, const float* values, int32_t count) {
  // Index 0 belongs to the base class; knots are numbered from 1, so index 2 edits the second
  // knot.
  if (index == 0) return TKelMorphFunc::SetParam(index, values, count);
  if (index < 1 || static_cast<size_t>(index) > Path->Knots.size()) ThrowBadIndex(index);
  // The knots are copied so the current shape, which may be shared, is left unchanged.
  std::vector<TPathKnot> knots = Path->Knots;
  TPathKnot& knot = knots[static_cast<size_t>(index - 1)];
  for (int32_t i = 0; i < count && i < 3; ++i) knot.Position[static_cast<size_t>(i)] = values[i];
  // A moved knot loses its angles and corrections, which become 0 and 1.
  knot.FirstAngle = knot.SecondAngle = 0;
  knot.FirstCorrection = knot.SecondCorrection = 1;
  BuildPath(std::move(knots));
}

void TKelPiecewiseFunc::GetValue(int64_t t, bool derivative, TVect& out) const {
  const size_t n = static_cast<size_t>(Dim);
  const auto endValue = [&] {
    for (size_t i = 0; i < n; ++i) out[i] = derivative ? 0.0f : EndValue[i];
  };
  const std::vector<TPathPiece>& pieces = Path->Pieces;
  // Fewer than two knots leave no pieces: the value is EndValue and the derivative 0.
  if (pieces.empty()) return endValue();
  const int64_t total = Path->TotalDuration;
  if (t > total) {
    if (total <= 0) {
      // A path of no duration: the stopping endings hold their end value, the repeating
      // ones the path's last point.
      if (Ending == kEndStop || Ending == kEndReverseStop) return endValue();
      for (size_t i = 0; i < n; ++i) out[i] = derivative ? 0.0f : pieces.back().P[3][i];
      return;
    }
    switch (Ending) {
      case kEndStop: return endValue();
      // For a total of 1000 ms, t = 2500 loops to 500.
      case kEndLoop: t %= total; break;
      case kEndReverseStop:
        if (t > 2 * total) return endValue();
        // t = 1300 runs back to 700; beyond 2000 the end value holds.
        t = 2 * total - t;
        break;
      // Even passes run forward and odd ones backward: 2500 gives 500 and 1300 gives 700.
      case kEndReverse: t = (t / total) % 2 == 0 ? t % total : total - t % total; break;
    }
  }
  size_t index = 0;
  int64_t start = 0;
  while (index + 1 < pieces.size() && start + pieces[index].Duration < t) start += pieces[index++].Duration;
  const TPathPiece& p = pieces[index];
  // x is the fraction of the piece elapsed; a zero-length piece is evaluated at its start.
  const double x = p.Duration == 0 ? 0.0 : static_cast<double>(t - start) / p.Duration;
  for (size_t i = 0; i < n; ++i) {
    const double p0 = p.P[0][i], p1 = p.P[1][i], p2 = p.P[2][i], p3 = p.P[3][i];
    double v;
    if (p.Type == kPieceStraight) {
      // Derivatives are taken with respect to x, not per millisecond; the curve uses the cubic
      // Bézier in Bernstein form.
      v = derivative ? p3 - p0 : p0 + (p3 - p0) * x;
    } else if (!derivative) {
      const double r = 1 - x;
      v = r * r * r * p0 + 3 * x * r * (r * p1 + x * p2) + x * x * x * p3;
    } else {
      const double r = 1 - x;
      v = 3 * (r * (p1 * (1 - 3 * x) - r * p0) + x * ((2 - 3 * x) * p2 + x * p3));
    }
    out[i] = static_cast<float>(v);
  }
}

void TKelPiecewiseFunc::ReadTag(const TKelXMLTag& tag) {
  // Only the first Script child is read; without one the function is unchanged.
  for (const auto& child : tag.Tags)
    if (SameTextAscii(child->Name, "Script")) return SetScript(child->Text);
}

bool TKelPiecewiseFunc::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelPiecewiseFunc*>(other);
  // Nothing is copied unless the base assignment succeeds.
  if (o == nullptr || !TKelMorphFunc::Assign(other)) return false;
  // Sharing the shape is possible because BuildPath always makes a new shape.
  Path = o->Path;
  EndValue = o->EndValue;
  Ending = o->Ending;
  Defaults = o->Defaults;
  return true;
}

}  // namespace zv
