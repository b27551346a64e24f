// The XML document model every structured file of the game goes through: elements
// (TKelXMLTag) with owned children and attributes under a document root (TKelParser), the
// lenient reader that builds the tree, the writer whose output the reader reads back,
// lookups by name, index and selector string, and hexadecimal text for raw bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/memory_stream.h"

namespace zv {

// Elements nested deeper than this fail the load; the game's own files use fewer than ten
// levels, and the bound keeps every walk over a loaded tree far from the stack's limit.
inline constexpr int kMaxXmlDepth = 1000;

// One attribute: the name, trimmed, and the value exactly as written between double quotes.
class TKelParserAttribute {
public:
  TKelParserAttribute(std::string name, std::string value);

  std::string Name;
  std::string Value;

  void SetValue(std::string value) { Value = std::move(value); }
  // The writer's form: a blank, the name, '=', and the value in double quotes. A '"' or
  // '>' in the value, which could not be read back, is left out.
  std::string TextForm() const;
};

class TKelXMLTag;
using TKelXMLTags = std::vector<std::unique_ptr<TKelXMLTag>>;
using TKelParserAttributes = std::vector<std::unique_ptr<TKelParserAttribute>>;

// One element. Children and attributes are owned and kept in document order; callers walk
// them directly by count and index. Names need not be unique: lookups return the first.
class TKelXMLTag {
public:
  explicit TKelXMLTag(std::string name = {}, TKelXMLTag* parent = nullptr,
                      std::string text = {});
  // Destroys the subtree without recursion, however deep it is.
  virtual ~TKelXMLTag();
  TKelXMLTag(const TKelXMLTag&) = delete;
  TKelXMLTag& operator=(const TKelXMLTag&) = delete;

  std::string Name;
  std::string Text;
  TKelXMLTags Tags;
  TKelParserAttributes Attributes;
  TKelXMLTag* Parent = nullptr;  // not owned; none for a root

  void SetName(std::string name) { Name = std::move(name); }
  void SetText(std::string text) { Text = std::move(text); }

  // Appends a child whose Parent is this element and returns it.
  TKelXMLTag* AddTag(std::string name, std::string text = {});
  // Appends an attribute; one of the same name is not looked for.
  TKelParserAttribute* AddAttribute(std::string name, std::string value);
  // Appends a child parsed from a tag string such as `o c="TKelDefaults" x="1"`: the name
  // up to the first blank, then name="value" pairs. A malformed pair silently ends the list.
  TKelXMLTag* AddTagByString(std::string_view tagString);

  // The child or attribute at the index, or nullptr outside the list.
  TKelXMLTag* GetTag(std::ptrdiff_t index) const;
  TKelParserAttribute* GetAttribute(std::ptrdiff_t index) const;
  // The last child, or nullptr when there is none.
  TKelXMLTag* LastTag() const;

  TKelXMLTag* FindTag(std::string_view name) const;
  TKelParserAttribute* FindAttribute(std::string_view name) const;
  // First element of the name in the subtree, depth first; this element is not tested.
  TKelXMLTag* FindTagDeep(std::string_view name) const;

  // Selector: name, [index], "text" and (attribute selector), each optional, as in
  // `o(c"TKelDefaults")`. A valid index tests only the child at that index.
  TKelXMLTag* SelectTag(std::string_view selector) const;
  // Selector: name, [index] and "value", each optional, as in `c"TKelDefaults"`.
  TKelParserAttribute* SelectAttribute(std::string_view selector) const;

  // Remove and destroy; an index outside the list or a missing name does nothing.
  void DeleteTag(std::ptrdiff_t index);
  void DeleteTag(std::string_view name);
  void DeleteAttribute(std::ptrdiff_t index);
  void DeleteAttribute(std::string_view name);
  void ClearTags();
  void ClearAttributes();

  // Deep copy of the source's name, text, attributes and subtree into this element; this
  // element's Parent stays. A null source does nothing. The source may lie anywhere, even
  // inside this element's subtree or above it.
  void Assign(const TKelXMLTag* source);

  // The element and its subtree as the writer writes them, indented by `level` TABs.
  std::string WriteTag(int level) const;

  // Text becomes the hexadecimal form of the stream's whole content (from its first byte,
  // whatever its position); a null stream clears Text.
  void SetTextFromStream(const TMemoryStream* stream);
  // The same for the whole content of a file; a file that cannot be read raises
  // TKelException naming it and leaves Text as it was.
  void SetTextFromFile(const std::filesystem::path& fileName);
  // Writes the bytes the hexadecimal Text encodes, in one block at the stream's position.
  void WriteTextToStream(TMemoryStream& stream) const;
};

// A document: the root element (named "root" until an XML head renames it) plus its text
// as lines. Loading and saving run the stages MakeTypifiedLines + BuildTree and MakeLines.
class TKelParser : public TKelXMLTag {
public:
  TKelParser();

  // Raw lines while reading, typified lines after MakeTypifiedLines, written text after
  // MakeLines.
  std::vector<std::string> Lines;

  // Failures raise TKelException; the tree then keeps its previous content.
  void LoadFromFile(const std::filesystem::path& fileName);
  // Reads the bytes from the stream's position to its end.
  void LoadFromStream(TMemoryStream& stream);
  // Saves through SaveFileAtomically; a failure raises TKelException naming the file and
  // keeps the old file.
  void SaveToFile(const std::filesystem::path& fileName);
  // Writes the lines, each followed by CR LF, at the stream's position.
  void SaveToStream(TMemoryStream& stream);

  // Reading stage 1: Lines become one token per line, first character the kind
  // ('0' text, '1' closing tag, '2' empty-element tag, '3' opening tag, '4' XML head).
  void MakeTypifiedLines();
  // Reading stage 2: the typified Lines become the tree.
  void BuildTree();
  // Writing: Lines become the written text (head line, then each root child).
  void MakeLines();

  // Lines joined with CR LF after each: the bytes SaveToStream writes.
  std::string LinesText() const;
};

// Splits text into lines at CR LF, lone CR and lone LF; a final line break ends the last
// line without starting an empty one.
std::vector<std::string> SplitXmlLines(std::string_view text);

// Reads a trimmed decimal number with '.' as separator, optional sign and exponent; any
// string that is not such a number as a whole gives 0.
double ParseFloat(std::string_view text);

}  // namespace zv
