// TKelInterfaceEngine: owns every widget. It builds them from the interface description,
// applies overlay files (language files) while saving the values they replace, keeps the
// stack of shown top-level forms (ModalList), routes input to the top form, runs the script
// language of the widgets' event properties, draws the shown forms bottom to top and
// reports which screen rectangles changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/memory_stream.h"
#include "core/geometry_types.h"
#include "core/kel_object.h"
#include "core/xml/xml.h"
#include "ui/drawing/kel_graphic.h"
#include "ui/engine/host_methods.h"
#include "ui/engine/kel_clipboard.h"
#include "ui/engine/kel_input.h"

namespace zv {

class TKelFocusedObject;
class TKelFontEngine;
class TKelForm;
class TKelInterfaceObject;

// The engine's State while the loader sets properties.
inline constexpr std::string_view kReadingState = "osReadingState";

class TKelInterfaceEngine : public TKelEngine {
public:
  // Registers the widget classes; an empty engine on an 800 x 600 screen.
  TKelInterfaceEngine();
  ~TKelInterfaceEngine() override;

  // Set by the host before loading (none of them owned).
  IKelGraphic* Graphic = nullptr;
  TKelFontEngine* FontEngine = nullptr;
  TFileFolder* InterfaceFolder = nullptr;
  // The handlers "ExecMethod" reaches.
  THostMethods HostMethods;
  // The desktop's clipboard (not owned); without one the engine's own is used.
  IKelClipboard* Clipboard = nullptr;
  IKelClipboard& TextClipboard() { return Clipboard != nullptr ? *Clipboard : ownClipboard_; }

  int32_t ScreenWidth = 800;
  int32_t ScreenHeight = 600;
  // Opaque rectangles of the visible modal forms, rebuilt by every Draw.
  TRects OpaqueRects;
  // The bump layer must be rebuilt before the next draw.
  bool BumpDirty = false;
  // The interface file as read; overlay files are read into it too.
  TKelParser Document;
  // kReadingState while the loader sets properties, empty otherwise.
  std::string State;
  // The script queue: one "Script" child per fired script (attribute "Sender"), one child
  // per command.
  TKelXMLTag Scripts{"Scripts"};
  // One "ModProp" child per saved property value (attributes "Object" and "Prop", the value
  // as text).
  TKelXMLTag ModProps{"ModProps"};

  // ---- Loading (interface_loader.cpp) ----------------------------------------------------
  // Loads an interface file and adds its widgets (the engine is not cleared first).
  // Failure: "Exception error in [TKelInterfaceEngine.LoadFromStream]".
  void LoadFromStream(TMemoryStream& stream);
  // Reads an overlay file (the interface file's format) and sets its properties on the
  // objects that exist, saving each value it replaces the first time.
  void LoadPropsFromFile(const std::filesystem::path& fileName);
  void LoadPropsFromStream(TMemoryStream& stream);
  // Sets every saved value again; the records stay.
  void RestoreModProps();
  // Saves a value unless one is saved for that object and property; true when it saved.
  bool AddModProp(const std::string& object, const std::string& prop, const std::string& value);

  // ---- Modal list (interface_modal.cpp) ----------------------------------------------------
  const std::vector<TKelForm*>& ModalList() const { return modalList_; }
  void ShowModal(const std::string& name);
  void HideModal(const std::string& name);
  void HideTopModal();
  void HideModalList();
  void ChangeModal(const std::string& hide, const std::string& show);
  void ChangeTopModal(const std::string& show);
  TKelForm* TopModal() const;
  // True when a form of that name is shown; otherwise also reports
  // "... [Name:{name}] not present in ModalList!" to the player and the log.
  bool IsInModalList(const std::string& name);

  // ---- Input (interface_engine.cpp): to the top form only, then RunScripts ------------------
  void KeyDown(int32_t& key, TShiftState shift);
  void KeyPress(char16_t& key);
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void MouseMove(TShiftState shift, int32_t x, int32_t y);
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void MouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mouse, bool& handled);

  // ---- Scripts (interface_scripts.cpp) -----------------------------------------------------
  // Queues a script fired by the widget of that name.
  void AddScript(const std::string& senderName, std::string_view script);
  // Runs and empties the queue. Scripts queued while it runs (by host handlers) wait for the
  // next run. A failing command ends the run; the queue is dropped either way.
  // Failure: "Exception error in [TKelInterfaceEngine.RunScripts]".
  void RunScripts();
  void ClearScripts();
  // The widget whose script was queued last (looked up by name: it may have been deleted).
  TKelObject* ScriptSender() const { return GetObjectByName(scriptSender_); }
  const std::string& ScriptSenderName() const { return scriptSender_; }

  // ---- Frame (interface_frame.cpp) ---------------------------------------------------------
  void Draw();
  void Tick(uint32_t time);
  // Rectangles (X, Y, X + width, Y + height) that changed since the last draw.
  void CollectRedrawRects(TRects& list) const;
  // Rectangles of everything shown.
  void CollectAllRects(TRects& list) const;
  void UpdateScreenSize();
  // Realign of every object whose class is exactly TKelForm.
  void RealignForms();

  // Picture names of all forms, each once, in first-seen order, joined by CR LF.
  std::string GetPictureList() const;
  std::string GetInfo() const;
  // An archive entry of InterfaceFolder, positioned at 0; none when the entry is missing or
  // no archive is set (the latter also logs
  // "Exception error in KelInterfaceEngine. Variable InterfaceFolder not assignment!").
  std::optional<TMemoryStream> GetStreamFromFolder(const std::string& name);

  // Destroys every widget and empties Scripts, ModProps and ModalList.
  void Clear() override;

  // A widget is being destroyed: the forms' children lists and drag records forget it.
  void WidgetGone(const TKelInterfaceObject* widget);
  // A focusable widget is being destroyed: the forms' focus lists forget it.
  void FocusableGone(const TKelFocusedObject* widget);
  // A form is being destroyed: it leaves ModalList.
  void FormGone(const TKelForm* form);

protected:
  // A child: deleted, its form collects its children again, the labels it named resolve
  // their sources again. A top-level form: its children first, then the form, which also
  // leaves ModalList.
  void DoDeleteObject(const std::string& name) override;

private:
  // Loader steps (interface_loader.cpp).
  void CreateInterfaceObjects();
  void SetPropByTag(bool saveReplaced);
  void ApplyDefaultLine(const std::string& line);

  // Calls fn on the top form inside the operation's failure wrapping, then RunScripts.
  template <class Fn>
  void RouteToTop(const char* where, Fn&& fn);

  void DeleteWithChildren(TKelInterfaceObject* widget, int depth);

  std::vector<TKelForm*> modalList_;
  TMemoryClipboard ownClipboard_;
  std::string scriptSender_;
  std::string versionLine_;
};

// Splits a DefLine "ClassName;PropertyName;Value" at its first two ";": the first two parts
// trimmed, the rest unchanged. Fewer than two ";" logs
// "[TKelInterfaceEngine.DefLinePars] \";\" not found!" and gives nothing.
std::vector<std::string> DefLinePars(std::string_view line);

}  // namespace zv
