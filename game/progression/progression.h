// Episodes, level start and progression: starting a campaign from the title, starting a
// level, what winning, losing and aborting a level do to the player's progress, the bonus
// levels between episodes, the between-level screens' buttons and continuing a saved game.
// The operations act on the play session (the game record, the level, the pieces) and reach
// the screen through the play host and the campaign host; each says which screen it left
// up, so that the caller (the screen flow, a test) can follow.
#pragma once

#include <cstdint>
#include <string>

#include "game/play/session/play_session.h"
#include "game/progression/campaign_host.h"

namespace zv {

// Where the campaign stands between two operations; the game form keeps it beside TGame.
struct TCampaignState {
  bool BonusLevelNext = false;  // the level just won ended an episode: its bonus level is next
  std::string BonusLevelFile;   // that bonus level, or the one being played
  bool GameComplete = false;    // the last level of the campaign was won
  int32_t FinishedLevel = -1;   // Classic: the level just won, its mosaic piece flies in; -1
  std::string PlayingFile;      // file of the level being played (the statistics name it)
  // What a level paid: score and gold against the player's PrevScore and PrevMoney, the
  // element counters against their values when the level started.
  struct TLevelPay {
    int32_t Score = 0, Gold = 0, Fire = 0, Water = 0, Air = 0;
  };
  TLevelPay LevelStartPay;  // the element counters when the level started
  TLevelPay LevelPaid;      // what the level won last paid
};

// What an operation leaves on the screen.
enum class TCampaignScreen : uint8_t {
  Unchanged,
  Title,
  Playing,
  LevelCompleteOverlay,  // game state 9 with "WGame_BContinue"
  BetweenLevels,         // "WBetweenLevel", the Classic episode map
  StackerBetweenLevels,  // "WBetweenLevelStacker"
  BonusLevelHint,        // "WHintBeforeBonusLevel"
  BonusLevelComplete,    // "WBonusLevelComplete"
  GameComplete,          // "WGameComplete"
  Continue,              // "WContinue"
  Instructions,          // the instructions come first (the screen flow shows them)
  CustomLevelList,       // custom levels: back to their list (the screen flow shows it)
  LevelEditor,           // a test play from the editor ended (the editor takes over)
};

// The operations' working set.
struct TProgression {
  TProgression(TPlaySession& session, TCampaignHost& host, TCampaignState& state)
      : Session(session), Host(host), State(state) {}
  TPlaySession& Session;
  TCampaignHost& Host;
  TCampaignState& State;
};

// ---- Starting ---------------------------------------------------------------------------

// LoadEpisodes (start-up): both campaigns from "AllLevelsByEpisodClassic.xml" and
// "AllLevelsByEpisodStacker.xml" read through the campaign host. A file that is missing or
// cannot be read leaves its campaign empty; the reason is logged.
void LoadEpisodes(TProgression& p);

// The title's play buttons: mode kModeClassic ("WTitle_BPlay") or kModeStacker
// ("WTitle_BPlayCustomLevel"). Sets the level mode, `Rezim` and the campaign as play
// source, reads the player; with progress or a saved game "WContinue" asks; with the
// instructions flag the instructions come first; otherwise a new game starts. A level that
// cannot be loaded returns to the title.
TCampaignScreen StartCampaign(TProgression& p, uint8_t mode, int32_t now);
// A new game of the campaign's mode from its first level: progress, score, gold, powers and
// amulets of the mode at 0 (and, in Classic, the mosaic cleared), the saved game dropped,
// the player saved, the level started. ("WContinue_BNewGame", and the play button of the
// instructions.)
TCampaignScreen StartNewGame(TProgression& p, int32_t now);
// "WContinue_BPlaySaved": a saved level is restored and play goes on; without one the
// campaign goes on from the between-level screen of the current level.
TCampaignScreen ContinueSavedGame(TProgression& p, int32_t now);
// "WContinue_BCancel": the dialog closes, back to the title.
TCampaignScreen CancelContinue(TProgression& p);

// Reads a campaign level file into the session's level for the mode (kModeClassic,
// kModeStacker, kModeBonusLevel). False, with the reason logged as "Error LoadLevel: ...",
// when it cannot be read; the level is then cleared.
bool LoadCampaignLevel(TProgression& p, const std::string& file, uint8_t mode);
// StartLevel: starts the loaded level at `now` (pictures, the bonus file of the mode, the
// rules' start, the game screen's buttons and labels, the music).
void StartLevel(TProgression& p, int32_t now);
// Loads and starts the campaign's current level ("WBetweenLevel_BPlay",
// "WBetweenLevelStacker_BPlay"). A level that cannot be loaded returns to the title.
TCampaignScreen PlayCurrentLevel(TProgression& p, int32_t now);

// ---- The end of a level -----------------------------------------------------------------

// LevelComplete: runs when the level's CompleteAt fires (the play host's LevelWon); nothing
// happens unless the level is being played.
TCampaignScreen LevelComplete(TProgression& p, int32_t now);
// The level was lost (the play host's LevelLost): writes the statistics line. The rules
// have already shown "WGameOver" or "WBonusLevelFailed".
void LevelLost(TProgression& p, int32_t now);
// ContinueAfterLevel ("WGame_BContinue"): the bonus level's hint, the episode map, or the
// next Stacker level's screen.
TCampaignScreen ContinueAfterLevel(TProgression& p, int32_t now);
// "WHintBeforeBonusLevel_BPlay": the bonus level loaded by ContinueAfterLevel starts.
TCampaignScreen StartBonusLevel(TProgression& p, int32_t now);
// RetryAfterLose ("WGameOver"): score and gold as at the level's start, and the same level
// again; after a bonus level, the between-level screen.
TCampaignScreen RetryAfterLose(TProgression& p, int32_t now);
// AfterBonusLevel ("WBonusLevelComplete", "WBonusLevelFailed"): a failed bonus level
// gives back score and gold; Classic goes to the map, Stacker to the next level's screen.
TCampaignScreen AfterBonusLevel(TProgression& p, bool won, int32_t now);
// AbortLevel ("WAbortLevel"): score and gold as at the level's start, the level cleared,
// the between-level screen of the mode.
TCampaignScreen AbortLevel(TProgression& p, int32_t now);

// ---- Between levels ---------------------------------------------------------------------

// Opens the Classic episode map ("WBetweenLevel", game state 4) on the episode shown.
TCampaignScreen ShowBetweenLevels(TProgression& p);
// Loads the current Stacker level and opens "WBetweenLevelStacker" with its preview,
// number and title, score and gold. Past the last level: the title.
TCampaignScreen ShowStackerBetweenLevels(TProgression& p);
// The map's arrows: the episode shown moves by `delta` among the episodes reached.
void ShowEpisode(TProgression& p, int32_t delta);
// An episode's icon on the map ("WBetweenLevel_LEpisod" + its number): shows that episode
// when it was reached; false (nothing changes) for one still ahead.
bool ShowEpisodeAt(TProgression& p, int32_t episode);
// The quit buttons of the between-level screens: back to the title.
TCampaignScreen ReturnToTitle(TProgression& p);

// "WGame_BSave": the level in progress goes into the player record and the player is
// saved; the save button hides.
void SaveLevelInProgress(TProgression& p);

// Saves the player as it is now: the play values go back into the mode's values and, unless
// the state is 1 (playing, when the level in progress is captured), the mode's saved level is
// dropped.
void SaveCampaignPlayer(TProgression& p, uint8_t gameState);

}  // namespace zv
