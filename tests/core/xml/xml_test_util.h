// Small helpers for the XML tests: reading a string, and a one-line dump of a tree that
// shows names, attributes, texts, children and broken Parent links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml.h"

namespace zv::xmltest {

// The typified tokens the reader makes of a text.
inline std::vector<std::string> Typify(std::string_view text) {
  TKelParser p;
  p.Lines = SplitXmlLines(text);
  p.MakeTypifiedLines();
  return p.Lines;
}

inline void Load(TKelParser& p, std::string_view text) {
  TMemoryStream s(text);
  p.LoadFromStream(s);
}

inline std::string Saved(TKelParser& p) {
  TMemoryStream s;
  p.SaveToStream(s);
  return s.AsString();
}

// name[a="1" b="2"]'text'{children} ; "!" marks a child whose Parent is not its holder.
inline std::string Dump(const TKelXMLTag& t) {
  std::string s = t.Name;
  if (!t.Attributes.empty()) {
    s += '[';
    for (size_t i = 0; i < t.Attributes.size(); ++i) {
      if (i) s += ' ';
      s += t.Attributes[i]->Name + "=\"" + t.Attributes[i]->Value + "\"";
    }
    s += ']';
  }
  if (!t.Text.empty()) s += "'" + t.Text + "'";
  if (!t.Tags.empty()) {
    s += '{';
    for (size_t i = 0; i < t.Tags.size(); ++i) {
      if (i) s += ',';
      if (t.Tags[i]->Parent != &t) s += '!';
      s += Dump(*t.Tags[i]);
    }
    s += '}';
  }
  return s;
}

}  // namespace zv::xmltest
