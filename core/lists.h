// The shared list types (integers, points, rectangles, strings) and their small helpers:
// search, append, insert, delete, extremes, the exchange sort with a companion list and the
// weighted random choice. Indexes count from 0; out-of-range indexes are clamped or ignored,
// never used to touch memory outside a list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry_types.h"
#include "core/random.h"

namespace zv {

using TIntegers = std::vector<int32_t>;
using t_Strings = std::vector<std::string>;

// Exchange sort: for each i and each later j the elements are swapped when list[j] is
// smaller (ascending) or greater (descending) than list[i]. The order of equal elements
// follows from that procedure, and callers that sort a companion list rely on it.
void SortIntegers(TIntegers& list, bool ascending);

// The same sort; when moveCompanion is set, companion[i] and companion[j] are swapped
// together with list[i] and list[j]. A companion shorter than the list only has the
// elements it holds moved (a swap with a missing element is skipped).
template <class T>
void SortIntegers(TIntegers& list, bool ascending, std::vector<T>& companion, bool moveCompanion) {
  const size_t n = list.size();
  if (n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const bool swapThem = ascending ? list[j] < list[i] : list[j] > list[i];
      if (!swapThem) continue;
      std::swap(list[i], list[j]);
      if (moveCompanion && j < companion.size()) {
        using std::swap;
        swap(companion[i], companion[j]);
      }
    }
  }
}

bool ContainsInteger(int32_t value, const TIntegers& list);
// The first index holding the value, or -1.
int32_t IndexOfInteger(const TIntegers& list, int32_t value);
// Appends; returns the new length.
int32_t AddInteger(TIntegers& list, int32_t value);
// Inserts at index, later elements moving up. Past the end appends; a negative index
// inserts at 0.
void InsertInteger(TIntegers& list, int32_t value, int32_t index);
// Removes the element at index. Past the end removes the last element; a negative index
// or an empty list does nothing.
void DeleteIntegerAt(int32_t index, TIntegers& list);
// The smallest element; 2147483647 for an empty list.
int32_t MinInteger(const TIntegers& list);
// The largest element but never below -1; -1 for an empty list.
int32_t MaxInteger(const TIntegers& list);

// The first index at which the running sum of weights exceeds r (negative weights count as
// 0), or -1 when there is none.
int32_t WeightedIndexFor(const TIntegers& weights, int64_t r);
// A random index chosen with probability proportional to its weight. Negative weights count
// as 0. Returns -1 ("nothing chosen") when every weight is 0; callers must check. An empty
// list raises TKelException "Generating integer from nul array!".
int32_t RandomWeightedIndex(const TIntegers& weights, TRandom& random);

void AddPoint(TPoints& list, TPoint point);
void AddRect(TRects& list, TRect rect);
// As DeleteIntegerAt.
void DeletePointAt(TPoints& list, int32_t index);
bool ContainsPoint(TPoint point, const TPoints& list);
int32_t IndexOfPoint(TPoint point, const TPoints& list);
// Left <= X <= Right and Top <= Y <= Bottom: every edge belongs to the rectangle.
bool PointInRect(const TRect& rect, TPoint point);

}  // namespace zv
