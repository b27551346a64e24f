// Tests of the effect library's object base: names, copying objects of unknown classes
// through a collection, lookup ignoring case, Init order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fx/kel_base_object.h"

namespace zv {
namespace {

// Two small classes standing in for the morph functions of different kinds.
class TLinearFunc : public TKelBaseObject {
public:
  // The class name handed to the base gives the default name: "TLinearFunc" becomes
  // "LinearFunc_Default", as the first test expects.
  TLinearFunc() : TKelBaseObject("TLinearFunc") {}
  float Slope = 1;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TLinearFunc>(); }
  // The copy is refused unless the source is also a TLinearFunc and the base copy succeeds. Slope
  // is copied only after both checks pass, so a refused copy leaves Slope as it was.
  bool Assign(const TKelBaseObject* other) override {
    const auto* o = dynamic_cast<const TLinearFunc*>(other);
    if (o == nullptr || !TKelBaseObject::Assign(other)) return false;
    Slope = o->Slope;
    return true;
  }
};

// Ready sets what Init returns, and InitCalls, when set, counts every Init call. This lets the
// Init test see how many entries were initialised before one failed.
class TSineFunc : public TKelBaseObject {
public:
  TSineFunc() : TKelBaseObject("TSineFunc") {}
  float Period = 1;
  bool Ready = true;
  int* InitCalls = nullptr;
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TSineFunc>(); }
  bool Assign(const TKelBaseObject* other) override {
    const auto* o = dynamic_cast<const TSineFunc*>(other);
    if (o == nullptr || !TKelBaseObject::Assign(other)) return false;
    Period = o->Period;
    return true;
  }
  bool Init() override {
    if (InitCalls != nullptr) ++*InitCalls;
    return Ready;
  }
};

// A class whose copies always fail.
class TStubborn : public TKelBaseObject {
public:
  TStubborn() : TKelBaseObject("TStubborn") {}
  std::unique_ptr<TKelBaseObject> Create() const override { return std::make_unique<TStubborn>(); }
  // This always refuses, so any collection copy that reaches an entry of this class fails.
  bool Assign(const TKelBaseObject*) override { return false; }
};

TEST(KelBaseObject, NewObjectsAreNamedAfterTheirClass) {
  // Default names are expected to drop the class name's leading "T" and add "_Default". With no
  // class name given, the base's own name is used.
  EXPECT_EQ(TKelBaseObject().Name(), "KelBaseObject_Default");
  EXPECT_EQ(TKelBaseObject("TKelMorph").Name(), "KelMorph_Default");
  EXPECT_EQ(TKelStaticCollection().Name(), "KelStaticCollection_Default");
  EXPECT_EQ(TLinearFunc().Name(), "LinearFunc_Default");
}

// A 40-character name is expected to keep only its first 32 characters. A short name set later
// replaces it unchanged.
TEST(KelBaseObject, NamesAreCutTo32Characters) {
  TKelBaseObject o;
  o.SetName(std::string(40, 'n'));
  EXPECT_EQ(o.Name(), std::string(32, 'n'));
  o.SetName("Fire");
  EXPECT_EQ(o.Name(), "Fire");
  // A long class name cannot make a longer default name either.
  EXPECT_EQ(TKelBaseObject("T" + std::string(40, 'c')).Name().size(), 32u);
}

TEST(KelBaseObject, AssignCopiesTheNameAndRefusesNone) {
  TKelBaseObject a, b;
  a.SetName("Source");
  EXPECT_TRUE(b.Assign(&a));
  EXPECT_EQ(b.Name(), "Source");
  // A null source is refused and the earlier name stays. The base Init, with nothing to prepare,
  // is expected to succeed.
  EXPECT_FALSE(b.Assign(nullptr));
  EXPECT_EQ(b.Name(), "Source");
  EXPECT_TRUE(b.Init());
}

TEST(KelStaticCollection, GetAddAndIndexOf) {
  TKelStaticCollection c;
  auto fire = std::make_unique<TLinearFunc>();
  fire->SetName("Fire");
  // Add returns the new entry's index and also takes a null entry. That null takes index 0, so
  // "Fire" lands at 1 and "Water" at 2.
  EXPECT_EQ(c.Add(nullptr), 0);
  EXPECT_EQ(c.Add(std::move(fire)), 1);
  auto water = std::make_unique<TSineFunc>();
  water->SetName("Water");
  EXPECT_EQ(c.Add(std::move(water)), 2);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Get(0), nullptr);
  EXPECT_EQ(c.Get(-1), nullptr);
  EXPECT_EQ(c.Get(3), nullptr);
  ASSERT_NE(c.Get(1), nullptr);
  EXPECT_EQ(c.Get(1)->Name(), "Fire");
  EXPECT_EQ(c.IndexOf("fire"), 1);
  EXPECT_EQ(c.IndexOf("WATER"), 2);
  EXPECT_EQ(c.IndexOf("Air"), -1);
  EXPECT_EQ(c.IndexOf(""), -1);  // the empty entry is skipped, not matched

  std::vector<std::string> seen;
  // The null entry at index 0 is never handed to the callback. Returning false stops the walk, so
  // only "Fire" is seen.
  c.ForEach([&](TKelBaseObject& o) {
    seen.push_back(o.Name());
    return false;  // stop after the first
  });
  EXPECT_EQ(seen, std::vector<std::string>{"Fire"});
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(KelStaticCollection, AssignMakesObjectsOfTheEntriesClasses) {
  TKelStaticCollection source;
  auto a = std::make_unique<TLinearFunc>();
  a->SetName("FPath");
  a->Slope = 2.5f;
  auto b = std::make_unique<TSineFunc>();
  b->SetName("FWave");
  b->Period = 0.25f;
  source.Add(std::move(a));
  source.Add(nullptr);
  source.Add(std::move(b));

  TKelStaticCollection copy;
  copy.Add(std::make_unique<TLinearFunc>());  // emptied first
  // The copy is emptied first, so its old entry does not remain. Each source entry is rebuilt as a
  // new object of its own class through Create and then Assign. A null entry stays null at the
  // same index.
  ASSERT_TRUE(copy.Assign(&source));
  ASSERT_EQ(copy.Count(), 3);
  const auto* ca = dynamic_cast<const TLinearFunc*>(copy.Get(0));
  const auto* cb = dynamic_cast<const TSineFunc*>(copy.Get(2));
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(copy.Get(1), nullptr);
  EXPECT_NE(ca, source.Get(0));  // new objects, not shared ones
  EXPECT_EQ(ca->Name(), "FPath");
  EXPECT_EQ(ca->Slope, 2.5f);
  EXPECT_EQ(cb->Name(), "FWave");
  EXPECT_EQ(cb->Period, 0.25f);
}

TEST(KelStaticCollection, AssignFailsCleanly) {
  TKelStaticCollection source;
  source.Add(std::make_unique<TLinearFunc>());
  source.Add(std::make_unique<TStubborn>());
  TKelStaticCollection copy;
  copy.Add(std::make_unique<TLinearFunc>());
  // "TStubborn" refuses its copy, so the whole Assign fails. The target ends empty, not half
  // filled.
  EXPECT_FALSE(copy.Assign(&source));
  EXPECT_EQ(copy.Count(), 0);

  TKelBaseObject notACollection;
  copy.Add(std::make_unique<TLinearFunc>());
  EXPECT_FALSE(copy.Assign(&notACollection));
  EXPECT_FALSE(copy.Assign(nullptr));
}

// An empty collection's Init succeeds. With entries ready true, false, true, Init stops at the
// second, so calls is 2. Neither the third entry nor the trailing null is reached.
TEST(KelStaticCollection, InitStopsAtTheFirstFailure) {
  TKelStaticCollection c;
  EXPECT_TRUE(c.Init());
  int calls = 0;
  for (bool ready : {true, false, true}) {
    auto f = std::make_unique<TSineFunc>();
    f->Ready = ready;
    f->InitCalls = &calls;
    c.Add(std::move(f));
  }
  c.Add(nullptr);
  EXPECT_FALSE(c.Init());
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zv
