// Fuzzes the named-object engine the way interface and language files drive it: each input
// line is a command (add, delete, parents, set, get) with tab-separated arguments, applied to
// an engine of objects that publish every property type. Failures must be clean exceptions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/kel_object.h"

namespace {

using namespace zv;

enum class TFuzzMode : uint8_t { fmOne, fmTwo, fmThree };
constexpr std::string_view kFuzzModeNames[] = {"fmOne", "fmTwo", "fmThree"};

class TFuzzObject : public TKelObject {
public:
  ZV_KEL_CLASS_INFO
  int32_t Number = 0;
  uint8_t Small = 0;
  bool Flag = false;
  std::string Text;
  std::u16string Wide;
  TFuzzMode Mode = TFuzzMode::fmOne;
  void SetFlag(bool f) {
    Flag = f;
    // A setter that looks at its parent, as widget setters do when they realign: a stale
    // link to a deleted parent would show here.
    if (Parent() != nullptr && Parent()->Tag != 0) ++Number;
  }
};

const TKelClassInfo& TFuzzObject::ClassInfo() {
  static const TKelClassInfo info = MakeClassInfo<TFuzzObject>(
      "TFuzzObject", &TKelObject::ClassInfo(),
      {
          Prop::Int("Number", &TFuzzObject::Number),
          Prop::Byte("Small", &TFuzzObject::Small).WithDefault("7"),
          Prop::Bool("Flag", &TFuzzObject::Flag, &TFuzzObject::SetFlag),
          Prop::Str("Text", &TFuzzObject::Text),
          Prop::Wide("Wide", &TFuzzObject::Wide),
          Prop::Enum("Mode", &TFuzzObject::Mode, kFuzzModeNames),
      });
  return info;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KelLog().Enabled = false;  // the log is not what is being fuzzed
  KelClassReg().RegisterClass(TFuzzObject::ClassInfo());
  TKelEngine engine;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int commands = 0;
  for (std::string_view line : Split(input, '\n')) {
    if (++commands > 200) break;
    std::vector<std::string_view> a = Split(line, '\t');
    auto arg = [&](size_t i) { return i < a.size() ? std::string(a[i]) : std::string(); };
    const std::string cmd = arg(0);
    try {
      if (cmd == "add") {
        engine.AddObject(arg(1), arg(2), arg(3).empty() ? "TFuzzObject" : arg(3));
      } else if (cmd == "del") {
        engine.DeleteObject(arg(1));
      } else if (cmd == "deli") {
        engine.DeleteObject(static_cast<int>(arg(1).size()) - 1);
      } else if (cmd == "parents") {
        engine.SetParents();
      } else if (cmd == "set") {
        engine.SetObjectProperty(arg(1), arg(2), arg(3));
      } else if (cmd == "get") {
        TKelValue v = engine.GetObjectValue(arg(1), arg(2));
        (void)v.AsText();
        (void)v.AsBool();
      } else if (cmd == "defaults") {
        if (TKelObject* o = engine.GetObjectByName(arg(1))) ApplyPropertyDefaults(*o);
      } else if (cmd == "clear") {
        engine.Clear();
      }
    } catch (const TKelException&) {
      // Reported failures are the expected outcome of bad commands.
    }
  }
  return 0;
}
