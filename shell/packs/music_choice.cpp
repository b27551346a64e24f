// The music of a level: "musics.xml" names the game's music by title, and "WLoadMusic" lists
// the titles for the level editor's parameters, plays one to listen to, and gives the chosen
// title back to "WEditorParameters_LMusicValue".
#include "game/catalogues/xml_files.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "shell/screens/screens.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

constexpr const char* kMusicsFile = "musics.xml";
constexpr const char* kGrid = "WLoadMusic_GFiles";
constexpr const char* kField = "WLoadMusic_EFileName";

std::string FieldText(TScreenFlow& flow) {
  if (flow.Game.Ui.GetObjectByName(kField) == nullptr) return {};
  return flow.Game.Ui.GetObjectValue(kField, "Caption").AsText();
}

// A title as a grid entry: the quotes that would end it early are left out.
std::string GridEntry(const std::string& title) {
  std::string text;
  for (char c : title)
    if (c != '"') text += c;
  return "Text=\"" + text + "\";";
}

}  // namespace

bool ReadMusicsText(std::string_view text, std::vector<TMusicChoice>& out, std::string& error) {
  out.clear();
  TKelParser doc;
  if (!ParseXmlText(text, doc, error)) return false;
  const TKelXMLTag* musics = FindElement(doc, "Musics");
  if (musics == nullptr) return true;
  for (const auto& child : musics->Tags) {
    const TKelParserAttribute* file = child->FindAttribute("File");
    const TKelParserAttribute* title = child->FindAttribute("Title");
    if (file && title && !file->Value.empty() && !title->Value.empty()) out.push_back({file->Value, title->Value});
  }
  return true;
}

std::vector<TMusicChoice> LoadMusics(TScreenFlow& flow) {
  std::vector<TMusicChoice> musics;
  std::string text, error;
  if (!flow.Host.ReadGameFile(kMusicsFile, text)) {
    flow.Game.WriteLog(std::string("LoadMusics: ") + kMusicsFile + " is missing");
  } else if (!ReadMusicsText(text, musics, error)) {
    flow.Game.WriteLog(std::string("Error LoadMusics: ") + kMusicsFile + ": " + error);
  }
  return musics;
}

std::string MusicTitleOfFile(const std::vector<TMusicChoice>& musics, std::string_view file) {
  for (const TMusicChoice& m : musics)
    if (m.File == file) return m.Title;
  return {};
}

std::string MusicFileOfTitle(const std::vector<TMusicChoice>& musics, std::string_view title) {
  for (const TMusicChoice& m : musics)
    if (m.Title == title) return m.File;
  return {};
}

void FillMusicList(TScreenFlow& flow, const std::string& currentFile) {
  auto* grid = flow.Game.Ui.GetObjectAs<TKelGrid>(kGrid);
  if (grid == nullptr) return;
  const std::vector<TMusicChoice> musics = LoadMusics(flow);
  grid->ClearRows();
  std::string entries;
  int32_t selected = -1;
  for (size_t i = 0; i < musics.size(); ++i) {
    entries += GridEntry(musics[i].Title);
    if (musics[i].File == currentFile) selected = static_cast<int32_t>(i);
  }
  if (!entries.empty()) flow.SetWidget(kGrid, "AddCells", entries);
  if (selected >= 0) grid->SetPosition(selected);
  // Writing the grid's position leaves its scroll bar where it was: it is moved here, quietly.
  if (TKelSlider* slider = grid->LinkedSlider()) slider->SetPositionQuietly(grid->Position());
  flow.SetWidget(kField, "Caption", MusicTitleOfFile(musics, currentFile));
  flow.Game.Ui.ShowModal("WLoadMusic");
}

void RegisterMusicChoiceHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  // The level editor's parameters: the list opens on the music they show (by title), else on
  // the level's own.
  m.Add("WEditorParameters_BSelect_MouseUp", [&flow] {
    flow.Guard("WEditorParameters_BSelect_MouseUp", [&] {
      std::string shown;
      if (flow.Game.Ui.GetObjectByName("WEditorParameters_LMusicValue") != nullptr)
        shown = flow.Game.Ui.GetObjectValue("WEditorParameters_LMusicValue", "Caption").AsText();
      const std::string file = MusicFileOfTitle(LoadMusics(flow), shown);
      FillMusicList(flow, file.empty() ? flow.Level.Music : file);
    });
  });
  m.Add("WLoadMusic_GFiles_MouseDown", [&flow] {
    flow.Guard("WLoadMusic_GFiles_MouseDown", [&] {
      if (const auto* grid = flow.Game.Ui.GetObjectAs<TKelGrid>(kGrid))
        flow.SetWidget(kField, "Caption", grid->GetSelectedText());
    });
  });
  m.Add("WLoadMusic_BPlay_MouseUp", [&flow] {
    flow.Guard("WLoadMusic_BPlay_MouseUp", [&] {
      const std::string file = MusicFileOfTitle(LoadMusics(flow), FieldText(flow));
      if (!file.empty()) flow.Host.PlayMusic(file);
    });
  });
  m.Add("WLoadMusic_BStop_MouseUp", [&flow] { flow.Host.StopMusic(); });
  m.Add("WLoadMusic_BOk_MouseUp", [&flow] {
    flow.Guard("WLoadMusic_BOk_MouseUp", [&] {
      flow.SetWidget("WEditorParameters_LMusicValue", "Caption", FieldText(flow));
      flow.HideForm("WLoadMusic");
    });
  });
  m.Add("WLoadMusic_BCancel_MouseUp", [&flow] { flow.HideForm("WLoadMusic"); });
}

}  // namespace zv
