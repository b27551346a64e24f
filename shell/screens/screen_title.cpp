// The title screen: its buttons (the two campaigns, the instructions, the level editor's
// list, quitting), the lantern and hover effects that run while it is up, and the welcome
// line.
#include "shell/kel_game_engine.h"
#include "shell/players/players_file.h"
#include "shell/screens/screens.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

constexpr int32_t kTitleEffectDelayMs = 750;

// Every title button first ends the title's effects and its own hover and leave effects.
void EndTitleEffects(TScreenFlow& flow, const char* button) {
  flow.DeleteEffects({"efTitle.xml", "efBlickOnTitle.xml"});
  for (const TTitleButton& b : kTitleButtons)
    if (std::string_view(b.Widget) == button) flow.DeleteEffects({b.Hover, b.Leave});
}

void StartCampaignOf(TScreenFlow& flow, uint8_t mode, const char* handler, const char* button) {
  flow.Guard(handler, [&] {
    EndTitleEffects(flow, button);
    flow.Follow(StartCampaign(flow.Campaign(), mode, flow.Now()));
  });
}

bool StartEffectNow(TScreenFlow& flow, const char* file, int32_t delayMs = 0) {
  TEffectStart effect;
  effect.Name = file;
  effect.File = file;
  effect.DelayMs = delayMs;
  flow.Host.StartEffect(effect);
  return flow.Host.IsEffectRunning(file);
}

}  // namespace

void RegisterTitleHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  m.Add("WTitle_BPlay_MouseUp", [&flow] {
    StartCampaignOf(flow, kModeClassic, "WTitle_BPlay_MouseUp", "WTitle_BPlay");
  });
  m.Add("WTitle_BPlayCustomLevel_MouseUp", [&flow] {
    StartCampaignOf(flow, kModeStacker, "WTitle_BPlayCustomLevel_MouseUp", "WTitle_BPlayCustomLevel");
  });
  m.Add("WTitle_BInstructions_MouseUp", [&flow] {
    EndTitleEffects(flow, "WTitle_BInstructions");
    flow.ShowInstructions(TInstructionsFrom::Title);
  });
  m.Add("WTitle_BEdit_MouseUp", [&flow] {
    EndTitleEffects(flow, "WTitle_BEdit");
    // The list of custom levels comes with the level packs; without its form the editor
    // opens at once on the player's own pack.
    if (flow.Game.Ui.GetObjectByName("WLoadCustom") == nullptr) {
      if (flow.EditLevel) flow.EditLevel({}, {});
      return;
    }
    flow.Game.Game.PlaySource = kPlayFromEditor;
    // The debug mode lists single level files, otherwise the level packs.
    flow.CustomList.SingleFiles = flow.Game.Options.Debug();
    ShowCustomLevelList(flow);
  });
  m.Add("WTitle_BQuit_MouseUp", [&flow] {
    EndTitleEffects(flow, "WTitle_BQuit");
    flow.Game.Close();
  });
}

void TScreenFlow::ShowWelcome() {
  const std::string& name = Game.Game.Player.Name;
  WelcomeShown = true;
  WelcomeShownFor = name;
  const std::string greeting = Game.Ui.GetObjectValue("WResource_LWelcome", "Caption").AsText();
  // A name from the players file is shown only with the characters a name may have.
  const std::string shown = SafePlayerName(name);
  SetWidget("WTitle_LWelcome", "Caption", shown.empty() ? greeting : greeting + " " + shown);
}

void TScreenFlow::TickTitle() {
  // The title's effects are drawn over the forms: under a dialog (the players, the high
  // scores, a message) they would glow across it. They end, and start again when the title
  // is on top once more.
  if (TopForm() != "WTitle") {
    DeleteEffects({"efTitle.xml", "efBlickOnTitle.xml"});
    for (const TTitleButton& b : kTitleButtons) DeleteEffects({b.Hover, b.Leave});
    return;
  }
  if (!WelcomeShown || WelcomeShownFor != Game.Game.Player.Name) ShowWelcome();

  // The lantern: its flash now and the title's glow a moment later, each time the glow has
  // run out. An effect file that cannot be started is not tried again on every frame.
  if (!TitleEffectFailed && !Host.IsEffectRunning("efTitle.xml")) {
    StartEffectNow(*this, "efBlickOnTitle.xml");
    TitleEffectFailed = !StartEffectNow(*this, "efTitle.xml", kTitleEffectDelayMs);
    Host.PlaySound("FonarInTitle");
  }

  // Each button glows while the mouse is over it and leaves a fading trail when it leaves.
  for (size_t i = 0; i < kTitleButtons.size(); ++i) {
    const TTitleButton& b = kTitleButtons[i];
    const auto* w = Game.Ui.GetObjectAs<TKelInterfaceObject>(b.Widget);
    const bool over = w != nullptr && w->Visible() && w->Contains(Game.Mouse.X, Game.Mouse.Y);
    const bool hovering = Host.IsEffectRunning(b.Hover);
    if (over && !hovering && !HoverFailed[i]) {
      HoverFailed[i] = !StartEffectNow(*this, b.Hover);
    } else if (!over) {
      HoverFailed[i] = false;
      if (hovering) {
        Host.EndEffect(b.Hover);
        StartEffectNow(*this, b.Leave);
      }
    }
  }
}

}  // namespace zv
