// Shared steps of the progression's operations.
#include "game/progression/progression_steps.h"

#include <algorithm>
#include <cstdio>

#include "game/progression/campaign.h"
#include "game/progression/player_modes.h"

namespace zv {

// Visibility and captions are both set as text properties through the play host, with the flag
// written by BoolText.
void SetVisible(TProgression& p, const std::string& widget, bool visible) {
  p.Session.Host.SetProperty(widget, "Visible", BoolText(visible));
}

void SetCaption(TProgression& p, const std::string& widget, const std::string& caption) {
  p.Session.Host.SetProperty(widget, "Caption", caption);
}

// Any Rezim other than 2 counts as Classic, so 0 or 3 gives 1, and callers only ever see 1 or 2.
int32_t CampaignRezim(const TProgression& p) {
  return p.Session.Extra.Rezim == kRezimStacker ? kRezimStacker : kRezimClassic;
}

bool StackerCampaignPlayed(const TProgression& p) { return CampaignRezim(p) == kRezimStacker; }

// Both copies are written, so the session and the host always agree on the mode.
void SetCampaignRezim(TProgression& p, int32_t rezim) {
  p.Session.Extra.Rezim = rezim;
  p.Host.SetRezim(rezim);
}

// The order matters: the record is read first, then the mode's stores become the play values, and
// only then is the progress clamped.
void LoadCampaignPlayer(TProgression& p) {
  TPlayer& player = p.Session.Game.Player;
  p.Host.LoadPlayer(player);
  SelectPlayerMode(player, CampaignRezim(p));
  ClampProgress(p.Session.Game);
}

void UnloadLevelPictures(TProgression& p) {
  TLevel& level = p.Session.Level;
  if (!level.PictureName.empty()) p.Host.UnloadPicture(level.PictureName);
  if (!level.Creature.empty()) p.Host.UnloadPicture(level.Creature);
}

// Play effects are ended by name, one by one.
void LeaveLevel(TProgression& p) {
  for (const char* effect : {"efRain1.xml", "efRain2.xml", "efRain3.xml", "Fog", "Air1", "Air2",
                             "Air3", "efDrop", "efDropShadow", "SparkleFishka", "efCircle",
                             "efElementFire.xml", "efElementWater.xml", "efElementAir.xml",
                             "DropFishkaBonus"})
    p.Session.Host.EndEffect(effect);
  // Each piece has its own sparkle effect, named by its index: with three pieces, "SparkleFishka0"
  // to "SparkleFishka2" end. The count is read now, before ClearLevel receives the play state.
  for (size_t i = 0; i < p.Session.Play.Fishkas.size(); ++i)
    p.Session.Host.EndEffect("SparkleFishka" + std::to_string(i));
  // The picture names are read from the level, so this runs before ClearLevel.
  UnloadLevelPictures(p);
  ClearLevel(p.Session.Level, p.Session.Play);
  p.Session.Game.Locations.clear();
  p.Session.Host.RedrawAll();
}

void RestorePrevScore(TProgression& p) {
  TPlayer& player = p.Session.Game.Player;
  player.Money = player.PrevMoney;
  player.Score = player.PrevScore;
}

void KeepPrevScore(TProgression& p) {
  TPlayer& player = p.Session.Game.Player;
  player.PrevScore = player.Score;
  player.PrevMoney = player.Money;
}

// Negative times count as 0, and minutes are not padded: 125400 ms gives 125 s and "2 : 05", while
// 3600000 ms gives "60 : 00".
std::string MinutesSeconds(int32_t ms) {
  const int32_t seconds = std::max(ms, 0) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%d : %02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace zv
