// A campaign rig for the progression tests: the play harness's game, level and pieces, a
// recording campaign host reading the fixture campaigns of tests/fixtures/progression, and
// the rules' bot to play each level through the player's mouse.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/play/harness/play_bot.h"
#include "game/play/harness/play_harness.h"
#include "game/play/session/game_tick.h"
#include "game/progression/campaign.h"
#include "game/progression/progression.h"
#include "game/progression/recording_campaign_host.h"
#include "tests/game/geometry/test_geometry.h"

namespace zv::test {

class TCampaignRig {
public:
  explicit TCampaignRig(uint64_t seed = 3) : H(ShippedGeometry(), seed), P(H.Session, Host, State) {
    Host.Folders.push_back(FixturePath("progression"));
    TPlayer player;
    player.Name = "Ann";
    player.ShowInstructions = false;
    Host.Stored = player;
    LoadEpisodes(P);
  }

  // Plays the level on the screen with the bot until it is won or lost, then runs what the
  // game form runs then: LevelComplete or LevelLost.
  TBotResult Play(int32_t maxMs = 20 * 60 * 1000) {
    TBotResult r;
    const int32_t won = H.Host.Won, lost = H.Host.Lost;
    const int32_t start = H.Now();
    int32_t nextMove = start;
    while (H.Host.Won == won && H.Host.Lost == lost && H.Now() - start < maxMs) {
      if (H.Now() >= nextMove) {
        for (int moves = 0; moves < 8 && H.Host.Won == won && BotMove(H, r); ++moves) {
        }
        nextMove = H.Now() + 120;
      }
      const int32_t before = H.Now();
      GameTick(H.Session, H.Now() + 40);
      if (H.Now() == before) break;  // the screen left play
    }
    r.Won = H.Host.Won > won;
    r.Lost = H.Host.Lost > lost;
    if (r.Won) Screen = LevelComplete(P, H.Now());
    if (r.Lost) LevelLost(P, H.Now());
    return r;
  }

  // Ticks the game for `ms` ms (the level was started by the progression, not the harness).
  void Advance(int32_t ms, int32_t step = 40) {
    const int32_t end = H.Now() + ms;
    while (H.Now() < end) {
      const int32_t before = H.Now();
      GameTick(H.Session, std::min(end, H.Now() + step));
      if (H.Now() == before) break;  // the screen left play
    }
  }

  int32_t Now() const { return H.Now() + 20; }
  TPlayer& Player() { return H.Game.Player; }
  const TPlayer& Stored() const { return *Host.Stored; }

  bool FormShown(const std::string& form) const {
    return std::find(H.Host.Forms.begin(), H.Host.Forms.end(), form) != H.Host.Forms.end();
  }

  TPlayHarness H;
  TRecordingCampaignHost Host;
  TCampaignState State;
  TProgression P;
  TCampaignScreen Screen = TCampaignScreen::Unchanged;
};

}  // namespace zv::test
