// Extra title buttons from "AddLogo.xml" and the links they open.
#include "shell/startup/extra_buttons.h"

#include <cctype>
#include <stdexcept>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "game/catalogues/xml_files.h"
#include "platform/desktop_services.h"
#include "shell/kel_game_engine.h"
#include "shell/languages/language_files.h"
#include "shell/startup/game_folders.h"
#include "shell/startup/ini_file.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

constexpr const char* kCaptionFont = "KelUnicode";
constexpr int32_t kCaptionColor = 15780056;
constexpr int32_t kCaptionOverColor = 7919615;

// Compares only the last three characters, ignoring ASCII case, so "logo.PNG" counts as PNG; every
// other name is handed to the JPEG loader.
bool EndsWithPng(const std::string& name) {
  return name.size() >= 3 && SameTextAscii(std::string_view(name).substr(name.size() - 3), "png");
}

// A missing child gives an empty string, which reads the same as an empty one; EnsurePicture then
// turns an empty picture name down.
std::string ChildText(const TKelXMLTag& tag, const char* name) {
  const TKelXMLTag* child = tag.FindTag(name);
  return child == nullptr ? std::string() : child->Text;
}

// A picture of an added button: a surface already loaded, or a file of the game's folders.
bool EnsurePicture(TKelGameEngine& game, const std::string& name) {
  // An empty name never names a picture; a surface already loaded under the name is reused without
  // touching the disk.
  if (name.empty()) return false;
  if (game.Surfaces.IndexOfSurface(name) >= 0) return true;
  // Only a bare file name is looked up, so a name from the XML cannot point into another folder;
  // FindFile then tries the user folder before the data folder.
  if (!IsPlainFileName(name)) return false;
  const auto file = game.Folders.FindFile(name);
  if (!file) return false;
  const bool loaded = EndsWithPng(name) ? game.Surfaces.LoadPNGFromFile(name, file->string())
                                        : game.Surfaces.LoadJPEGFromFile(name, file->string());
  // Only pictures loaded here are recorded in ExtraButtonPictures; a surface that already existed
  // is not added to that list.
  if (loaded) game.ExtraButtonPictures.push_back(name);
  return loaded;
}

void Set(TKelGameEngine& game, const std::string& object, const char* prop, const std::string& value) {
  game.Ui.SetObjectProperty(object, prop, value);
}

void AddButton(TKelGameEngine& game, const TExtraButton& b) {
  // The widget name is the prefix plus the child's number, e.g. Number 3 gives "AddLogo3"; an
  // object already bearing that name is left as it is and nothing on it is set.
  const std::string name = kExtraButtonPrefix + std::to_string(b.Number);
  if (game.Ui.GetObjectByName(name) != nullptr) return;
  game.Ui.AddObject(name, b.Parent, "TKelLabel");
  auto* label = game.Ui.GetObjectAs<TKelInterfaceObject>(name);
  // When AddObject gave no object of that type, no property is set.
  if (label == nullptr) return;
  label->SetParent();
  Set(game, name, "Alpha", "255");
  Set(game, name, "PictureAlpha", "255");
  Set(game, name, "Left", std::to_string(b.X));
  Set(game, name, "Top", std::to_string(b.Y));
  // Whether the main picture loads decides how the size is set and how the caption is laid out
  // below.
  const bool picture = EnsurePicture(game, b.Picture);
  if (picture) {
    Set(game, name, "Picture", b.Picture);
    // A hover or pressed picture that is missing or cannot be loaded falls back to the main
    // picture, so every state shows something.
    const std::string over = EnsurePicture(game, b.PictureMouseOn) ? b.PictureMouseOn : b.Picture;
    const std::string down = EnsurePicture(game, b.PictureMouseDown) ? b.PictureMouseDown : b.Picture;
    Set(game, name, "MouseOverPicture", over);
    Set(game, name, "MouseDownPicture", down);
    // The widget takes the size of its main picture.
    const TSurfaceSize size = game.Surfaces.GetSurfaceSize(b.Picture);
    Set(game, name, "Width", std::to_string(size.Width));
    Set(game, name, "Height", std::to_string(size.Height));
  }
  if (!b.Caption.empty()) {
    Set(game, name, "FontName", kCaptionFont);
    Set(game, name, "Caption", b.Caption);
    if (picture) {
      // Centred on its picture, which gives the size.
      Set(game, name, "AutoSize", "asPicture");
      Set(game, name, "Alignment", "taCenter");
      Set(game, name, "Layout", "tlCenter");
    } else if (const TKelFont* font = game.Fonts.FindFont(kCaptionFont)) {
      // A caption alone is as wide as the caption and as high as the font.
      Set(game, name, "Width", std::to_string(font->TextWidth(Utf8ToWide(b.Caption))));
      // When the caption font is not found, neither Width nor Height is set for a caption without
      // a picture.
      Set(game, name, "Height", std::to_string(font->Height));
    }
  }
  // Without colours of its own a caption is the cream of the dialogs' text, lit gold under
  // the mouse (a widget made here gets none of the interface file's defaults).
  Set(game, name, "Color", std::to_string(b.HasCaptionColor ? b.CaptionColor : kCaptionColor));
  // Each colour is used only when its attribute was present, so an explicit 0 from the file is
  // kept rather than replaced by the default.
  Set(game, name, "MouseOverColor", std::to_string(b.HasMouseOverColor ? b.MouseOverColor : kCaptionOverColor));
  // Only buttons with a URL get the mouse-up script; AddLogoMouseUp finds the link again from the
  // sender's name.
  if (b.HasUrl) Set(game, name, "OnMouseUp", "ExecMethod Method=\"AddLogoMouseUp\";");
  Set(game, name, "Visible", "True");
  // When the parent is a TKelForm, it collects its children again after the label is added and
  // shown.
  if (auto* form = game.Ui.GetObjectAs<TKelForm>(b.Parent)) form->CollectChildren();
}

}  // namespace

bool ReadExtraButtons(std::string_view text, TExtraButtonsFile& file, std::string& error) {
  // The output is reset first, so a failed parse leaves no buttons and Children at 0.
  file = {};
  TKelParser doc;
  if (!ParseXmlText(text, doc, error)) return false;
  if (doc.Tags.empty()) {
    error = "no element";
    return false;
  }
  // Only the first top-level element is the root; any later top-level elements are ignored.
  const TKelXMLTag& root = *doc.Tags.front();
  // Children counts every child of the root, Logo or not, so a link list of this size can be
  // indexed by each button's Number.
  file.Children = root.Tags.size();
  for (size_t n = 0; n < root.Tags.size(); ++n) {
    const TKelXMLTag& child = *root.Tags[n];
    // n counts all children. For example, a root holding a comment element, then two Logo
    // children, gives the buttons numbers 1 and 2 and Children 3.
    if (child.Name != "Logo") continue;
    const TKelXMLTag* position = child.FindTag("Position");
    const TKelXMLTag* parent = child.FindTag("Parent");
    if (position == nullptr || parent == nullptr || position->FindAttribute("x") == nullptr ||
        position->FindAttribute("y") == nullptr)
      continue;
    TExtraButton b;
    b.Number = static_cast<int32_t>(n);
    b.Parent = parent->Text;
    b.X = ParseInt(position->FindAttribute("x")->Value);
    b.Y = ParseInt(position->FindAttribute("y")->Value);
    b.Picture = ChildText(child, "Picture");
    b.PictureMouseOn = ChildText(child, "PictureMouseOn");
    b.PictureMouseDown = ChildText(child, "PictureMouseDown");
    b.Caption = ChildText(child, "Caption");
    if (const TKelXMLTag* color = child.FindTag("Color")) {
      if (const auto* a = color->FindAttribute("Caption")) {
        b.HasCaptionColor = true;
        b.CaptionColor = ParseInt(a->Value);
      }
      if (const auto* a = color->FindAttribute("MouseOverCaption")) {
        b.HasMouseOverColor = true;
        b.MouseOverColor = ParseInt(a->Value);
      }
    }
    if (const TKelXMLTag* url = child.FindTag("URL")) {
      b.HasUrl = true;
      b.Url = url->Text;
      const auto* source = url->FindAttribute("Source");
      // The stored-value form is chosen only when Source is exactly "registry", compared with its
      // case.
      b.UrlFromRegistry = source != nullptr && source->Value == "registry";
    }
    file.Buttons.push_back(std::move(b));
  }
  return true;
}

std::string ReadStoredLink(const std::filesystem::path& settingsFile, std::string_view text) {
  // Example: for "HKCU\Game\Links.Home", the part after the first backslash is "Game\Links.Home";
  // split at its first full stop, that gives section "Game\Links" and key "Home".
  const size_t slash = text.find('\\');
  if (slash == std::string_view::npos) return {};
  const std::string_view rest = text.substr(slash + 1);
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return {};
  std::string settings;
  // An unreadable settings file gives an empty link, the same as a missing key.
  if (!ReadWholeFile(settingsFile, settings)) return {};
  return TIniFile(settings).ReadString(rest.substr(0, dot), rest.substr(dot + 1), "");
}

std::string ResolveLink(const std::string& link, const std::vector<std::filesystem::path>& folders) {
  if (link.empty()) return {};
  // A scheme: letters, digits, "+", "-" or "." before "://" or "mailto:".
  const size_t colon = link.find(':');
  // colon > 1 keeps a one-letter prefix such as the "C" of "C:\x" from counting as a scheme; such
  // a name goes on to SafeRelativePath, which turns drive letters down.
  if (colon != std::string::npos && colon > 1) {
    bool scheme = true;
    for (size_t i = 0; i < colon; ++i) {
      const char c = link[i];
      scheme = scheme && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
    }
    // A file address would open any file of the computer: files are named by their path
    // inside the game's folders instead, and found there below.
    if (scheme) return SameTextAscii(std::string_view(link).substr(0, colon), "file") ? std::string() : link;
  }
  // A link with a colon but other characters before it, such as "a/b:c", falls through to here and
  // is looked up as a relative path.
  const auto relative = SafeRelativePath(link);
  if (!relative) return {};
  for (const auto& folder : folders) {
    // An empty folder, such as a user folder that could not be found, is skipped rather than
    // searched from the current directory.
    if (folder.empty()) continue;
    if (const auto found = FindIgnoringCase(folder, *relative)) return "file://" + found->string();
  }
  return {};
}

void LoadAdditionalButtons(TKelGameEngine& game) {
  // Links are cleared before the file is looked for, so a later load without the file leaves no
  // old link behind.
  game.ExtraButtonUrls.clear();
  const auto path = game.Folders.FindFile(kExtraButtonsFile);
  if (!path) return;
  try {
    std::string text, error;
    // A read or parse failure is thrown and caught at the end, so it is only logged and the game
    // carries on with no buttons.
    if (!ReadWholeFile(*path, text, &error)) throw std::runtime_error(error);
    TExtraButtonsFile file;
    if (!ReadExtraButtons(text, file, error)) {
      if (error == "no element") throw std::runtime_error(path->string() + "XML file does not has tags!");
      throw std::runtime_error(path->filename().string() + ": " + error);
    }
    // One empty slot per root child, so a child that is not a button, or a button skipped below,
    // leaves an empty link at its number.
    game.ExtraButtonUrls.assign(file.Children, std::string());
    const std::filesystem::path settings = game.Folders.User / kSettingsFileName;
    for (const TExtraButton& b : file.Buttons) {
      // A button whose form does not exist is left out; the others keep their numbers.
      if (game.Ui.GetObjectAs<TKelForm>(b.Parent) == nullptr) continue;
      AddButton(game, b);
      if (b.HasUrl)
        game.ExtraButtonUrls[static_cast<size_t>(b.Number)] =
            b.UrlFromRegistry ? ReadStoredLink(settings, b.Url) : b.Url;
    }
    // The forms are realigned once, after all the buttons have been added.
    game.Ui.RealignForms();
  } catch (const std::exception& e) {
    game.WriteLog(std::string("Exception error in TKelGameEngine.LoadAdditionalButtons! ") + e.what());
  }
}

void AddLogoMouseUp(TKelGameEngine& game) {
  const std::string& sender = game.Ui.ScriptSenderName();
  const std::string prefix = kExtraButtonPrefix;
  int32_t n = -1;
  // The sender must be longer than the prefix, so "AddLogo" alone leaves n at -1.
  if (sender.size() > prefix.size() && sender.compare(0, prefix.size(), prefix) == 0) {
    const std::string digits = sender.substr(prefix.size());
    // Only up to three plain digits are accepted, keeping n below 1000, e.g. "AddLogo12" gives 12
    // and "AddLogo1x" gives -1.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 3) n = ParseInt(digits);
  }
  // A number outside the link list, or a sender that is not an added button, opens nothing.
  if (n < 0 || static_cast<size_t>(n) >= game.ExtraButtonUrls.size()) return;
  // The link is resolved at click time, against the user folder before the data folder.
  const std::string link = ResolveLink(game.ExtraButtonUrls[static_cast<size_t>(n)], {game.Folders.User, game.Folders.Data});
  if (link.empty()) return;
  // A headless run only says what it would open.
  if (game.Headless) {
    game.WriteLog("Open link " + link);
    return;
  }
  std::string error;
  if (platform::OpenUrl(link, &error))
    game.WriteLog("Open link " + link);
  else
    game.WriteLog("Error AddLogoMouseUp: cannot open " + link + ": " + error);
}

}  // namespace zv
