// TIniFile: the small INI reader and writer behind "options.cfg". Sections in square brackets,
// then "key=value" lines; section and key names compare ignoring ASCII case, the first of two
// equal keys wins, values are trimmed. Lines it does not understand (comments, blanks) are
// kept, so writing a value changes only its own line. Reads CR LF, CR and LF; writes CR LF. A
// UTF-8 byte-order mark at the start is skipped and written back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TIniFile {
public:
  TIniFile() = default;
  explicit TIniFile(std::string_view text) { Parse(text); }

  // Replaces the content with the text of a file.
  void Parse(std::string_view text);
  // The whole file as it is written, every line ended by CR LF.
  std::string Text() const;

  // The trimmed value, or nothing when the section or the key is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;
  // A decimal number, "$" + hexadecimal or "0x" + hexadecimal, with an optional sign, that
  // fits 32 bits; anything else gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

  // Replaces the key's value in place, or appends the key at the end of its section (the
  // section at the end of the file when it is missing).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

  bool HasSection(std::string_view section) const;

private:
  struct TLine {
    std::string Text;     // the line as read (without its end), or as written
    std::string Section;  // the section this line belongs to; for a header, its own name
    bool Header = false;
    std::string Key;  // empty when the line is no "key=value"
    std::string Value;
  };
  // Index of the line holding the key, or -1.
  int FindLine(std::string_view section, std::string_view key) const;

  std::vector<TLine> lines_;
  bool byteOrderMark_ = false;  // the text began with a UTF-8 byte-order mark
};

// An integer as the INI reader takes it (see ReadInteger); nothing when it is not one.
std::optional<int32_t> ParseIniInteger(std::string_view text);
// "$" followed by the value in upper-case hexadecimal, at least two digits ("$FF", "$1000");
// a negative value is written as its 32-bit pattern.
std::string IniHex(int32_t value);

}  // namespace zv
