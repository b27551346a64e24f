// What the play screen tells the player besides the board: which level is played (its
// number on the top plaque, its title over the board for a moment at its start), that the
// tray is full while its timer bar rises, and what a won level paid.
#include <algorithm>

#include "core/text_helpers.h"
#include "game/catalogues/episode_files.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/fonts/kel_font.h"

namespace zv {

namespace {

constexpr int32_t kLevelTitleShownMs = 3500;
constexpr int32_t kLevelLabelWidth = 72;  // the top plaque's room for the level's number

// The campaign's number of the level in play (bonus levels not counted), 0 when it is none.
int32_t CampaignLevelNumber(const TGame& game) {
  if (game.PlaySource != kPlayCampaign) return 0;
  if (game.LevelMode == kModeClassic) return game.Player.CurrentLevelTemp + 1;
  int32_t number = 0, index = 0;
  for (const TEpisod& episode : game.StackerEpisodes)
    for (const TEpisodLevel& level : episode.Levels) {
      if (!level.Bonus) ++number;
      if (index++ == game.Player.CurrentLevelStacker) return level.Bonus ? 0 : number;
    }
  return 0;
}

bool FitsLevelLabel(const TKelGameEngine& game, const std::string& text) {
  const TKelFont* font = game.Fonts.FindFont("KelUnicode");
  return font != nullptr && font->TextWidth(Utf8ToWide(text)) <= kLevelLabelWidth;
}

}  // namespace

void TScreenFlow::ShowLevelLabels() {
  const TGame& game = Game.Game;
  std::string number;
  if (game.PlaySource == kPlayBonusLevel || game.LevelMode == kModeBonusLevel) {
    number = Game.ResourceText("WResource_LLevelBonus", "Bonus");
  } else if (const int32_t n = CampaignLevelNumber(game); n > 0) {
    number = Game.ResourceText("WResource_LLevelNumber", "Level %s", std::to_string(n));
  } else if (FitsLevelLabel(Game, Level.Title)) {
    number = Level.Title;  // a level of a pack has a name and no number
  }
  SetWidget("WGame_LLevel", "Caption", number);
  SetWidget("WGame_LLevel", "Visible", "True");
  SetWidget("WGame_LLevelTitle", "Caption", Level.Title);
  const bool title = !Level.Title.empty() && game.PlaySource != kPlayFromEditor;
  SetWidget("WGame_LLevelTitle", "Visible", title ? "True" : "False");
  LevelTitleUntil = title ? std::max(Now() + kLevelTitleShownMs, 1) : 0;
  TrayFullShown = false;
  SetWidget("WGame_LTrayFull", "Visible", "False");
}

void TScreenFlow::TickPlayLabels() {
  const bool playing = Game.Game.GameState == kStatePlaying && Game.Frame.Play == &Session;
  if (LevelTitleUntil != 0 && (!playing || Now() >= LevelTitleUntil)) {
    LevelTitleUntil = 0;
    SetWidget("WGame_LLevelTitle", "Visible", "False");
  }
  // The warning stands under the tray while the tray is full, in place of the title.
  const bool full = playing && Play.NearLose;
  if (full != TrayFullShown) {
    TrayFullShown = full;
    if (full && LevelTitleUntil != 0) {
      LevelTitleUntil = 0;
      SetWidget("WGame_LLevelTitle", "Visible", "False");
    }
    SetWidget("WGame_LTrayFull", "Visible", full ? "True" : "False");
  }
}

void TScreenFlow::ShowLevelPaid() {
  const TCampaignState::TLevelPay& paid = CampaignState.LevelPaid;
  std::string line = Game.ResourceText("WResource_LPaidScore", "+%s points", std::to_string(std::max(paid.Score, 0)));
  line += "     " + Game.ResourceText("WResource_LPaidGold", "+%s gold", std::to_string(std::max(paid.Gold, 0)));
  const std::pair<int32_t, const char*> elements[] = {{paid.Fire, "WResource_LElementFire"},
                                                      {paid.Water, "WResource_LElementWater"},
                                                      {paid.Air, "WResource_LElementAir"}};
  const char* fallback[] = {"Fire", "Water", "Air"};
  for (size_t i = 0; i < std::size(elements); ++i)
    if (elements[i].first > 0)
      line += "     +" + std::to_string(elements[i].first) + " " + Game.ResourceText(elements[i].second, fallback[i]);
  SetWidget("WGame_LLevelPaid", "Caption", line);
  SetWidget("WGame_LLevelPaid", "Visible", "True");
  SetWidget("WGame_LTrayFull", "Visible", "False");
  SetWidget("WGame_LLevelTitle", "Visible", "False");
  TrayFullShown = false;
  LevelTitleUntil = 0;
}

}  // namespace zv
