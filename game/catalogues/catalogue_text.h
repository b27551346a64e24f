// Shared reading of the catalogue files (bonus tables, amulets, episodes): where the text
// comes from (an archive entry named by the path's file-name part, or a file on disk) and
// strict attribute reads whose errors name the file, the element and the attribute.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/xml/xml.h"

namespace zv {

class TFileFolder;

// With an archive, the file-name part of path is looked up in it (a missing entry gives
// "Can not find <name>in file folder"); without one, path is read from disk ("<path>: no
// such file"). *missing tells the two failures apart from a file that exists but cannot be
// read.
bool ReadCatalogueText(const std::filesystem::path& path, TFileFolder* archive,
                       std::string& text, std::string& error, bool* missing = nullptr);

// Parses the text and finds the named element (itself or the first below the document).
// False with "<file>: ..." when the text is not XML or the element is missing.
bool ParseCatalogue(std::string_view text, std::string_view fileName, std::string_view root,
                    TKelParser& doc, const TKelXMLTag*& element, std::string& error);

// Attribute reads: an absent attribute leaves the value as it is and gives true; a value
// that does not read gives false with "<where>attribute \"<name>\" is \"...\", not a ...".
bool CatalogueInt(const TKelXMLTag& e, std::string_view name, int32_t& value,
                  const std::string& where, std::string& error);
// "true" / "false" in any case.
bool CatalogueBool(const TKelXMLTag& e, std::string_view name, bool& value,
                   const std::string& where, std::string& error);
// The attribute's text, or empty when absent.
std::string CatalogueText(const TKelXMLTag& e, std::string_view name);

}  // namespace zv
