// Reading the machine's description: uname and os-release, the processor's brand string
// (CPUID on x86, /proc/cpuinfo elsewhere) and sysinfo.
#include "shell/startup/system_info.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstring>

#include "core/files/file_save.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace zv {

// Reads the text line by line and returns the value of the first line that starts exactly with
// PRETTY_NAME=, with CRLF endings tolerated. Quotes are removed only when the value starts and
// ends with the same quote character: PRETTY_NAME="Foo 1" gives Foo 1, while PRETTY_NAME="Foo
// keeps its lone quote.
std::string OsReleasePrettyName(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // On a last line with no newline, end is text.size(), so pos becomes size + 1 and the loop
    // ends.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    constexpr std::string_view kKey = "PRETTY_NAME=";
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
      line = line.substr(1, line.size() - 2);
    return std::string(line);
  }
  return {};
}

std::string OperatingSystemDescription() {
  std::string text;
  utsname u{};
  // The uname part is left empty when the call fails. The pretty name then stands alone instead of
  // following in parentheses.
  if (uname(&u) == 0) text = std::string(u.sysname) + " " + u.release;
  std::string osRelease;
  // /usr/lib/os-release is read only when /etc/os-release cannot be read.
  if (ReadWholeFile("/etc/os-release", osRelease) || ReadWholeFile("/usr/lib/os-release", osRelease)) {
    const std::string pretty = OsReleasePrettyName(osRelease);
    if (!pretty.empty()) text += text.empty() ? pretty : " (" + pretty + ")";
  }
  return text;
}

std::string ProcessorName() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Leaf 0x80000000 reports the highest extended leaf in a. The brand string needs leaves
  // 0x80000002 to 0x80000004.
  if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000004u) {
    // The three leaves give 16 bytes each, 48 in all. The 49th byte stays zero from the
    // initialisation.
    char brand[49] = {};
    for (unsigned i = 0; i < 3; ++i) {
      __get_cpuid(0x80000002u + i, &a, &b, &c, &d);
      std::memcpy(brand + 16 * i, &a, 4);
      std::memcpy(brand + 16 * i + 4, &b, 4);
      std::memcpy(brand + 16 * i + 8, &c, 4);
      std::memcpy(brand + 16 * i + 12, &d, 4);
    }
    // strnlen cuts the string at the first zero, so a short brand drops its zero padding.
    return std::string(brand, strnlen(brand, 48));
  }
  return {};
#else
  std::string info;
  if (!ReadWholeFile("/proc/cpuinfo", info)) return {};
  // Only the first "model name" line counts. Its value runs from the first colon after the key to
  // the end of that line, with leading spaces removed.
  const size_t at = info.find("model name");
  if (at == std::string::npos) return {};
  const size_t colon = info.find(':', at);
  const size_t end = info.find('\n', at);
  // A colon found after the line's end belongs to a later line, so this line has no value.
  if (colon == std::string::npos || colon > end) return {};
  std::string name = info.substr(colon + 1, end - colon - 1);
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  return name;
#endif
}

uint64_t TotalMemoryBytes() {
  struct sysinfo s{};
  if (sysinfo(&s) != 0) return 0;
  // totalram is counted in units of mem_unit bytes. The product is formed in 64 bits, so it cannot
  // wrap in a 32-bit unsigned long.
  return static_cast<uint64_t>(s.totalram) * s.mem_unit;
}

}  // namespace zv
