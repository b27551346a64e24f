// Placeholder until the scramble commands are written.
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {
int RunScramble(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
int RunUnscramble(const Args&, std::ostream&, std::ostream& err) { err << "not available yet\n"; return 1; }
}  // namespace zv::tool
