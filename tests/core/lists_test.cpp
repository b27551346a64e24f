// List helpers: exchange sort with companion, search, insert and delete with out-of-range
// indexes, extremes, weighted random choice and the point/rectangle helpers.
#include <gtest/gtest.h>

#include <string>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/lists.h"
#include "core/random.h"

namespace zv {
namespace {

// When the last argument is true, the companion list moves in step with the values. Naming each
// value "n<value>" lets the check confirm every pair survived, including duplicates and the int32
// extremes.
TEST(SortIntegers, SortsBothWaysAndMovesTheCompanion) {
  struct Case {
    TIntegers list;
    bool ascending;
    TIntegers sorted;
  } cases[] = {
      {{}, true, {}},
      {{5}, false, {5}},
      {{3, 1, 2}, true, {1, 2, 3}},
      {{3, 1, 2}, false, {3, 2, 1}},
      {{-4, 10, 0, -4, 7}, true, {-4, -4, 0, 7, 10}},
      {{-4, 10, 0, 7, 2147483647, -2147483647 - 1}, false, {2147483647, 10, 7, 0, -4, -2147483647 - 1}},
  };
  for (const Case& c : cases) {
    TIntegers list = c.list;
    // The companion names each value, so after the sort it must still match its value.
    t_Strings names;
    for (int32_t v : list) names.push_back("n" + std::to_string(v));
    SortIntegers(list, c.ascending, names, true);
    EXPECT_EQ(list, c.sorted);
    ASSERT_EQ(names.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(names[i], "n" + std::to_string(list[i]));
  }
}

// With the flag false the companion keeps its order. A companion shorter than the list does not
// stop the sort and keeps its own length.
TEST(SortIntegers, CompanionStaysWhenNotAskedAndShortCompanionIsSafe) {
  TIntegers list = {2, 9, 4};
  TIntegers companion = {20, 90, 40};
  SortIntegers(list, true, companion, false);
  EXPECT_EQ(list, (TIntegers{2, 4, 9}));
  EXPECT_EQ(companion, (TIntegers{20, 90, 40}));

  TIntegers longList = {5, 4, 3, 2, 1};
  TIntegers shortCompanion = {50};
  SortIntegers(longList, true, shortCompanion, true);
  EXPECT_EQ(longList, (TIntegers{1, 2, 3, 4, 5}));
  EXPECT_EQ(shortCompanion.size(), 1u);
}

// IndexOfInteger gives the first match (7 is found at 0, not 2) and -1 when the value is absent or
// the list is empty.
TEST(IntegerSearch, ContainsAndIndexOf) {
  const TIntegers list = {7, -3, 7, 0};
  EXPECT_TRUE(ContainsInteger(-3, list));
  EXPECT_FALSE(ContainsInteger(8, list));
  EXPECT_EQ(IndexOfInteger(list, 7), 0);
  EXPECT_EQ(IndexOfInteger(list, 0), 3);
  EXPECT_EQ(IndexOfInteger(list, 5), -1);
  EXPECT_EQ(IndexOfInteger({}, 5), -1);
}

// The returned count is the list's length after the append.
TEST(IntegerEdit, AddReturnsTheNewLength) {
  TIntegers list;
  EXPECT_EQ(AddInteger(list, 4), 1);
  EXPECT_EQ(AddInteger(list, 5), 2);
  EXPECT_EQ(list, (TIntegers{4, 5}));
}

// The index is clamped to 0..size: 4 and 1000 append, while -1 and INT32_MIN prepend. An empty
// list takes the value at 0 whatever index is given.
TEST(IntegerEdit, InsertAtClampedIndex) {
  struct Case {
    int32_t index;
    TIntegers result;
  } cases[] = {
      {0, {9, 1, 2, 3}},  {1, {1, 9, 2, 3}},   {3, {1, 2, 3, 9}},
      {4, {1, 2, 3, 9}},  {1000, {1, 2, 3, 9}}, {-1, {9, 1, 2, 3}},
      {-2147483647 - 1, {9, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    TIntegers list = {1, 2, 3};
    InsertInteger(list, 9, c.index);
    EXPECT_EQ(list, c.result) << c.index;
  }
  TIntegers empty;
  InsertInteger(empty, 9, 5);
  EXPECT_EQ(empty, (TIntegers{9}));
}

// An index past the end removes the last element and a negative index removes nothing, so an empty
// list is left as it is.
TEST(IntegerEdit, DeleteAtClampedIndex) {
  struct Case {
    int32_t index;
    TIntegers result;
  } cases[] = {
      {0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {3, {1, 2}}, {99, {1, 2}},  // past the end: the last
      {-1, {1, 2, 3}},                                                     // negative: nothing
  };
  for (const Case& c : cases) {
    TIntegers list = {1, 2, 3};
    DeleteIntegerAt(c.index, list);
    EXPECT_EQ(list, c.result) << c.index;
  }
  TIntegers empty;
  DeleteIntegerAt(0, empty);
  DeleteIntegerAt(5, empty);
  EXPECT_TRUE(empty.empty());
}

// An empty list gives 2147483647 as its minimum and -1 as its maximum. The maximum never drops
// below -1, so {-5, -7} yields -1.
TEST(IntegerExtremes, MinAndMaxWithTheirEmptyValues) {
  struct Case {
    TIntegers list;
    int32_t min, max;
  } cases[] = {
      {{}, 2147483647, -1},
      {{-5, -7}, -7, -1},  // the maximum is never below -1
      {{3, 8, -2}, -2, 8},
      {{-1}, -1, -1},
      {{0}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinInteger(c.list), c.min);
    EXPECT_EQ(MaxInteger(c.list), c.max);
  }
}

// The result is the first index whose running sum of positive weights exceeds r. For {2, 0, 3} and
// r = 2 the sums are 2, 2, 5, so the answer is index 2. In {-7, 3} the negative weight adds
// nothing, so r = 0 falls in index 1, and r at or past the total gives -1.
TEST(WeightedChoice, IndexForRunningSum) {
  struct Case {
    TIntegers weights;
    int64_t r;
    int32_t index;
  } cases[] = {
      {{1, 1, 1}, 0, 0}, {{1, 1, 1}, 2, 2},   {{1, 1, 1}, 3, -1}, {{0, 5, 0}, 4, 1},
      {{2, 0, 3}, 2, 2}, {{-7, 3}, 0, 1},     {{0, 0}, 0, -1},    {{}, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(WeightedIndexFor(c.weights, c.r), c.index) << c.r;
}

// Over 500 seeded draws, zero and negative weights are never returned.
TEST(WeightedChoice, OnlyPositiveWeightsCanBeChosen) {
  TRandom random(12345);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(RandomWeightedIndex({0, 5, 0}, random), 1);
    EXPECT_EQ(RandomWeightedIndex({-3, 0, 2, -100}, random), 2);
  }
}

// With no positive weight the result is -1 and nothing is thrown, even with INT32_MIN in the list.
TEST(WeightedChoice, NoChoiceWhenNothingWeighs) {
  TRandom random(1);
  for (const TIntegers& weights : {TIntegers{0}, TIntegers{0, 0, 0}, TIntegers{-1, -5}, TIntegers{0, -2147483647 - 1}})
    EXPECT_EQ(RandomWeightedIndex(weights, random), -1);
}

// Unlike an all-zero list, an empty list throws, and its message is also the last log line.
TEST(WeightedChoice, EmptyListRaisesAndLogs) {
  TRandom random(1);
  KelLog().ClearRecent();
  try {
    RandomWeightedIndex({}, random);
    FAIL() << "expected TKelException";
  } catch (const TKelException& e) {
    EXPECT_STREQ(e.what(), "Generating integer from nul array!");
  }
  ASSERT_FALSE(KelLog().RecentLines().empty());
  EXPECT_NE(KelLog().RecentLines().back().find("Generating integer from nul array!"),
            std::string::npos);
}

// With {1, 3}, index 0 should come up about 1000 times in 4000 draws, allowed between 800 and
// 1200. Three weights of 2147483647 sum to 6442450941, beyond int32, and still every index is
// reached.
TEST(WeightedChoice, FollowsTheWeightsAndHugeSumsDoNotOverflow) {
  TRandom random(2024);
  int counts[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) ++counts[RandomWeightedIndex({1, 3}, random)];
  EXPECT_GT(counts[0], 800);
  EXPECT_LT(counts[0], 1200);

  const TIntegers big = {2147483647, 2147483647, 2147483647};
  bool seen[3] = {};
  for (int i = 0; i < 200; ++i) {
    const int32_t k = RandomWeightedIndex(big, random);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
    seen[k] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Equal seeds give equal sequences, and a different seed differs at least once in 100 draws.
// NextInt(n) lies in [0, n) and NextDouble in [0, 1), while a bound of 0, a negative bound and 1
// all give 0.
TEST(Random, SameSeedSameSequenceAndValuesInRange) {
  TRandom a(77), b(77), c(78);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = a.NextInt(10);
    EXPECT_EQ(x, b.NextInt(10));
    differs |= x != c.NextInt(10);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 10);
    const double d = a.NextDouble();
    b.NextDouble();
    c.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.NextInt(0), 0);
  EXPECT_EQ(a.NextInt(-5), 0);
  EXPECT_EQ(a.NextInt(1), 0);
}

// Duplicate points are kept and IndexOfPoint returns the first. DeletePointAt clamps like
// DeleteIntegerAt, and deleting from an empty list does nothing.
TEST(PointList, AddDeleteAndSearch) {
  TPoints points;
  AddPoint(points, {1, 2});
  AddPoint(points, {3, 4});
  AddPoint(points, {1, 2});
  EXPECT_TRUE(ContainsPoint({3, 4}, points));
  EXPECT_FALSE(ContainsPoint({4, 3}, points));
  EXPECT_EQ(IndexOfPoint({1, 2}, points), 0);
  EXPECT_EQ(IndexOfPoint({2, 1}, points), -1);

  DeletePointAt(points, -1);
  EXPECT_EQ(points.size(), 3u);
  DeletePointAt(points, 50);  // past the end: the last goes
  EXPECT_EQ(points, (TPoints{{1, 2}, {3, 4}}));
  DeletePointAt(points, 0);
  EXPECT_EQ(points, (TPoints{{3, 4}}));
  DeletePointAt(points, 0);
  DeletePointAt(points, 0);
  EXPECT_TRUE(points.empty());

  TRects rects;
  AddRect(rects, {0, 0, 10, 20});
  EXPECT_EQ(rects, (TRects{{0, 0, 10, 20}}));
}

// Edges are inclusive: {10, 20, 30, 40} holds x from 10 to 30 and y from 20 to 40, and one step
// past any edge is outside.
TEST(PointInRect, EdgesAreInside) {
  const TRect r{10, 20, 30, 40};
  struct Case {
    TPoint p;
    bool inside;
  } cases[] = {
      {{10, 20}, true}, {{30, 40}, true},  {{10, 40}, true},  {{20, 30}, true},
      {{9, 30}, false}, {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInRect(r, c.p), c.inside) << c.p.X << "," << c.p.Y;
  // A rectangle with equal corners holds exactly its single point.
  EXPECT_TRUE(PointInRect({5, 5, 5, 5}, {5, 5}));
  EXPECT_FALSE(PointInRect({5, 5, 4, 4}, {5, 5}));  // an inverted rectangle holds nothing
}

}  // namespace
}  // namespace zv
