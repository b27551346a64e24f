// A small widget hierarchy for the named-object and published-property tests: an abstract
// base with the common property shapes, a widget with accessors of every kind, and a label
// that only redeclares one inherited property.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/kel_object.h"

namespace zv::test_widgets {

enum class TTestBlend : uint8_t { bmNormal, bmAddBlend, bmAvrBump };
inline constexpr std::string_view kTestBlendNames[] = {"bmNormal", "bmAddBlend", "bmAvrBump"};

enum TTestHAlign { haNone, haLeft, haCenter, haRight };
inline constexpr std::string_view kTestHAlignNames[] = {"haNone", "haLeft", "haCenter", "haRight"};

// Never created by name, like the interface object base.
class TTestBase : public TKelObject {
public:
  ZV_KEL_CLASS_INFO

  int32_t Left = 0;
  uint8_t Alpha = 0;
  std::string Picture;
  TTestBlend BlendingMode = TTestBlend::bmNormal;

  bool GetVisible() const { return visible_; }
  void SetVisible(bool v) {
    visible_ = v;
    ++VisibleWrites;  // the setter's side effect the tests look for
  }
  int VisibleWrites = 0;

private:
  bool visible_ = false;
};

class TTestWidget : public TTestBase {
public:
  ZV_KEL_CLASS_INFO

  std::string Caption;
  std::u16string Text;
  int32_t CursorPosition = 7;  // published read-only
  std::string MetricsSeen;     // what the write-only property received

  TTestHAlign GetHAlign() const { return hAlign_; }
  void SetHAlign(TTestHAlign a) {
    hAlign_ = a;
    if (a == haCenter) Left = 400 - Width / 2;  // an aligning setter moves the widget
  }
  int32_t Width = 100;

  // Read from the field, written through a virtual setter that the label overrides.
  int32_t Height = 0;
  virtual void SetHeight(int32_t h) { Height = h; }

  const std::u16string& GetText() const { return Text; }
  void SetText(const std::u16string& t) { Text = t; }
  void SetMetrics(const std::string& m) { MetricsSeen = m; }

private:
  TTestHAlign hAlign_ = haNone;
};

// Redeclares Alpha with a default of its own.
class TTestLabel : public TTestWidget {
public:
  ZV_KEL_CLASS_INFO
  uint8_t LabelAlpha = 0;
  void SetHeight(int32_t h) override { Height = h < 10 ? 10 : h; }  // a label is never flatter
};

// Registers TTestWidget and TTestLabel (idempotent), as an engine of those classes would.
void RegisterTestWidgets();

}  // namespace zv::test_widgets
