// The level's parameters ("WEditorParameters": sliders in their units, the grid's
// transparency, the music's title) and its background ("WLoadBackGround": the game's
// built-in backgrounds, named by the hidden labels WResource_LBack1 to WResource_LBack26).
#include <string>

#include <algorithm>

#include "core/text_helpers.h"
#include "editor/editor_handlers.h"
#include "editor/level_editor.h"
#include "editor/level_parameters.h"
#include "game/catalogues/xml_files.h"
#include "shell/kel_game_engine.h"
#include "ui/widgets/choices/kel_slider.h"
#include "ui/widgets/lists/kel_grid.h"

namespace zv {

namespace {

// The labels WResource_LBack1 to WResource_LBack26 are looked for; a missing label is skipped.
constexpr int32_t kBuiltInBackgrounds = 26;
constexpr const char* kMusicsFile = "musics.xml";

// Each parameter has a slider and a count label; a parameter named "X" uses "WEditorParameters_SX"
// and "WEditorParameters_LXCount".
std::string SliderName(size_t p) { return std::string("WEditorParameters_S") + kLevelParameterNames[p]; }
std::string CountName(size_t p) { return std::string("WEditorParameters_L") + kLevelParameterNames[p] + "Count"; }

// The musics of "musics.xml": title by file and file by title; the first match counts. A
// missing list leaves the music's file name as its title.
std::string MusicLookup(TLevelEditor& e, const std::string& key, bool byFile) {
  std::string text;
  // Each failure returns the key when it looks up by file and an empty string when it looks up by
  // title. A file with no list entry is then shown by its own name, and a title that is not in the
  // list gives no file.
  if (!e.Flow.Host.ReadGameFile(kMusicsFile, text)) return byFile ? key : std::string();
  TKelParser doc;
  std::string error;
  if (!ParseXmlText(text, doc, error)) return byFile ? key : std::string();
  const TKelXMLTag* musics = doc.FindTagDeep("Musics");
  if (musics == nullptr) return byFile ? key : std::string();
  for (const auto& m : musics->Tags) {
    const TKelParserAttribute* match = m->FindAttribute(byFile ? "File" : "Title");
    const TKelParserAttribute* other = m->FindAttribute(byFile ? "Title" : "File");
    // Only an entry with both attributes can match. For example, with byFile set and key "a.ogg",
    // an entry File="a.ogg" Title="Song" gives "Song".
    if (match != nullptr && other != nullptr && match->Value == key) return other->Value;
  }
  return byFile ? key : std::string();
}

void BackToEditor(TLevelEditor& e) {
  e.Game.Game.GameState = kStateLevelEditor;
  e.RebuildBackground();
}

}  // namespace

void TLevelEditor::FillParameters() {
  // The slider and its count label get the same position, so the label shows what the slider shows
  // when the dialog opens.
  const TParameterPositions positions = ParameterPositions(Flow.Level);
  for (size_t p = 0; p < kLevelParameterCount; ++p) {
    if (auto* slider = Game.Ui.GetObjectAs<TKelSlider>(SliderName(p))) {
      slider->SetPositionQuietly(positions[p]);
      slider->Invalidate();
    }
    SetCaption(CountName(p), std::to_string(positions[p]));
  }
  // The ProbShadow slider, its count and its caption are shown only for a Classic level.
  const std::string classic = Mode == kModeClassic ? "True" : "False";
  Flow.SetWidget(SliderName(kParamProbShadow), "Visible", classic);
  Flow.SetWidget(CountName(kParamProbShadow), "Visible", classic);
  Flow.SetWidget("WEditorParameters_LProbShadow", "Visible", classic);
  SetCaption("WEditorParameters_LMusicValue", MusicLookup(*this, Flow.Level.Music, true));
  if (auto* alpha = Game.Ui.GetObjectAs<TKelSlider>("WEditorParameters_SGridAlpha")) {
    alpha->SetPositionQuietly(Game.Options.GridTransparency);
    alpha->Invalidate();
  }
  Game.Game.GameState = kStateModal;
}

void TLevelEditor::ApplyParameters() {
  TParameterPositions positions{};
  // The positions are read from the count labels, not from the sliders. The sliders' _Change
  // handlers keep each label equal to its slider.
  for (size_t p = 0; p < kLevelParameterCount; ++p) positions[p] = ParseInt(Caption(CountName(p)));
  ApplyParameterPositions(Flow.Level, positions);
  const std::string music = MusicLookup(*this, Caption("WEditorParameters_LMusicValue"), false);
  // When the title maps to no file (the title is not in the list, or the list cannot be read), the
  // level keeps its music.
  if (!music.empty()) Flow.Level.Music = music;
  Game.Ui.HideModalList();
  Game.Ui.ShowModal(EditorForm());
  Game.Game.GameState = kStateLevelEditor;
  // The level is marked changed on every OK, even when no value was moved.
  MarkChanged();
  RebuildBackground();
}

void TLevelEditor::ReadBackgrounds() {
  Backgrounds.clear();
  for (int32_t n = 1; n <= kBuiltInBackgrounds; ++n) {
    const std::string label = "WResource_LBack" + std::to_string(n);
    if (Game.Ui.GetObjectByName(label) == nullptr) continue;
    const std::string title = Caption(label);
    // The picture file comes from the label's "BumpMapPicture" property. A label with an empty
    // title or picture gives no background.
    const std::string picture = Game.Ui.GetObjectValue(label, "BumpMapPicture").AsText();
    if (!title.empty() && !picture.empty()) Backgrounds.emplace_back(title, picture);
  }
}

std::string TLevelEditor::BackgroundTitle() const {
  for (const auto& [title, picture] : Backgrounds)
    if (picture == Flow.Level.PictureName) return title;
  // A picture that is not one of the built-in backgrounds is shown by its file name.
  return Flow.Level.PictureName;
}

void TLevelEditor::FillBackgrounds() {
  ReadBackgrounds();
  auto* grid = Game.Ui.GetObjectAs<TKelGrid>("WLoadBackground_GFiles");
  if (grid == nullptr) return;
  grid->ClearRows();
  int32_t row = 0;
  for (const auto& [title, picture] : Backgrounds) {
    Game.Ui.SetObjectProperty("WLoadBackground_GFiles", "AddCells", "Text=\"" + title + "\";");
    // SetPosition runs on every row whose picture matches, so when two titles share a picture the
    // later row ends up selected.
    if (picture == Flow.Level.PictureName) grid->SetPosition(row);
    ++row;
  }
  SetCaption("WLoadBackground_EFileName", BackgroundTitle());
}

// Only the first background with this title is used, and an unknown title changes nothing.
void TLevelEditor::LoadBackground(const std::string& title) {
  for (const auto& [t, picture] : Backgrounds) {
    if (t != title) continue;
    TLevel& level = Flow.Level;
    // The old picture's surface is deleted only when the picture really changes. Choosing the
    // current picture again reloads it without marking the level changed.
    if (picture != level.PictureName) {
      if (!level.PictureName.empty()) Game.Surfaces.DeleteSurface(level.PictureName);
      level.PictureName = picture;
      level.PictureInFolder = 1;
      MarkChanged();
    }
    Flow.Host.LoadPicture(picture);
    const TSurfaceSize size = Game.Surfaces.GetSurfaceSize(picture);
    // The picture's size is read from its surface each time, after LoadPicture has loaded it.
    level.PictureWidth = size.Width;
    level.PictureHeight = size.Height;
    SetCaption(Widget("EBackground"), title);
    return;
  }
}

void RegisterParameterHandlers(TLevelEditor& e) {
  THostMethods& m = e.Game.Ui.HostMethods;
  AddToEditors(m, "BParameters_MouseUp", [&e] { e.FillParameters(); });
  for (size_t p = 0; p < kLevelParameterCount; ++p)
    m.Add(SliderName(p) + "_Change", [&e, p] {
      if (auto* slider = e.Game.Ui.GetObjectAs<TKelSlider>(SliderName(p)))
        e.SetCaption(CountName(p), std::to_string(slider->Position()));
    });
  m.Add("WEditorParameters_SGridAlpha_Change", [&e] {
    if (auto* slider = e.Game.Ui.GetObjectAs<TKelSlider>("WEditorParameters_SGridAlpha"))
      e.Game.Options.GridTransparency = static_cast<uint8_t>(std::clamp(slider->Position(), 0, 255));
  });
  m.Add("WEditorParameters_BOk_MouseUp", [&e] { e.ApplyParameters(); });
  m.Add("WEditorParameters_BCancel_MouseUp", [&e] { BackToEditor(e); });

  // All three buttons fill the list and set the modal state in the same way.
  for (const char* opener : {"WEditor_BSelect_MouseUp", "WEditorStack_BSelect_MouseUp", "WEditorParameters_BOpenBackgroundList_MouseUp"})
    m.Add(opener, [&e] {
      e.FillBackgrounds();
      e.Game.Game.GameState = kStateModal;
    });
  m.Add("WLoadBackground_GFiles_MouseDown", [&e] {
    if (auto* grid = e.Game.Ui.GetObjectAs<TKelGrid>("WLoadBackground_GFiles"))
      if (const std::string t = grid->GetSelectedText(); !t.empty()) e.SetCaption("WLoadBackground_EFileName", t);
  });
  m.Add("WLoadBackground_BLoad_MouseUp", [&e] {
    const std::string title = e.Caption("WLoadBackground_EFileName");
    if (title.empty()) return;
    e.LoadBackground(title);
    // Opened from the parameters, the parameters stay open under it.
    if (!e.Flow.FormShown("WEditorParameters")) BackToEditor(e);
  });
  m.Add("WLoadBackground_BCancel_MouseUp", [&e] {
    // Cancel follows the same rule as Load: opened from the parameters, it leaves them open.
    if (!e.Flow.FormShown("WEditorParameters")) BackToEditor(e);
  });
}

}  // namespace zv
