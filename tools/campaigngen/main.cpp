// zv-campaigngen: expands the campaign sources of content/campaigns/ (the shape library and
// the Classic and Stacker campaigns) into the level descriptions of content/levels/ and the
// two episode files of content/archive/. Run by hand after changing a campaign source; a test
// (tests/tools/campaigns_test.cpp) fails while the written files differ from what it makes.
//
//   zv-campaigngen --source DIR      (DIR: the source tree, whose content/ it reads and writes)
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/files/file_save.h"
#include "tools/campaigngen/campaign_files.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string source = ".";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--source" && i + 1 < argc) source = argv[++i];
    else {
      std::fprintf(stderr, "usage: zv-campaigngen --source DIR\n");
      return 1;
    }
  }
  std::vector<zv::campaigngen::TGeneratedFile> levels, episodes;
  std::string error;
  if (!zv::campaigngen::ExpandCampaignSources(source, levels, episodes, error)) {
    std::fprintf(stderr, "zv-campaigngen: %s\n", error.c_str());
    return 1;
  }
  const fs::path levelDir = fs::path(source) / "content" / "levels";
  std::set<std::string> written;
  for (const auto& f : levels) {
    written.insert(f.Name);
    if (!zv::SaveFileAtomically(levelDir / f.Name, f.Text, &error)) {
      std::fprintf(stderr, "zv-campaigngen: %s\n", error.c_str());
      return 1;
    }
  }
  for (const auto& f : episodes)
    if (!zv::SaveFileAtomically(fs::path(source) / "content" / "archive" / f.Name, f.Text, &error)) {
      std::fprintf(stderr, "zv-campaigngen: %s\n", error.c_str());
      return 1;
    }
  for (const std::string& stale : zv::campaigngen::StaleGeneratedLevels(source, written)) {
    std::error_code ec;
    fs::remove(levelDir / stale, ec);
    std::printf("removed %s\n", stale.c_str());
  }
  std::printf("%zu levels, %zu episode files\n", levels.size(), episodes.size());
  return 0;
}
