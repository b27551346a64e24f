// Reading and writing zone-type files.
#include "game/catalogues/zone_type_files.h"

#include <algorithm>
#include <array>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "game/catalogues/xml_files.h"
#include "game/geometry/frag_numbers.h"
#include "game/geometry/geometry_files.h"
#include "game/levels/level_text.h"

namespace zv {

namespace {

// Index equals the TZonsTypeKind value 0..4; kZonsTypeDeleted has no text.
constexpr std::array<std::string_view, 5> kKindTexts = {"Big", "Medium", "Small", "Fancy",
                                                        "Custom"};

bool OpenZones(const std::filesystem::path& path, bool createWhenMissing, TKelParser& doc,
               TKelXMLTag*& zones, std::string& error) {
  std::error_code ec;
  // A missing file is not an error when creating: doc is left with a fresh, empty "Zones" element.
  if (!std::filesystem::exists(path, ec)) {
    if (!createWhenMissing) {
      error = path.string() + ": no such file";
      return false;
    }
    zones = doc.AddTag("Zones");
    return true;
  }
  std::string text;
  if (!ReadWholeFile(path, text, &error)) return false;
  if (!ParseXmlText(text, doc, error)) {
    error = path.filename().string() + ": " + error;
    return false;
  }
  // A cut-short file is refused so that saving it back would not drop what was cut off.
  if (!DocumentTextComplete(text, doc)) {
    error = path.filename().string() + ": the file ends before its last element is closed (cut short?)";
    return false;
  }
  zones = FindElement(doc, "Zones");
  if (!zones) {
    error = path.filename().string() + ": element \"Zones\": missing";
    return false;
  }
  return true;
}

void WriteZoneType(TKelXMLTag& e, const TZonsTypeFromXML& t);

}  // namespace

std::string ZonsTypeKindText(int32_t type) {
  // Clamped to 0..4: kZonsTypeDeleted (5) writes as "Custom", a negative value as "Big".
  return std::string(kKindTexts[static_cast<size_t>(std::clamp(type, 0, 4))]);
}

// Case-sensitive, exact match; any other text, "big" included, reads as kZonsTypeBig.
int32_t ZonsTypeKindOf(std::string_view text) {
  for (size_t i = 0; i < kKindTexts.size(); ++i)
    if (kKindTexts[i] == text) return static_cast<int32_t>(i);
  return kZonsTypeBig;
}

bool ReadZoneTypesText(std::string_view text, std::string_view fileName, TZonsTypes& out,
                       std::string& error) {
  TKelParser doc;
  if (!ParseXmlText(text, doc, error)) {
    error = std::string(fileName) + ": " + error;
    return false;
  }
  // A file cut short reads as far as it goes: it is refused whole, so that it is never saved
  // back without what was cut off.
  if (!DocumentTextComplete(text, doc)) {
    error = std::string(fileName) + ": the file ends before its last element is closed (cut short?)";
    return false;
  }
  const TKelXMLTag* zones = FindElement(doc, "Zones");
  if (!zones) {
    error = std::string(fileName) + ": element \"Zones\": missing";
    return false;
  }
  // Collected locally so that out is replaced only when every zone type reads.
  TZonsTypes read;
  for (size_t i = 0; i < zones->Tags.size(); ++i) {
    const TKelXMLTag& e = *zones->Tags[i];
    const std::string where =
        std::string(fileName) + ": zone type " + std::to_string(i) + " (\"" + e.Name + "\"): ";
    // Same rule as CatalogueInt: absent keeps the value, text that does not read fails, quoting at
    // most 40 characters.
    auto intAttribute = [&](std::string_view name, int32_t& value) {
      const TKelParserAttribute* a = e.FindAttribute(name);
      if (!a) return true;
      if (ReadIntText(a->Value, value)) return true;
      error = where + "attribute \"" + std::string(name) + "\" is \"" + a->Value.substr(0, 40) +
              "\", not a number";
      return false;
    };
    TZonsTypeFromXML t;
    if (const TKelParserAttribute* n = e.FindAttribute("Name")) t.Name = n->Value;
    if (const TKelParserAttribute* k = e.FindAttribute("Type")) t.Type = ZonsTypeKindOf(k->Value);
    int32_t fragImage = 0;
    if (!intAttribute("Color", t.Color) || !intAttribute("FragsCount", t.FragsCount) ||
        !intAttribute("FragImage", fragImage))
      return false;
    // Clamped into a byte: 300 becomes 255, -4 becomes 0.
    t.FragImage = static_cast<uint8_t>(std::clamp(fragImage, 0, 255));
    TIntegers frags;
    // FindTagDeep searches below e, so a "Frags" nested deeper than a direct child is found too.
    if (const TKelXMLTag* f = e.FindTagDeep("Frags")) {
      std::string bad;
      if (!ReadIntList(f->Text, frags, &bad)) {
        error = where + "element \"Frags\": \"" + bad + "\" is not a number";
        return false;
      }
    } else if (t.FragsCount > 0) {
      error = where + "element \"Frags\": missing";
      return false;
    }
    // As many frags as "FragsCount" says, when that many are given.
    frags.resize(std::min(frags.size(), static_cast<size_t>(std::max(t.FragsCount, 0))));
    // Checked after the cut, so frags beyond FragsCount are dropped unchecked.
    for (int32_t f : frags)
      if (!IsBoardFrag(f)) {
        error = where + "element \"Frags\": frag " + std::to_string(f) + " lies outside the board";
        return false;
      }
    t.Frags = std::move(frags);
    // FragsCount is rewritten to match the list actually kept.
    t.FragsCount = static_cast<int32_t>(t.Frags.size());
    t.Work1 = t.Work2 = 0;
    read.push_back(std::move(t));
  }
  out = std::move(read);
  return true;
}

// Archive entries are looked up by the path's file-name part; a throwing archive read is reported
// with that name.
bool LoadZoneTypes(const std::filesystem::path& path, TFileFolder* archive, TZonsTypes& out,
                   std::string& error) {
  const std::string fileName = path.filename().string();
  std::string text;
  if (archive) {
    TMemoryStream stream;
    try {
      if (!archive->ReadEntry(fileName, stream)) {
        error = CanNotFindInFileFolder(fileName);
        return false;
      }
    } catch (const std::exception& e) {
      error = fileName + ": " + e.what();
      return false;
    }
    text = stream.AsString();
  } else if (!ReadWholeFile(path, text, &error)) {
    return false;
  }
  return ReadZoneTypesText(text, fileName, out, error);
}

bool LoadCustomZoneTypes(const std::filesystem::path& path, TZonsTypes& out,
                         std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Unlike LoadZoneTypes, a missing file clears out, so the caller is left with no custom zone
    // types.
    out.clear();
    error = path.string() + ": no such file";
    return false;
  }
  return LoadZoneTypes(path, nullptr, out, error);
}

namespace {

void WriteZoneType(TKelXMLTag& e, const TZonsTypeFromXML& t) {
  e.AddAttribute("FragImage", std::to_string(t.FragImage));
  // FragsCount is written from the frag list's size, not from the stored field, so the two always
  // agree in the file.
  e.AddAttribute("FragsCount", std::to_string(t.Frags.size()));
  e.AddAttribute("Color", std::to_string(t.Color));
  e.AddAttribute("Name", CleanAttributeText(t.Name));
  e.AddAttribute("Type", ZonsTypeKindText(t.Type));
  e.AddTag("Frags", IntListText(t.Frags));
}

}  // namespace

bool SaveZoneType(const std::filesystem::path& path, const TZonsTypes& types, size_t index,
                  std::string& error) {
  // The index is checked before the file is opened or created.
  if (index >= types.size()) {
    error = "no zone type " + std::to_string(index) + " to save";
    return false;
  }
  TKelParser doc;
  TKelXMLTag* zones = nullptr;
  if (!OpenZones(path, true, doc, zones, error)) return false;
  // An existing child is reused, so its other attributes and child elements survive; an index past
  // the file's entries appends a new child.
  TKelXMLTag* e = index < zones->Tags.size() ? zones->GetTag(static_cast<std::ptrdiff_t>(index))
                                             : zones->AddTag("Zones");
  // The old values are removed first, and WriteZoneType then adds them anew.
  for (const char* name : {"Type", "Color", "Name", "FragImage", "FragsCount"})
    e->DeleteAttribute(std::string_view(name));
  e->DeleteTag(std::string_view("Frags"));
  WriteZoneType(*e, types[index]);
  return SaveXmlFile(path, doc, error);
}

// The whole file is rebuilt from types, one "Zone" child each; anything else in the old file is
// lost.
bool SaveZoneTypes(const std::filesystem::path& path, const TZonsTypes& types, std::string& error) {
  TKelParser doc;
  TKelXMLTag* zones = doc.AddTag("Zones");
  for (const TZonsTypeFromXML& t : types) WriteZoneType(*zones->AddTag("Zone"), t);
  return SaveXmlFile(path, doc, error);
}

bool DeleteZoneType(const std::filesystem::path& path, size_t index, std::string& error) {
  TKelParser doc;
  TKelXMLTag* zones = nullptr;
  // The file must already exist; nothing is created for a delete.
  if (!OpenZones(path, false, doc, zones, error)) return false;
  if (index >= zones->Tags.size()) {
    error = path.filename().string() + ": no zone type " + std::to_string(index);
    return false;
  }
  // Later entries move down by one, so the indexes after index shift.
  zones->DeleteTag(static_cast<std::ptrdiff_t>(index));
  return SaveXmlFile(path, doc, error);
}

}  // namespace zv
