// Reading and running headless scripts: the tokenizer, the checks of each line, and the
// runner that turns commands into the display's events, frames on the virtual clock,
// screenshots and expectations.
#include "shell/headless/headless_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "game/play/harness/play_bot.h"
#include "game/play/harness/player_hand.h"
#include "game/progression/campaign.h"
#include "platform/clock.h"
#include "platform/headless_display.h"
#include "shell/headless/headless_soak.h"
#include "shell/headless/script_keys.h"
#include "shell/headless/script_probes.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "shell/startup/game_folders.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

// The expected value that makes "expect" compare a probe with its own earlier reading instead of
// with a fixed text (see Expect).
constexpr const char* kSameValue = "same";


using platform::TInputEvent;
using platform::TInputKind;

// ---- Reading ---------------------------------------------------------------------------------

// Splits a line into words; "..." is one word (\" and \\ inside). False on an open quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  // Words are appended to `words`, which is not cleared first. Only spaces and tabs separate
  // words, so a blank line gives none. Example: text "a \"b\" c" gives two words, text and a "b"
  // c.
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept as it is, so "a\nb" keeps both the
        // backslash and the n.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += c;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    // A pair of empty quotes still adds a word, an empty one.
    words.push_back(std::move(word));
  }
  return true;
}

// The whole text must be the number. from_chars takes a leading minus but no plus and no spaces,
// so "-5" parses while "+5", "5x" and a value beyond int give nothing.
std::optional<int> ToInt(const std::string& text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Same rule for an unsigned 32-bit value: "-1" and anything above 4294967295 fail, which matches
// the range named in the "seed" usage text.
std::optional<uint32_t> ParseSeed(const std::string& text) {
  uint32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Names must be lower case exactly as written here; anything else is not a button.
std::optional<int> ButtonOf(const std::string& name) {
  if (name == "left") return platform::kButtonLeft;
  if (name == "right") return platform::kButtonRight;
  if (name == "middle") return platform::kButtonMiddle;
  return std::nullopt;
}

// A widget-relative position "@NAME" (the widget's centre) or "@NAME+DX+DY" / "@NAME-DX+DY"
// (from its left-top corner).
struct TWidgetPlace {
  // The widget name without the '@'.
  std::string Name;
  // True only when no offsets follow the name.
  bool Centre = true;
  // Offsets from the widget's left-top corner; they may be negative.
  int Dx = 0;
  int Dy = 0;
};

std::optional<TWidgetPlace> WidgetPlaceOf(const std::string& word) {
  if (word.size() < 2 || word[0] != '@') return std::nullopt;
  TWidgetPlace place;
  // The name ends at the first plus or minus, so a name holding either character cannot be
  // addressed. "@a-b" reads as widget a with one offset and is rejected.
  const size_t sign = word.find_first_of("+-", 1);
  place.Name = word.substr(1, sign == std::string::npos ? std::string::npos : sign - 1);
  if (place.Name.empty()) return std::nullopt;
  if (sign == std::string::npos) return place;
  const size_t second = word.find_first_of("+-", sign + 1);
  // A single offset such as "@Board+10" is not a place.
  if (second == std::string::npos) return std::nullopt;
  // A plus is skipped because from_chars rejects it, and a minus is kept as the number's sign. For
  // "@Board+10-4": sign 6, second 9, dx text "10", dy text "-4".
  const auto dx = ToInt(word.substr(word[sign] == '+' ? sign + 1 : sign, second - (word[sign] == '+' ? sign + 1 : sign)));
  const auto dy = ToInt(word.substr(word[second] == '+' ? second + 1 : second));
  if (!dx || !dy) return std::nullopt;
  place.Centre = false;
  place.Dx = *dx;
  place.Dy = *dy;
  return place;
}

// Words a position takes at args[i]: 2 for "X Y", 1 for "@WIDGET...", 0 when neither.
size_t PositionWords(const std::vector<std::string>& args, size_t i) {
  // The widget form is tried first. Whether the widget exists is checked only when the script
  // runs, in PointAt.
  if (i < args.size() && WidgetPlaceOf(args[i])) return 1;
  if (i + 1 < args.size() && ToInt(args[i]) && ToInt(args[i + 1])) return 2;
  return 0;
}

// Exactly six hex digits in either case, with no leading '#'.
bool IsColour(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The most levels a campaign run may play (lost ones and bonus levels included) before it is
// taken as stuck.
constexpr int kCampaignRunLevels = 1000;

// Checks the arguments of one command; the reason when they do not fit.
std::string CheckCommand(const TScriptCommand& c) {
  // An empty result means the command fits; any other text is the usage message, reported with the
  // file and line.
  const size_t n = c.Args.size();
  // Indices at or past n are not checked, so each caller pairs `ints` with its own count test.
  auto ints = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < n; ++i)
      if (!ToInt(c.Args[i])) return false;
    return true;
  };
  const std::string& v = c.Verb;
  // The dereference is reached only after `ints` has parsed the word, because && stops at the
  // first false.
  if (v == "wait") return n == 1 && ints(0, 1) && *ToInt(c.Args[0]) >= 0 ? "" : "wait MS";
  if (v == "seed") return n == 1 && ParseSeed(c.Args[0]) ? "" : "seed N (a whole number from 0 to 4294967295)";
  if (v == "bot") return n == 1 && ints(0, 1) && *ToInt(c.Args[0]) > 0 ? "" : "bot MS";
  if (v == "campaign") return n == 1 && (c.Args[0] == "classic" || c.Args[0] == "stacker") ? "" : "campaign classic|stacker";
  if (v == "progress")
    return n == 2 && (c.Args[0] == "classic" || c.Args[0] == "stacker") && ints(1, 2) && *ToInt(c.Args[1]) > 0
               ? ""
               : "progress classic|stacker LEVEL";
  if (v == "soak") return n == 2 && ints(0, 1) && *ToInt(c.Args[0]) > 0 && ParseSeed(c.Args[1]) ? "" : "soak LEVELS SEED";
  // The position is looked for at word 0 for every verb below, though only move and click use it.
  const size_t at = PositionWords(c.Args, 0);
  if (v == "move") return at > 0 && n == at ? "" : "move X Y, or move @WIDGET[+DX+DY]";
  if (v == "down" || v == "up") return n <= 1 && (n == 0 || ButtonOf(c.Args[0])) ? "" : v + " [left|right|middle]";
  // "click @Board right" has at 1 and n 2; "click 10 20 middle" has at 2 and n 3.
  if (v == "click")
    return at > 0 && (n == at || (n == at + 1 && ButtonOf(c.Args[at]))) ? "" : "click X Y|@WIDGET[+DX+DY] [left|right|middle]";
  if (v == "wheel") return n == 1 && ints(0, 1) ? "" : "wheel NOTCHES";
  if (v == "key")
    return (n == 1 || (n == 2 && (c.Args[1] == "down" || c.Args[1] == "up"))) && KeyOf(c.Args[0])
               ? ""
               : "key NAME [down|up] (NAME like a, 5, f1, space, return, escape, alt+return)";
  if (v == "text") return n == 1 ? "" : "text \"TEXT\"";
  if (v == "focus") return n == 1 && (c.Args[0] == "lost" || c.Args[0] == "gained") ? "" : "focus lost|gained";
  if (v == "shot") return n == 1 && IsPlainFileName(c.Args[0]) ? "" : "shot NAME (a plain file name)";
  if (v == "quit") return n == 0 ? "" : "quit";
  if (v == "show") {
    const TScriptProbe* probe = n >= 1 ? FindScriptProbe(c.Args[0]) : nullptr;
    if (probe == nullptr) return "show NAME [ARGUMENTS] (a name expect can look at)";
    // The count is the probe's own argument count plus one for its name.
    return n == static_cast<size_t>(probe->ArgCount) + 1 ? "" : "show " + std::string(probe->Name) + " takes " +
                                                                  std::to_string(probe->ArgCount) + " argument(s)";
  }
  if (v == "expect") {
    // "expect pixel 10 20 FF0000 8": p is 2, n is 5 (3 + p), the colour is word 3 and the
    // tolerance word 4. "expect pixel @Logo 00FF00": p is 1 and n is 3.
    if (n >= 1 && c.Args[0] == "pixel") {
      const size_t p = PositionWords(c.Args, 1);
      return p > 0 && (n == 2 + p || (n == 3 + p && ints(2 + p, 3 + p))) && IsColour(c.Args[1 + p])
                 ? ""
                 : "expect pixel X Y|@WIDGET[+DX+DY] RRGGBB [TOLERANCE]";
    }
    if (n == 0) return "expect NAME [ARGUMENTS] VALUE";
    const TScriptProbe* probe = FindScriptProbe(c.Args[0]);
    if (probe == nullptr) return "nothing to expect is named \"" + c.Args[0] + "\" (see docs/headless-scripts.md)";
    // The name, its arguments, then the value last. A probe with one argument takes "expect NAME
    // ARG VALUE", so n is 3.
    if (n != static_cast<size_t>(probe->ArgCount) + 2)
      return "expect " + std::string(probe->Name) + " takes " + std::to_string(probe->ArgCount) +
             " argument(s) and a value";
    return "";
  }
  // Verbs arrive lower-cased, so "WAIT 5" also fits.
  return "unknown command \"" + v + "\"";
}

}  // namespace

bool ParseHeadlessScript(std::string_view text, const std::string& name, THeadlessScript& out,
                         std::string& error) {
  // Reset first, so a seed or commands from an earlier script never survive. On failure, `out`
  // keeps the commands read before the bad line.
  out = THeadlessScript{};
  out.Name = name;
  int lineNumber = 0;
  size_t pos = 0;
  // Command lines leave through the break at the end. Skipped lines leave because `pos` then
  // passes the size. A final newline therefore adds one empty line, and it is ignored.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // `pos` moves past the newline before the line is handled, because the `continue` below skips
    // the rest of the body.
    pos = end + 1;
    ++lineNumber;
    // Lines ending in CRLF lose the carriage return, so the last word does not end in '\r'.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, words, why)) {
      error = name + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    // '#' starts a comment only at the first character of the first word. "wait 5 # note" is
    // checked with three words and fails.
    if (words.empty() || words[0][0] == '#') continue;
    TScriptCommand c;
    c.Line = lineNumber;
    c.Verb = LowerAscii(words[0]);
    c.Args.assign(words.begin() + 1, words.end());
    why = CheckCommand(c);
    if (!why.empty()) {
      error = name + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    // A later seed line replaces an earlier one. The seed never becomes a command, so Run never
    // sees it.
    if (c.Verb == "seed") {
      // Taken before the game starts: it is the run's seed, not a step of the run.
      out.Seed = ParseSeed(c.Args[0]);
    } else {
      out.Commands.push_back(std::move(c));
    }
    if (end == text.size()) break;
  }
  return true;
}

// The path's string names the script in every later message and in the closing count.
bool LoadHeadlessScript(const std::filesystem::path& file, THeadlessScript& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(file, text, &error)) return false;
  return ParseHeadlessScript(text, file.string(), out, error);
}

// ---- Running ---------------------------------------------------------------------------------

namespace {

// Holds references to the game, clock and script, so it lives only for one RunHeadlessScript call.
// It also keeps the held buttons and keys and the pass and fail counts between commands.
class TScriptRun {
public:
  TScriptRun(TKelGameEngine& game, platform::TVirtualClock& clock, const THeadlessScript& script,
             std::filesystem::path shots)
      : game_(game), clock_(clock), script_(script), shots_(std::move(shots)),
        display_(dynamic_cast<platform::HeadlessDisplay*>(game.Display.get())) {}

  int Run() {
    if (display_ == nullptr) {
      std::cout << script_.Name << ": the game has no headless display\n";
      return 1;
    }
    // Commands run in file order. Once the game is closing, the next command counts as one failure
    // and the rest are not run.
    for (const TScriptCommand& c : script_.Commands) {
      if (game_.Closing) {
        Fail(c, "the game closed before this line");
        break;
      }
      Do(c);
    }
    std::cout << script_.Name << ": " << passed_ << " passed, " << failed_ << " failed\n";
    // Exit code 0 needs no failures only. A script of input alone, with no expectations, ends "0
    // passed, 0 failed" and returns 0.
    return failed_ == 0 ? 0 : 1;
  }

private:
  // Commands that cannot be carried out also come here, so they turn the exit code to 1.
  void Fail(const TScriptCommand& c, const std::string& why) {
    ++failed_;
    std::cout << script_.Name << ":" << c.Line << ": " << why << "\n";
  }

  // The event is queued on the headless display and the whole queue is then drained, so the game
  // handles it at once. The clock does not move.
  void Send(TInputEvent e) {
    display_->PushEvent(e);
    TInputEvent next;
    while (!game_.Closing && display_->PollEvent(next)) game_.HandleEvent(next);
  }

  // The position is game_.Mouse, which Move sets before sending. Shift carries the held modifier
  // keys and mouse buttons together.
  TInputEvent MouseEvent(TInputKind kind) const {
    TInputEvent e;
    e.Kind = kind;
    e.X = game_.Mouse.X;
    e.Y = game_.Mouse.Y;
    e.Shift = modifiers_ | buttons_;
    return e;
  }

  // Any button other than right or middle maps to the left bit.
  static uint32_t ButtonBit(int button) {
    return button == platform::kButtonRight    ? platform::kShiftRight
           : button == platform::kButtonMiddle ? platform::kShiftMiddle
                                               : platform::kShiftLeft;
  }

  // The screen point of a position at args[i] (see PositionWords); nothing when the widget
  // is missing.
  std::optional<TPoint> PointAt(const TScriptCommand& c, size_t i) {
    if (const auto place = WidgetPlaceOf(c.Args[i])) {
      const TRect r = WidgetScreenRect(game_.Ui, place->Name);
      // The missing widget is reported as a failure, and the command then does nothing.
      if (game_.Ui.GetObjectByName(place->Name) == nullptr) {
        Fail(c, "no widget is named " + place->Name);
        return std::nullopt;
      }
      // Integer centre: a rectangle spanning 100..200 by 40..60 gives (150, 50).
      if (place->Centre) return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      return TPoint{r.Left + place->Dx, r.Top + place->Dy};
    }
    // Reached only when PositionWords found two integers here, as CheckCommand made sure at parse
    // time.
    return TPoint{*ToInt(c.Args[i]), *ToInt(c.Args[i + 1])};
  }

  void Move(int x, int y) {
    game_.Mouse = {x, y};
    Send(MouseEvent(TInputKind::MouseMove));
  }
  void Button(bool down, int button) {
    TInputEvent e = MouseEvent(down ? TInputKind::MouseDown : TInputKind::MouseUp);
    e.Button = button;
    // On a press the bit joins the held set and this event. On a release the event's Shift is
    // rebuilt after clearing, so it reports the button as no longer held.
    if (down) {
      buttons_ |= ButtonBit(button);
      e.Shift |= ButtonBit(button);
    } else {
      buttons_ &= ~ButtonBit(button);
      e.Shift = modifiers_ | buttons_;
    }
    Send(e);
  }
  void Key(const TKeyChord& chord, bool down) {
    uint32_t own = 0;
    // Only the Shift, Control and Menu keys change the held modifiers. A chord's own Shift, as in
    // alt+return, goes into this one event and is not kept.
    if (chord.Code == platform::kVkShift) own = platform::kShiftShift;
    if (chord.Code == platform::kVkControl) own = platform::kShiftCtrl;
    if (chord.Code == platform::kVkMenu) own = platform::kShiftAlt;
    if (down) modifiers_ |= own;
    else modifiers_ &= ~own;
    TInputEvent e;
    e.Kind = down ? TInputKind::KeyDown : TInputKind::KeyUp;
    e.Key = chord.Code;
    e.Shift = modifiers_ | chord.Shift | buttons_;
    Send(e);
  }

  // Time moves in steps of at most kScriptFrameMs, with one AppIdle per step while the game is
  // active. "wait 40" gives steps 16, 16 and 8 and three frames. Without focus the clock moves but
  // no frame runs.
  void Wait(int ms) {
    while (ms > 0 && !game_.Closing) {
      const int step = std::min(ms, kScriptFrameMs);
      clock_.Advance(static_cast<uint32_t>(step));
      ms -= step;
      if (game_.Active) game_.AppIdle();
    }
  }

  // The bot's clicks as the window's events: they take the same way through the interface
  // and the screen's routing as a player's.
  class TScriptHand final : public TPlayerHand {
  public:
    explicit TScriptHand(TScriptRun& run) : run_(run) {}
    void MoveTo(TPoint screen) override { run_.Move(screen.X, screen.Y); }
    // The second argument is not used. A click is a press and a release at the current mouse
    // position.
    void Click(int32_t button, int32_t) override {
      run_.Button(true, button);
      run_.Button(false, button);
    }

  private:
    TScriptRun& run_;
  };

  // In play only when the state is playing and the frame's play screen is the session screen
  // itself.
  bool InPlay() const {
    return !game_.Closing && game_.Screens && game_.Game.GameState == kStatePlaying &&
           game_.Frame.Play == &game_.Screens->Session;
  }

  // A hint over play (the first gem or shadow piece) is answered as a player would: its OK
  // is clicked and play goes on. False when no hint is on top.
  bool AnswerHint() {
    // Only the top modal form is compared with the three hint names. Its OK button is found by the
    // form name with "_BOk" appended, one frame then passes, and the result tells whether play
    // resumed.
    const TKelForm* top = game_.Ui.TopModal();
    if (game_.Closing || top == nullptr) return false;
    for (const char* hint : {"WHintBonusFishka", "WHintBigBonusFishka", "WHintShadowFishka"}) {
      if (top->Name() != hint) continue;
      const TRect r = WidgetScreenRect(game_.Ui, std::string(hint) + "_BOk");
      Move((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      Button(true, platform::kButtonLeft);
      Button(false, platform::kButtonLeft);
      Wait(kScriptFrameMs);
      return InPlay();
    }
    return false;
  }

  // Plays as the bot for up to `ms` of game time: a few moves while pieces fit, then a
  // pause of kBotThinkMs with its frames, until the level leaves play (a hint is answered).
  TBotResult PlayAsBot(int ms) {
    TBotResult result;
    if (!InPlay()) return result;
    TPlaySession& s = game_.Screens->Session;
    TScriptHand hand(*this);
    // Each round makes up to 8 moves, then waits kBotThinkMs or whatever time is left. For 300 ms
    // the waits are 120, 120 and 60. Rounds stop early when play has ended and no hint can be
    // answered.
    for (int left = ms; left > 0 && (InPlay() || AnswerHint()); left -= kBotThinkMs) {
      // A false from BotMove ends this round's moves early; its counts gather in `result`.
      for (int moves = 0; moves < 8 && InPlay() && BotMove(s, hand, result); ++moves) {
      }
      Wait(std::min(left, kBotThinkMs));
    }
    return result;
  }

  // A bot command adds to neither count unless the game is out of play when it starts. Otherwise
  // it prints the pieces put and dropped and the state.
  void Bot(const TScriptCommand& c, int ms) {
    if (!InPlay()) {
      Fail(c, "bot: the game is not in play (state " + std::to_string(game_.Game.GameState) + ")");
      return;
    }
    const TBotResult result = PlayAsBot(ms);
    std::cout << script_.Name << ":" << c.Line << ": bot put " << result.PiecesPut << ", dropped "
              << result.PiecesDropped << "; state " << static_cast<int>(game_.Game.GameState) << "\n";
  }

  // A player who has come as far as a campaign level (1-based): the levels before it count as
  // played. Only at the title, where the play buttons read the player back.
  void Progress(const TScriptCommand& c, bool classic, int level) {
    // The level is 1-based and clamped into the loaded levels: level 5 with 3 classic levels gives
    // index 2, and with no levels index 0.
    if (game_.Game.GameState != kStateTitle) {
      Fail(c, "progress: only at the title (state " + std::to_string(game_.Game.GameState) + ")");
      return;
    }
    TPlayer& player = game_.Game.Player;
    if (classic) {
      const int32_t last = static_cast<int32_t>(game_.Game.ClassicLevels.size()) - 1;
      player.CurrentLevel = std::clamp(level - 1, 0, std::max(last, 0));
      player.CurrentLevelTemp = player.CurrentLevel;
      // A negative episode is raised to 0. The Temp copies take the same values before the player
      // is saved.
      player.CurrentEpisod = std::max(EpisodeOfClassicLevel(game_.Game, player.CurrentLevel), 0);
      player.CurrentEpisodTemp = player.CurrentEpisod;
    } else {
      const int32_t last = static_cast<int32_t>(game_.Game.StackerLevels.size()) - 1;
      player.CurrentLevelStacker = std::clamp(level - 1, 0, std::max(last, 0));
    }
    game_.SavePlayer(kStateTitle);
  }

  void Soak(const TScriptCommand& c, int levels, uint32_t seed) {
    // One soak command adds exactly one pass or one failure.
    const TSoakResult r = RunSoak(game_, Hands(), levels, seed, std::cout);
    if (!r.Failure.empty())
      Fail(c, "soak: " + r.Failure + " after " + std::to_string(r.Levels) + " levels");
    else
      ++passed_;
  }

  void Campaign(const TScriptCommand& c, bool stacker) {
    // The run is limited to kCampaignRunLevels levels and adds one pass or one failure.
    const TCampaignRunResult r = RunCampaign(game_, Hands(), stacker, kCampaignRunLevels, std::cout);
    if (!r.Failure.empty())
      Fail(c, "campaign: " + r.Failure + " after " + std::to_string(r.Levels) + " levels");
    else
      ++passed_;
  }

  // The script's input as a player's hands, for the soak and the campaign run.
  TSoakHands Hands() {
    // The lambdas capture `this`, so these hands must not outlive this run.
    TSoakHands hands;
    hands.Move = [this](int x, int y) { Move(x, y); };
    hands.Click = [this](int x, int y, int button) {
      Move(x, y);
      Button(true, button);
      Button(false, button);
    };
    hands.Wheel = [this](int notches) {
      TInputEvent e = MouseEvent(TInputKind::MouseWheel);
      e.WheelDelta = notches * platform::kWheelDeltaPerNotch;
      Send(e);
    };
    hands.Key = [this](int key) {
      Key({key, 0}, true);
      Key({key, 0}, false);
    };
    hands.Focus = [this](bool gained) {
      TInputEvent e;
      e.Kind = gained ? TInputKind::FocusGained : TInputKind::FocusLost;
      Send(e);
    };
    hands.Type = [this](const std::string& utf8) {
      TInputEvent e;
      e.Kind = TInputKind::Text;
      e.Text = utf8;
      Send(e);
    };
    hands.Wait = [this](int ms) { Wait(ms); };
    // The bot's result is dropped here; only its input reaches the game.
    hands.Bot = [this](int ms) { PlayAsBot(ms); };
    return hands;
  }

  void Shot(const TScriptCommand& c) {
    std::string name = c.Args[0];
    // ".png" is added only when the name has no extension: "title" becomes title.png, while
    // "title.bmp" is kept.
    if (std::filesystem::path(name).extension().empty()) name += ".png";
    // Without a shots folder the screenshot goes to the current directory.
    const std::filesystem::path folder = shots_.empty() ? std::filesystem::current_path() : shots_;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!display_->SaveScreenshot(folder / name, &error)) Fail(c, "shot " + name + ": " + error);
  }

  void Expect(const TScriptCommand& c) {
    if (c.Args[0] == "pixel") {
      // The colour word follows the position words: "expect pixel 10 20 FF0000" gives colourAt 3,
      // and "expect pixel @Logo FF0000" gives 2.
      if (const auto p = PointAt(c, 1)) ExpectPixel(c, p->X, p->Y, 1 + PositionWords(c.Args, 1));
      return;
    }
    const TScriptProbe& probe = *FindScriptProbe(c.Args[0]);
    // The probe's arguments are the words between its name and the value, which is always the last
    // word.
    const std::span<const std::string> args(c.Args.data() + 1, static_cast<size_t>(probe.ArgCount));
    std::string want = c.Args.back();
    std::string got;
    try {
      got = probe.Read(game_, args);
    } catch (const std::exception& e) {
      got = std::string("(failed: ") + e.what() + ")";
    }
    // "same": the value the same probe gave at its last "same" (the first one only records).
    if (want == kSameValue) {
      std::string key = c.Args[0];
      for (const std::string& a : args) key += " " + a;
      const auto [at, first] = sameValues_.try_emplace(key, got);
      want = first ? got : at->second;
      at->second = got;
    }
    if (got == want) {
      ++passed_;
      return;
    }
    std::string what = "expect " + c.Args[0];
    for (const std::string& a : args) what += " " + a;
    Fail(c, what + " " + want + ": got " + got);
  }

  // colourAt: index of the RRGGBB word; a tolerance may follow it.
  void ExpectPixel(const TScriptCommand& c, int x, int y, size_t colourAt) {
    // IsColour made sure at parse time that the word is six hex digits, so this parse fits in 24
    // bits.
    const uint32_t want = static_cast<uint32_t>(std::stoul(c.Args[colourAt], nullptr, 16));
    const int tolerance = c.Args.size() > colourAt + 1 ? *ToInt(c.Args[colourAt + 1]) : 0;
    const TSurface& screen = display_->BackBuffer();
    // A point outside the back buffer is a failure, not a read.
    if (x < 0 || y < 0 || x >= screen.Width || y >= screen.Height) {
      Fail(c, "expect pixel at " + std::to_string(x) + " " + std::to_string(y) + ": outside the screen");
      return;
    }
    const TPixelColor p = game_.Surfaces.GetPixel(screen, x, y);
    const int wr = (want >> 16) & 255, wg = (want >> 8) & 255, wb = want & 255;
    // Each channel must lie within the tolerance: want 808080 with tolerance 4 accepts 7C to 84 in
    // every channel.
    const bool near = std::abs(p.Red - wr) <= tolerance && std::abs(p.Green - wg) <= tolerance &&
                      std::abs(p.Blue - wb) <= tolerance;
    if (near) {
      ++passed_;
      return;
    }
    char got[8];
    // The colour read is printed as six upper-case hex digits, in the same form as the script's
    // words.
    std::snprintf(got, sizeof got, "%02X%02X%02X", p.Red, p.Green, p.Blue);
    Fail(c, "expect pixel at " + std::to_string(x) + " " + std::to_string(y) + " " + c.Args[colourAt] + ": got " + got);
  }

  void Do(const TScriptCommand& c) {
    // The arguments are dereferenced without checks because CheckCommand has matched every verb's
    // words at parse time.
    const auto& a = c.Args;
    const std::string& v = c.Verb;
    if (v == "wait") {
      Wait(*ToInt(a[0]));
    } else if (v == "bot") {
      Bot(c, *ToInt(a[0]));
    } else if (v == "soak") {
      Soak(c, *ToInt(a[0]), *ParseSeed(a[1]));
    } else if (v == "progress") {
      Progress(c, a[0] == "classic", *ToInt(a[1]));
    } else if (v == "campaign") {
      Campaign(c, a[0] == "stacker");
    } else if (v == "move") {
      if (const auto p = PointAt(c, 0)) Move(p->X, p->Y);
    } else if (v == "down" || v == "up") {
      Button(v == "down", a.empty() ? platform::kButtonLeft : *ButtonOf(a[0]));
    } else if (v == "click") {
      const size_t words = PositionWords(a, 0);
      // The button word, when there is one, follows the position words; otherwise the click uses
      // the left button.
      const int button = a.size() > words ? *ButtonOf(a[words]) : platform::kButtonLeft;
      if (const auto p = PointAt(c, 0)) {
        Move(p->X, p->Y);
        Button(true, button);
        Button(false, button);
      }
    } else if (v == "wheel") {
      TInputEvent e = MouseEvent(TInputKind::MouseWheel);
      e.WheelDelta = *ToInt(a[0]) * platform::kWheelDeltaPerNotch;
      Send(e);
    } else if (v == "key") {
      const TKeyChord chord = *KeyOf(a[0]);
      // "key a" sends a press and then a release. "key shift down" only presses, so the modifier
      // stays held for later commands until "key shift up".
      if (a.size() == 1 || a[1] == "down") Key(chord, true);
      if (a.size() == 1 || a[1] == "up") Key(chord, false);
    } else if (v == "text") {
      TInputEvent e;
      e.Kind = TInputKind::Text;
      e.Text = a[0];
      Send(e);
    } else if (v == "focus") {
      TInputEvent e;
      e.Kind = a[0] == "lost" ? TInputKind::FocusLost : TInputKind::FocusGained;
      Send(e);
    } else if (v == "shot") {
      Shot(c);
    } else if (v == "expect") {
      Expect(c);
    } else if (v == "show") {
      // "show" only prints a reading, counting neither a pass nor a failure; a probe that throws
      // is not caught here.
      const TScriptProbe& probe = *FindScriptProbe(a[0]);
      std::string line = a[0];
      for (size_t i = 1; i < a.size(); ++i) line += " " + a[i];
      std::cout << line << " = " << probe.Read(game_, std::span<const std::string>(a.data() + 1, a.size() - 1)) << "\n";
    } else if (v == "quit") {
      TInputEvent e;
      e.Kind = TInputKind::Quit;
      Send(e);
    }
  }

  TKelGameEngine& game_;
  platform::TVirtualClock& clock_;
  const THeadlessScript& script_;
  std::filesystem::path shots_;
  platform::HeadlessDisplay* display_;
  // Bits of mouse buttons pressed by "down" and not yet released; they carry over between
  // commands.
  uint32_t buttons_ = 0;
  // Bits of the modifier keys pressed and not yet released; they carry over between commands.
  uint32_t modifiers_ = 0;
  int passed_ = 0;
  std::map<std::string, std::string> sameValues_;  // the last values of "expect ... same"
  int failed_ = 0;
};

}  // namespace

// A fresh run is made for each call, so held buttons, keys, counts and "same" readings start empty
// every time.
int RunHeadlessScript(TKelGameEngine& game, platform::TVirtualClock& clock, const THeadlessScript& script,
                      const std::filesystem::path& shotsFolder) {
  return TScriptRun(game, clock, script, shotsFolder).Run();
}

}  // namespace zv
