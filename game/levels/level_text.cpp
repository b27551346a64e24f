// Strict number reading, list and decimal writing, attribute cleaning and day numbers.
#include "game/levels/level_text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace zv {

namespace {

// Reads and writes the plain-text numbers of level files, cleans typed text for attributes and
// converts dates to day numbers. The number readers share one rule: blanks around a value are
// trimmed, one leading '+' is allowed, and anything that is not entirely a number returns false,
// the single-value readers leaving their output untouched. ReadIntList applies ReadIntText to each
// blank-separated word. The writers produce forms those readers accept back, and the day functions
// go through std::chrono's civil calendar.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ReadIntText(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  // from_chars takes a '-' but not a '+', so one '+' is stripped here; "+-5" and "++5" are then
  // refused rather than read as a sign after a sign.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports values beyond 32 bits as out of range, and the end check refuses trailing
  // text such as "12a".
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

bool ReadDecimalText(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
  }
  if (text.empty()) return false;
  // Only digits, one sign, '.', and an exponent: from_chars would also take "inf" and "nan".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  double v = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool ReadIntList(std::string_view text, TIntegers& out, std::string* bad) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    // start == i happens only when the rest of the text was blank, so trailing blanks end the loop
    // without adding a number.
    if (start == i) break;
    int32_t v = 0;
    const std::string_view word = text.substr(start, i - start);
    if (!ReadIntText(word, v)) {
      if (bad) *bad = std::string(word.substr(0, 40));
      return false;
    }
    out.push_back(v);
  }
  return true;
}

std::string IntListText(const TIntegers& list) {
  std::string text;
  text.reserve(list.size() * 6);
  for (int32_t v : list) {
    text += std::to_string(v);
    // Every number, the last included, is followed by one blank, and an empty list gives an empty
    // text.
    text += ' ';
  }
  return text;
}

std::string FormatDecimal2(double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  std::string text(buf, end);
  // Tiny negatives such as -0.004 round to "-0.00", which is written as "0.00".
  if (text == "-0.00") text = "0.00";
  return text;
}

std::string CleanAttributeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 128 up are kept, since the test is on the unsigned value, so UTF-8 text passes
    // through.
    if (u < 32 || c == '"' || c == '<' || c == '>') continue;
    out += c;
  }
  return out;
}

int32_t DayNumber(int32_t year, int32_t month, int32_t day) {
  // The count runs from 1 January of year 1 plus one, so DayNumber(1, 1, 1) is 1 and DayNumber(1,
  // 1, 2) is 2.
  return static_cast<int32_t>(
      (std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                             std::chrono::day{static_cast<unsigned>(day)}} -
       std::chrono::sys_days{std::chrono::year{1} / 1 / 1})
          .count() +
      1);
}

void DateOfDayNumber(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::year{1} / 1 / 1} +
                                        std::chrono::days{dayNumber - 1}};
  year = static_cast<int32_t>(ymd.year());
  month = static_cast<int32_t>(static_cast<unsigned>(ymd.month()));
  day = static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
}

int32_t TodayDayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the local broken-down time; tm_year counts from 1900 and tm_mon from 0,
  // hence the additions.
  localtime_r(&now, &local);
  return DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace zv
