// Speed of the rules of play: one game tick with 30 pieces in the tray on a level of 2000
// frags, a new piece chosen on that level, BuildLocations over a board filled with level
// frags, and a whole Classic level played by the bot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file_save.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_builder.h"
#include "game/play/board/free_regions.h"
#include "game/play/harness/play_bot.h"
#include "game/play/harness/play_harness.h"
#include "game/play/session/game_tick.h"
#include "game/play/tray/tray.h"

namespace zv {
namespace {

const std::filesystem::path kSourceDir = std::filesystem::path(__FILE__).parent_path().parent_path();

const TGeometry& Geometry() {
  static const TGeometry g = [] {
    std::string text, error;
    TGeometry built;
    if (!ReadWholeFile(kSourceDir / "content" / "geometry" / "pieces.txt", text, &error) ||
        !BuildGeometry(text, built, error))
      throw std::runtime_error(error);
    return built;
  }();
  return g;
}

int32_t TypeOf(const char* name) { return FishkaTypeByName(Geometry().FishkaTypes, name); }

// A Classic level of whole cells, rows [firstRow, lastRow] × all columns, zones of 2 rows.
TLevel CellLevel(int32_t firstRow, int32_t lastRow, int32_t columns = kBoardColumns) {
  TLevel level;
  level.Kind = kLevelClassic;
  level.TrackSpeed = 60;
  level.AddFishka = 2500;
  level.TimerLose = 8000;
  level.DropSection = 8000;
  for (int32_t r = firstRow; r <= lastRow; ++r)
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t k = 0; k < kFragsPerCell; ++k) {
        level.Frags.push_back(FragNumber(r, c, k));
        level.FragZones.push_back((r - firstRow) / 2);
      }
  level.FragZonesCopy = level.FragZones;
  level.FishkaWeights.assign(Geometry().FishkaTypes.size(), 0);
  return level;
}

// A level of 2024 frags (22 rows of 23 cells) with 30 Sqr1 pieces in the tray.
std::unique_ptr<TPlayHarness> TrayOfThirty() {
  auto h = std::make_unique<TPlayHarness>(Geometry(), 1);
  TLevel level = CellLevel(10, 31);
  level.FishkaWeights[TypeOf("Sqr1")] = 5;
  level.FishkaWeights[TypeOf("Rect1")] = 3;
  level.FishkaWeights[TypeOf("Long2")] = 1;
  level.AddFishka = 1000000000;  // the bench adds its own pieces
  h->SetLevel(level);
  h->Start(1000);
  for (int i = 0; i < 30; ++i) {
    h->Play.ForcedNextType = TypeOf("Sqr1");
    AddFishka(h->Session);
  }
  return h;
}

void BM_GameTickThirtyPieces(benchmark::State& state) {
  auto h = TrayOfThirty();
  int32_t now = h->Now();
  for (auto _ : state) {
    now += 16;
    h->Play.NearLoseSince = now;  // the packed tray must not lose the level while measured
    GameTick(h->Session, now);
  }
  if (h->Game.GameState != kStatePlaying) state.SkipWithError("the level left play");
  state.counters["frags"] = static_cast<double>(h->Level.Frags.size());
  state.counters["tray"] = static_cast<double>(h->Play.TStack.size());
}
BENCHMARK(BM_GameTickThirtyPieces);

void BM_AddFishkaOnTwoThousandFrags(benchmark::State& state) {
  auto h = TrayOfThirty();
  for (auto _ : state) {
    benchmark::DoNotOptimize(AddFishka(h->Session));
    state.PauseTiming();
    h->Play.Fishkas.resize(30);
    h->Play.TStack.resize(30);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddFishkaOnTwoThousandFrags);

void BM_BuildLocationsFullBoard(benchmark::State& state) {
  auto h = std::make_unique<TPlayHarness>(Geometry(), 1);
  TLevel level = CellLevel(0, kBoardRows - 1);
  level.FishkaWeights[TypeOf("Sqr1")] = 1;
  h->SetLevel(level);
  h->Start(1000);
  // Every other cell covered, so the board splits into many regions.
  const bool split = state.range(0) != 0;
  if (split)
    for (size_t i = 0; i < h->Level.Frags.size(); ++i)
      if ((FragColumn(h->Level.Frags[i]) + FragRow(h->Level.Frags[i])) % 2) h->Level.FragOwner[i] = 0;
  for (auto _ : state) {
    BuildLocations(h->Session);
    benchmark::DoNotOptimize(h->Game.Locations.data());
  }
  state.counters["frags"] = static_cast<double>(h->Level.Frags.size());
  state.counters["regions"] = static_cast<double>(h->Game.Locations.size());
}
BENCHMARK(BM_BuildLocationsFullBoard)->Arg(0)->Arg(1);

void BM_BotPlaysAClassicLevel(benchmark::State& state) {
  int64_t won = 0, pieces = 0, gameMs = 0;
  for (auto _ : state) {
    TPlayHarness h(Geometry(), 3);
    TLevel level = CellLevel(4, 11, 16);  // 128 cells in 4 zones
    for (const char* name : {"Sqr1", "Rect1", "Rect2", "Long1", "Long2", "Corner1", "Corner3"})
      level.FishkaWeights[TypeOf(name)] = 3;
    h.SetLevel(level);
    const TBotResult r = PlayWithBot(h);
    won += r.Won;
    pieces += r.PiecesPut;
    gameMs += r.GameMs;
  }
  state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
  state.counters["pieces"] = benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
  state.counters["game_s"] = benchmark::Counter(gameMs / 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotPlaysAClassicLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
