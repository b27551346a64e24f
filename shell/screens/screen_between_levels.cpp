// The screens between levels: the Classic episode map (play the next level, look at the
// episodes reached, back to the title) and the Stacker tower's next level.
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
  for (const char* quit : {"WBetweenLevel_BQuit_MouseUp", "WBetweenLevelStacker_BQuit_MouseUp"})
    m.Add(quit, [&flow, quit] { flow.Guard(quit, [&] { flow.Follow(ReturnToTitle(flow.Campaign())); }); });
  m.Add("WBetweenLevel_BArrowLeft_MouseUp", [&flow] { ShowEpisode(flow.Campaign(), -1); });
  m.Add("WBetweenLevel_BArrowRight_MouseUp", [&flow] { ShowEpisode(flow.Campaign(), +1); });
  // The map itself is drawn by the frame's between-levels layers.
  InstallEpisodeMapLayers(flow);
}

}  // namespace zv
