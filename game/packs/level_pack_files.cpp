// Reading and writing level packs.
#include "game/packs/level_pack_files.h"

#include <algorithm>
#include <set>

#include "core/files/file_save.h"
#include "core/xml/xml_text.h"
#include "game/catalogues/xml_files.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"

namespace zv {

namespace {

// An attribute that is present but empty returns its empty value, not the fallback; only a missing
// attribute gives the fallback.
std::string AttributeOr(const TKelXMLTag& e, std::string_view name, std::string fallback = {}) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  return a ? a->Value : fallback;
}

// True only when the attribute exists and its text reads as a number; callers start value at 0 and
// treat false as "no usable attribute".
bool IntAttributeOf(const TKelXMLTag& e, std::string_view name, int32_t& value) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  return a && ReadIntText(a->Value, value);
}

// Overwrites an existing attribute where it stands, so the attribute order is kept; appends the
// attribute only when it is missing.
void SetAttribute(TKelXMLTag& e, std::string_view name, std::string value) {
  if (TKelParserAttribute* a = e.FindAttribute(name)) {
    a->SetValue(std::move(value));
  } else {
    e.AddAttribute(std::string(name), std::move(value));
  }
}

// Always yields a child, adding an empty one when none exists, so saving can rely on "Levels" and
// "Pictures" being present.
TKelXMLTag& ChildOf(TKelXMLTag& e, std::string_view name) {
  if (TKelXMLTag* child = e.FindTag(name)) return *child;
  return *e.AddTag(std::string(name));
}

// The pack picture a level element shows, or null when its picture lies in the folder.
const TKelXMLTag* PictureOfLevel(const TKelXMLTag& level, const TKelXMLTag* pictures) {
  // Only a "Picture" whose Type is exactly "InLevelsPack" and whose Id reads as a number points
  // into the pack; any other picture gives null.
  const TKelXMLTag* picture = level.FindTagDeep("Picture");
  int32_t id = 0;
  if (!picture || !pictures || AttributeOr(*picture, "Type") != "InLevelsPack" ||
      !IntAttributeOf(*picture, "Id", id))
    return nullptr;
  // The first "Picture" child with the matching Id wins, so a later duplicate Id is never found.
  for (const auto& p : pictures->Tags) {
    int32_t pid = 0;
    if (p->Name == "Picture" && IntAttributeOf(*p, "Id", pid) && pid == id) return p.get();
  }
  return nullptr;
}

// Drops every picture that no level of the pack shows.
void DropUnusedPictures(TKelXMLTag& levels, TKelXMLTag& pictures) {
  // Used pictures are known by element address, which stays valid because nothing is deleted until
  // this pass ends.
  std::set<const TKelXMLTag*> used;
  for (const auto& level : levels.Tags)
    if (const TKelXMLTag* p = PictureOfLevel(*level, &pictures)) used.insert(p);
  // Walks from the back so that deleting index i never shifts an index still to be visited; with
  // three pictures where 0 and 2 are unused, 2 goes first and then 0.
  for (size_t i = pictures.Tags.size(); i-- > 0;)
    if (!used.count(pictures.Tags[i].get())) pictures.DeleteTag(static_cast<std::ptrdiff_t>(i));
}

// Finds or adds the pack picture for these bytes; returns its Id.
int32_t SharePicture(TKelXMLTag& pictures, const std::string& name,
                     const std::vector<uint8_t>& bytes) {
  // The largest readable Id is tracked so that a new picture gets largest + 1; with no pictures,
  // -1 gives the first one Id 0, and Ids 0 and 3 give 4.
  int32_t largest = -1;
  for (const auto& p : pictures.Tags) {
    int32_t id = 0, size = 0;
    if (!IntAttributeOf(*p, "Id", id)) continue;
    largest = std::max(largest, id);
    // A picture is shared when its Name and Size match; the bytes themselves are not compared.
    if (AttributeOr(*p, "Name") == name && IntAttributeOf(*p, "Size", size) &&
        static_cast<size_t>(size) == bytes.size())
      return id;
  }
  // The bytes are kept hex-encoded as the element's text, and Size records the byte count that
  // later lookups compare against.
  TKelXMLTag* picture = pictures.AddTag("Picture", xml::HexEncode(bytes));
  picture->AddAttribute("Id", std::to_string(largest + 1));
  picture->AddAttribute("Name", name);
  picture->AddAttribute("Size", std::to_string(bytes.size()));
  return largest + 1;
}

// Parses a pack file's text; a text cut short (LevelPackTextComplete) is refused.
bool ParsePackText(std::string_view text, const std::string& fileName, TKelParser& doc, std::string& error) {
  // Parse errors are prefixed with the file name so the one-line reason says which pack failed.
  if (!ParseXmlText(text, doc, error)) {
    error = fileName + ": " + error;
    return false;
  }
  // A text that parsed but was cut short is refused here, so it never reaches a later write.
  if (LevelPackTextComplete(text, doc)) return true;
  error = fileName + ": the file ends before its last element is closed (cut short?)";
  return false;
}

// Opens a pack for changing: the existing file, or (when allowed) a new empty pack. A file
// that exists but cannot be read as a pack is never replaced.
bool OpenPack(const std::filesystem::path& path, bool createWhenMissing, TKelParser& doc,
              TKelXMLTag*& pack, std::string& error) {
  // The error_code overload keeps exists from throwing on a folder it cannot inspect.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (!createWhenMissing) {
      error = path.string() + ": no such file";
      return false;
    }
    // The new pack exists only in memory; the caller decides whether to save it.
    pack = doc.AddTag(std::string(kLevelsPackElement));
    return true;
  }
  std::string text;
  if (!ReadWholeFile(path, text, &error) || !ParsePackText(text, path.filename().string(), doc, error))
    return false;
  // The root element must be "LevelsPack"; parsing alone does not guarantee that.
  pack = FindElement(doc, kLevelsPackElement);
  if (!pack) {
    error = path.filename().string() + ": element \"LevelsPack\": missing";
    return false;
  }
  return true;
}

}  // namespace

bool LevelPackTextComplete(std::string_view text, const TKelXMLTag& document) {
  return DocumentTextComplete(text, document);
}

// Any type other than kPackStacker is written as "Classic".
std::string PackTypeText(int32_t type) { return type == kPackStacker ? "Stacker" : "Classic"; }

bool ReadLevelPackDocument(const TKelXMLTag& root, std::string_view fileName, TLevelPack& pack,
                           std::string& error) {
  const TKelXMLTag* element = FindElement(root, kLevelsPackElement);
  if (!element) {
    error = std::string(fileName) + ": element \"LevelsPack\": missing";
    return false;
  }
  // The header is read into a local copy, so `pack` stays untouched when reading fails partway.
  TLevelPack read;
  read.Name = AttributeOr(*element, "Name");
  // Only the exact text "Stacker" gives a Stacker pack; a missing or unknown Type reads as
  // Classic.
  read.Type = AttributeOr(*element, "Type") == "Stacker" ? kPackStacker : kPackClassic;
  read.Author = AttributeOr(*element, "Author");
  // Date is optional and keeps its default when absent. A Date that is present but not a number
  // fails, and at most 40 characters of it are quoted.
  if (const TKelParserAttribute* date = element->FindAttribute("Date")) {
    if (!ReadIntText(date->Value, read.Date)) {
      error = std::string(fileName) + ": element \"LevelsPack\": attribute \"Date\" is \"" +
              date->Value.substr(0, 40) + "\", not a number";
      return false;
    }
  }
  const TKelXMLTag* pictures = element->FindTag("Pictures");
  if (const TKelXMLTag* levels = element->FindTag("Levels")) {
    // Every child of "Levels" becomes a level entry, whatever its element name.
    for (const auto& level : levels->Tags) {
      TLevelInLevelPack entry;
      entry.Name = AttributeOr(*level, "Name");
      // The level's own Picture Name comes first. A pack picture overrides it only when it carries
      // a Name, and sets PictureSize only when its Size reads as a number.
      if (const TKelXMLTag* picture = level->FindTagDeep("Picture"))
        entry.PictureName = AttributeOr(*picture, "Name");
      if (const TKelXMLTag* stored = PictureOfLevel(*level, pictures)) {
        entry.PictureName = AttributeOr(*stored, "Name", entry.PictureName);
        IntAttributeOf(*stored, "Size", entry.PictureSize);
      }
      read.Levels.push_back(std::move(entry));
    }
  }
  pack = std::move(read);
  return true;
}

bool ReadLevelPackText(std::string_view text, std::string_view fileName, TLevelPack& pack,
                       std::string& error) {
  TKelParser doc;
  // Stops at a parse failure, so a document cut short is never read as a pack.
  return ParsePackText(text, std::string(fileName), doc, error) &&
         ReadLevelPackDocument(doc, fileName, pack, error);
}

bool ReadLevelPack(const std::filesystem::path& path, TLevelPack& pack, std::string& error) {
  TKelParser doc;
  TKelXMLTag* element = nullptr;
  // false: reading a missing file is an error rather than a new empty pack.
  if (!OpenPack(path, false, doc, element, error)) return false;
  return ReadLevelPackDocument(doc, path.filename().string(), pack, error);
}

bool SaveLevelToPack(const std::filesystem::path& packPath, std::string_view levelName,
                     TLevel& level, const TFishkaTypes& types, uint8_t mode,
                     const std::vector<uint8_t>* pictureBytes, TLevelPack& pack,
                     std::string& error) {
  TKelParser doc;
  TKelXMLTag* element = nullptr;
  // true: a missing file becomes a new pack in memory, written only by the save below.
  if (!OpenPack(packPath, true, doc, element, error)) return false;
  TKelXMLTag& levels = ChildOf(*element, "Levels");
  TKelXMLTag& pictures = ChildOf(*element, "Pictures");
  // The name is cleaned before matching, so the lookup compares the same text that
  // WriteLevelElement stores.
  const std::string name = CleanAttributeText(levelName);
  TKelXMLTag* target = nullptr;
  // Only the first level with that name is replaced; later duplicates stay as they are.
  for (const auto& l : levels.Tags)
    if (AttributeOr(*l, "Name") == name) {
      target = l.get();
      break;
    }
  // A reused element keeps its place in the list and is emptied completely before it is rewritten.
  if (target) {
    target->ClearAttributes();
    target->ClearTags();
  } else {
    target = levels.AddTag("Level");
  }
  // When the picture lies in the folder or no bytes are given, the level's current PictureId is
  // written unchanged.
  int32_t pictureId = level.PictureId;
  if (level.PictureInFolder == 0 && pictureBytes)
    pictureId = SharePicture(pictures, CleanAttributeText(level.PictureName), *pictureBytes);
  WriteLevelElement(*target, level, types, mode, name, pictureId);
  // The level is given the shared picture's Id, so that it matches what the pack now stores.
  if (level.PictureInFolder == 0 && pictureBytes) level.PictureId = pictureId;
  // Pictures are dropped only after the level is written, so its new picture counts as used while
  // a replaced level's old picture may go.
  DropUnusedPictures(levels, pictures);
  // The file is saved first; `pack` is then filled from the document in memory, not read back from
  // disk.
  if (!SaveXmlFile(packPath, doc, error)) return false;
  return ReadLevelPackDocument(doc, packPath.filename().string(), pack, error);
}

bool DeleteLevelFromPack(const std::filesystem::path& packPath, std::string_view levelName,
                         TLevelPack& pack, std::string& error) {
  TKelParser doc;
  TKelXMLTag* element = nullptr;
  if (!OpenPack(packPath, false, doc, element, error)) return false;
  TKelXMLTag& levels = ChildOf(*element, "Levels");
  TKelXMLTag& pictures = ChildOf(*element, "Pictures");
  // Matches levelName as given, not cleaned, and deletes only the first level of that name.
  bool found = false;
  for (size_t i = 0; i < levels.Tags.size(); ++i)
    if (AttributeOr(*levels.Tags[i], "Name") == levelName) {
      levels.DeleteTag(static_cast<std::ptrdiff_t>(i));
      found = true;
      break;
    }
  if (!found) {
    error = packPath.filename().string() + ": element \"Levels\": no level named \"" +
            std::string(levelName) + "\"";
    return false;
  }
  DropUnusedPictures(levels, pictures);
  if (!SaveXmlFile(packPath, doc, error)) return false;
  return ReadLevelPackDocument(doc, packPath.filename().string(), pack, error);
}

bool IsSafePackName(std::string_view name) {
  // Rejects names that would be empty or would point at the folder itself or its parent.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast makes only bytes 0 to 31 count as control characters, so bytes of 128 and
    // above (such as UTF-8 text) pass.
    if (u < 32 || std::string_view("/\\:*?|\"<>").find(c) != std::string_view::npos) return false;
  }
  // A blank or dot is refused only at either end: " a" and "a." fail, while "a.b" passes.
  auto edge = [](char c) { return c == ' ' || c == '.'; };
  return !edge(name.front()) && !edge(name.back());
}

bool SavePackProperties(const std::filesystem::path& folder, std::string_view oldName,
                        std::string_view newName, int32_t type, std::string_view author,
                        int32_t dayNumber, std::string& error) {
  if (!IsSafePackName(newName)) {
    error = "\"" + std::string(newName) + "\" cannot name a level pack";
    return false;
  }
  const std::filesystem::path target = folder / (std::string(newName) + std::string(kPackExtension));
  std::error_code ec;
  // A rename needs an old name that differs exactly; the same name rewrites the header in place
  // without the exists check.
  const bool renaming = !oldName.empty() && oldName != newName;
  if ((oldName.empty() || renaming) && std::filesystem::exists(target, ec)) {
    error = "a level pack named \"" + std::string(newName) + "\" already exists";
    return false;
  }
  TKelParser doc;
  TKelXMLTag* pack = nullptr;
  std::filesystem::path source;
  if (oldName.empty()) {
    // A new pack is built in memory with only the header and its two empty children.
    pack = doc.AddTag(std::string(kLevelsPackElement));
  } else {
    if (!IsSafePackName(oldName)) {
      error = "\"" + std::string(oldName) + "\" cannot name a level pack";
      return false;
    }
    source = folder / (std::string(oldName) + std::string(kPackExtension));
    if (!OpenPack(source, false, doc, pack, error)) return false;
  }
  // Header attributes are overwritten in place; the levels and pictures of an existing pack are
  // kept.
  SetAttribute(*pack, "Name", CleanAttributeText(newName));
  SetAttribute(*pack, "Type", PackTypeText(type));
  SetAttribute(*pack, "Author", CleanAttributeText(author));
  SetAttribute(*pack, "Date", std::to_string(dayNumber));
  // Ensures both children exist, so even a new pack has "Levels" and "Pictures".
  ChildOf(*pack, "Levels");
  ChildOf(*pack, "Pictures");
  // The new file is written before the old one is removed. A failed save leaves the old pack
  // whole, and a failed removal leaves both files and reports it.
  if (!SaveXmlFile(target, doc, error)) return false;
  if (renaming && !std::filesystem::remove(source, ec)) {
    error = "the pack was saved as \"" + target.filename().string() + "\" but \"" +
            source.filename().string() + "\" could not be removed: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace zv
