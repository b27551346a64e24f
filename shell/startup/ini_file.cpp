// The INI reader and writer: a list of lines, each knowing its section and, when it is one,
// its key and value; writing edits that list and Text() joins it with CR LF.
#include "shell/startup/ini_file.h"

#include <charconv>

#include "core/text_helpers.h"

namespace zv {

namespace {

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Hexadecimal is a 32-bit pattern ("$FFFFFFFF" is -1); decimal must fit the signed range.
  if (base == 16) {
    if (value > 0xFFFFFFFFull) return std::nullopt;
    const auto bits = static_cast<uint32_t>(value);
    const auto v = static_cast<int32_t>(bits);
    return negative ? static_cast<int32_t>(0u - bits) : v;
  }
  if (negative) {
    if (value > 2147483648ull) return std::nullopt;
    return static_cast<int32_t>(-static_cast<int64_t>(value));
  }
  if (value > 2147483647ull) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string IniHex(int32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  auto bits = static_cast<uint32_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[bits & 15]);
    bits >>= 4;
  } while (bits != 0);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return "$" + digits;
}

void TIniFile::Parse(std::string_view text) {
  lines_.clear();
  // A UTF-8 byte-order mark, as some editors write it, is no part of the first line; it is
  // written back, so that the file reads the same again.
  byteOrderMark_ = text.substr(0, 3) == kByteOrderMark;
  if (byteOrderMark_) text.remove_prefix(3);
  std::string section;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    TLine line;
    line.Text = std::string(text.substr(pos, end - pos));
    const std::string_view body = Trim(line.Text);
    if (body.size() >= 2 && body.front() == '[' && body.find(']') != std::string_view::npos) {
      section = std::string(Trim(body.substr(1, body.find(']') - 1)));
      line.Header = true;
    } else if (!body.empty() && body.front() != ';' && body.find('=') != std::string_view::npos) {
      const size_t eq = body.find('=');
      line.Key = std::string(Trim(body.substr(0, eq)));
      line.Value = std::string(Trim(body.substr(eq + 1)));
    }
    line.Section = section;
    lines_.push_back(std::move(line));
    // One line end: CR LF, CR or LF.
    pos = end;
    if (pos < text.size() && text[pos] == '\r') {
      ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    } else if (pos < text.size() && text[pos] == '\n') {
      ++pos;
    }
  }
}

std::string TIniFile::Text() const {
  std::string out(byteOrderMark_ ? kByteOrderMark : "");
  for (const TLine& line : lines_) {
    out += line.Text;
    out += "\r\n";
  }
  return out;
}

int TIniFile::FindLine(std::string_view section, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const TLine& line = lines_[i];
    if (!line.Header && !line.Key.empty() && SameTextAscii(line.Section, section) &&
        SameTextAscii(line.Key, key))
      return static_cast<int>(i);
  }
  return -1;
}

bool TIniFile::HasSection(std::string_view section) const {
  for (const TLine& line : lines_)
    if (line.Header && SameTextAscii(line.Section, section)) return true;
  return false;
}

std::optional<std::string> TIniFile::Find(std::string_view section, std::string_view key) const {
  const int i = FindLine(section, key);
  if (i < 0) return std::nullopt;
  return lines_[static_cast<size_t>(i)].Value;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const {
  return Find(section, key).value_or(defaultValue);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t defaultValue) const {
  const auto text = Find(section, key);
  if (!text) return defaultValue;
  return ParseIniInteger(*text).value_or(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A value keeps to its line: line ends inside it would make keys of their own.
  std::string clean(Trim(value));
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  const int i = FindLine(section, key);
  if (i >= 0) {
    TLine& line = lines_[static_cast<size_t>(i)];
    line.Value = clean;
    line.Text = line.Key + "=" + clean;
    return;
  }
  TLine line;
  line.Section = std::string(section);
  line.Key = std::string(key);
  line.Value = clean;
  line.Text = line.Key + "=" + clean;
  // After the last key line of the section, or a new section at the end.
  int last = -1;
  for (size_t k = 0; k < lines_.size(); ++k)
    if (SameTextAscii(lines_[k].Section, section) && (lines_[k].Header || !lines_[k].Key.empty()))
      last = static_cast<int>(k);
  if (last < 0) {
    TLine header;
    header.Header = true;
    header.Section = std::string(section);
    header.Text = "[" + header.Section + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    return;
  }
  lines_.insert(lines_.begin() + last + 1, std::move(line));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

}  // namespace zv
