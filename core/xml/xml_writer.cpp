// The XML writer: elements indented by TABs, short texts inline, empty elements as " />",
// CR LF after every line, and the document's head line. Its output reads back through the
// reader into the same tree.
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"

namespace zv {

namespace {

// A text shorter than this is written on the line of its tags.
constexpr size_t kInlineTextLimit = 80;

// Writes the opening part of e (tag, text); returns false when e was written whole as an
// empty element and needs no closing tag.
bool WriteOpening(const TKelXMLTag& e, int level, std::string& out) {
  out.append(static_cast<size_t>(level), '\t');
  out += '<';
  out += e.Name;
  for (const auto& a : e.Attributes) out += a->TextForm();
  if (e.Tags.empty() && e.Text.empty()) {
    out += " />\r\n";
    return false;
  }
  out += '>';
  bool inlineText = !e.Text.empty() && e.Text.size() < kInlineTextLimit;
  if (!inlineText) out += "\r\n";
  if (!e.Text.empty()) {
    if (!inlineText) out.append(static_cast<size_t>(level), '\t');
    out += xml::EncodeText(e.Text);
    if (!inlineText) out += "\r\n";
  }
  return true;
}

void WriteClosing(const TKelXMLTag& e, int level, std::string& out) {
  bool inlineText = !e.Text.empty() && e.Text.size() < kInlineTextLimit;
  if (!inlineText) out.append(static_cast<size_t>(level), '\t');
  out += "</";
  out += e.Name;
  out += ">\r\n";
}

// The element and its subtree, appended to out; an explicit stack instead of recursion.
void WriteTree(const TKelXMLTag& root, int level, std::string& out) {
  struct Frame {
    const TKelXMLTag* tag;
    int level;
    size_t next;
  };
  if (!WriteOpening(root, level, out)) return;
  std::vector<Frame> stack{{&root, level, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.tag->Tags.size()) {
      const TKelXMLTag& child = *f.tag->Tags[f.next++];
      int childLevel = f.level + 1;
      if (WriteOpening(child, childLevel, out)) stack.push_back({&child, childLevel, 0});
    } else {
      WriteClosing(*f.tag, f.level, out);
      stack.pop_back();
    }
  }
}

}  // namespace

std::string TKelXMLTag::WriteTag(int level) const {
  std::string out;
  WriteTree(*this, level < 0 ? 0 : level, out);
  return out;
}

void TKelParser::MakeLines() {
  std::string out;
  if (Name == "xml") {
    out += "<?";
    out += Name;
    for (const auto& a : Attributes) out += a->TextForm();
    out += "?>\r\n";
  }
  for (const auto& t : Tags) WriteTree(*t, 0, out);
  Lines = SplitXmlLines(out);
}

std::string TKelParser::LinesText() const {
  std::string text;
  size_t total = 0;
  for (const std::string& line : Lines) total += line.size() + 2;
  text.reserve(total);
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void TKelParser::SaveToStream(TMemoryStream& stream) {
  MakeLines();
  stream.Write(LinesText());
}

void TKelParser::SaveToFile(const std::filesystem::path& fileName) {
  MakeLines();
  std::string error;
  if (!SaveFileAtomically(fileName, std::string_view(LinesText()), &error))
    throw TKelException("[TKelParser.SaveToFile] " + error);
}

}  // namespace zv
