// Placeholder until the xml commands are written.
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
int RunXml(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
}  // namespace zv::tool
