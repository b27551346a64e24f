// Helpers of the effect library's tests: the message an action raises, and an XML text
// read into a document.
#pragma once

#include <string>

#include "core/kel_exception.h"
#include "core/xml/xml.h"

namespace zv {

// The message of the TKelException the action raises, or "no error".
inline std::string ErrorOf(const auto& action) {
  try {
    action();
  } catch (const TKelException& e) {
    return e.what();
  }
  return "no error";
}

// A document read from text; First() is its first element.
struct TXmlText {
  TKelParser Parser;
  explicit TXmlText(const std::string& text) {
    TMemoryStream stream(text);
    Parser.LoadFromStream(stream);
  }
  const TKelXMLTag& First() const { return *Parser.Tags.at(0); }
};

}  // namespace zv
