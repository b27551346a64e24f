// The library exception and its message convention.
#include "core/kel_exception.h"

#include "core/kel_log.h"

namespace zv {

TKelException::TKelException(const std::string& message) : std::runtime_error(message) {
  KelLog().Log(message);
}

std::string KelErrorMessage(const std::string& where, const std::string& detail) {
  std::string m = "Exception error in [" + where + "]";
  if (!detail.empty()) m += " " + detail;
  return m;
}

}  // namespace zv
