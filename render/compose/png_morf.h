// TPNGMorf: the image composition runner. It turns one archive into another entry by entry,
// in either direction by the same table of extensions: a full archive is made compact
// (pictures named "*.PNG" split into a JPEG colour part "._JPG" and a grey alpha part
// "._PNG", scripts "*.aim" parked as "._aim"), and a compact archive is installed (the parts
// joined back into "*.PNG", scripts restored and run, their results stored as "*.pNg").
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TFileFolder;

// Progress of a job: the step text ("Done: 12.50% ( name)") and the percent (0..100).
using TPNGMorfProgress = std::function<void(const std::string& text, int percent)>;

class TPNGMorf {
public:
  // quality: the JPEG quality of split pictures, clamped to 0..100. Each job line carries
  // Source="compact or full archive" and Dest="archive to make" as tag attributes.
  explicit TPNGMorf(int quality, std::vector<std::string> jobs = {}, TPNGMorfProgress progress = {});

  int Quality() const { return quality_; }

  std::vector<std::string> Jobs;
  TPNGMorfProgress Progress;
  // Entries of the last job left out because their picture could not be split (each also
  // written to the library log).
  std::vector<std::string> Skipped;
  // The last job failed writing its destination (a folder that cannot be made, a full disk,
  // a read-only folder) rather than reading its source.
  bool WriteFailed = false;

  // Every job whose Dest does not exist yet: its folders are created and the job processed.
  // A missing Source raises "Can not find file {path}!". `folder` may hold "*.png"/"*.jpg"
  // files that replace archive entries of the same name (empty: none).
  void Run(const std::filesystem::path& folder);

  // One job whether or not dest exists: reads source, builds the destination in memory, runs
  // its composition scripts and writes it whole through a temporary file, so a failure at
  // any point leaves no destination (or the old one) behind. Raises TKelException.
  void ProcessJob(const std::filesystem::path& source, const std::filesystem::path& dest,
                  const std::filesystem::path& folder);

private:
  int quality_;
};

// An entry name cut at its first "." into base and extension (no "." : all base).
void SplitEntryName(std::string_view name, std::string& base, std::string& extension);

// "Done: " + done * 100 / total with two decimals + "% ( " + name + ")".
std::string MorfProgressText(size_t done, size_t total, std::string_view name);
// done * 100 / total, truncated.
int MorfProgressPercent(size_t done, size_t total);

// The names a job gives the entries of `source` (script results not counted), in order.
// Raises the job's messages for a missing partner or a name that would pass 32 characters.
std::vector<std::string> MorfedEntryNames(const TFileFolder& source);

}  // namespace zv
