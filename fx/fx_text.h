// Text helpers of the effect files: counting a character, splitting a list (optionally the
// part inside brackets) and reading a vector "(x, y, z)". Numbers always use "." as the
// decimal separator, whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fx/vector_math.h"

namespace zv {

int32_t CountOfChar(std::string_view text, char c);

// Splits the text at every separator. With stripBrackets the text is first cut to what lies
// between the first "(" and the last ")" (from the start when there is no "(", to the end
// when there is no ")") and trimmed. Empty pieces count ("a,,b" gives three pieces, a
// trailing separator an empty last piece). count < 0 means separators + 1 pieces; with a
// count given, pieces beyond it are dropped and missing ones are empty.
std::vector<std::string> SplitText(std::string_view text, char separator, bool stripBrackets,
                                   int32_t count = -1);

// A decimal number with "." as separator, surrounding blanks allowed. Anything else raises
// TKelException "'<text>' is not a valid floating point value".
float StrToFloatStrict(std::string_view text);

// Reads 1 to 3 numbers separated by "," (inside brackets when there are any) into x, y, z;
// missing components are 0. Any other number of pieces, and an empty text, raise
// TKelException "[StrToVect]: \"<text>\" string-to-vector convertation failed".
TVect StrToVect(std::string_view text);

}  // namespace zv
