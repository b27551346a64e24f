// The lenient XML reader: bytes to lines, lines to typified tokens (one scan over the whole
// text), tokens to the tree, and tag strings to elements with attributes.
#include <algorithm>
#include <string>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"

namespace zv {

namespace {

constexpr char kText = '0';
constexpr char kClosing = '1';
constexpr char kEmptyElement = '2';
constexpr char kOpening = '3';
constexpr char kHead = '4';

std::string Token(char kind, std::string_view content) {
  std::string t;
  t.reserve(content.size() + 1);
  t += kind;
  t += content;
  return t;
}

}  // namespace

std::vector<std::string> SplitXmlLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

TKelXMLTag* TKelXMLTag::AddTagByString(std::string_view s) {
  // The child exists, and is in the list, whatever the rest of the string holds.
  TKelXMLTag* child = AddTag({}, {});
  size_t blank = s.find(' ');
  if (blank == std::string_view::npos) {
    child->Name = std::string(s);
    return child;
  }
  child->Name = std::string(s.substr(0, blank));
  size_t p = blank;
  while (p < s.size()) {
    size_t eq = s.find('=', p);
    if (eq == std::string_view::npos) break;
    size_t open = s.find('"', eq);
    if (open == std::string_view::npos) break;
    size_t close = s.find('"', open + 1);
    if (close == std::string_view::npos) break;
    child->AddAttribute(std::string(xml::Trim(s.substr(p, eq - p))),
                        std::string(s.substr(open + 1, close - open - 1)));
    p = close + 1;
  }
  return child;
}

TKelParser::TKelParser() : TKelXMLTag("root") {}

void TKelParser::MakeTypifiedLines() {
  // Every line break is one CR LF pair from here on.
  const std::string text = LinesText();

  std::vector<std::string> tokens;
  auto addChunk = [&](std::string_view raw) {
    std::string_view t = xml::Trim(raw);
    if (!t.empty()) tokens.push_back(Token(kText, xml::DecodeText(xml::NormalizeWhitespace(t))));
  };
  const std::string_view all = text;
  // Once no '>' follows some '<', none follows any later one either: remembering that keeps
  // a text full of stray '<' linear instead of quadratic.
  bool noMoreGt = false;
  size_t p = 0;
  while (p < all.size()) {
    size_t q = all.find('<', p);
    if (q == std::string_view::npos) {
      addChunk(all.substr(p));
      break;
    }
    addChunk(all.substr(p, q - p));
    if (all.substr(q, 4) == "<!--") {
      size_t end = all.find("-->", q + 4);
      if (end == std::string_view::npos)
        throw TKelException("[TKelXMLTag.MakeTypifiedLines] Comments started, but never ended!");
      p = end + 3;
      continue;
    }
    if (all.substr(q, 2) == "<?") {
      size_t end = all.find("?>", q + 2);
      if (end == std::string_view::npos)
        throw TKelException("[TKelXMLTag.MakeTypifiedLines] XML Head started, but never ended!");
      tokens.push_back(Token(kHead, xml::NormalizeWhitespace(all.substr(q + 2, end - q - 2))));
      p = end + 2;
      continue;
    }
    size_t gt = noMoreGt ? std::string_view::npos : all.find('>', q + 1);
    if (gt == std::string_view::npos) {
      // A '<' that never closes is dropped and what follows reads as text.
      noMoreGt = true;
      p = q + 1;
      continue;
    }
    std::string_view c = all.substr(q + 1, gt - q - 1);
    p = gt + 1;
    if (!c.empty() && c.front() == '/') {
      tokens.push_back(Token(kClosing, xml::NormalizeWhitespace(c.substr(1))));
    } else if (!c.empty() && c.back() == '/') {
      c.remove_suffix(1);
      tokens.push_back(Token(kEmptyElement, xml::NormalizeWhitespace(xml::Trim(c))));
    } else {
      tokens.push_back(Token(kOpening, xml::NormalizeWhitespace(xml::Trim(c))));
    }
  }
  Lines = std::move(tokens);
}

void TKelParser::BuildTree() {
  // A document without a single token is a failed load, not an empty tree; the tree is
  // built aside and only replaces the old one when the whole document has been read.
  if (Lines.empty()) throw TKelException("[TKelXMLTag.BuildTree] The document is empty!");
  TKelXMLTag built(Name, nullptr, Text);
  TKelXMLTag* current = &built;
  int depth = 0;
  auto checkDepth = [&] {
    if (depth + 1 > kMaxXmlDepth)
      throw TKelException("[TKelXMLTag.BuildTree] Tags nested deeper than " +
                          std::to_string(kMaxXmlDepth) + " levels!");
  };
  for (const std::string& line : Lines) {
    if (line.empty()) continue;
    std::string_view content = std::string_view(line).substr(1);
    switch (line[0]) {
      case kText:
        current->Text = std::string(content);
        break;
      case kClosing:
        // Closing tags are not matched by name; one at the top level has nothing to close.
        if (current != &built) {
          current = current->Parent;
          --depth;
        }
        break;
      case kEmptyElement:
        checkDepth();
        current->AddTagByString(content);
        break;
      case kOpening:
        checkDepth();
        current = current->AddTagByString(content);
        ++depth;
        break;
      case kHead: {
        // The head renames the root and gives it the head's attributes; what was read
        // before it is discarded and reading goes on at the root.
        TKelXMLTag head;
        built.Assign(head.AddTagByString(content));
        built.Text.clear();
        current = &built;
        depth = 0;
        break;
      }
      default:
        break;
    }
  }
  Name = std::move(built.Name);
  Text = std::move(built.Text);
  Attributes = std::move(built.Attributes);
  Tags = std::move(built.Tags);
  for (auto& t : Tags) t->Parent = this;
}

void TKelParser::LoadFromStream(TMemoryStream& stream) {
  size_t from = std::min(stream.Position(), stream.Size());
  std::string_view bytes;
  if (from < stream.Size())
    bytes = std::string_view(reinterpret_cast<const char*>(stream.Data()) + from,
                             stream.Size() - from);
  stream.SetPosition(stream.Size());
  Lines = SplitXmlLines(bytes);
  MakeTypifiedLines();
  BuildTree();
}

void TKelParser::LoadFromFile(const std::filesystem::path& fileName) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(fileName, bytes, &error))
    throw TKelException("[TKelParser.LoadFromFile] " + error);
  Lines = SplitXmlLines(bytes);
  MakeTypifiedLines();
  BuildTree();
}

}  // namespace zv
