// Text of the level, pack and zone-type files: numbers and number lists read strictly (a
// value that is not a number is an error, not a silent 0), the "0.00" decimal form, the
// cleaning of typed texts before they go into attributes, and day numbers of dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists.h"

namespace zv {

// A decimal integer with an optional sign, blanks around it allowed; false for anything
// else, including values outside 32 bits.
bool ReadIntText(std::string_view text, int32_t& value);
// A decimal number with "." as separator (whatever the locale); false for anything else,
// including "nan" and "inf".
bool ReadDecimalText(std::string_view text, double& value);
// Numbers separated by blanks, TABs or line ends. False with the first bad word in *bad.
bool ReadIntList(std::string_view text, TIntegers& out, std::string* bad = nullptr);
// Each number followed by one blank, as the writers put lists.
std::string IntListText(const TIntegers& list);
// A decimal in the form "0.00", with "." whatever the locale.
std::string FormatDecimal2(double value);

// A typed text (title, level or pack name, author) as it may go into an attribute value:
// double quotes, '<', '>' and control characters are dropped, so the value cannot end early
// or break the tag when it is read back.
std::string CleanAttributeText(std::string_view text);

// Day numbers of the proleptic Gregorian calendar, 1 January of year 1 being day 1.
int32_t DayNumber(int32_t year, int32_t month, int32_t day);
void DateOfDayNumber(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day);
// Today's day number by the local calendar.
int32_t TodayDayNumber();

}  // namespace zv
