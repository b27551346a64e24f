// Runs zorvane-tool's command table in the test, as main would, and keeps the exit code and
// what the command wrote to standard output and standard error.
#pragma once

#include <sstream>
#include <string>

#include "tools/zorvane-tool/commands.h"

namespace zv::tool::test {

struct TRun {
  int Code = -1;
  std::string Out, Err;
};

inline TRun RunCaptured(const Args& words) {
  std::ostringstream out, err;
  TRun r;
  r.Code = RunTool(words, out, err);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

}  // namespace zv::tool::test
