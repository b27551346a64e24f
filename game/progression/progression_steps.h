// Small steps the progression's operations share: widget texts and visibility, the mode of
// the campaign, reading the player for it, and leaving a level's screen.
#pragma once

#include <cstdint>
#include <string>

#include "game/progression/progression.h"

namespace zv {

inline constexpr int32_t kRezimClassic = 1;
inline constexpr int32_t kRezimStacker = 2;

void SetVisible(TProgression& p, const std::string& widget, bool visible);
void SetCaption(TProgression& p, const std::string& widget, const std::string& caption);

// The mode of the campaign (`Rezim`), whatever the level mode (a bonus level is 3).
int32_t CampaignRezim(const TProgression& p);
bool StackerCampaignPlayed(const TProgression& p);
// Sets the option `Rezim` in the session and in the host.
void SetCampaignRezim(TProgression& p, int32_t rezim);

// Reads the player back for the campaign's mode and keeps its progress inside the campaign.
void LoadCampaignPlayer(TProgression& p);

// Leaving a level: the play effects end, the level's pictures are freed and the pieces and
// the level are cleared.
void LeaveLevel(TProgression& p);
// The level's own pictures (its background and its creature) leave the surface store.
void UnloadLevelPictures(TProgression& p);

// Score and gold go back to their values at the level's start.
void RestorePrevScore(TProgression& p);
// The level's start values become the current ones.
void KeepPrevScore(TProgression& p);

// "m : ss" for milliseconds.
std::string MinutesSeconds(int32_t ms);

}  // namespace zv
