// The players file of 50 players, each with a full episode map, pieces on the map and a level
// in progress: reading the file and the current player, and saving one player (read, replace,
// scramble, write through a temporary file). Goal: under 20 ms each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "core/files/file_save.h"
#include "game/progression/player_modes.h"
#include "shell/players/player_record.h"
#include "shell/players/player_store.h"
#include "shell/players/players_file.h"

namespace {

// Builds a player with every part filled so each written element is large: 9 map lists with one
// entry per even column (row is column modulo kMapRows), 45 levels of 12 pieces, a saved Classic
// level of 20 pieces, and mode 1 selected last. The argument n changes only the name.
zv::TPlayer BusyPlayer(int n) {
  zv::TPlayer p;
  p.Name = "Player" + std::to_string(n);
  p.CurrentLevel = 40;
  p.CurrentScore = 123456;
  p.Amulets = {"Economy1", "Fire2", "Water3"};
  p.MapFrags.resize(9);
  for (auto& map : p.MapFrags)
    for (int c = 0; c < zv::kMapColumns; c += 2) map.push_back({1, c, c % zv::kMapRows});
  p.FishkiInMap.resize(45);
  for (auto& level : p.FishkiInMap)
    for (int k = 0; k < 12; ++k) level.push_back({k % 7, 85 + k * 40, 92 + k * 30});
  p.SavedClassic.Present = true;
  for (int k = 0; k < 20; ++k) p.SavedClassic.Fishkas.push_back({k % 7, 85 + k, 92 + k, {k, k + 1, k + 2}});
  zv::SelectPlayerMode(p, 1);
  return p;
}

std::filesystem::path FiftyPlayersFile() {
  // The function-local static builds the file once per process, so both benchmarks share it. The
  // folder name carries the process id, so two bench runs at once write separate files.
  static const std::filesystem::path file = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("zv_bench_players_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / zv::kPlayersFileName;
    zv::TKelParser doc;
    zv::NewPlayersDocument(doc);
    for (int n = 0; n < 50; ++n) {
      zv::TPlayer p = BusyPlayer(n);
      zv::AddPlayerElement(*zv::PlayersRoot(doc), p.Name);
      // The player is written into element n, the element added on the line above.
      zv::WritePlayerElement(*zv::PlayerAt(*zv::PlayersRoot(doc), n), p, 1);
    }
    std::string error;
    // A failed write aborts, because every timing after it would measure a missing file.
    if (!zv::WritePlayersFile(path, doc, error)) std::abort();
    return path;
  }();
  return file;
}

// Each iteration reads and parses the whole 50-player file but decodes only the last player (index
// 49). A read that does not return Read aborts. The "bytes" counter reports the file size.
void BM_LoadCurrentPlayerOf50(benchmark::State& state) {
  const auto file = FiftyPlayersFile();
  for (auto _ : state) {
    zv::TKelParser doc;
    std::string error;
    if (zv::ReadPlayersFile(file, doc, error) != zv::TPlayersRead::Read) std::abort();
    zv::TPlayer p;
    const zv::TKelXMLTag* element = zv::PlayerAt(*zv::PlayersRoot(doc), 49);
    zv::ReadPlayerElement(*element, p, 1);
    benchmark::DoNotOptimize(p.CurrentScore);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_LoadCurrentPlayerOf50)->Unit(benchmark::kMillisecond);

// Each iteration stores the same player 25 into the shared file. Because this rewrites the file
// the load benchmark reads, the load benchmark is registered first so it runs on the freshly built
// file.
void BM_SavePlayerAmong50(benchmark::State& state) {
  const auto file = FiftyPlayersFile();
  zv::TPlayer p = BusyPlayer(25);
  for (auto _ : state) {
    zv::TPlayersOpen opened;
    std::string error;
    if (!zv::StorePlayerInFile(file, p, 1, opened, error)) std::abort();
  }
}
BENCHMARK(BM_SavePlayerAmong50)->Unit(benchmark::kMillisecond);

}  // namespace
