// zorvane-tool scramble and unscramble: run a file through the players-file block
// scrambler with a key and write the resulting bytes to standard output. The transform is
// its own inverse, so both commands do the same work; two names keep scripts readable.
#include <string>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/files/scrambler.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace {

int ScrambleCommand(const char* cmd, const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "zorvane-tool " << cmd << ": usage: zorvane-tool " << cmd
        << " FILE KEY (see zorvane-tool " << cmd << " --help)\n";
    return 1;
  }
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(args[0], bytes, &why)) {
    // The file layer's reason already starts with the file name.
    err << "zorvane-tool " << cmd << ": " << why << "\n";
    return 1;
  }
  TMemoryStream source(bytes);
  TMemoryStream result;
  ScrambleStream(source, result, args[1]);
  out.write(reinterpret_cast<const char*>(result.Data()),
            static_cast<std::streamsize>(result.Size()));
  out.flush();
  if (!out) {
    err << "zorvane-tool " << cmd << ": " << args[0] << ": cannot write the result\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunScramble(const Args& args, std::ostream& out, std::ostream& err) {
  return ScrambleCommand("scramble", args, out, err);
}

int RunUnscramble(const Args& args, std::ostream& out, std::ostream& err) {
  return ScrambleCommand("unscramble", args, out, err);
}

}  // namespace zv::tool
