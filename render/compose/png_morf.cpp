// The image composition runner: jobs, the entry table that serves both directions, the
// override by loose picture files, progress reports and the running of composition scripts.
#include "render/compose/png_morf.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/pictures/picture_streams.h"
#include "core/pictures/png_codec.h"
#include "core/text_helpers.h"
#include "render/compose/compose_script.h"

namespace zv {

namespace {

constexpr uint16_t kKindScript = 1;  // entries ending in "aim"
constexpr uint16_t kKindData = 2;    // everything else

// Only the end of the string is tested, so a whole name such as "intro._aim" gives kKindScript
// just as "intro.aim" does.
uint16_t KindFor(std::string_view extension) {
  return extension.ends_with("aim") ? kKindScript : kKindData;
}

// What the table does with an entry, by its exact extension.
enum class TEntryRule {
  Copy,          // any other extension: copied unchanged
  SplitPng,      // "PNG"  -> base._JPG + base._PNG
  AlphaOfPnG,    // "PnG"  -> base._PnG (alpha) + base._jpg (the JPEG base.jpg)
  ParkScript,    // "aim"  -> base._aim
  RestoreScript, // "_aim" -> base.aim
  JoinJpeg,      // "_PNG" + base._JPG -> base.PNG
  JoinPng,       // "_PnG" + base._jpg -> base.PnG
  Drop,          // "_jpg", "_JPG", "pNg": partners and script results, never copied
};

// Comparisons are exact and case-sensitive, so "png" or "Png" fall through to Copy. "pNg", the
// extension RunScript gives its results, is dropped whenever such an archive is read again as a
// source.
TEntryRule RuleFor(std::string_view ext) {
  if (ext == "PNG") return TEntryRule::SplitPng;
  if (ext == "PnG") return TEntryRule::AlphaOfPnG;
  if (ext == "aim") return TEntryRule::ParkScript;
  if (ext == "_aim") return TEntryRule::RestoreScript;
  if (ext == "_PNG") return TEntryRule::JoinJpeg;
  if (ext == "_PnG") return TEntryRule::JoinPng;
  if (ext == "_jpg" || ext == "_JPG" || ext == "pNg") return TEntryRule::Drop;
  return TEntryRule::Copy;
}

// A name the job writes; the archive would cut a longer one and then never find it.
std::string Derived(const std::string& name) {
  if (name.size() > TDir::kMaxName)
    throw TKelException("Entry name " + name + " is longer than " + std::to_string(TDir::kMaxName) +
                        " characters");
  return name;
}

// The partner an entry needs, which must be in the source archive. The message names both:
// a renamed or lost entry shows as a partner missing for the other one.
std::string Partner(const TFileFolder& source, const std::string& entry, const std::string& name) {
  // IndexOf below zero means the entry is absent. Callers ignore the returned name and make the
  // call only for its throw.
  if (source.IndexOf(name) < 0)
    throw TKelException("File " + name + " does not exist! (" + entry + " needs it)");
  return name;
}

// The names one entry becomes (empty for dropped entries), checking partners.
std::vector<std::string> NamesFor(const TFileFolder& source, const std::string& name) {
  // The cut is at the first dot, so "a.b.PNG" has the extension "b.PNG" and is copied as it
  // stands, not split.
  std::string base, ext;
  SplitEntryName(name, base, ext);
  // CopyEntry uses names[0] and names[1] by position. For example "pic.PNG" gives "pic._JPG" then
  // "pic._PNG". "pic._PNG" needs "pic._JPG" in the source and gives "pic.PNG".
  switch (RuleFor(ext)) {
    case TEntryRule::Copy: return {name};
    case TEntryRule::SplitPng: return {Derived(base + "._JPG"), Derived(base + "._PNG")};
    case TEntryRule::AlphaOfPnG:
      Partner(source, name, base + ".jpg");
      return {Derived(base + "._PnG"), Derived(base + "._jpg")};
    case TEntryRule::ParkScript: return {Derived(base + "._aim")};
    case TEntryRule::RestoreScript: return {Derived(base + ".aim")};
    case TEntryRule::JoinJpeg: Partner(source, name, base + "._JPG"); return {Derived(base + ".PNG")};
    case TEntryRule::JoinPng: Partner(source, name, base + "._jpg"); return {Derived(base + ".PnG")};
    case TEntryRule::Drop: return {};
  }
  return {};
}

// "*.png" and "*.jpg" files (any case) of the override folder, each used at most once.
struct TOverride {
  std::string Name;
  std::filesystem::path Path;
  bool Used = false;
};

std::vector<TOverride> ScanOverrides(const std::filesystem::path& folder) {
  std::vector<TOverride> found;
  std::error_code ec;
  // Errors go to ec instead of throwing, so an empty path or one that is not a directory gives no
  // overrides.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return found;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string n = e.path().filename().string();
    const std::string lower = LowerAscii(n);
    if (lower.ends_with(".png") || lower.ends_with(".jpg")) found.push_back({n, e.path()});
  }
  // Listing order is the file system's; sorted, the choice between two files whose names
  // differ only in case is the same everywhere.
  std::sort(found.begin(), found.end(), [](const TOverride& a, const TOverride& b) { return a.Name < b.Name; });
  return found;
}

// Returns the first unused file whose name equals fileName, ignoring ASCII case, or null. The
// pointer goes into overrides_, which is not resized after the scan.
TOverride* FindOverride(std::vector<TOverride>& overrides, const std::string& fileName) {
  for (TOverride& o : overrides)
    if (!o.Used && SameTextAscii(o.Name, fileName)) return &o;
  return nullptr;
}

// The work of one job on open archives.
class TJob {
public:
  TJob(TPNGMorf& morf, TFileFolder& source, TFileFolder& dest, std::vector<TOverride> overrides)
      : morf_(morf), source_(source), dest_(dest), overrides_(std::move(overrides)) {}

  // Each entry is converted, its source bytes are released, and one step is reported. With 8
  // entries the third step reports "Done: 37.50% ( name)" and 37.
  void CopyEntries() {
    const size_t n = source_.Dir.size();
    for (size_t i = 0; i < n; ++i) {
      const std::string name = source_.Dir[i].Name;
      CopyEntry(name, source_.Dir[i].Kind);
      // Drop the bytes read for this entry; a later partner read loads them again.
      source_.MemFiles[i] = TMemFiles{};
      Report(i + 1, n, name);
    }
  }

  // Only the exact extension "aim" runs. A compact archive parks its scripts as "._aim" and runs
  // none, while installing runs the scripts restored from "._aim". Names are gathered first so the
  // "*.pNg" entries the scripts add do not change the list being walked.
  void RunScripts() {
    std::vector<std::string> scripts;
    for (const TDir& d : dest_.Dir) {
      std::string base, ext;
      SplitEntryName(d.Name, base, ext);
      if (ext == "aim") scripts.push_back(d.Name);
    }
    for (size_t k = 0; k < scripts.size(); ++k) {
      RunScript(scripts[k]);
      Report(k + 1, scripts.size(), scripts[k]);
    }
  }

private:
  void Report(size_t done, size_t total, const std::string& name) {
    if (morf_.Progress) morf_.Progress(MorfProgressText(done, total, name), MorfProgressPercent(done, total));
  }

  TMemoryStream Read(TFileFolder& archive, const std::string& name) {
    TMemoryStream s;
    try {
      archive.ReadEntry(name, s);
    } catch (const TKelException& e) {
      throw TKelException(archive.FileName.string() + ": " + name + ": " + e.what());
    }
    return s;
  }

  // The name is length-checked here too, because Copy names and script result names reach Add
  // without Derived. Its error comes out wrapped in the "Cannot add" message.
  void Add(const std::string& name, uint16_t kind, const TMemoryStream& bytes) {
    try {
      dest_.AddFile(Derived(name), kind, bytes);
    } catch (const TKelException& e) {
      throw TKelException("Cannot add " + name + " to " + dest_.FileName.string() + ": " + e.what());
    }
  }

  // The override lookup comes before any rule. A matching file replaces the entry under its own
  // name and kind, with no split, join or partner check. Even an entry that would be dropped, such
  // as "x.pNg", is written when "x.png" is in the folder. A name without a dot is looked up as
  // "name." and never matches.
  void CopyEntry(const std::string& name, uint16_t kind) {
    std::string base, ext;
    SplitEntryName(name, base, ext);
    if (TOverride* o = FindOverride(overrides_, base + "." + ext)) {
      o->Used = true;
      std::string bytes, error;
      if (!ReadWholeFile(o->Path, bytes, &error)) throw TKelException(error);
      Add(name, kind, TMemoryStream(std::string_view(bytes)));
      return;
    }
    // The list also supplies names[0] and names[1] used below.
    const std::vector<std::string> names = NamesFor(source_, name);  // partner checks first
    std::string why;
    switch (RuleFor(ext)) {
      case TEntryRule::Copy: Add(name, kind, Read(source_, name)); return;
      case TEntryRule::SplitPng: {
        TMemoryStream jpeg, alpha;
        // The quality fits uint8_t because the constructor clamps it to 0..100. A failed split is
        // not fatal: neither part is written and the job goes on.
        if (!SplitPng(Read(source_, name), static_cast<uint8_t>(morf_.Quality()), jpeg, alpha, &why)) {
          KelLog().Log("Picture " + name + " skipped: it cannot be split (" + why + ")");
          morf_.Skipped.push_back(name);
          return;
        }
        Add(names[0], kKindData, jpeg);
        Add(names[1], kKindData, alpha);
        return;
      }
      // The partner "base.jpg" is itself a Copy entry, so the destination holds it twice: as
      // "base.jpg" and as "base._jpg".
      case TEntryRule::AlphaOfPnG: {
        TMemoryStream alpha;
        if (!PngAlphaToGrey(Read(source_, name), alpha, &why))
          throw TKelException("Cannot take the alpha of " + name + ": " + why);
        Add(names[0], kKindData, alpha);
        Add(names[1], kKindData, Read(source_, base + ".jpg"));
        return;
      }
      case TEntryRule::ParkScript:
      case TEntryRule::RestoreScript: Add(names[0], KindFor(names[0]), Read(source_, name)); return;
      case TEntryRule::JoinJpeg: {
        TMemoryStream joined;
        // The colour part is passed first and this entry, the alpha, second.
        if (!JoinJpegAlpha(Read(source_, base + "._JPG"), Read(source_, name), joined, &why))
          throw TKelException("Cannot rebuild " + names[0] + " from " + base + "._JPG and " + name + ": " + why);
        Add(names[0], kKindData, joined);
        return;
      }
      case TEntryRule::JoinPng: {
        TMemoryStream colour, joined;
        // If the JPEG cannot be decoded, JoinPngAlpha is not called and why holds the decoder's
        // reason.
        if (!JpegToPng(Read(source_, base + "._jpg"), colour, &why) ||
            !JoinPngAlpha(colour, Read(source_, name), joined, &why))
          throw TKelException("Cannot rebuild " + names[0] + " from " + base + "._jpg and " + name + ": " + why);
        Add(names[0], kKindData, joined);
        return;
      }
      case TEntryRule::Drop: return;
    }
  }

  // Pictures are read from dest_, so a script sees converted entries, such as a rebuilt "*.PNG",
  // and the results of earlier scripts. A missing entry returns false to the script runner, while
  // a present but undecodable one stops the job.
  void RunScript(const std::string& scriptName) {
    const std::string script = Read(dest_, scriptName).AsString();
    TComposeSource source = [&](const std::string& name, TRawPicture& picture) {
      TMemoryStream s;
      if (!dest_.ReadEntry(name, s)) return false;
      std::string why;
      if (!DecodeComposePicture(s.AsString(), picture, &why))
        throw TKelException("AddImage: " + name + " is not a readable picture (" + why + ")");
      return true;
    };
    TComposeResult result;
    try {
      result = RunCompositionScript(script, source);
    } catch (const TKelException&) {
      KelLog().Log("Composition script " + scriptName + " failed");
      throw;
    }
    if (!result.Made) return;
    std::vector<uint8_t> png;
    std::string why;
    if (!EncodePng(result.Picture, png, &why))
      throw TKelException("Composition script " + scriptName + ": cannot store its picture: " + why);
    // RuleFor drops ".pNg", so results are not carried into an archive made from this one.
    Add(result.Name + ".pNg", kKindData, TMemoryStream(std::move(png)));
  }

  TPNGMorf& morf_;
  TFileFolder& source_;
  TFileFolder& dest_;
  std::vector<TOverride> overrides_;
};

}  // namespace

// Examples: "a.b.c" gives "a" and "b.c"; "readme" gives "readme" and ""; ".x" gives "" and "x".
void SplitEntryName(std::string_view name, std::string& base, std::string& extension) {
  const size_t dot = name.find('.');
  base = std::string(name.substr(0, dot));
  extension = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string MorfProgressText(size_t done, size_t total, std::string_view name) {
  // With no steps the text reads 100%. Example: 1 of 3 gives 33.333…, printed as "33.33".
  const double percent = total == 0 ? 100.0 : double(done) * 100.0 / double(total);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, percent, std::chars_format::fixed, 2);
  return "Done: " + std::string(buf, r.ptr) + "% ( " + std::string(name) + ")";
}

int MorfProgressPercent(size_t done, size_t total) {
  // Integer division truncates, so 2 of 3 gives 66.
  return total == 0 ? 100 : static_cast<int>(done * 100 / total);
}

// Follows NamesFor alone, so overrides, which keep an entry's own name, and pictures skipped at
// split time are not reflected.
std::vector<std::string> MorfedEntryNames(const TFileFolder& source) {
  std::vector<std::string> names;
  for (const TDir& d : source.Dir)
    for (std::string& n : NamesFor(source, d.Name)) names.push_back(std::move(n));
  return names;
}

TPNGMorf::TPNGMorf(int quality, std::vector<std::string> jobs, TPNGMorfProgress progress)
    : Jobs(std::move(jobs)), Progress(std::move(progress)), quality_(std::clamp(quality, 0, 100)) {}

void TPNGMorf::Run(const std::filesystem::path& folder) {
  for (const std::string& line : Jobs) {
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    const std::string source = AttributeValue(line, "Source");
    const std::string dest = AttributeValue(line, "Dest");
    std::error_code ec;
    // The source is checked before the Dest test. A missing source therefore stops the run even
    // when that job's destination exists, and later jobs are not reached.
    if (source.empty() || !std::filesystem::is_regular_file(source, ec))
      throw TKelException("Can not find file " + source + "!");
    if (dest.empty()) throw TKelException("Job without a Dest archive: " + line);
    // An existing destination is left alone. If its existence cannot be determined, exists reports
    // false and the job is processed.
    if (std::filesystem::exists(dest, ec)) continue;
    ProcessJob(source, dest, folder);
  }
}

void TPNGMorf::ProcessJob(const std::filesystem::path& source, const std::filesystem::path& dest,
                          const std::filesystem::path& folder) {
  // Both are reset per job, so they describe only the last job processed.
  Skipped.clear();
  WriteFailed = false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec))
    throw TKelException("Can not find file " + source.string() + "!");
  TFileFolder in = [&] {
    try {
      return TFileFolder::OpenFolder(source);
    } catch (const TKelException& e) {
      throw TKelException(source.string() + ": " + e.what());
    }
  }();
  // A bare file name has no parent and needs no folder. A folder that cannot be made counts as a
  // write failure.
  if (const auto parent = dest.parent_path(); !parent.empty()) {
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      WriteFailed = true;
      throw TKelException("Can not create folder " + parent.string() + ": " + ec.message());
    }
  }
  TFileFolder out = TFileFolder::NewFolder(dest);
  TJob job(*this, in, out, ScanOverrides(folder));
  job.CopyEntries();
  job.RunScripts();
  // If Save throws, WriteFailed stays true for the caller. Failures before this point leave it
  // false, except the folder creation above.
  WriteFailed = true;  // from here on only the writing can fail
  out.Save();
  WriteFailed = false;
}

}  // namespace zv
