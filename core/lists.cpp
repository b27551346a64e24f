// The list helpers: linear scans over the shared list types.
#include "core/lists.h"

#include <algorithm>
#include <limits>

#include "core/kel_exception.h"

namespace zv {

namespace {

// A negative index or an empty list does nothing. An index past the end removes the last element:
// for a list of 3, index 7 removes element 2.
template <class List>
void DeleteAt(List& list, int32_t index) {
  if (list.empty() || index < 0) return;
  const size_t at = std::min(static_cast<size_t>(index), list.size() - 1);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void SortIntegers(TIntegers& list, bool ascending) {
  TIntegers none;
  SortIntegers(list, ascending, none, false);
}

bool ContainsInteger(int32_t value, const TIntegers& list) {
  return IndexOfInteger(list, value) >= 0;
}

int32_t IndexOfInteger(const TIntegers& list, int32_t value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int32_t>(i);
  return -1;
}

int32_t AddInteger(TIntegers& list, int32_t value) {
  list.push_back(value);
  return static_cast<int32_t>(list.size());
}

void InsertInteger(TIntegers& list, int32_t value, int32_t index) {
  // Clamps the position: a negative index inserts at the front, and one past the end appends. For
  // a list of 2, index 5 inserts at 2.
  const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), value);
}

void DeleteIntegerAt(int32_t index, TIntegers& list) { DeleteAt(list, index); }

int32_t MinInteger(const TIntegers& list) {
  // An empty list returns INT32_MAX.
  int32_t m = std::numeric_limits<int32_t>::max();
  for (int32_t v : list) m = std::min(m, v);
  return m;
}

int32_t MaxInteger(const TIntegers& list) {
  int32_t m = -1;
  for (int32_t v : list) m = std::max(m, v);
  return m;
}

// Walks the running total of the weights, with negative weights counted as 0, and returns the
// first index whose total exceeds r. Each index thus covers a span of r values as wide as its
// weight. For weights {2,0,3} and r = 2, the totals are 2, 2, 5, giving index 2. An r of at least
// the full sum returns -1.
int32_t WeightedIndexFor(const TIntegers& weights, int64_t r) {
  int64_t running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += std::max<int32_t>(weights[i], 0);
    if (running > r) return static_cast<int32_t>(i);
  }
  return -1;
}

// An empty list throws. Weights that are all zero or negative return -1 before any value is drawn.
int32_t RandomWeightedIndex(const TIntegers& weights, TRandom& random) {
  if (weights.empty()) throw TKelException("Generating integer from nul array!");
  int64_t sum = 0;  // at most 2^31 weights of 2^31: no overflow in 64 bits for real lists
  for (int32_t w : weights) sum += std::max<int32_t>(w, 0);
  if (sum <= 0) return -1;
  const int64_t r = static_cast<int64_t>(random.NextBelow(static_cast<uint64_t>(sum)));
  return WeightedIndexFor(weights, r);
}

void AddPoint(TPoints& list, TPoint point) { list.push_back(point); }
void AddRect(TRects& list, TRect rect) { list.push_back(rect); }
void DeletePointAt(TPoints& list, int32_t index) { DeleteAt(list, index); }

bool ContainsPoint(TPoint point, const TPoints& list) { return IndexOfPoint(point, list) >= 0; }

int32_t IndexOfPoint(TPoint point, const TPoints& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == point) return static_cast<int32_t>(i);
  return -1;
}

// Edges count as inside, so the rectangle {0,0,0,0} contains the point (0,0).
bool PointInRect(const TRect& rect, TPoint point) {
  return rect.Left <= point.X && point.X <= rect.Right && rect.Top <= point.Y &&
         point.Y <= rect.Bottom;
}

}  // namespace zv
