#include "tools/levelstats/levels_table.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "game/game_state.h"

namespace zv::levelstats {

namespace {

constexpr std::string_view kHashLine = "Level sources hash: `";

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

std::string KindName(uint8_t kind) {
  switch (kind) {
    case kLevelClassic: return "Classic";
    case kLevelStacker: return "Stacker";
    case kLevelBonus: return "bonus";
    default: return "?";
  }
}

std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  size_t start = line.find('|');
  while (start != std::string_view::npos) {
    const size_t end = line.find('|', start + 1);
    if (end == std::string_view::npos) break;
    std::string_view cell = line.substr(start + 1, end - start - 1);
    while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    cells.emplace_back(cell);
    start = end;
  }
  return cells;
}

}  // namespace

double Difficulty(const TLevelMeasure& m) {
  const double lost = m.Seeds > 0 ? 1.0 - static_cast<double>(m.Wins) / m.Seeds : 0;
  return m.TrayMean * 100 + lost * 100;
}

std::string LevelsTableText(const std::vector<TMeasuredLevel>& levels, const std::string& sourcesHash,
                            const TMeasureSettings& settings, const std::string& plotName) {
  std::ostringstream out;
  out << "# The levels, measured\n\n"
      << "Written by `zv-levelstats` (`tools/levelstats/`); do not edit by hand. Each campaign level\n"
      << "is played by the rules' bot over " << settings.Seeds << " seeds at a steady player's pace (one\n"
      << "move every " << settings.PaceMs << " ms, never two at once, the clock in steps of " << settings.StepMs
      << " ms; a game is given up after "
      << settings.MaxGameMs / 60000 << " minutes).\n\n"
      << "- **won**: games won of those played;\n"
      << "- **tray fullest**: how much of the tray's length the waiting pieces covered at its fullest,\n"
      << "  the median over the seeds and the largest;\n"
      << "- **tray mean**: how much they covered on average over the game (median over the seeds);\n"
      << "- **time**: game time of a win, the median over the won games;\n"
      << "- **check**: what `zorvane-tool level check` says of the level (the quick bot, seed 1, within\n"
      << "  the level's own limits);\n"
      << "- **difficulty**: the tray's mean cover in percent plus one point for every lost game in a\n"
      << "  hundred; the curve below plots it. (The fullest point is reached at the end of most\n"
      << "  levels, when few places are left and the pieces that fit none wait for the bin; the mean\n"
      << "  shows how hard the pace of the whole level is.)\n\n"
      << "A test (`tests/tools/levels_table_test.cpp`) compares the hash below with the level\n"
      << "sources (`content/levels/`, the episode files, the piece description) and fails when they\n"
      << "changed since the table was written, or when a row shows a level won on fewer than 8 games\n"
      << "in 10 or failing the check. Rewrite the table after changing a level:\n\n"
      << "    build-rel/tools/levelstats/zv-levelstats --source . --out docs/levels.md --plot docs/levels.png\n\n"
      << kHashLine << sourcesHash << "`\n\n"
      << "![the difficulty curve](" << plotName << ")\n";
  uint8_t mode = 255;
  int32_t episode = -1;
  for (const TMeasuredLevel& l : levels) {
    const TCampaignLevel& c = l.Level;
    if (c.Mode != mode) {
      mode = c.Mode;
      episode = -1;
      out << "\n## " << (mode == kModeStacker ? "Stacker" : "Classic") << "\n";
    }
    if (c.Episode != episode) {
      episode = c.Episode;
      out << "\n### Episode " << episode + 1 << ": " << c.EpisodeName << "\n\n"
          << "| # | level | title | kind | won | tray fullest (median / max) | tray mean | time | difficulty | check |\n"
          << "|---|---|---|---|---|---|---|---|---|---|\n";
    }
    const TLevelMeasure& m = l.Measure;
    char time[32];
    std::snprintf(time, sizeof time, "%.0f s", m.WinSecondsMedian);
    char difficulty[32];
    std::snprintf(difficulty, sizeof difficulty, "%.0f", Difficulty(m));
    std::string title = c.Level.Title;
    for (char& ch : title)
      if (ch == '|') ch = '/';
    out << "| " << (c.Number > 0 ? std::to_string(c.Number) : std::string("bonus")) << " | " << c.File
        << " | " << title << " | " << KindName(c.Level.Kind) << " | " << m.Wins << "/" << m.Seeds
        << " | " << Percent(m.TrayMedian) << " / " << Percent(m.TrayMax) << " | " << Percent(m.TrayMean) << " | "
        << (m.Wins > 0 ? time : "-") << " | " << difficulty << " | "
        << (m.CheckPassed ? "passes" : "fails: " + m.CheckReason) << " |\n";
  }
  return out.str();
}

bool ReadLevelsTable(std::string_view text, std::string& sourcesHash, std::vector<TTableRow>& rows) {
  bool haveHash = false;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(kHashLine, 0) == 0) {
      const size_t end = line.find('`', kHashLine.size());
      sourcesHash = line.substr(kHashLine.size(), end == std::string::npos ? std::string::npos
                                                                            : end - kHashLine.size());
      haveHash = true;
      continue;
    }
    if (line.rfind("| ", 0) != 0) continue;
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() < 10 || cells[0] == "#") continue;
    TTableRow row;
    row.File = cells[1];
    if (std::sscanf(cells[4].c_str(), "%d/%d", &row.Wins, &row.Seeds) != 2) continue;
    row.CheckPassed = cells.back() == "passes";
    rows.push_back(row);
  }
  return haveHash;
}

}  // namespace zv::levelstats
