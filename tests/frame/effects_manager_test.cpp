// Tests of the effects manager: creating entries from effect files, removal with and without
// callbacks, repetition, delayed starts, pauses, end times, callbacks that change the list,
// path scripts, and the drawing of particles (positions, clipping, frames, marking).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/kel_exception.h"
#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "shell/effects/effects_manager.h"

namespace zv {
namespace {

// A particle effect that does what a test tells it.
struct TFakeScript {
  int32_t Starts = 0;
  int32_t Ticks = 0;
  std::string PathScript;
};

// Fake effect driven by public fields: it records calls in the shared log, reports its start time,
// and ends once the last tick it was given reaches EndsAt.
class TFakeEffect : public IScreenEffect {
public:
  // The log is shared with every clone, so Starts and Ticks add up over all copies the manager
  // makes of one loaded effect.
  explicit TFakeEffect(std::shared_ptr<TFakeScript> log) : log_(std::move(log)) {}
  int32_t Start_ = 0;
  // The default lies far beyond any tick these tests pass, so an effect ends only where a test
  // lowers EndsAt (through the fixture's endsAt).
  int32_t EndsAt = 1 << 30;  // reports ended from this tick on
  bool HasPath = true;
  TParticleSystemView System;
  std::vector<TParticleView> Particles;
  std::string Picture;
  // Last tick handed to Tick; Ended compares it with EndsAt, so an effect never ticked keeps Now
  // at 0 and is not ended.
  int32_t Now = 0;

  int32_t StartTime() const override { return Start_; }
  void SetStartTime(int32_t tick) override { Start_ = tick; }
  void Start() override { ++log_->Starts; }
  void Tick(int32_t now) override {
    Now = now;
    ++log_->Ticks;
  }
  bool Ended() const override { return Now >= EndsAt; }
  // Start and end move by the same amount, so the effect keeps its length: a start of 1000 shifted
  // by 5000 becomes 6000 and EndsAt 2000 becomes 7000.
  void ShiftClock(int32_t ms) override {
    Start_ += ms;
    EndsAt += ms;
  }
  // The clone copies the configuration but not Start_ or Now, so it begins at tick 0 and not yet
  // ended, and it still writes into the same log.
  std::unique_ptr<IScreenEffect> Clone() const override {
    auto copy = std::make_unique<TFakeEffect>(log_);
    copy->EndsAt = EndsAt;
    copy->HasPath = HasPath;
    copy->Particles = Particles;
    copy->Picture = Picture;
    copy->System = System;
    return copy;
  }
  // Only "FPath" is accepted, and only while HasPath is set; the move-effect test clears HasPath
  // to make setting the path fail.
  bool SetFunctionScript(std::string_view function, std::string_view script) override {
    if (!HasPath || function != "FPath") return false;
    log_->PathScript = std::string(script);
    return true;
  }
  // Hands the manager one system view with this fake's picture and particles filled in, so exactly
  // the particles a test set are drawn.
  void ForEachSystem(const std::function<void(const TParticleSystemView&)>& visit) const override {
    TParticleSystemView v = System;
    v.Picture = Picture;
    v.Particles = Particles;
    visit(v);
  }

private:
  std::shared_ptr<TFakeScript> log_;
};

// A picture with an alpha plane, every pixel one colour.
void AddPicture(TSurfEngine& e, const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  TSurface s;
  s.Name = name;
  ASSERT_TRUE(e.CreateSurface(w, h, s));
  // One alpha byte per pixel, all fully opaque, so the picture's own colour reaches the target
  // undimmed.
  s.AlphaPitch = w;
  s.Alpha.assign(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four bytes per pixel written in blue, green, red order; the fourth byte is left as
      // CreateSurface made it.
      uint8_t* p = s.Pixels.data() + y * s.Pitch + x * 4;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  e.AddSurface(s);
}

class EffectsManagerTest : public ::testing::Test {
protected:
  // Builds a 32-bit engine with an 800 x 600 draw target, the add buffer and two pictures, then
  // points the manager's file reader, loader and log at fixture state.
  void SetUp() override {
    surfaces.Create(PixelFormat32());
    surfaces.CreateEmptySurface("MemorySurface", 800, 600);
    surfaces.CreateEmptySurface(kAddBufferSurface, 800, 600);
    AddPicture(surfaces, "Spark.png", 4, 4, 255, 0, 0);
    // Four frames side by side: red, green, blue, white.
    AddPicture(surfaces, "Strip.png", 16, 4, 0, 0, 0);
    // Repaints the black strip: x / 4 picks the colour, so x = 5 gives {0, 255, 0} (green), and
    // each triple is in blue, green, red order like AddPicture's.
    TSurface* strip = surfaces.FindSurface("Strip.png");
    const uint8_t colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x)
        for (int k = 0; k < 3; ++k) strip->Pixels[y * strip->Pitch + x * 4 + k] = colours[x / 4][k];
    // The "bad" contents are exactly 3 bytes long, which is the size the loader below rejects;
    // every other file loads.
    files = {{"efSpark.xml", "<spark/>"}, {"efRain1.xml", "<rain/>"}, {"efBroken.xml", "bad"}};
    // Unknown names return false, which the manager turns into its "Can not find file name" log
    // line.
    m.ReadEntry = [this](const std::string& name, TMemoryStream& out) {
      const auto it = files.find(name);
      if (it == files.end()) return false;
      // A fresh stream, rewound to 0, so the loader reads the contents from their start.
      out = TMemoryStream();
      out.Write(it->second.data(), it->second.size());
      out.SetPosition(0);
      return true;
    };
    // Each fake takes endsAt and particles as they stand when it is created, so a test must set
    // them before calling CreateKelEffectFromFile.
    m.Loader = [this](const TMemoryStream& bytes, const std::string&) -> std::unique_ptr<IScreenEffect> {
      if (bytes.Size() == 3) throw std::runtime_error("broken effect file");
      auto e = std::make_unique<TFakeEffect>(script);
      e->EndsAt = endsAt;
      e->Picture = "Spark.png";
      e->Particles = particles;
      return e;
    };
    m.Log = [this](const std::string& line) { log.push_back(line); };
    // Entries created without a start tick take this frame tick as their start time: 1000 in the
    // creation tests.
    m.FrameTick = 1000;
  }

  TEffectRequest Request(const std::string& name, const std::string& file = "efSpark.xml") {
    TEffectRequest r;
    r.Name = name;
    r.FileName = file;
    return r;
  }
  // Valid only while the entry has a loaded effect; with Loader cleared, Effect stays null.
  TFakeEffect& Fake(size_t i) { return static_cast<TFakeEffect&>(*m.Main[i].Effect); }
  // The colour of a pixel as a name: the fractional draw blends by 254/256 at whole pixels,
  // so channels are compared by being high or low.
  std::string Colour(int x, int y) {
    const TPixelColor c = surfaces.GetPixel(*surfaces.FindSurface("MemorySurface"), x, y);
    // Wide bands absorb the 254/256 blend, so 255 drawn reads as about 253 and still counts as
    // high.
    const auto hi = [](uint8_t v) { return v >= 200; };
    const auto lo = [](uint8_t v) { return v <= 40; };
    if (hi(c.Red) && hi(c.Green) && hi(c.Blue)) return "white";
    if (hi(c.Red) && lo(c.Green) && lo(c.Blue)) return "red";
    if (lo(c.Red) && hi(c.Green) && lo(c.Blue)) return "green";
    if (lo(c.Red) && lo(c.Green) && hi(c.Blue)) return "blue";
    if (lo(c.Red) && lo(c.Green) && lo(c.Blue)) return "black";
    return "mixed";
  }

  TSurfEngine surfaces;
  TRedrawGrid grid;
  // Declared after surfaces and grid, so those members are constructed before the manager that
  // receives them.
  TEffectsManager m{surfaces, grid};
  std::map<std::string, std::string> files;
  // One record shared by every fake and clone; tests compare counts against a saved baseline where
  // earlier effects already counted.
  std::shared_ptr<TFakeScript> script = std::make_shared<TFakeScript>();
  std::vector<std::string> log;
  int32_t endsAt = 1 << 30;
  std::vector<TParticleView> particles;
};

TEST_F(EffectsManagerTest, MissingFileIsOnlyLogged) {
  m.CreateKelEffectFromFile(m.Main, Request("x", "efNowhere.xml"));
  // A missing file neither throws nor appends; the log line is the only trace.
  EXPECT_TRUE(m.Main.empty());
  EXPECT_EQ(log, (std::vector<std::string>{"Can not find file name efNowhere.xml in GameFolder"}));
}

TEST_F(EffectsManagerTest, CreateSetsTimesAndStarts) {
  m.CreateKelEffectFromFile(m.Main, Request("now"));
  TEffectRequest later = Request("later");
  later.StartTick = 5000;
  m.CreateKelEffectFromFile(m.Main, later);
  TEffectRequest idle = Request("idle");
  idle.Started = false;
  m.CreateKelEffectFromFile(m.Main, idle);
  ASSERT_EQ(m.Main.size(), 3u);
  // "now" has no start tick and so gets FrameTick 1000; "later" keeps its 5000.
  EXPECT_EQ(Fake(0).StartTime(), 1000);
  EXPECT_EQ(Fake(1).StartTime(), 5000);
  EXPECT_EQ(script->Starts, 2);  // the not started one waits
  EXPECT_EQ(m.Main[0].ClipRect, kScreenClip);
  EXPECT_EQ(m.Main[0].EndTime, -1);
}

// An effect made not started waits for its start tick and is started by the first tick
// after it: a delayed one at its start tick, one without a start tick at the frame tick.
TEST_F(EffectsManagerTest, ANotStartedEffectStartsByItselfAfterItsStartTick) {
  const struct {
    int32_t StartTick, WaitsAt, StartsAt;
  } cases[] = {{1500, 1500, 1501}, {-1, 1000, 1001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.StartTick);
    m.DeleteAllScreenEffects(m.Main);
    // Reset for each case, so both cases begin from the same frame tick.
    m.FrameTick = 1000;
    TEffectRequest r = Request("delayed");
    r.Started = false;
    r.StartTick = c.StartTick;
    m.CreateKelEffectFromFile(m.Main, r);
    ASSERT_EQ(m.Main.size(), 1u);
    EXPECT_FALSE(m.Main[0].Started);
    EXPECT_EQ(m.Main[0].StartTime, c.WaitsAt);
    const int32_t starts = script->Starts;
    m.TickScreenEffects(c.WaitsAt);
    EXPECT_FALSE(m.Main[0].Started);
    EXPECT_EQ(script->Starts, starts);
    m.TickScreenEffects(c.StartsAt);
    ASSERT_EQ(m.Main.size(), 1u);
    EXPECT_TRUE(m.Main[0].Started);
    // Once started, the entry's own StartTime goes back to -1, and the effect holds the tick that
    // started it.
    EXPECT_EQ(m.Main[0].StartTime, -1);
    EXPECT_EQ(Fake(0).StartTime(), c.StartsAt);
    EXPECT_EQ(script->Starts, starts + 1);
  }
  // Without the effect library the entry still waits for its time, then ends at once.
  m.Loader = nullptr;
  m.DeleteAllScreenEffects(m.Main);
  TEffectRequest r = Request("plain");
  r.Started = false;
  r.StartTick = 3000;
  m.CreateKelEffectFromFile(m.Main, r);
  m.TickScreenEffects(2000);
  EXPECT_EQ(m.Main.size(), 1u);
  m.TickScreenEffects(3001);
  EXPECT_TRUE(m.Main[0].Started);
  // Started at 3001 without an effect, the entry ends at the next tick, 3017.
  m.TickScreenEffects(3017);
  EXPECT_TRUE(m.Main.empty());
}

TEST_F(EffectsManagerTest, FailuresNameTheEffectAndAppendNothing) {
  struct Case {
    TEffectRequest Request;
    std::string Message;
  };
  TEffectRequest text = Request("Score");
  text.IsText = true;
  text.FontName = "NoFont";
  TEffectRequest picture = Request("Glow");
  picture.SurfaceOrText = "Nothing.png";
  const Case cases[] = {
      {text, "Can not find font NoFont in Effect Score!"},
      {picture, "Can not find surface Nothing.png in Effect Glow!"},
      {Request("Broken", "efBroken.xml"),
       "Error in CTKelGameEngine.CreateKelEffectFromFile. Could not LoadFromStream efBroken.xml"},
  };
  for (const Case& c : cases) {
    try {
      // Each request must throw TKelException; returning normally is reported as a failure.
      m.CreateKelEffectFromFile(m.Main, c.Request);
      ADD_FAILURE() << "no failure for " << c.Message;
    } catch (const TKelException& e) {
      // The loader throws std::runtime_error, yet the test expects TKelException with the file
      // name, so the manager wraps the loader's error.
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  EXPECT_TRUE(m.Main.empty());
}

TEST_F(EffectsManagerTest, EndedEffectIsRemovedWithItsCallbackButDeletingByNameIsSilent) {
  std::vector<std::string> called;
  TEffectRequest r = Request("a");
  r.Data = "payload";
  r.OnRemove = [&](const std::string& data) { called.push_back(data); };
  // Both entries end from tick 1500 on: 1400 keeps them and 1600 removes them.
  endsAt = 1500;
  m.CreateKelEffectFromFile(m.Main, r);
  r.Name = "b";
  m.CreateKelEffectFromFile(m.Main, r);
  m.DeleteKelScreenEffectByName(m.Main, "b");
  EXPECT_TRUE(called.empty());
  // Returns false here; the rain test shows it returning true when a rain entry ends.
  EXPECT_FALSE(m.TickScreenEffects(1400));
  EXPECT_EQ(m.Main.size(), 1u);
  m.TickScreenEffects(1600);
  EXPECT_TRUE(m.Main.empty());
  EXPECT_EQ(called, (std::vector<std::string>{"payload"}));
}

TEST_F(EffectsManagerTest, DeleteByIndexCallsTheCallbackAfterRemoving) {
  // Starts at 99, so a callback that never ran would stay visible.
  size_t sizeSeen = 99;
  TEffectRequest r = Request("a");
  // Reading the list size inside the callback shows the entry is already gone when the callback
  // runs.
  r.OnRemove = [&](const std::string&) { sizeSeen = m.Main.size(); };
  m.CreateKelEffectFromFile(m.Main, r);
  m.DeleteKelScreenEffect(m.Main, 0);
  EXPECT_EQ(sizeSeen, 0u);
  EXPECT_THROW(m.DeleteKelScreenEffect(m.Main, 0), TKelException);
  m.CreateKelEffectFromFile(m.Main, Request("x"));
  m.CreateKelEffectFromFile(m.Main, Request("x"));
  m.CreateKelEffectFromFile(m.Main, Request("y"));
  // Two "x" entries come first, so "y" sits at index 2.
  EXPECT_EQ(TEffectsManager::IndexOfScreenEffect(m.Main, "y"), 2);
  m.DeleteAllScreenEffectByName(m.Main, "x");
  EXPECT_EQ(m.Main.size(), 1u);
  m.DeleteAllScreenEffects(m.Main);
  EXPECT_TRUE(m.Main.empty());
}

TEST_F(EffectsManagerTest, CallbacksMayChangeTheListWhileItIsWalked) {
  // All three end at 1100, so a single tick at 1200 ends every one of them during the same walk.
  endsAt = 1100;
  std::vector<std::string> order;
  for (const char* name : {"first", "second", "third"}) {
    TEffectRequest r = Request(name);
    r.Data = name;
    // The name is captured by value, because the loop's pointer moves on; order is captured by
    // reference.
    r.OnRemove = [&, name](const std::string& data) {
      order.push_back(data);
      // Deleting the others and adding a new one from inside a callback.
      m.DeleteAllScreenEffectByName(m.Main, "third");
      if (std::string(name) == "first") m.CreateKelEffectFromFile(m.Main, Request("added"));
    };
    m.CreateKelEffectFromFile(m.Main, r);
  }
  m.TickScreenEffects(1200);
  // All three had ended in the walk; every callback ran once, in list order.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  ASSERT_EQ(m.Main.size(), 1u);
  EXPECT_EQ(m.Main[0].Name, "added");
}

TEST_F(EffectsManagerTest, RepeatingEffectStartsAgainAfterItsDelay) {
  // The effect ends at 1200; with a repeat delay of 500 the entry is kept, unstarted, and waits
  // for 1000 + 500.
  endsAt = 1200;
  TEffectRequest r = Request("blink");
  r.RepeatDelay = 500;
  m.CreateKelEffectFromFile(m.Main, r);
  m.TickScreenEffects(1300);
  ASSERT_EQ(m.Main.size(), 1u);
  EXPECT_FALSE(m.Main[0].Started);
  EXPECT_EQ(m.Main[0].StartTime, 1500);  // last start 1000 + 500
  m.TickScreenEffects(1500);             // not yet: strictly after
  EXPECT_FALSE(m.Main[0].Started);
  const int32_t starts = script->Starts;
  m.TickScreenEffects(1501);
  EXPECT_TRUE(m.Main[0].Started);
  EXPECT_EQ(m.Main[0].StartTime, -1);
  EXPECT_EQ(Fake(0).StartTime(), 1501);
  EXPECT_EQ(script->Starts, starts + 1);
}

TEST_F(EffectsManagerTest, PausedEffectsAreNotTickedAndEndTimesEndThem) {
  m.CreateKelEffectFromFile(m.Main, Request("paused"));
  m.CreateKelEffectFromFile(m.Main, Request("timed"));
  // A non-zero PauseTime keeps the entry from being ticked; an EndTime of 2000 removes the entry
  // once a tick passes it (2001).
  m.Main[0].PauseTime = 1;
  m.Main[1].EndTime = 2000;
  m.TickScreenEffects(1500);
  EXPECT_EQ(script->Ticks, 1);  // only "timed"
  m.TickScreenEffects(2001);
  ASSERT_EQ(m.Main.size(), 1u);
  EXPECT_EQ(m.Main[0].Name, "paused");
}

// After a pause a frozen effect goes on where it stood: its clock and end time move on by
// the pause, so it neither ends at once nor jumps ahead; effects of other names keep theirs.
TEST_F(EffectsManagerTest, ResumedEffectsGoOnWhereTheyStood) {
  endsAt = 2000;
  // The entry is named after a rain file but loads efSpark.xml, the default file; the resume call
  // matches it by name.
  m.CreateKelEffectFromFile(m.Main, Request("efRain3.xml"));
  m.CreateKelEffectFromFile(m.Main, Request("other"));
  m.Main[0].PauseTime = m.Main[1].PauseTime = 1;
  m.Main[0].EndTime = 2500;
  // Both entries are paused, so this tick neither advances nor ends them.
  m.TickScreenEffects(1800);
  // Only entries named "efRain3.xml" shift: EndTime 2500 + 5000 = 7500, while "other" stays
  // paused.
  m.ResumeFrozenEffects("efRain3.xml", 5000);
  EXPECT_EQ(m.Main[0].PauseTime, 0);
  EXPECT_EQ(m.Main[1].PauseTime, 1);
  EXPECT_EQ(m.Main[0].EndTime, 7500);
  EXPECT_EQ(Fake(0).StartTime(), 6000);
  // The fake's EndsAt moved from 2000 to 7000, so 6900 keeps it running and 7100 ends it.
  m.TickScreenEffects(6900);  // 1900 on the effect's own clock: still running
  ASSERT_GE(m.Main.size(), 1u);
  EXPECT_EQ(m.Main[0].Name, "efRain3.xml");
  m.TickScreenEffects(7100);  // past 2000 on its own clock
  EXPECT_EQ(TEffectsManager::IndexOfScreenEffect(m.Main, "efRain3.xml"), -1);
}

TEST_F(EffectsManagerTest, RainEndingAsksForANewBackground) {
  endsAt = 1100;
  // Created on the Second list; IsRunning finds it there, and the tick that ends it returns true.
  m.CreateKelEffectFromFile(m.Second, Request("efRain1.xml", "efRain1.xml"));
  EXPECT_TRUE(m.IsRunning("efRain1.xml"));
  EXPECT_TRUE(m.TickScreenEffects(1200));
  EXPECT_FALSE(m.IsRunning("efRain1.xml"));
}

TEST_F(EffectsManagerTest, WithoutTheEffectLibraryEntriesAreKeptAndEndAtOnce) {
  m.Loader = nullptr;
  int removed = 0;
  TEffectRequest r = Request("plain");
  r.OnRemove = [&](const std::string&) { ++removed; };
  m.CreateKelEffectFromFile(m.Main, r);
  ASSERT_EQ(m.Main.size(), 1u);
  EXPECT_EQ(m.Main[0].Effect, nullptr);
  m.DrawKelScreenEffects("MemorySurface", m.Main);  // nothing to draw
  // No effect means nothing was drawn, so no grid cell was marked.
  EXPECT_TRUE(grid.Clean());
  m.TickScreenEffects(1001);
  EXPECT_TRUE(m.Main.empty());
  EXPECT_EQ(removed, 1);
  m.LoadGameEffects();
  // Without a loader, every game-effect slot stays null.
  for (const auto& e : m.GameEffects) EXPECT_EQ(e, nullptr);
}

TEST_F(EffectsManagerTest, LoadGameEffectsLogsAMissingFileAndLoadsTheOthers) {
  // Only this file exists at first: the first missing file, efDrop.xml, is logged and loading goes
  // on with the rest.
  files["efPowerToAir.xml"] = "<e/>";
  m.LoadGameEffects();
  for (int i = 0; i < kGameEffectCount; ++i)
    EXPECT_EQ(m.GameEffects[i] == nullptr, i != kEffectPowerToAir) << i;
  EXPECT_EQ(log.front(), "Exception error in TKelGameEngine.LoadGameEffects! Can not find file name efDrop.xml in GameFolder");
  for (const char* f : {"efDrop.xml", "efDrop2.xml", "efPowerToFire.xml", "efPowerToAir.xml",
                        "efPowerToWater.xml", "efPowerToEarth.xml"})
    files[f] = "<e/>";
  m.LoadGameEffects();
  for (int i = 0; i < kGameEffectCount; ++i)
    EXPECT_EQ(m.GameEffects[i] == nullptr, i == kEffectSpare) << i;
}

TEST_F(EffectsManagerTest, MoveEffectScriptAndTemplateWithoutPath) {
  EXPECT_EQ(MoveEffectScript(300, -100, 120, 240, 0.5),
            "Set Linear; Set Timing 0.5; Path (300,-100) (120,240); Ending Stop (120,240);");
  TFakeEffect templ(script);
  m.CreateMoveEffect("fly", &templ, 240, 120, -100, 300, 0.5, "Spark.png");
  ASSERT_EQ(m.Main.size(), 1u);
  // The script accepted by the template's clone is the same text the entry stores as Script.
  EXPECT_EQ(script->PathScript, m.Main[0].Script);
  EXPECT_TRUE(m.Main[0].Started);
  EXPECT_EQ(m.Main[0].Surface, "Spark.png");
  templ.HasPath = false;
  m.CreateMoveEffect("fly2", &templ, 0, 0, 0, 0, 1, "");
  EXPECT_EQ(m.Main.size(), 2u);  // made anyway, without a path
  // A path that cannot be set is logged, and the entry is still appended and started.
  EXPECT_EQ(log.back(), "Exception error in TKelGameEngine.CreateMoveEffect!");
  // Even a null template still appends an entry.
  m.CreateMoveEffect("none", nullptr, 0, 0, 0, 0, 1, "");
  EXPECT_EQ(m.Main.size(), 3u);
}

TEST_F(EffectsManagerTest, ParticlesAreDrawnAtTheirPositionAndMarked) {
  particles = {TParticleView{10, 20, 1.0, 255, 255, 255, 0, 0}};
  TEffectRequest r = Request("spark");
  r.X = 100;
  r.Y = 200;
  m.CreateKelEffectFromFile(m.Main, r);
  m.DrawKelScreenEffects("MemorySurface", m.Main);
  // Centred on (X + px, Y + py) = (110, 220): the 4 x 4 picture from (108, 218).
  EXPECT_EQ(Colour(109, 219), "red");
  EXPECT_EQ(Colour(107, 219), "black");
  EXPECT_EQ(Colour(109, 217), "black");
  // Integer division by the 20-pixel cell gives cell (5, 10).
  EXPECT_EQ(grid.Cell(106 / 20, 216 / 20), kCellMarked);
}

TEST_F(EffectsManagerTest, FutureStartIsDrawnOnlyOnceTheFrameTickReachesIt) {
  particles = {TParticleView{10, 20, 1.0, 255, 255, 255, 0, 0}};
  TEffectRequest r = Request("later");
  r.X = 100;
  r.Y = 200;
  r.StartTick = 3000;
  m.CreateKelEffectFromFile(m.Main, r);
  // Start tick 3000 is ahead of FrameTick 1000, so nothing is drawn and no cell is marked until
  // the frame tick reaches it.
  m.DrawKelScreenEffects("MemorySurface", m.Main);
  EXPECT_TRUE(grid.Clean());
  m.FrameTick = 3000;
  m.DrawKelScreenEffects("MemorySurface", m.Main);
  EXPECT_FALSE(grid.Clean());
}

TEST_F(EffectsManagerTest, ParticleValuesOutOfRangeAreClampedNotWrapped) {
  // Alpha 1.5 would wrap to 126 as a byte; it is drawn fully opaque.
  particles = {TParticleView{4, 4, 1.5, 300, -5, 0, 0, 0}};
  m.CreateKelEffectFromFile(m.Main, Request("hot"));
  m.DrawKelScreenEffects("MemorySurface", m.Main);
  // Red 300 and green -5 are clamped to 255 and 0, and the pixel still reads red.
  EXPECT_EQ(Colour(3, 3), "red");
}

TEST_F(EffectsManagerTest, FramesOfAMultiFramePicture) {
  struct Case {
    int32_t Frame;
    int32_t PerLine;
    std::string Expected;
  };
  // Frame numbers outside the frames are held to the first and last; a frames-per-line of 0
  // means one row.
  const Case cases[] = {{0, 0, "red"}, {1, 0, "green"}, {3, 0, "white"}, {9, 0, "white"}, {-4, 0, "red"}, {1, -2, "green"}};
  for (const Case& c : cases) {
    // Cleared to black each case, so a frame that draws nothing would read black rather than an
    // earlier colour.
    surfaces.FillSurface("MemorySurface", 0);
    auto e = std::make_unique<TFakeEffect>(script);
    e->Picture = "Strip.png";
    e->System.FrameCount = 4;
    e->System.FramePerLine = c.PerLine;
    e->Particles = {TParticleView{50, 50, 1.0, 255, 255, 255, 0, c.Frame}};
    m.DrawKelParticleEffect(*e, "MemorySurface", {}, 255, std::nullopt, 0, 0);
    // Frame width 4: centred on (50, 50), from (48, 48).
    EXPECT_EQ(Colour(49, 49), c.Expected) << "frame " << c.Frame << " per line " << c.PerLine;
  }
}

TEST_F(EffectsManagerTest, ClippedDrawStaysInsideTheClipRectangle) {
  surfaces.FillSurface("MemorySurface", 0);
  m.DrawwithClipperInReal("Spark.png", "MemorySurface", std::nullopt, 0, 0, 255, {10, 10, 20, 20}, 4, 4, 8, 8);
  // The 4 x 4 picture starts at (8, 8), but pixels left of or above 10 stay black, while (10, 10)
  // is drawn.
  EXPECT_EQ(Colour(9, 10), "black");
  EXPECT_EQ(Colour(8, 8), "black");
  EXPECT_EQ(Colour(10, 10), "red");
  // Wholly outside: nothing.
  m.DrawwithClipperInReal("Spark.png", "MemorySurface", std::nullopt, 0, 0, 255, {10, 10, 20, 20}, 4, 4, 100, 100);
  EXPECT_EQ(Colour(101, 101), "black");
  // The test expects (30, 30) to be drawn and (31, 31) to stay black with this rectangle.
  m.DrawwithClipper("Spark.png", "MemorySurface", std::nullopt, 0, 0, 255, {0, 0, 30, 30}, 4, 4, 28, 28);
  EXPECT_EQ(Colour(29, 29), "red");
  EXPECT_EQ(Colour(30, 30), "red");
  EXPECT_EQ(Colour(31, 31), "black");
}

}  // namespace
}  // namespace zv
