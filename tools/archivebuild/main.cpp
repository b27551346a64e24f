// zv-archivebuild: makes the shipped archive game.zxc from the content folders at build time,
// and checks a built one (the size test of the test suite).
//
//   zv-archivebuild --entries DIR [--entries DIR ...] --rules FILE --full FULL.zxc --out game.zxc
//                   [--stamp FILE] [--max-bytes N]
// With --stamp it runs on every build and does the work only when a content file, the rules
// or the tool itself changed (so files a new generator adds are never missed).
//   zv-archivebuild --check game.zxc [--max-bytes N]
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_save.h"
#include "core/text_helpers.h"
#include "tools/archivebuild/archive_build.h"
#include "tools/archivebuild/archive_sources.h"

namespace {

namespace fs = std::filesystem;
using namespace zv::archivebuild;

const char* kUsage =
    "usage: zv-archivebuild --entries DIR [--entries DIR ...] --rules FILE --full FULL.zxc --out game.zxc\n"
    "                       [--stamp FILE] [--max-bytes N]\n"
    "       zv-archivebuild --check game.zxc [--max-bytes N]\n";

int Usage(const std::string& why) {
  std::cerr << "zv-archivebuild: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> folders;
  fs::path rulesFile, full, out, stamp, check;
  uint64_t maxBytes = kMaxShippedBytes;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (i + 1 >= argc) return Usage("missing value after " + std::string(a));
    const std::string v = argv[++i];
    if (a == "--entries") folders.push_back(v);
    else if (a == "--rules") rulesFile = v;
    else if (a == "--full") full = v;
    else if (a == "--out") out = v;
    else if (a == "--stamp") stamp = v;
    else if (a == "--check") check = v;
    else if (a == "--max-bytes") {
      if (zv::ParseInt(v) <= 0) return Usage("--max-bytes needs a positive number");
      maxBytes = static_cast<uint64_t>(zv::ParseInt(v));
    } else {
      return Usage("unknown option " + std::string(a));
    }
  }

  std::error_code ec;
  try {
    if (!check.empty()) {
      const std::string problem = CheckGameArchive(check, maxBytes);
      if (!problem.empty()) {
        std::cerr << "zv-archivebuild: " << problem << "\n";
        return 1;
      }
      std::cout << check.string() << ": " << fs::file_size(check) << " bytes (limit " << maxBytes
                << "), installs and every picture decodes\n";
      return 0;
    }
    if (folders.empty() || rulesFile.empty() || full.empty() || out.empty())
      return Usage("--entries, --rules, --full and --out are needed");

    std::string rulesText, error;
    if (!zv::ReadWholeFile(rulesFile, rulesText, &error)) throw std::runtime_error(error);
    const TSplitRules rules = ReadSplitRules(rulesText, rulesFile.string());
    const std::vector<TSourceFile> files = GatherEntries(folders);

    std::vector<fs::path> inputs{fs::read_symlink("/proc/self/exe", ec), rulesFile};
    for (const TSourceFile& f : files) inputs.push_back(f.Path);
    const std::string fingerprint = InputsFingerprint(inputs) + "out\t" + out.string() + "\n";
    std::string last;
    if (!stamp.empty() && fs::exists(out, ec) && zv::ReadWholeFile(stamp, last) && last == fingerprint) {
      std::cout << out.filename().string() << " is up to date\n";
      return 0;
    }

    const TBuildReport r = BuildGameArchive(files, rules, full, out, maxBytes);
    for (const std::string& p : r.UnusedPatterns)
      std::cout << "zv-archivebuild: note: the rule \"split " << p << "\" matches no file\n";
    std::cout << out.filename().string() << ": " << r.Entries << " entries (" << r.SplitPictures
              << " pictures split at quality " << rules.Quality << "), " << r.CompactBytes
              << " bytes; full archive " << r.FullBytes << " bytes\n";
    if (!stamp.empty() && !zv::SaveFileAtomically(stamp, fingerprint, &error)) throw std::runtime_error(error);
  } catch (const std::exception& e) {
    std::cerr << "zv-archivebuild: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
