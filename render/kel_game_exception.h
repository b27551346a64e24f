// KelException: the game-level failure, an exception that carries only its message and, unlike
// TKelException, writes nothing to the library log. The surface engine raises it with texts
// such as "Exception Error in TSurfEngine.CreateSurface.".
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

class KelException : public std::runtime_error {
public:
  explicit KelException(const std::string& message) : std::runtime_error(message) {}
};

// "Exception Error in TSurfEngine." + operation + detail.
inline std::string SurfErrorMessage(const std::string& operation, const std::string& detail = {}) {
  return "Exception Error in TSurfEngine." + operation + detail;
}

}  // namespace zv
