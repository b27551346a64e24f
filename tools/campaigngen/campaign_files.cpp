/*
 * Reads the shape library under content/campaigns once, then expands classic.txt and stacker.txt
 * against it, in that order, and appends every generated level file and one episode list per
 * campaign to the caller's vectors. Separately it finds level descriptions in content/levels that
 * begin with kGeneratedMark but are no longer produced.
 */
#include "tools/campaigngen/campaign_files.h"

#include "core/files/file_save.h"

namespace zv::campaigngen {

namespace fs = std::filesystem;

bool ExpandCampaignSources(const fs::path& sourceDir, std::vector<TGeneratedFile>& levels,
                           std::vector<TGeneratedFile>& episodes, std::string& error) {
  const fs::path dir = sourceDir / "content" / "campaigns";
  std::string text;
  TShapeLibrary shapes;
  if (!ReadWholeFile(dir / "shapes.txt", text, &error) ||
      !ReadShapeLibrary(text, "content/campaigns/shapes.txt", shapes, error))
    return false;
  // The first read or expansion that fails returns false with `error` set; levels already appended
  // from classic.txt stay in `levels`.
  for (const char* name : {"classic.txt", "stacker.txt"}) {
    TExpandedCampaign c;
    if (!ReadWholeFile(dir / name, text, &error) ||
        !ExpandCampaign(text, "content/campaigns/" + std::string(name), shapes, c, error))
      return false;
    levels.insert(levels.end(), c.Levels.begin(), c.Levels.end());
    episodes.push_back(c.Episodes);
  }
  return true;
}

std::vector<std::string> StaleGeneratedLevels(const fs::path& sourceDir, const std::set<std::string>& made) {
  std::vector<std::string> stale;
  std::error_code ec;
  // Passing `ec` makes a missing or unreadable folder yield an empty list instead of throwing;
  // files that cannot be read are skipped, and only a mark at the very start of the text counts.
  for (const fs::directory_entry& e : fs::directory_iterator(sourceDir / "content" / "levels", ec)) {
    const std::string name = e.path().filename().string();
    std::string text;
    if (made.count(name) || !ReadWholeFile(e.path(), text)) continue;
    if (text.rfind(kGeneratedMark, 0) == 0) stale.push_back(name);
  }
  return stale;
}

}  // namespace zv::campaigngen
