// The full archive, the compact game.zxc and their checks.
#include "tools/archivebuild/archive_build.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "core/files/file_folder.h"
#include "core/files/memory_stream.h"
#include "core/text_helpers.h"
#include "render/compose/archive_install.h"
#include "render/compose/compose_script.h"
#include "render/compose/png_morf.h"

namespace zv::archivebuild {

namespace {

namespace fs = std::filesystem;

// Every failure becomes a std::runtime_error. BuildGameArchive lets it propagate, while
// CheckGameArchive catches it and returns its text.
[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

// A scratch folder beside `near`, removed when done.
struct TScratch {
  fs::path Path;
  explicit TScratch(const fs::path& near) {
    // The pid keeps concurrent runs apart. For example, out "build/game.zxc" with pid 42 gives
    // "build/.game.zxc.check-42", beside the target.
    Path = near.parent_path() / ("." + near.filename().string() + ".check-" + std::to_string(::getpid()));
    std::error_code ec;
    // A leftover from an earlier run is removed first. Only a failure to create the folder raises,
    // because the error code is cleared on success.
    fs::remove_all(Path, ec);
    fs::create_directories(Path, ec);
    if (ec) Fail("Cannot create " + Path.string() + ": " + ec.message());
  }
  // Errors are ignored so the destructor never throws, even while an exception unwinds.
  ~TScratch() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
};

// A missing entry gives "", just as an empty entry does.
std::string EntryBytes(TFileFolder& archive, const std::string& name) {
  TMemoryStream s;
  if (!archive.ReadEntry(name, s)) return {};
  return s.AsString();
}

// The test ignores case, so "a.PNG" and "b.Jpg" both count as pictures.
bool IsPictureName(const std::string& name) {
  const std::string lower = LowerAscii(name);
  return lower.ends_with(".png") || lower.ends_with(".jpg");
}

// The installed archive must hold every entry of the full one: unchanged entries byte for
// byte, split pictures at their size with the exact alpha; only script results may be new.
void CompareInstalled(TFileFolder& full, TFileFolder& installed) {
  for (const TDir& d : full.Dir) {
    if (installed.IndexOf(d.Name) < 0) Fail("the installed archive lacks " + d.Name);
    const std::string before = EntryBytes(full, d.Name), after = EntryBytes(installed, d.Name);
    std::string base, ext;
    SplitEntryName(d.Name, base, ext);
    // The extension test is case-sensitive: only split pictures ("PNG") are decoded, and a
    // lowercase ".png" must match byte for byte.
    if (ext != "PNG") {
      if (before != after) Fail("the installed archive changed " + d.Name);
      continue;
    }
    TRawPicture a, b;
    std::string why;
    if (!DecodeComposePicture(before, a, &why) || !DecodeComposePicture(after, b, &why))
      Fail(d.Name + ": " + why);
    if (a.Width != b.Width || a.Height != b.Height)
      Fail("the installed " + d.Name + " has another size");
    // A picture without alpha comes back with an opaque one.
    a = ConvertChannels(a, 4);
    b = ConvertChannels(b, 4);
    for (size_t i = 3; i < a.Pixels.size(); i += 4)
      if (a.Pixels[i] != b.Pixels[i]) Fail("the installed " + d.Name + " lost its exact alpha");
  }
  // The only entries allowed to be new are those ending in ".pNg". GatherEntries rejects that
  // extension in sources, so no content file can hide among them.
  for (const TDir& d : installed.Dir)
    if (full.IndexOf(d.Name) < 0 && !d.Name.ends_with(".pNg"))
      Fail("the installed archive has an unexpected entry " + d.Name);
}

}  // namespace

TBuildReport BuildGameArchive(const std::vector<TSourceFile>& files, const TSplitRules& rules,
                              const fs::path& full, const fs::path& out, uint64_t maxBytes) {
  TBuildReport report;
  // A pattern that matches no file is only reported, never an error.
  for (const std::string& p : rules.Patterns)
    if (std::none_of(files.begin(), files.end(), [&](const TSourceFile& f) { return MatchesPattern(p, f.Name); }))
      report.UnusedPatterns.push_back(p);

  std::error_code ec;
  if (!full.parent_path().empty()) fs::create_directories(full.parent_path(), ec);
  if (!out.parent_path().empty()) fs::create_directories(out.parent_path(), ec);
  TFileFolder archive = TFileFolder::NewFolder(full);
  for (const TSourceFile& f : files) {
    const std::string name = FullArchiveName(f, rules);
    if (name != f.Name) ++report.SplitPictures;
    std::string base, ext;
    SplitEntryName(name, base, ext);
    archive.AddFile(name, ext.ends_with("aim") ? 1 : 2, f.Path);
  }
  archive.Save();
  // Each source file becomes exactly one entry, so the file count is the entry count.
  report.Entries = files.size();
  report.FullBytes = fs::file_size(full);

  // The compact archive is built inside the scratch folder, so `out` is untouched until every
  // check passes. The scratch folder is removed on both return and throw.
  TScratch scratch(out);
  const fs::path compact = scratch.Path / "game.zxc";
  TPNGMorf morf(rules.Quality);
  morf.ProcessJob(full, compact, {});
  // Any picture the runner could not split fails the build; only the first is named.
  if (!morf.Skipped.empty()) Fail("pictures that could not be split: " + morf.Skipped.front());
  report.CompactBytes = fs::file_size(compact);
  // The limit is strict: a size equal to maxBytes fails.
  if (report.CompactBytes >= maxBytes)
    Fail("game.zxc would be " + std::to_string(report.CompactBytes) + " bytes, not below " +
         std::to_string(maxBytes));

  const fs::path installed = scratch.Path / "installed.zxc";
  // Installing runs the runner again on the compact archive, at quality 100, into a second scratch
  // file; the result is then compared with the full archive.
  TPNGMorf(100).ProcessJob(compact, installed, {});
  TFileFolder a = TFileFolder::OpenFolder(full), b = TFileFolder::OpenFolder(installed);
  CompareInstalled(a, b);

  // The scratch folder sits in the same folder as `out`, so the final rename moves the file within
  // one filesystem.
  fs::rename(compact, out, ec);
  if (ec) Fail("Cannot move the archive to " + out.string() + ": " + ec.message());
  return report;
}

std::string CheckGameArchive(const fs::path& archive, uint64_t maxBytes) {
  // Any exception, including a Fail from the scratch folder or the install, comes back as its
  // message instead of propagating.
  try {
    std::error_code ec;
    const uint64_t size = fs::file_size(archive, ec);
    if (ec) return archive.string() + ": " + ec.message();
    if (size >= maxBytes)
      return archive.string() + " is " + std::to_string(size) + " bytes, not below " + std::to_string(maxBytes);
    // Install as a first start would, with the archive's folder as the data folder.
    TScratch scratch(archive);
    const fs::path data = archive.parent_path().empty() ? fs::path(".") : archive.parent_path();
    // InstallGameArchive is given only the data folder, so the archive must carry the shipped
    // name.
    if (archive.filename() != kShippedArchiveName) return archive.string() + ": the shipped archive is named game.zxc";
    TArchiveInstall r = InstallGameArchive(data, scratch.Path);
    TFileFolder installed = TFileFolder::OpenFolder(r.WorkingArchive);
    size_t pictures = 0;
    for (const TDir& d : installed.Dir) {
      if (!IsPictureName(d.Name)) continue;
      TRawPicture p;
      std::string why;
      if (!DecodeComposePicture(EntryBytes(installed, d.Name), p, &why))
        return "the installed " + d.Name + " does not decode: " + why;
      ++pictures;
    }
    // An archive whose install yields no pictures at all is rejected.
    if (pictures == 0) return archive.string() + " holds no pictures";
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string InputsFingerprint(const std::vector<fs::path>& inputs) {
  std::string text;
  for (const fs::path& p : inputs) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    // The error code reflects the time lookup. A file whose time cannot be read gives "?" after
    // its path, so a vanished input still changes the text.
    const auto time = fs::last_write_time(p, ec);
    text += p.string() + "\t" + (ec ? std::string("?") : std::to_string(size) + "\t" +
                                   std::to_string(time.time_since_epoch().count())) + "\n";
  }
  return text;
}

}  // namespace zv::archivebuild
