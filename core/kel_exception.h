// TKelException: the library's failure. Its constructor writes the message to the library
// log first, so a failure deep inside leaves the whole chain there, innermost first.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace zv {

class TKelException : public std::runtime_error {
public:
  explicit TKelException(const std::string& message);
};

// "Exception error in [Class.Operation]" plus optional detail.
std::string KelErrorMessage(const std::string& where, const std::string& detail = {});

// Runs body; any failure inside becomes a new TKelException naming `where`. The inner
// message, when it was a TKelException, is already in the log; other failures are logged
// here so that nothing is lost.
template <class Body>
decltype(auto) KelGuard(const std::string& where, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const TKelException&) {
    throw TKelException(KelErrorMessage(where));
  } catch (const std::exception& e) {
    throw TKelException(KelErrorMessage(where, e.what()));
  }
}

}  // namespace zv
