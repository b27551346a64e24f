// The screens between levels: the Classic episode map (play the next level, look at the
// episodes reached by the arrows or their icons, back to the title) and the Stacker tower's
// next level.
#include "game/progression/between_levels.h"
#include "shell/board/episode_map_layer.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"

namespace zv {

void RegisterBetweenLevelsHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  for (const char* play : {"WBetweenLevel_BPlay_MouseUp", "WBetweenLevelStacker_BPlay_MouseUp"})
    m.Add(play, [&flow, play] {
      flow.Guard(play, [&] { flow.Follow(PlayCurrentLevel(flow.Campaign(), flow.Now())); });
    });
  // The next level's preview plays it too, unless the campaign is won and nothing is next.
  m.Add("WBetweenLevel_LSmallBack_MouseUp", [&flow] {
    flow.Guard("WBetweenLevel_LSmallBack_MouseUp", [&] {
      if (!ClassicCampaignFinished(flow.Game.Game)) flow.Follow(PlayCurrentLevel(flow.Campaign(), flow.Now()));
    });
  });
  for (const char* quit : {"WBetweenLevel_BQuit_MouseUp", "WBetweenLevelStacker_BQuit_MouseUp"})
    m.Add(quit, [&flow, quit] { flow.Guard(quit, [&] { flow.Follow(ReturnToTitle(flow.Campaign())); }); });
  m.Add("WBetweenLevel_BArrowLeft_MouseUp", [&flow] { ShowEpisode(flow.Campaign(), -1); });
  m.Add("WBetweenLevel_BArrowRight_MouseUp", [&flow] { ShowEpisode(flow.Campaign(), +1); });
  for (int32_t episode = 0; episode < kEpisodeIcons; ++episode)
    m.Add(EpisodeIconName(episode) + "_MouseUp", [&flow, episode] { ShowEpisodeAt(flow.Campaign(), episode); });
  // The map itself is drawn by the frame's between-levels layers.
  InstallEpisodeMapLayers(flow);
}

}  // namespace zv
