// Parsing, finding and saving the game's XML files.
#include "game/catalogues/xml_files.h"

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"

namespace zv {

bool ParseXmlText(std::string_view text, TKelParser& doc, std::string& error) {
  try {
    // Any exception the parser throws while loading is turned into a false result with its
    // message.
    TMemoryStream stream(text);
    doc.LoadFromStream(stream);
    return true;
  } catch (const std::exception& e) {
    error = std::string("not a readable XML document (") + e.what() + ")";
    return false;
  }
}

bool LoadXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error) {
  std::string text;
  // A read failure keeps ReadWholeFile's reason as it is; only a parse failure gets the file name
  // added here.
  if (!ReadWholeFile(path, text, &error)) return false;
  if (ParseXmlText(text, doc, error)) return true;
  error = path.filename().string() + ": " + error;
  return false;
}

const TKelXMLTag* FindElement(const TKelXMLTag& root, std::string_view name) {
  return root.Name == name ? &root : root.FindTagDeep(name);
}

TKelXMLTag* FindElement(TKelXMLTag& root, std::string_view name) {
  return root.Name == name ? &root : root.FindTagDeep(name);
}

bool DocumentTextComplete(std::string_view text, const TKelXMLTag& document) {
  // Trailing blanks are ignored; an all-blank text, or a document with no element, counts as
  // incomplete.
  const size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos || document.Tags.empty()) return false;
  text = text.substr(0, end + 1);
  const TKelXMLTag& last = *document.Tags.back();
  // With last element "Zones" the text must end in "</Zones>"; the "/>" ending is accepted only
  // when that element has no child elements.
  if (text.ends_with("</" + last.Name + ">")) return true;
  return last.Tags.empty() && text.ends_with("/>");
}

// An exception from the writer becomes a false result with its message.
bool SaveXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error) {
  try {
    doc.SaveToFile(path);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace zv
