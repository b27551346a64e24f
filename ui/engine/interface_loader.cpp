// TKelInterfaceEngine loading: the interface file's checks and widget creation, the
// defaults element, setting properties from the document, and overlay files with the
// values they replace.
#include <algorithm>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/text_helpers.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/engine/kel_interface_engine.h"
#include "ui/fonts/ui_text.h"

namespace zv {

namespace {

// The class of the element that holds defaults lines instead of describing a widget.
constexpr std::string_view kDefaultsClass = "TKelDefaults";

std::string CreateMessage(std::string_view text) {
  return "[TKelInterfaceEngine.CreateInterfaceObjects] " + std::string(text);
}
// ClassMessage("TKelButton", "x") gives "[TKelInterfaceEngine.CreateInterfaceObjects]
// [ClassName:TKelButton] x".
std::string ClassMessage(const std::string& cls, std::string_view text) {
  return CreateMessage("[ClassName:" + cls + "] " + std::string(text));
}

// The value of an element's first attribute when it has that name.
const std::string* FirstAttribute(const TKelXMLTag& tag, std::string_view name) {
  // Only the first attribute is looked at; the pointer points into the tag.
  const TKelParserAttribute* a = tag.GetAttribute(0);
  return a != nullptr && a->Name == name ? &a->Value : nullptr;
}

bool IsDefaults(const TKelXMLTag& element) {
  const std::string* cls = FirstAttribute(element, "c");
  return element.Name == "o" && cls != nullptr && *cls == kDefaultsClass;
}

// Clears the reading state however the property pass ends.
struct TReadingState {
  // State reads as kReadingState while this lives; the destructor clears it even when the pass
  // ends with an exception.
  explicit TReadingState(std::string& state) : State(state) { State = std::string(kReadingState); }
  ~TReadingState() { State.clear(); }
  std::string& State;
};

}  // namespace

// Splits at the first two semicolons: "TKelButton;Font;Arial;12" gives "TKelButton", "Font" and
// "Arial;12". The first two parts go through TrimControls, the value stays as written. With fewer
// than two semicolons it logs and gives an empty list.
std::vector<std::string> DefLinePars(std::string_view line) {
  const size_t first = line.find(';');
  const size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
  if (second == std::string_view::npos) {
    KelLog().Log("[TKelInterfaceEngine.DefLinePars] \";\" not found!");
    return {};
  }
  return {std::string(TrimControls(line.substr(0, first))),
          std::string(TrimControls(line.substr(first + 1, second - first - 1))),
          std::string(line.substr(second + 1))};
}

// Every top-level element whose first attribute c names the class and that has subtags gets a "p"
// element with n set to the property. An element that already has that property keeps its own
// value.
void TKelInterfaceEngine::ApplyDefaultLine(const std::string& line) {
  const std::vector<std::string> parts = DefLinePars(line);
  if (parts.size() != 3) {
    KelLog().Log("[TKelInterfaceEngine.ApplyDefaultLine] DefLine does not have 3 parameters!");
    return;
  }
  TKelXMLTag* root = Document.GetTag(0);
  if (root == nullptr) return;
  for (const auto& element : root->Tags) {
    const std::string* cls = FirstAttribute(*element, "c");
    if (cls == nullptr || *cls != parts[0] || element->Tags.empty()) continue;
    const bool named = std::any_of(element->Tags.begin(), element->Tags.end(), [&](const auto& p) {
      const std::string* n = FirstAttribute(*p, "n");
      return n != nullptr && *n == parts[1];
    });
    if (named) continue;
    element->AddTag("p", parts[2])->AddAttribute("n", parts[1]);
  }
}

void TKelInterfaceEngine::CreateInterfaceObjects() {
  try {
    TKelXMLTag* root = Document.GetTag(0);
    if (root == nullptr) throw TKelException(CreateMessage("XML file does not has tags!"));
    // A root without elements loads nothing and raises no error, whatever the root is named.
    if (root->Tags.empty()) return;
    if (root->Name != "KelInterface")
      throw TKelException(CreateMessage("XML file does not has \"KelInterface\" tag!"));
    // Defaults lines add "p" elements to later elements (and to this list's elements), so
    // the walk goes by index.
    for (size_t i = 0; i < root->Tags.size(); ++i) {
      const TKelXMLTag& element = *root->Tags[i];
      if (element.Name != "o")
        throw TKelException(CreateMessage("KelInterface XML file contains wrong tag!"));
      // Exactly one attribute, and it must be "c".
      if (element.Attributes.size() != 1)
        throw TKelException(CreateMessage("Tag <o> has wrong number of attributes!"));
      if (element.Attributes[0]->Name != "c")
        throw TKelException(CreateMessage("Tag <o> does not has \"c\" attribute!"));
      const std::string cls = element.Attributes[0]->Value;
      if (element.Tags.empty()) throw TKelException(CreateMessage("Tag <o> does not has subtags!"));
      const bool defaults = cls == kDefaultsClass;
      const std::string* name = nullptr;
      const std::string* parentName = nullptr;
      std::vector<std::string> lines;
      for (const auto& p : element.Tags) {
        if (p->Name != "p") throw TKelException(ClassMessage(cls, "Tag <o> contains wrong subtag!"));
        if (p->Attributes.size() != 1)
          throw TKelException(ClassMessage(cls, "Tag <p> has wrong number of attributes!"));
        if (p->Attributes[0]->Name != "n")
          throw TKelException(ClassMessage(cls, "Tag <p> does not has \"n\" attribute!"));
        const std::string& n = p->Attributes[0]->Value;
        // In the defaults element every "p" must be a DefLine; anything else stops the load.
        if (defaults) {
          if (n != "DefLine")
            throw TKelException(ClassMessage(cls, "Tag <p> has wrong \"n\" attribute value!"));
          // Lines are copied and applied only after this element's subtags are walked, because
          // applying them adds subtags to elements.
          lines.push_back(p->Text);
        } else if (n == "Name" && name == nullptr) {
          name = &p->Text;
        } else if (n == "ParentName" && parentName == nullptr) {
          parentName = &p->Text;
        }
      }
      if (defaults) {
        // Applied in order; since a property already present is skipped, with two lines for
        // TKelButton;Color the first one wins.
        for (const std::string& line : lines) ApplyDefaultLine(line);
        continue;
      }
      // Both are required; without them the throw ends the whole load, keeping the widgets created
      // before.
      if (name == nullptr || name->empty() || parentName == nullptr || parentName->empty())
        throw TKelException(
            ClassMessage(cls, "Attribute <n> does not has Name: \"ParentName\" or \"Name\"!"));
      try {
        // A negative index means the class is not registered: the element is logged and skipped.
        if (AddObject(*name, *parentName, cls) < 0)
          KelLog().Log(ClassMessage(cls, "Class is not registered: object \"" + *name + "\" is not created!"));
      } catch (const TKelException&) {
        // A duplicate name is in the log already; the other widgets still load.
      }
    }
  } catch (const TKelException&) {
    // The message is in the log; what was created so far is kept.
  }
}

// For each element, its object is found through its "Name" property and every "p" is set from its
// text in document order. With saveReplaced, each old value is recorded first so that
// RestoreModProps can bring it back.
void TKelInterfaceEngine::SetPropByTag(bool saveReplaced) {
  const TKelXMLTag* root = Document.GetTag(0);
  if (root == nullptr) return;
  KelGuard("TKelInterfaceEngine.SetPropByTag", [&] {
    for (const auto& element : root->Tags) {
      // The defaults element names no object; it was applied while creating.
      if (element->Tags.empty() || IsDefaults(*element)) continue;
      for (const auto& p : element->Tags)
        if (p->Name != "p" || FirstAttribute(*p, "n") == nullptr || p->Attributes.size() != 1) return;
      std::string objectName;
      bool hasName = false;
      for (const auto& p : element->Tags) {
        // Matched with exact case; "Name" is also among the properties set below.
        if (p->Attributes[0]->Value == "Name") {
          objectName = p->Text;
          hasName = true;
          break;
        }
      }
      if (!hasName) continue;
      TKelObject* object = Object(GetObjectIndexByName(objectName));
      if (object == nullptr) continue;
      for (const auto& p : element->Tags) {
        const std::string& prop = p->Attributes[0]->Value;
        try {
          // Name is not recorded. AddModProp keeps only the first record, so after two overlays it
          // holds the value from before the first.
          if (saveReplaced && prop != "Name")
            AddModProp(objectName, prop, GetPropValue(*object, prop).AsText());
          SetPropText(*object, prop, p->Text);
        } catch (const std::exception& e) {
          // Messages of exceptions other than TKelException are logged first; every failure is
          // then shown with its object, property and value, and the loop goes on.
          if (dynamic_cast<const TKelException*>(&e) == nullptr) KelLog().Log(e.what());
          KelLog().LogAndShow("Exception error in [TKelInterfaceEngine.SetPropByTag] [Name:" +
                              objectName + "] [Property:" + prop + "] [Value:" + p->Text + "]");
        }
      }
    }
  });
}

void TKelInterfaceEngine::LoadFromStream(TMemoryStream& stream) {
  KelGuard("TKelInterfaceEngine.LoadFromStream", [&] {
    Document.LoadFromStream(stream);
    if (const TKelXMLTag* root = Document.GetTag(0))
      if (const TKelParserAttribute* version = root->FindAttribute("Version"))
        versionLine_ = "KelInterafce XML file: V" + version->Value;
    // The screen size is read before creation and properties, so that forms lay out against it.
    UpdateScreenSize();
    CreateInterfaceObjects();
    // Parents are set before forms collect their children.
    SetParents();
    for (const auto& object : Objects())
      if (auto* form = dynamic_cast<TKelForm*>(object.get())) form->CollectChildren();
    {
      TReadingState reading(State);
      SetPropByTag(false);
    }
    // Focus lists are built only after the properties are set.
    for (const auto& object : Objects())
      if (auto* form = dynamic_cast<TKelForm*>(object.get())) form->BuildFocusList();
    // Cleared so that the first frame does not count every widget as changed.
    for (const auto& object : Objects()) {
      if (auto* widget = dynamic_cast<TKelInterfaceObject*>(object.get())) {
        widget->Dirty = false;
        widget->OldRect = TRect{};
      }
    }
  });
}

void TKelInterfaceEngine::LoadPropsFromFile(const std::filesystem::path& fileName) {
  KelGuard("TKelInterfaceEngine.LoadPropsFromFile", [&] {
    // Document is replaced by the overlay; the interface's own document is not kept.
    Document.LoadFromFile(fileName);
    SetPropByTag(true);
  });
}

void TKelInterfaceEngine::LoadPropsFromStream(TMemoryStream& stream) {
  KelGuard("TKelInterfaceEngine.LoadPropsFromStream", [&] {
    Document.LoadFromStream(stream);
    SetPropByTag(true);
  });
}

// Matches the object with exact case and the property ignoring ASCII case; an existing record is
// left as it is and false is returned.
bool TKelInterfaceEngine::AddModProp(const std::string& object, const std::string& prop,
                                     const std::string& value) {
  for (const auto& record : ModProps.Tags) {
    const TKelParserAttribute* o = record->FindAttribute("Object");
    const TKelParserAttribute* p = record->FindAttribute("Prop");
    if (o != nullptr && p != nullptr && o->Value == object && SameTextAscii(p->Value, prop)) return false;
  }
  TKelXMLTag* record = ModProps.AddTag("ModProp", value);
  record->AddAttribute("Object", object);
  record->AddAttribute("Prop", prop);
  return true;
}

// Records stay in ModProps, so a restore can be repeated; records whose object no longer exists
// are never matched.
void TKelInterfaceEngine::RestoreModProps() {
  KelGuard("TKelInterfaceEngine.RestoreModProps", [&] {
    for (const auto& object : Objects()) {
      const std::string name = object->Name();
      for (const auto& record : ModProps.Tags) {
        const TKelParserAttribute* o = record->FindAttribute("Object");
        const TKelParserAttribute* p = record->FindAttribute("Prop");
        if (o == nullptr || p == nullptr || o->Value != name) continue;
        try {
          SetPropText(*object, p->Value, record->Text);
        } catch (const std::exception& e) {
          // One value that no longer fits must not keep the others from coming back.
          KelLog().Log(KelErrorMessage("TKelInterfaceEngine.RestoreModProps",
                                       "[Name:" + name + "] [Property:" + p->Value + "] " + e.what()));
        }
      }
    }
  });
}

}  // namespace zv
