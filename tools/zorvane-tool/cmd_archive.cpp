// Placeholder until the archive commands are written.
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
int RunPack(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
int RunList(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
int RunExtract(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
}  // namespace zv::tool
