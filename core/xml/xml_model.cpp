// The element tree: children and attributes, lookups by name and index, deletion, deep
// copy and hexadecimal text. Walks over the subtree use explicit stacks, so a tree of any
// depth is copied, searched and destroyed without deep recursion.
#include <algorithm>
#include <utility>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "core/xml/xml_text.h"

namespace zv {

TKelParserAttribute::TKelParserAttribute(std::string name, std::string value)
    : Name(std::move(name)), Value(std::move(value)) {}

std::string TKelParserAttribute::TextForm() const {
  std::string s;
  s.reserve(Name.size() + Value.size() + 4);
  s += ' ';
  s += Name;
  s += "=\"";
  // A '"' would end the value and a '>' the whole tag when the file is read again, and
  // everything after it would misparse; values are never encoded, so such characters
  // (only ever typed by a user) are left out rather than corrupt the document.
  for (char c : Value)
    if (c != '"' && c != '>') s += c;
  s += '"';
  return s;
}

TKelXMLTag::TKelXMLTag(std::string name, TKelXMLTag* parent, std::string text)
    : Name(std::move(name)), Text(std::move(text)), Parent(parent) {}

TKelXMLTag::~TKelXMLTag() {
  // Detach every descendant into one flat list before it is destroyed, so each element
  // dies with no children of its own and destruction never recurses.
  TKelXMLTags pending = std::move(Tags);
  while (!pending.empty()) {
    std::unique_ptr<TKelXMLTag> t = std::move(pending.back());
    pending.pop_back();
    for (auto& child : t->Tags) pending.push_back(std::move(child));
    t->Tags.clear();
  }
}

TKelXMLTag* TKelXMLTag::AddTag(std::string name, std::string text) {
  Tags.push_back(std::make_unique<TKelXMLTag>(std::move(name), this, std::move(text)));
  return Tags.back().get();
}

TKelParserAttribute* TKelXMLTag::AddAttribute(std::string name, std::string value) {
  Attributes.push_back(std::make_unique<TKelParserAttribute>(std::move(name), std::move(value)));
  return Attributes.back().get();
}

TKelXMLTag* TKelXMLTag::GetTag(std::ptrdiff_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Tags.size()) return nullptr;
  return Tags[static_cast<size_t>(index)].get();
}

TKelParserAttribute* TKelXMLTag::GetAttribute(std::ptrdiff_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Attributes.size()) return nullptr;
  return Attributes[static_cast<size_t>(index)].get();
}

TKelXMLTag* TKelXMLTag::LastTag() const { return Tags.empty() ? nullptr : Tags.back().get(); }

TKelXMLTag* TKelXMLTag::FindTag(std::string_view name) const {
  for (const auto& t : Tags)
    if (t->Name == name) return t.get();
  return nullptr;
}

TKelParserAttribute* TKelXMLTag::FindAttribute(std::string_view name) const {
  for (const auto& a : Attributes)
    if (a->Name == name) return a.get();
  return nullptr;
}

TKelXMLTag* TKelXMLTag::FindTagDeep(std::string_view name) const {
  // Depth first in document order: a child, then its subtree, then the next child.
  struct Frame {
    const TKelXMLTag* tag;
    size_t next;
  };
  std::vector<Frame> stack{{this, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next >= f.tag->Tags.size()) {
      stack.pop_back();
      continue;
    }
    const TKelXMLTag* child = f.tag->Tags[f.next++].get();
    if (child->Name == name) return const_cast<TKelXMLTag*>(child);
    if (!child->Tags.empty()) stack.push_back({child, 0});
  }
  return nullptr;
}

void TKelXMLTag::DeleteTag(std::ptrdiff_t index) {
  if (index < 0 || static_cast<size_t>(index) >= Tags.size()) return;
  Tags.erase(Tags.begin() + index);
}

void TKelXMLTag::DeleteTag(std::string_view name) {
  auto it = std::find_if(Tags.begin(), Tags.end(), [&](const auto& t) { return t->Name == name; });
  if (it != Tags.end()) Tags.erase(it);
}

void TKelXMLTag::DeleteAttribute(std::ptrdiff_t index) {
  if (index < 0 || static_cast<size_t>(index) >= Attributes.size()) return;
  Attributes.erase(Attributes.begin() + index);
}

void TKelXMLTag::DeleteAttribute(std::string_view name) {
  auto it = std::find_if(Attributes.begin(), Attributes.end(),
                         [&](const auto& a) { return a->Name == name; });
  if (it != Attributes.end()) Attributes.erase(it);
}

void TKelXMLTag::ClearTags() { Tags.clear(); }

void TKelXMLTag::ClearAttributes() { Attributes.clear(); }

void TKelXMLTag::Assign(const TKelXMLTag* source) {
  if (!source) return;
  // Copy into a detached element first and move the result in afterwards: the source may
  // be this element, one of its descendants or one of its ancestors, and must stay intact
  // while it is read.
  TKelXMLTag copy(source->Name, nullptr, source->Text);
  std::vector<std::pair<TKelXMLTag*, const TKelXMLTag*>> work{{&copy, source}};
  while (!work.empty()) {
    auto [to, from] = work.back();
    work.pop_back();
    for (const auto& a : from->Attributes) to->AddAttribute(a->Name, a->Value);
    for (const auto& c : from->Tags) {
      TKelXMLTag* n = to->AddTag(c->Name, c->Text);
      work.emplace_back(n, c.get());
    }
  }
  Name = std::move(copy.Name);
  Text = std::move(copy.Text);
  Attributes = std::move(copy.Attributes);
  Tags = std::move(copy.Tags);
  for (auto& t : Tags) t->Parent = this;
}

void TKelXMLTag::SetTextFromStream(const TMemoryStream* stream) {
  if (!stream) {
    Text.clear();
    return;
  }
  Text = xml::HexEncode(stream->Bytes());
}

void TKelXMLTag::SetTextFromFile(const std::filesystem::path& fileName) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(fileName, bytes, &error))
    throw TKelException("[TKelXMLTag.SetTextFromFile] " + error);
  Text = xml::HexEncode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void TKelXMLTag::WriteTextToStream(TMemoryStream& stream) const {
  if (Text.empty()) return;
  std::vector<uint8_t> bytes = xml::HexDecode(Text);
  stream.Write(bytes.data(), bytes.size());
}

}  // namespace zv
