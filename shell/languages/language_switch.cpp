// The current language: applying a language file to the interface, the level titles, the
// language screen's buttons and the stored choice.
#include <algorithm>

#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "shell/kel_game_engine.h"
#include "shell/languages/language_files.h"
#include "shell/screens/screens.h"
#include "ui/widgets/choices/kel_radio_button.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

// "enu" is the fallback language. Its button, kFirstLanguageButton, is the interface's own and
// serves as the model for every other language's button.
constexpr const char* kEnglish = "enu";
constexpr const char* kLanguageForm = "WLanguage";
constexpr const char* kFirstLanguageButton = "WLanguage_RBENU";
// Button layout: five buttons below the English one in the first column, 24 apart vertically, with
// columns 200 apart.
constexpr int kButtonsPerColumn = 5;
constexpr int kButtonStep = 24;
constexpr int kColumnStep = 200;

// Only the text's characters are lowered, so `end` must be given in lower case: "FLAG.JPG" matches
// "jpg" but would not match "JPG".
bool EndsWithIgnoringCase(const std::string& text, const char* end) {
  const std::string e(end);
  if (text.size() < e.size()) return false;
  return std::equal(e.begin(), e.end(), text.end() - static_cast<std::ptrdiff_t>(e.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The language screen's button of a language: the form's name, "_RB" and the code in capitals.
std::string LanguageButton(const std::string& code) { return std::string(kLanguageForm) + "_RB" + Upper(code); }

}  // namespace

// The user folder comes first, so ScanLanguageFiles lets a player's file of the same name win. An
// empty folder path is left out.
std::vector<std::filesystem::path> TKelGameEngine::LanguageFolders() const {
  std::vector<std::filesystem::path> folders;
  if (!Folders.User.empty()) folders.push_back(Folders.User / kLanguageFolder);
  if (!Folders.Data.empty()) folders.push_back(Folders.Data / kLanguageFolder);
  return folders;
}

void TKelGameEngine::ReLoadSurfaceByModificators(const std::filesystem::path& file) {
  // A language may bring its own pictures for buttons: a picture property whose file lies
  // beside the language file replaces the interface's picture of that name.
  try {
    TKelParser doc;
    std::string error;
    // A parse failure is thrown, caught below and logged; nothing is changed in that case.
    if (!LoadXmlFile(file, doc, error)) throw std::runtime_error(error);
    const TKelXMLTag* root = doc.FindTag("KelInterface");
    if (root == nullptr) return;
    for (const auto& object : root->Tags) {
      // Only "o" objects with children are looked at, and only those whose Name property names an
      // existing widget.
      if (object->Name != "o" || object->Tags.empty()) continue;
      const TKelXMLTag* nameTag = object->SelectTag("p(n\"Name\")");
      if (nameTag == nullptr || Ui.GetObjectByName(nameTag->Text) == nullptr) continue;
      for (const auto& p : object->Tags) {
        const TKelParserAttribute* n = p->FindAttribute("n");
        if (n == nullptr || (n->Value != "Picture" && n->Value != "MouseOverPicture" &&
                             n->Value != "MouseDownPicture"))
          continue;
        // The text must be a plain file name, and the file must exist beside the language file;
        // otherwise the interface's picture stays.
        if (!IsPlainFileName(p->Text)) continue;
        const std::filesystem::path picture = file.parent_path() / p->Text;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(picture, ec)) continue;
        const std::string current = Ui.GetObjectValue(nameTag->Text, n->Value).AsText();
        // The surface named by the widget's current property value is deleted. The new picture is
        // loaded with its file name as the surface name.
        if (!current.empty()) Surfaces.DeleteSurface(current);
        if (EndsWithIgnoringCase(p->Text, "jpg"))
          Surfaces.LoadJPEGFromFile(p->Text, picture.string());
        else if (EndsWithIgnoringCase(p->Text, "png"))
          Surfaces.LoadPNGFromFile(p->Text, picture.string());
      }
    }
  } catch (const std::exception& e) {
    WriteLog(std::string("Exception error in [ReLoadSurfaceByModificators] ") + e.what());
  }
}

void TKelGameEngine::LoadLevelTitles(const std::string& code) {
  // Without the language's own titles the English ones are shown; without those, the
  // level files' own.
  TLevelTitles titles;
  // For code "deu", "deu_levels.lng" is looked for, ignoring case, in the user folder's "lng" and
  // then the data folder's. When it is absent or fails, "enu_levels.lng" is tried.
  for (const std::string& c : {code, std::string(kEnglish)}) {
    std::optional<std::filesystem::path> file;
    for (const auto& folder : LanguageFolders())
      if (!file) file = FindIgnoringCase(folder, c + "_levels.lng");
    if (!file) continue;
    std::string text, error;
    if (ReadWholeFile(*file, text, &error) && ReadLevelTitles(text, titles, error)) break;
    WriteLog("Error LoadLevelTitles: " + error);
    // A failed read or parse leaves no titles, so the next attempt starts from an empty table.
    titles = {};
  }
  // Every level's title is set, and it is empty when the table lacks the level's file name, so no
  // title from the previous language remains.
  for (auto [episodes, table] : {std::pair{&Game.ClassicEpisodes, &titles.Classic},
                                 std::pair{&Game.StackerEpisodes, &titles.Stacker}})
    for (TEpisod& episode : *episodes)
      for (TEpisodLevel& level : episode.Levels) {
        const auto found = table->find(level.FileName);
        level.Title = found != table->end() ? found->second : std::string();
      }
}

void TKelGameEngine::LoadLanguage() {
  const std::vector<TLanguageFile> files = ScanLanguageFiles(LanguageFolders());
  const TLanguageFile* file = FindLanguage(files, Language);
  // An unknown code becomes English and is stored at once. When English is missing too, no file is
  // applied and the titles are not reloaded.
  if (file == nullptr) {
    Language = kEnglish;
    SaveLanguageToReg();
    file = FindLanguage(files, Language);
  }
  if (file != nullptr) {
    try {
      // The interface's first values come back before the pictures and the file's values are laid
      // over them.
      Ui.RestoreModProps();
      ReLoadSurfaceByModificators(file->Path);
      std::string text;
      std::string error;
      if (!ReadWholeFile(file->Path, text, &error)) throw std::runtime_error(error);
      TMemoryStream stream(text);
      Ui.LoadPropsFromStream(stream);
    } catch (const std::exception& e) {
      WriteLog("Error LoadLanguage: " + file->Path.filename().string() + ": " + e.what());
    }
    LoadLevelTitles(Language);
  }
  // The welcome line speaks the new language at once, also under the options screen.
  if (Screens) Screens->ShowWelcome();
  // For language "fra" this checks "WLanguage_RBFRA"; if no button has that name, nothing changes.
  const std::string button = LanguageButton(Language);
  if (auto* radio = Ui.GetObjectAs<TKelRadioButton>(button)) radio->SetChecked(true);
}

void TKelGameEngine::SaveLanguageToReg() {
  // Without a user folder nothing is stored, and a failed save is only logged.
  if (Folders.User.empty()) return;
  std::string error;
  if (!SaveLanguageSetting(Folders.User / kSettingsFileName, Language, error))
    WriteLog("Exception Error in TKelGameEngine.SaveLanguageToReg. " + error);
}

void TKelGameEngine::BuildLanguageButtons() {
  // Without the English model button, no buttons are built.
  const auto* first = Ui.GetObjectAs<TKelRadioButton>(kFirstLanguageButton);
  if (first == nullptr) return;
  int i = 0;
  for (const TLanguageFile& file : ScanLanguageFiles(LanguageFolders())) {
    if (file.Code == kEnglish) continue;
    const std::string name = LanguageButton(file.Code);
    // A language that already has its button is skipped and not counted, so calling this again
    // adds only new languages.
    if (Ui.GetObjectByName(name) != nullptr) continue;
    // i counts every button placed, including one whose AddObject fails; that button's place then
    // stays empty.
    ++i;
    try {
      Ui.AddObject(name, first->ParentName, "TKelRadioButton");
    } catch (const std::exception& e) {
      WriteLog(std::string("Error BuildLanguageButtons: ") + e.what());
      continue;
    }
    auto* radio = Ui.GetObjectAs<TKelRadioButton>(name);
    if (radio == nullptr) continue;
    radio->SetParent();
    radio->Assign(*first);
    radio->SetChecked(false);
    // Five buttons a column; the sixth starts a second column to the right.
    const bool secondColumn = i > kButtonsPerColumn;
    // With a step of 24, buttons i = 1 to 5 sit 24 to 120 below the English button. For i = 6 the
    // offset is 144 - 144 = 0, level with it and 200 to the right, and i = 7 sits 24 below that.
    radio->SetTop(first->Top() + i * kButtonStep - (secondColumn ? kButtonsPerColumn * kButtonStep + kButtonStep : 0));
    radio->SetLeft(first->Left() + (secondColumn ? kColumnStep : 0));
    // Assign copies the model's caption. Only an empty caption becomes the code in capitals, so
    // "fra" gives "FRA".
    radio->SetCaption(radio->Caption().empty() ? Upper(file.Code) : radio->Caption());
  }
  // The form's children are collected again so the new buttons count among them, since the options
  // and language screens read the form's Children.
  if (auto* form = Ui.GetObjectAs<TKelForm>(first->ParentName)) form->CollectChildren();
  Ui.RealignForms();
}

}  // namespace zv
