// zv-levelstats: measures every campaign level with the rules' bot and writes docs/levels.md
// with the picture of the difficulty curve. Not part of the build or the tests (it plays
// thousands of games); run it by hand after changing levels:
//
//   zv-levelstats --source DIR [--out docs/levels.md --plot docs/levels.png]
//                 [--seeds 20] [--pace MS] [--jobs N] [--only TEXT[,TEXT...]]
//
// Without --out it prints the rows only. --only measures the levels whose file name holds
// one of the TEXTs (for tuning; a table is then not written).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_save.h"
#include "tools/levelstats/curve_plot.h"
#include "tools/levelstats/levels_table.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::levelstats;

int Fail(const std::string& what) {
  std::fprintf(stderr, "zv-levelstats: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source = ".", out, plot, only;
  TMeasureSettings settings;
  int jobs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--source" && hasValue) source = argv[++i];
    else if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--plot" && hasValue) plot = argv[++i];
    else if (a == "--only" && hasValue) only = argv[++i];
    else if (a == "--seeds" && hasValue) settings.Seeds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--pace" && hasValue) settings.PaceMs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--jobs" && hasValue) jobs = std::clamp(std::atoi(argv[++i]), 1, 64);
    else return Fail("usage: zv-levelstats --source DIR [--out FILE --plot FILE] [--seeds N] [--pace MS] [--jobs N] [--only TEXT[,TEXT...]]");
  }
  if (!only.empty() && !out.empty()) return Fail("--only measures some levels: it writes no table");
  if (out.empty() != plot.empty()) return Fail("--out and --plot go together");

  zv::TGeometry geometry;
  std::vector<TCampaignLevel> campaign;
  std::string error;
  if (!ReadShippedGeometry(source, geometry, error) || !ReadShippedCampaigns(source, geometry, campaign, error))
    return Fail(error);
  std::vector<std::string> wanted;
  for (size_t start = 0; start < only.size();) {
    const size_t comma = std::min(only.find(',', start), only.size());
    wanted.push_back(only.substr(start, comma - start));
    start = comma + 1;
  }
  auto isWanted = [&](const std::string& file) {
    return wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
             return file.find(w) != std::string::npos;
           });
  };
  std::vector<TMeasuredLevel> measured;
  for (TCampaignLevel& l : campaign)
    if (isWanted(l.File)) measured.push_back({std::move(l), {}});

  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < measured.size(); i = next++) {
      measured[i].Measure = MeasureLevel(geometry, measured[i].Level.Level, settings);
      const TLevelMeasure& m = measured[i].Measure;
      std::fprintf(stderr, "%-24s %2d/%2d won, tray %3.0f%% / %3.0f%%, mean %3.0f%%, %4.0f s, difficulty %3.0f%s\n",
                   measured[i].Level.File.c_str(), m.Wins, m.Seeds, m.TrayMedian * 100, m.TrayMax * 100, m.TrayMean * 100,
                   m.WinSecondsMedian, Difficulty(m),
                   m.CheckPassed ? "" : (", check fails: " + m.CheckReason).c_str());
    }
  };
  std::vector<std::thread> threads;
  for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  if (out.empty()) return 0;
  const std::string text =
      LevelsTableText(measured, LevelSourcesHash(source), settings, fs::path(plot).filename().string());
  if (!zv::SaveFileAtomically(out, text, &error)) return Fail(error);
  if (!WriteCurvePlot(measured, plot, &error)) return Fail(error);
  return 0;
}
