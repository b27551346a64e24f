// TKelInterfaceEngine scripts: queuing the commands a widget's event property holds, and
// running them (modal forms, sounds, properties and the host's handlers).
#include "core/kel_exception.h"
#include "ui/engine/kel_interface_engine.h"

namespace zv {

namespace {

const std::string* Attribute(const TKelXMLTag& command, std::string_view name) {
  const TKelParserAttribute* a = command.FindAttribute(name);
  return a != nullptr ? &a->Value : nullptr;
}

const std::string& Required(const TKelXMLTag& command, std::string_view name) {
  if (const std::string* value = Attribute(command, name)) return *value;
  throw TKelException("[TKelInterfaceEngine.RunScripts] Command \"" + command.Name +
                      "\" needs the attribute \"" + std::string(name) + "\"!");
}

}  // namespace

void TKelInterfaceEngine::AddScript(const std::string& senderName, std::string_view script) {
  if (script.empty()) return;
  TKelXMLTag* entry = Scripts.AddTag("Script");
  entry->AddAttribute("Sender", senderName);
  scriptSender_ = senderName;
  // A ";" outside double quotes ends a command; text after the last ";" is not a command.
  bool outsideQuotes = true;
  std::string command;
  for (char c : script) {
    if (c == '"') outsideQuotes = !outsideQuotes;
    if (c == ';' && outsideQuotes) {
      entry->AddTagByString(command);
      command.clear();
    } else {
      command += c;
    }
  }
}

void TKelInterfaceEngine::ClearScripts() { Scripts.ClearTags(); }

void TKelInterfaceEngine::RunScripts() {
  // The queue is taken out first: a handler may queue scripts or feed input that runs
  // scripts again, and those wait for the next run. A failure drops the taken queue.
  TKelXMLTags queue;
  queue.swap(Scripts.Tags);
  KelGuard("TKelInterfaceEngine.RunScripts", [&] {
    for (const auto& script : queue) {
      for (const auto& command : script->Tags) {
        const std::string& name = command->Name;
        if (name == "PlaySound") {
          const std::string& sound = Required(*command, "Sound");
          if (Graphic != nullptr) Graphic->PlaySound(sound, 100);
        } else if (name == "ShowModal") {
          ShowModal(Required(*command, "Form"));
        } else if (name == "HideModal") {
          if (const std::string* form = Attribute(*command, "Form"))
            HideModal(*form);
          else
            HideTopModal();
        } else if (name == "HideModalList") {
          HideModalList();
        } else if (name == "ChangeModal") {
          const std::string& show = Required(*command, "ShowForm");
          if (const std::string* hide = Attribute(*command, "HideForm"))
            ChangeModal(*hide, show);
          else
            ChangeTopModal(show);
        } else if (name == "ExecMethod") {
          HostMethods.Call(Required(*command, "Method"));
        } else if (name == "SetProp") {
          const std::string& object = Required(*command, "Object");
          const std::string& prop = Required(*command, "Prop");
          const std::string& value = Required(*command, "Value");
          SetObjectProperty(object, prop, value);
        }
        // Other commands are ignored.
      }
    }
  });
}

}  // namespace zv
