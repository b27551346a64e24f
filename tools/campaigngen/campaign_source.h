// The campaign sources (content/campaigns/classic.txt, stacker.txt): episodes with their
// pictures, music, pieces and timers from an episode's first level to its last, and the
// levels by shape from the shape library; expanded into the level descriptions of
// content/levels/ (tools/levelgen reads them) and the episode file of the campaign.
//
//   campaign Classic | Stacker
//   episode The Lantern Night
//     pictures EpisodeMap1.jpg EpisodeBack1.jpg EpisodeIcon1.png   (Stacker: the map only)
//     backs    LevelBack1.jpg LevelBack2.jpg       level backgrounds, in turn
//     music    zorvane-meadow.xm zorvane-hills.xm   in turn
//     cells    whole | cut                        whole cells only, or half cells at slopes
//     pieces   Sqr1 10 Rect1 5                    piece weights from the first level
//     later    Half1 2 Half2 2                    added from the episode's middle on
//     timers   AddFishka 3600..3000 DropSection 5000..6000 TimerLose 12000..10000 TrackSpeed 35..42
//     chances  TimeShadowFishka 0.00..0.04 TimeBonusFishka 0.12..0.10
//     level    3,10 file Level01                  a hand-drawn description, kept as it is
//     level    5,5 Heart mirror The Heart         map place (Classic), shape(s), options, title
//     level    Rock+Tower owl The Owl's Tower    Stacker: shapes stacked top to bottom
//     bonus    file LevelBonus1                   the episode's (Stacker: the next) bonus level
//     bonus    Falling Stars | ZonesSpeed 22 ZonesCount 6 TimerLevel 90 Gold 250 AddZona 3500 | Sqr1 4 Rect1 2
//   end
//
// A range "a..b" runs from the episode's first level to its last. Level options: "mirror",
// "owl" or "cat" (a Stacker creature), "bricks N" (Stacker: N cells a stone; default 4), and
// "NAME VALUE" for a timer or chance of the episode that this level sets for itself
// ("AddFishka 2400": the measured difficulty curve is steep near a player's pace, where a
// straight range cannot follow it).
// Generated names: Classic "Level01".., bonus "LevelBonus<episode>"; Stacker
// "LevelStacker01".., bonus "LevelStackerB1"..
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/campaigngen/shape_library.h"

namespace zv::campaigngen {

struct TGeneratedFile {
  std::string Name;  // file name ("Level09.txt", "AllLevelsByEpisodClassic.xml")
  std::string Text;
};

struct TExpandedCampaign {
  std::vector<TGeneratedFile> Levels;  // descriptions for content/levels/
  TGeneratedFile Episodes;             // the episode file for content/archive/
};

// The first line of every generated description, so that stale ones can be found.
inline constexpr std::string_view kGeneratedMark = "# Written by zv-campaigngen";

// Expands one campaign source. False with "<file>:<line>: <what is wrong>".
bool ExpandCampaign(std::string_view text, std::string_view fileName, const TShapeLibrary& shapes,
                    TExpandedCampaign& out, std::string& error);

}  // namespace zv::campaigngen
