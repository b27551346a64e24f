// Morphs and the rotator: settings, child morphs, evaluation, reading a <Morph> element.
#include "fx/morph.h"

#include <cctype>
#include <cmath>

#include "core/kel_exception.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"
#include "fx/fx_text.h"

namespace zv {

namespace {

// Rounds seconds to whole milliseconds and clamps to plus or minus 2e9 so the cast to int32_t
// cannot overflow: 1.5 gives 1500, and a NaN fails the first comparison and gives -2000000000.
int32_t RoundedMs(float seconds) {
  const double ms = std::round(static_cast<double>(seconds) * 1000);
  if (!(ms > -2e9)) return -2000000000;
  if (ms > 2e9) return 2000000000;
  return static_cast<int32_t>(ms);
}

}  // namespace

// ---- rotator ----

void TKelRotator::SetRotationPattern(std::string_view pattern) {
  // The items are rebuilt from scratch. Items are separated by ";" and blank ones are skipped.
  Items.clear();
  TVect centre{0, 0, 0};
  for (const std::string& raw : SplitText(pattern, ';', false)) {
    const std::string item(xml::Trim(raw));
    if (item.empty()) continue;
    // An item containing "(" is a centre, not a rotation, and applies only to the items after it:
    // "X; (1,2,3); Y" turns about X through the origin and about Y through (1, 2, 3).
    if (item.find('(') != std::string::npos) {
      centre = StrToVect(item);
      continue;
    }
    TItem added;
    // item is not empty here, so item[0] exists; the axis letter is accepted in either case.
    added.Axis = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
    if (added.Axis != 'X' && added.Axis != 'Y' && added.Axis != 'Z')
      throw TKelException("[TKelRotator.AddItem]: Invalid base axis value \"" + item.substr(0, 1) + "\"");
    added.Centre = centre;
    const size_t open = item.find('[');
    if (open != std::string::npos) {
      const size_t close = item.find(']', open);
      // Without a closing "]" n becomes 0 and the item is rejected; "[2]" binds the item to the
      // second component of later Rotation vectors.
      const int32_t n = close == std::string::npos ? 0 : ParseInt(item.substr(open + 1, close - open - 1));
      if (n < 1 || n > 3) throw TKelException("[TKelRotator.SetRotationPattern]: Invalid rotation pattern parameter index");
      added.Component = n;
    }
    const size_t equals = item.find('=');
    // A fixed angle after "="; for an item that also has "[n]" it holds only until SetAngles
    // replaces it.
    if (equals != std::string::npos) added.Angle = StrToFloatStrict(item.substr(equals + 1));
    Items.push_back(added);
  }
  Rebuild();
}

void TKelRotator::SetAngles(const TVect& rotation) {
  for (TItem& item : Items)
    if (item.Component >= 1) item.Angle = rotation[static_cast<size_t>(item.Component - 1)];
  Rebuild();
}

void TKelRotator::Rebuild() {
  // Result is the product of the item matrices in item order, starting from identity, so an empty
  // pattern leaves identity.
  Result = IdentityMatrix();
  for (TItem& item : Items) {
    item.Matrix = AxisRotationMatrix(item.Axis, item.Angle, item.Centre);
    Result = MatrixMultiply(Result, item.Matrix);
  }
}

// ---- morph ----

void TKelMorph::SetTimeOrigin(int64_t origin) {
  TimeOrigin = origin;
  // An entry that is this morph itself is skipped so the call does not recurse into itself.
  for (TChild& child : Children)
    if (child.Morph != this) child.Morph->SetTimeOrigin(origin);
}

void TKelMorph::SetStartTime(int32_t startTime) {
  StartTime = startTime;
  for (TChild& child : Children)
    if (child.Morph != this) child.Morph->SetStartTime(startTime);
}

// With clone the morph owns its copy, so later SetParam settings and the Weight read by ReadTag
// change only this morph's function. Without it they change the library function shared by every
// morph that added it.
bool TKelMorph::AddFunc(std::string_view name, bool clone) {
  TKelMorphFunc* func = FuncLib != nullptr ? FuncLib->Find(name) : nullptr;
  if (func == nullptr || func->Dim != Dim) return false;
  TMorphFuncRef ref;
  if (clone) {
    ref.Owned = func->Clone();
    ref.Func = ref.Owned.get();
  } else {
    ref.Func = func;
  }
  // Clone can return none, and then nothing is added.
  if (ref.Func == nullptr) return false;
  Funcs.push_back(std::move(ref));
  return true;
}

int32_t TKelMorph::FuncIndex(std::string_view name) const {
  // The match ignores case and the first match wins; ReadProperty uses it to resolve the function
  // part of "Func.Param" names.
  for (size_t i = 0; i < Funcs.size(); ++i)
    if (SameTextAscii(Funcs[i].Func->Name(), name)) return static_cast<int32_t>(i);
  return -1;
}

TVect TKelMorph::SettingValue(const TMorphSetting& s, int64_t time) {
  switch (s.Source) {
    // Each of the first Dim components is drawn on its own: with Min 0, Max 10 and a draw of 0.25
    // the component is 2.5. Without a generator every draw is 0.5, giving the midpoint, and
    // components past Dim keep Min.
    case kSourceRandom: {
      TVect v = s.Min;
      for (size_t i = 0; i < static_cast<size_t>(Dim); ++i) {
        const double r = Random != nullptr ? Random->NextDouble() : 0.5;
        v[i] = static_cast<float>(r * (s.Max[i] - s.Min[i]) + s.Min[i]);
      }
      return v;
    }
    case kSourceMorph:
      // A listed child gives the value cached by the last Init or GetValue instead of being
      // evaluated again.
      for (const TChild& child : Children)
        if (child.Morph == s.Morph) return child.Last;
      return s.Morph != nullptr ? s.Morph->GetValue(time) : TVect{0, 0, 0};
    default:
      return s.Min;
  }
}

void TKelMorph::ApplySetting(const TMorphSetting& s, const TVect& v) {
  switch (s.Target) {
    case kTargetPosition:
      Position = v;
      PositionSet = true;
      break;
    case kTargetScale:
      Scale = v;
      ScaleSet = true;
      break;
    case kTargetRotation:
      // In 3D the vector feeds the rotator's bound components, and the rotation counts as set only
      // if the pattern has items. In 1D and 2D only the first component is used, as an angle.
      if (Dim == 3) {
        RotationPattern.SetAngles(v);
        Rotation = RotationPattern.Result;
        RotationSet = !RotationPattern.Items.empty();
      } else {
        Angle = v[0];
        RotationSet = true;
      }
      break;
    case kTargetStartTime:
      // The first component is read as seconds, so 0.25 sets StartTime to 250 ms here and in every
      // child.
      SetStartTime(RoundedMs(v[0]));
      break;
    case kTargetFuncParam:
      // An out-of-range function index is ignored. Dim values are passed, so a 2D morph sets two
      // components of the parameter.
      if (s.FuncIndex >= 0 && static_cast<size_t>(s.FuncIndex) < Funcs.size())
        Funcs[static_cast<size_t>(s.FuncIndex)].Func->SetParam(s.ParamIndex, v.data(), Dim);
      break;
  }
}

bool TKelMorph::HasChildSettings() const {
  for (const TMorphSetting& s : Dynamic)
    if (s.Source == kSourceMorph) return true;
  return false;
}

bool TKelMorph::Init() {
  // Children are initialised and cached first because morph-sourced settings read the cache. Then
  // every dynamic setting is applied, so each Init draws fresh random values.
  const int64_t at = TimeOrigin + StartTime + TimeOffset;
  for (TChild& child : Children) {
    if (child.Morph == this || !child.Morph->Init()) return false;
    child.Last = child.Morph->GetValue(at);
  }
  for (const TMorphSetting& s : Dynamic) ApplySetting(s, SettingValue(s, at));
  return true;
}

TVect TKelMorph::GetValue(int64_t time, bool derivative) {
  // Children are re-evaluated only when some setting reads them, and only those settings are
  // applied again; random settings keep the values drawn by Init.
  if (!Children.empty() && HasChildSettings()) {
    for (TChild& child : Children)
      if (child.Morph != this) child.Last = child.Morph->GetValue(time);
    for (const TMorphSetting& s : Dynamic)
      if (s.Source == kSourceMorph) ApplySetting(s, SettingValue(s, time));
  }
  // The functions see time relative to the origin, shifted by StartTime and TimeOffset: origin
  // 1000, StartTime 200, offset 0 and time 1500 give t = 700 ms.
  const int64_t t = time + StartTime + TimeOffset - TimeOrigin;
  TVect sum{0, 0, 0}, one{0, 0, 0};
  const size_t n = static_cast<size_t>(Dim);
  for (const TMorphFuncRef& ref : Funcs) {
    // one is reused for every function. Only its first Dim components are summed, each times the
    // function's Weight, so components past Dim stay 0.
    ref.Func->GetValue(t, derivative, one);
    for (size_t i = 0; i < n; ++i) sum[i] += ref.Func->Weight * one[i];
  }
  return PlaceMorphSum(sum, Dim, ScaleSet, Scale, RotationSet, Angle, Rotation, PositionSet, Position);
}

TVect TKelMorph::GetScreenValue(int64_t time) {
  return ProjectPoint(GetValue(time), CameraDistance, static_cast<float>(ViewportWidth),
                      static_cast<float>(ViewportHeight));
}

bool TKelMorph::Assign(const TKelBaseObject* other) {
  const auto* o = dynamic_cast<const TKelMorph*>(other);
  if (o == nullptr || o == this || !TKelBaseObject::Assign(other)) return false;
  Dim = o->Dim;
  TimeOrigin = o->TimeOrigin;
  StartTime = o->StartTime;
  TimeOffset = o->TimeOffset;
  FuncLib = o->FuncLib;
  MorphLib = o->MorphLib;
  Funcs.clear();
  for (const TMorphFuncRef& ref : o->Funcs) {
    TMorphFuncRef copy;
    // An owned function is cloned so the two morphs do not share it, while a shared library
    // function stays shared. Children, settings, libraries and the generator are copied as
    // pointers to the same objects.
    if (ref.Owned != nullptr) {
      copy.Owned = ref.Owned->Clone();
      copy.Func = copy.Owned.get();
    } else {
      copy.Func = ref.Func;
    }
    if (copy.Func == nullptr) return false;
    Funcs.push_back(std::move(copy));
  }
  ViewportWidth = o->ViewportWidth;
  ViewportHeight = o->ViewportHeight;
  CameraDistance = o->CameraDistance;
  Scale = o->Scale;
  ScaleSet = o->ScaleSet;
  Position = o->Position;
  PositionSet = o->PositionSet;
  Angle = o->Angle;
  Rotation = o->Rotation;
  RotationSet = o->RotationSet;
  RotationPattern = o->RotationPattern;
  Dynamic = o->Dynamic;
  Children = o->Children;
  Random = o->Random;
  return true;
}

bool ReadRange(std::string_view text, TVect& min, TVect& max) {
  // The search starts at index 3, so "(0,0)..(10,5)" splits at index 5 into (0, 0) and (10, 5);
  // each half is read by StrToVect, which raises on a malformed half.
  const size_t dots = text.find("..", 3);
  if (dots == std::string_view::npos) return false;
  min = StrToVect(text.substr(0, dots));
  max = StrToVect(text.substr(dots + 2));
  return true;
}

void TKelMorph::ReadProperty(const std::string& name, const std::string& rawValue) {
  const std::string value(xml::Trim(rawValue));
  TMorphSetting s;
  if (SameTextAscii(name, "Position")) s.Target = kTargetPosition;
  else if (SameTextAscii(name, "Rotation")) s.Target = kTargetRotation;
  else if (SameTextAscii(name, "Scale")) s.Target = kTargetScale;
  else if (SameTextAscii(name, "StartTime")) s.Target = kTargetStartTime;
  else if (SameTextAscii(name, "RotationPattern")) {
    // Only 3D morphs use a rotation pattern; for other morphs the property is ignored.
    if (Dim == 3) {
      RotationPattern.SetRotationPattern(value);
      Rotation = RotationPattern.Result;
      RotationSet = !RotationPattern.Items.empty();
    }
    return;
  } else if (SameTextAscii(name, "ViewportWidth")) {
    // The viewport is kept halved by integer division: 800 gives 400, and 801 also gives 400.
    ViewportWidth = ParseInt(value) / 2;
    return;
  } else if (SameTextAscii(name, "ViewportHeight")) {
    ViewportHeight = ParseInt(value) / 2;
    return;
  } else if (SameTextAscii(name, "CameraDistance")) {
    CameraDistance = StrToFloatStrict(value);
    return;
  } else {
    // Any other name must be "Function.Parameter": "Wave.a1" gives function "Wave" and parameter
    // "a1", and an unknown parameter makes GetParamIdx raise.
    const size_t dot = name.find('.', 1);
    if (dot == std::string::npos || dot == 0)
      throw TKelException("[TKelMorph.AddParamByTag]: <Property> tag \"Name\" attribute has invalid value \"" + name + "\"");
    const std::string funcName = name.substr(0, dot);
    s.FuncIndex = FuncIndex(funcName);
    if (s.FuncIndex < 0)
      throw TKelException("[TKelMorph.AddParamByTag]: <Property> tag \"Name\" attribute value contains unknown Function name \"" +
                          funcName + "\"");
    s.Target = kTargetFuncParam;
    s.ParamIndex = Funcs[static_cast<size_t>(s.FuncIndex)].Func->GetParamIdx(name.substr(dot + 1));
  }
  // The value is tried first as a library morph name, then as a range, then as a fixed vector.
  // Morph and range settings are kept in Dynamic for Init.
  if (TKelMorph* child = MorphLib != nullptr ? MorphLib->Find(value) : nullptr) {
    s.Source = kSourceMorph;
    s.Morph = child;
    bool known = false;
    for (const TChild& c : Children) known = known || c.Morph == child;
    if (!known) Children.push_back({child, {0, 0, 0}});
    Dynamic.push_back(s);
    return;
  }
  if (ReadRange(value, s.Min, s.Max)) {
    s.Source = kSourceRandom;
    Dynamic.push_back(s);
    return;
  }
  s.Min = StrToVect(value);
  // A zero vector is no setting at all (so "Scale 0" leaves the scale alone).
  if (VectLengthSq(s.Min) <= 1e-12f) return;
  // Fixed values are applied now and not stored, so Init does not apply them again.
  ApplySetting(s, s.Min);
}

void TKelMorph::ReadTag(const TKelXMLTag& tag) {
  // Sections are read in file order and any other section is ignored. <Functions> must come before
  // <Properties>, since "Func.Param" names can only find functions already added.
  for (const auto& section : tag.Tags) {
    if (SameTextAscii(section->Name, "Functions")) {
      for (const auto& f : section->Tags) {
        if (!SameTextAscii(f->Name, "Function"))
          throw TKelException("[TKelMorph.AddFuncByTag]: <Functions> tag contains invalid child tag <" + f->Name + ">");
        const TKelParserAttribute* name = f->FindAttribute("Name");
        if (name == nullptr) throw TKelException("[TKelMorph.AddFuncByTag]: <Function> tag has no \"Name\" attribute");
        const TKelParserAttribute* clone = f->FindAttribute("Clone");
        // A function the library lacks or of another Dim adds nothing, and its Weight is
        // then ignored.
        if (!AddFunc(name->Value, clone != nullptr && SameTextAscii(xml::Trim(clone->Value), "true"))) continue;
        // Weight is written through Func, so for a shared (non-cloned) function it changes the
        // library function itself.
        if (const TKelParserAttribute* weight = f->FindAttribute("Weight"))
          Funcs.back().Func->Weight = StrToFloatStrict(weight->Value);
      }
    } else if (SameTextAscii(section->Name, "Properties")) {
      for (const auto& p : section->Tags) {
        if (!SameTextAscii(p->Name, "Property"))
          throw TKelException("[TKelMorph.AddParamByTag]: Morph + \"" + Name() + "\" <Properties> tag contains invalid tag \"" +
                              p->Name + "\"");
        const TKelParserAttribute* name = p->FindAttribute("Name");
        if (name == nullptr) throw TKelException("[TKelMorph.AddParamByTag]: <Property> tag has no \"Name\" attribute");
        ReadProperty(name->Value, p->Text);
      }
    }
  }
}

int32_t AddMorphToLib(TKelMorphLib* library, std::unique_ptr<TKelMorph> morph) {
  if (library == nullptr) throw TKelException("[AddMorphToLib]: Library reference is invalid");
  if (morph == nullptr) throw TKelException("[AddMorphToLib]: Morph reference is invalid");
  // When the name is already present, the given morph is destroyed on return and the library keeps
  // its earlier entry.
  const int32_t existing = library->IndexOf(morph->Name());
  if (existing >= 0) return existing;
  return library->Add(std::move(morph));
}

TKelMorphLib& GlobalMorphsLibrary() {
  // A function-local static, built on the first call; the static flag makes the name be set
  // exactly once.
  static TKelMorphLib library;
  static const bool named = (library.SetName("GlobalMorphsLibrary"), true);
  (void)named;
  return library;
}

std::unique_ptr<TKelMorph> CreateMorphByTag(const TKelXMLTag& tag, TKelMorphFuncLib* funcLib, TKelMorphLib* morphLib) {
  if (!SameTextAscii(tag.Name, "Morph")) return nullptr;
  const TKelParserAttribute* name = tag.FindAttribute("Name");
  if (name == nullptr) throw TKelException("[CreateMorphByTag]: <Morph> tag has no \"Name\" attribute");
  const TKelParserAttribute* dim = tag.FindAttribute("Dim");
  if (dim == nullptr) throw TKelException("[CreateMorphByTag]: <Morph> tag has no \"Dim\" attribute");
  auto morph = std::make_unique<TKelMorph>();
  morph->SetName(name->Value);
  morph->Dim = ParseInt(dim->Value);
  if (morph->Dim < 1 || morph->Dim > 3)
    throw TKelException("[CreateMorphByTag]: Invalid <Morph> tag \"Dim\" attribute value \"" + dim->Value + "\"");
  // The StartTime attribute sets TimeOrigin, not StartTime; StartTime itself comes from a
  // <Property>.
  if (const TKelParserAttribute* start = tag.FindAttribute("StartTime")) morph->TimeOrigin = ParseInt(start->Value);
  // The libraries must be set before ReadTag, which looks functions and child morphs up in them.
  morph->FuncLib = funcLib;
  morph->MorphLib = morphLib;
  morph->ReadTag(tag);
  return morph;
}

}  // namespace zv
