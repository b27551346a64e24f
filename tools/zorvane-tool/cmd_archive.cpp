// zorvane-tool pack, list and extract: make an archive from a folder, show its directory,
// and write its entries back out as plain files.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace fs = std::filesystem;

namespace {

// The text as it can be shown on one line of a terminal: control bytes (C0, DEL and the C1
// range as UTF-8) become '?', so that a hostile entry name cannot drive the terminal.
std::string Shown(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      s += '?';
      ++i;
    } else {
      s += (c < 32 || c == 127) ? '?' : text[i];
    }
  }
  return s;
}

// One line "zorvane-tool <cmd>: <file>: <problem>". Messages from the file layer already
// start with the file; archive messages do not.
int Fail(std::ostream& err, const char* cmd, const std::string& file, const std::string& problem) {
  err << "zorvane-tool " << cmd << ": ";
  if (problem.rfind(file + ": ", 0) != 0) err << Shown(file) << ": ";
  err << Shown(problem) << "\n";
  return 1;
}

int Usage(std::ostream& err, const char* cmd, const char* usage) {
  err << "zorvane-tool " << cmd << ": usage: zorvane-tool " << usage << " (see zorvane-tool "
      << cmd << " --help)\n";
  return 1;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// An entry name that can only ever name a file directly inside the target folder.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Where each entry's bytes lie past the end of the file: the first such entry's message.
std::string EntryBeyondTheEnd(const TFileFolder& archive, const fs::path& file) {
  std::error_code ec;
  const uint64_t length = fs::file_size(file, ec);
  if (ec) return "cannot read: " + ec.message();
  for (const TDir& d : archive.Dir) {
    const int64_t start = int64_t(archive.DataStart) + d.Offset;
    if (d.Offset < 0 || d.Size < 0 || uint64_t(start) + uint64_t(d.Size) > length)
      return "entry \"" + d.Name + "\" lies beyond the end of the file";
  }
  return {};
}

}  // namespace

int RunPack(const Args& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) return Usage(err, "pack", "pack DIR OUT");
  const fs::path folder = args[0];
  const fs::path outFile = args[1];
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(err, "pack", args[0], "not a folder");

  std::vector<std::string> names;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) {
      // Left out, and said so: the archive is flat.
      err << "zorvane-tool pack: " << Shown(it->path().string()) << ": not packed ("
          << (it->is_directory(typeError) ? "a folder; pack takes the files directly in DIR" : "not a regular file")
          << ")\n";
      continue;
    }
    // The archive being written may lie in the folder itself; it is not its own entry.
    if (fs::equivalent(it->path(), outFile, typeError)) continue;
    names.push_back(it->path().filename().string());
  }
  if (ec) return Fail(err, "pack", args[0], "cannot list: " + ec.message());
  std::sort(names.begin(), names.end());  // byte-wise

  TFileFolder archive = TFileFolder::NewFolder(outFile);
  for (const std::string& name : names) {
    const std::string path = (folder / name).string();
    if (name.size() > TDir::kMaxName)
      return Fail(err, "pack", path, "name longer than 32 characters");
    try {
      archive.AddFile(name, EndsWith(name, "aim") ? 1 : 2, folder / name);
    } catch (const TKelException& e) {
      return Fail(err, "pack", path, e.what());
    }
  }
  try {
    archive.Save();
  } catch (const TKelException& e) {
    return Fail(err, "pack", args[1], e.what());
  }
  return 0;
}

int RunList(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, "list", "list ARCHIVE");
  try {
    TFileFolder archive = TFileFolder::OpenFolder(args[0]);
    if (std::string why = EntryBeyondTheEnd(archive, args[0]); !why.empty()) return Fail(err, "list", args[0], why);
    for (const TDir& d : archive.Dir) out << Shown(d.Name) << '\t' << d.Kind << '\t' << d.Size << '\n';
  } catch (const TKelException& e) {
    return Fail(err, "list", args[0], e.what());
  }
  return 0;
}

int RunExtract(const Args& allArgs, std::ostream&, std::ostream& err) {
  Args args;
  bool overwrite = false;
  for (const std::string& a : allArgs) {
    if (a == "--force")
      overwrite = true;
    else
      args.push_back(a);
  }
  if (args.size() < 2) return Usage(err, "extract", "extract ARCHIVE DIR [NAME...] [--force]");
  const std::string& archiveName = args[0];
  const fs::path folder = args[1];
  try {
    TFileFolder archive = TFileFolder::OpenFolder(archiveName);

    std::vector<size_t> chosen;
    if (args.size() == 2) {
      for (size_t i = 0; i < archive.Dir.size(); ++i) chosen.push_back(i);
    } else {
      for (size_t a = 2; a < args.size(); ++a) {
        int i = archive.IndexOf(args[a]);
        if (i < 0)
          return Fail(err, "extract", archiveName, "no entry named \"" + Shown(args[a]) + "\"");
        if (std::find(chosen.begin(), chosen.end(), size_t(i)) == chosen.end())
          chosen.push_back(size_t(i));
      }
    }
    // Every name is checked before anything is written, so a hostile archive writes nothing.
    for (size_t i : chosen)
      if (!IsPlainFileName(archive.Dir[i].Name))
        return Fail(err, "extract", archiveName,
                    "unsafe entry name \"" + Shown(archive.Dir[i].Name) +
                        "\" (not a plain file name)");

    // Files already in DIR are somebody's work: replaced only when asked.
    if (!overwrite)
      for (size_t i : chosen) {
        std::error_code ec;
        const fs::path target = folder / archive.Dir[i].Name;
        if (fs::exists(fs::symlink_status(target, ec)))
          return Fail(err, "extract", target.string(), "already exists (give --force to replace it)");
      }

    if (args.size() == 2) {
      archive.LoadAll();
    } else {
      for (size_t i : chosen) archive.LoadFile(archive.Dir[i].Name);
    }

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
      return Fail(err, "extract", args[1],
                  "cannot create folder" + (ec ? ": " + ec.message() : std::string()));
    for (size_t i : chosen) {
      std::string error;
      if (!SaveFileAtomically(folder / archive.Dir[i].Name, archive.MemFiles[i].Stream.Bytes(),
                              &error))
        return Fail(err, "extract", (folder / archive.Dir[i].Name).string(), error);
    }
  } catch (const TKelException& e) {
    return Fail(err, "extract", archiveName, e.what());
  }
  return 0;
}

}  // namespace zv::tool
