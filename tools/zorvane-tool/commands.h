// The commands of zorvane-tool. Each takes the words after its name and writes to out and
// err; it returns the process exit code (0 success, 1 bad input or failure).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zv {
struct TGeometry;
}

namespace zv::tool {

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // one line: "pack DIR OUT"
  const char* summary;  // one line: what it does
  const char* help;     // the full --help text after the usage line
  int (*run)(const Args& args, std::ostream& out, std::ostream& err);
};

// Every command the tool knows, in the order --help lists them.
const std::vector<Command>& Commands();

// Runs the tool as main would, on the words after the program name.
int RunTool(const Args& words, std::ostream& out, std::ostream& err);

// The geometry set for commands that read levels: from a piece description (--pieces FILE),
// a folder holding the set (--geometry DIR), or, with both empty, the set the build made
// beside the program, else content/geometry/pieces.txt of a source tree in the current folder.
bool ToolGeometry(const std::string& pieces, const std::string& geometryDir, TGeometry& g,
                  std::string& error);

// Commands, one group per file.
int RunPack(const Args& args, std::ostream& out, std::ostream& err);
int RunList(const Args& args, std::ostream& out, std::ostream& err);
int RunExtract(const Args& args, std::ostream& out, std::ostream& err);
int RunXml(const Args& args, std::ostream& out, std::ostream& err);
int RunScramble(const Args& args, std::ostream& out, std::ostream& err);
int RunUnscramble(const Args& args, std::ostream& out, std::ostream& err);
int RunLevelCheck(const Args& args, std::ostream& out, std::ostream& err);
int RunPackLevel(const Args& args, std::ostream& out, std::ostream& err);
int RunSound(const Args& args, std::ostream& out, std::ostream& err);
int RunEffect(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace zv::tool
