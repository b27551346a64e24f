// Where catalogue files come from and the strict attribute reads their readers share.
#include "game/catalogues/catalogue_text.h"

#include <algorithm>
#include <cctype>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "game/catalogues/xml_files.h"
#include "game/geometry/geometry_files.h"
#include "game/levels/level_text.h"

namespace zv {

namespace {

// A value quoted in a message, cut so that a huge attribute does not flood the log.
std::string Quoted(std::string_view value) {
  // Keeps at most the first 40 characters: a 100-character value shows as its first 40 followed by
  // ..." while a value of 40 or fewer is shown whole between quotes.
  constexpr size_t kShown = 40;
  return "\"" + std::string(value.substr(0, kShown)) + (value.size() > kShown ? "...\"" : "\"");
}

// Each byte goes through unsigned char before std::tolower, because passing a negative char value
// (bytes above 127) to it is undefined.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool ReadCatalogueText(const std::filesystem::path& path, TFileFolder* archive,
                       std::string& text, std::string& error, bool* missing) {
  // Cleared first so the caller sees only this call's outcome, even when an earlier call set it.
  if (missing) *missing = false;
  const std::string fileName = path.filename().string();
  if (archive) {
    TMemoryStream stream;
    bool found = false;
    // A throwing archive read is reported with the file name and counts as a read failure, not as
    // missing; only an entry the archive does not have sets *missing.
    try {
      found = archive->ReadEntry(fileName, stream);
    } catch (const std::exception& e) {
      error = fileName + ": " + e.what();
      return false;
    }
    if (!found) {
      if (missing) *missing = true;
      error = CanNotFindInFileFolder(fileName);
      return false;
    }
    text = stream.AsString();
    return true;
  }
  // The error_code overload keeps is_regular_file from throwing; a folder of that name, or a path
  // whose status cannot be read, is reported as missing too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (missing) *missing = true;
    error = path.string() + ": no such file";
    return false;
  }
  // A file that exists but fails to read leaves *missing false, which is how callers tell a broken
  // file from an absent one.
  return ReadWholeFile(path, text, &error);
}

bool ParseCatalogue(std::string_view text, std::string_view fileName, std::string_view root,
                    TKelParser& doc, const TKelXMLTag*& element, std::string& error) {
  // Reset so that on any failure the caller holds no pointer from an earlier call.
  element = nullptr;
  if (!ParseXmlText(text, doc, error)) {
    error = std::string(fileName) + ": " + error;
    return false;
  }
  // The document is searched as a tag, so the element found lives inside doc and is valid only
  // while doc is.
  element = FindElement(static_cast<const TKelXMLTag&>(doc), root);
  if (!element) {
    error = std::string(fileName) + ": element \"" + std::string(root) + "\": missing";
    return false;
  }
  return true;
}

bool CatalogueInt(const TKelXMLTag& e, std::string_view name, int32_t& value,
                  const std::string& where, std::string& error) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  // Absent keeps the caller's value, so defaults must be set before the call.
  if (!a) return true;
  if (ReadIntText(a->Value, value)) return true;
  error = where + "attribute \"" + std::string(name) + "\" is " + Quoted(a->Value) +
          ", not a number";
  return false;
}

bool CatalogueBool(const TKelXMLTag& e, std::string_view name, bool& value,
                   const std::string& where, std::string& error) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  if (!a) return true;
  // Compared in lower case, so "TRUE" and "False" are accepted; the message still quotes the text
  // as written.
  const std::string v = Lower(a->Value);
  if (v == "true" || v == "false") {
    value = v == "true";
    return true;
  }
  error = where + "attribute \"" + std::string(name) + "\" is " + Quoted(a->Value) +
          ", not true or false";
  return false;
}

std::string CatalogueText(const TKelXMLTag& e, std::string_view name) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  // Absent and empty both give an empty string; callers cannot tell them apart.
  return a ? a->Value : std::string();
}

}  // namespace zv
