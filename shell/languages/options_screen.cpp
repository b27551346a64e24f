// The options screen and the language screen: their handlers, entered by name for the
// interface's scripts.
#include <algorithm>
#include <memory>

#include "core/text_helpers.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/frame/redraw_grid.h"
#include "shell/screens/screens.h"
#include "ui/widgets/choices/kel_check_box.h"
#include "ui/widgets/forms/kel_form.h"
#include "ui/widgets/choices/kel_radio_button.h"

namespace zv {

namespace {

bool BoxChecked(TKelGameEngine& game, const char* name) {
  const auto* box = game.Ui.GetObjectAs<TKelCheckBox>(name);
  return box != nullptr && box->Checked;
}

void SetBox(TKelGameEngine& game, const char* name, bool checked) {
  if (auto* box = game.Ui.GetObjectAs<TKelCheckBox>(name)) box->Checked = checked;
}

void SetVisible(TKelGameEngine& game, const char* name, bool visible) {
  if (game.Ui.GetObjectByName(name) != nullptr)
    game.Ui.SetObjectProperty(name, "Visible", visible ? "True" : "False");
}

int32_t SliderPosition(TKelGameEngine& game, const char* name, int32_t fallback) {
  if (game.Ui.GetObjectByName(name) == nullptr) return fallback;
  return std::clamp(ParseInt(game.Ui.GetObjectValue(name, "Position").AsText()), 0, 100);
}

void SetSlider(TKelGameEngine& game, const char* name, int32_t position) {
  if (game.Ui.GetObjectByName(name) != nullptr)
    game.Ui.SetObjectProperty(name, "Position", std::to_string(position));
}

// The options screen shows the current choices; OK applies what was changed.
void OpenOptions(TKelGameEngine& game) {
  if (game.Screens)
    game.Screens->DeleteEffects({"efTitle.xml", "efBlickOnTitle.xml", "efOnOptions.xml", "efOnOptionsDead.xml"});
  const bool fullScreen = game.Display && game.Display->IsFullScreen();
  game.OptionsFullScreenChoice = fullScreen;
  game.OptionsBitsChoice = game.Options.BitsPerPixel;
  SetSlider(game, "WOptions_SMusicVolume", game.Options.MusicVolume);
  SetSlider(game, "WOptions_SSoundVolume", game.Options.SoundVolume);
  SetVisible(game, "WOptions_CB32bitColor", fullScreen);
  SetBox(game, "WOptions_CB32bitColor", game.Options.BitsPerPixel == 32);
  SetBox(game, "WOptions_CBFullScreen", fullScreen);
  SetBox(game, "WOptions_CBHintsOff", !game.Game.Player.ShowHints);
  // The language button only when there is more than one language to choose.
  const auto* languages = game.Ui.GetObjectAs<TKelForm>("WLanguage");
  const auto radios = languages == nullptr ? 0 : std::count_if(languages->Children.begin(), languages->Children.end(),
                                                               [](const TKelInterfaceObject* c) {
                                                                 return dynamic_cast<const TKelRadioButton*>(c) != nullptr;
                                                               });
  SetVisible(game, "WOptions_BLanguage", radios > 1);
  if (game.Ui.GetObjectByName("WOptions") != nullptr) game.Ui.ShowModal("WOptions");
}

void ApplyOptions(TKelGameEngine& game) {
  const bool fullScreen = BoxChecked(game, "WOptions_CBFullScreen");
  const bool bits32 = BoxChecked(game, "WOptions_CB32bitColor");
  const bool hintsOff = BoxChecked(game, "WOptions_CBHintsOff");
  if (game.Game.Player.ShowHints == hintsOff) game.SavePlayerFlag("ShowHints", !hintsOff);
  // The window always draws 32-bit colour; the full screen's depth is kept for the next
  // display that honours it.
  if (game.Display && game.Display->IsFullScreen() && bits32 != (game.Options.BitsPerPixel == 32))
    game.Options.BitsPerPixel = bits32 ? 32 : 16;
  const bool nowFullScreen = game.Display && game.Display->IsFullScreen();
  if (fullScreen != nowFullScreen) game.ChangeWindowMode();
  game.SaveOptions();
  RebuildPlayBackground(game);
}

void ApplyLanguageChoice(TKelGameEngine& game) {
  const auto* form = game.Ui.GetObjectAs<TKelForm>("WLanguage");
  std::string code;
  if (form != nullptr)
    for (const TKelInterfaceObject* child : form->Children) {
      const auto* radio = dynamic_cast<const TKelRadioButton*>(child);
      // The button's name ends in the code: the form's name, "_RB", three letters.
      if (radio != nullptr && radio->Checked() && radio->Name().size() >= 15)
        code = LowerAscii(radio->Name().substr(12, 3));
    }
  if (!code.empty() && code != LowerAscii(game.Language)) {
    game.Language = code;
    game.LoadLanguage();
    game.SaveLanguageToReg();
  }
  game.Ui.HideTopModal();
  FillRedrawRect(game, kWholeScreenRect);
}

}  // namespace

void RegisterOptionsHandlers(TKelGameEngine& game) {
  THostMethods& m = game.Ui.HostMethods;
  // The volumes as the screen opened: the sliders act at once, and Cancel puts them back.
  struct TVolumes {
    int32_t Music = 0;
    int32_t Sound = 0;
  };
  auto opened = std::make_shared<TVolumes>();
  const auto open = [&game, opened] {
    *opened = {game.Options.MusicVolume, game.Options.SoundVolume};
    OpenOptions(game);
  };
  m.Add("WTitle_BOptions_MouseUp", open);
  m.Add("WGameMenu_BOptions_MouseUp", open);
  // The sliders act at once: the music is heard at its new volume (and starts again when it
  // was silenced), the sound slider plays a sample sound at its new volume. Opening the
  // screen sets the sliders to the volumes, which changes nothing and plays nothing.
  m.Add("WOptions_SMusicVolume_Change", [&game] {
    const int32_t volume = SliderPosition(game, "WOptions_SMusicVolume", game.Options.MusicVolume);
    if (volume == game.Options.MusicVolume) return;
    game.Options.MusicVolume = volume;
    if (game.Audio) game.Audio->ChangeMusicVolume(volume);
  });
  m.Add("WOptions_SSoundVolume_Change", [&game] {
    const int32_t volume = SliderPosition(game, "WOptions_SSoundVolume", game.Options.SoundVolume);
    if (volume == game.Options.SoundVolume) return;
    game.Options.SoundVolume = volume;
    if (game.Audio) game.Audio->ChangeSoundVolume(volume);
  });
  m.Add("WOptions_CBFullScreen_MouseUp", [&game] {
    game.OptionsFullScreenChoice = BoxChecked(game, "WOptions_CBFullScreen");
  });
  m.Add("WOptions_CB32bitColor_MouseUp", [&game] {
    game.OptionsBitsChoice = BoxChecked(game, "WOptions_CB32bitColor") ? 32 : 16;
  });
  m.Add("WOptions_CBHintsOff_MouseUp", [] {});
  m.Add("WOptions_BCancel_MouseUp", [&game, opened] {
    if (game.Options.MusicVolume != opened->Music) {
      game.Options.MusicVolume = opened->Music;
      if (game.Audio) game.Audio->ChangeMusicVolume(opened->Music);
    }
    if (game.Options.SoundVolume != opened->Sound) {
      game.Options.SoundVolume = opened->Sound;
      if (game.Audio) game.Audio->ChangeSoundVolume(opened->Sound);
    }
  });
  m.Add("WOptions_BOk_MouseUp", [&game] { ApplyOptions(game); });
  m.Add("WLanguage_BOk_MouseUp", [&game] { ApplyLanguageChoice(game); });
}

}  // namespace zv
