// zorvane-tool pack, list and extract: make an archive from a folder, show its directory,
// and write its entries back out as plain files.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_folder.h"
#include "core/file_save.h"
#include "core/kel_exception.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace fs = std::filesystem;

namespace {

// One line "zorvane-tool <cmd>: <file>: <problem>". Messages from the file layer already
// start with the file; archive messages do not.
int Fail(std::ostream& err, const char* cmd, const std::string& file, const std::string& problem) {
  err << "zorvane-tool " << cmd << ": ";
  if (problem.rfind(file + ": ", 0) != 0) err << file << ": ";
  err << problem << "\n";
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

// The name as it can be shown on one line: control bytes become '?'.
std::string Shown(const std::string& name) {
  std::string s = name;
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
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
    if (!it->is_regular_file(typeError)) continue;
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
    for (const TDir& d : archive.Dir) out << d.Name << '\t' << d.Kind << '\t' << d.Size << '\n';
  } catch (const TKelException& e) {
    return Fail(err, "list", args[0], e.what());
  }
  return 0;
}

int RunExtract(const Args& args, std::ostream&, std::ostream& err) {
  if (args.size() < 2) return Usage(err, "extract", "extract ARCHIVE DIR [NAME...]");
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
