// Small helpers for the game's XML files: parse a text or a disk file into a document with
// a readable reason on failure, find a named element, and save a document atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/xml.h"

namespace zv {

// False with "not a readable XML document (...)" when the text cannot be read.
bool ParseXmlText(std::string_view text, TKelParser& doc, std::string& error);
// False with the reason naming the file when it cannot be read or parsed.
bool LoadXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error);
// The element itself when it has the name, else the first of that name below it.
const TKelXMLTag* FindElement(const TKelXMLTag& root, std::string_view name);
TKelXMLTag* FindElement(TKelXMLTag& root, std::string_view name);
// Saves through the atomic file writer; false with the reason.
bool SaveXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error);

}  // namespace zv
