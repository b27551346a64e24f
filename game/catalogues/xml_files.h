// Small helpers for the game's XML files: parse a text or a disk file into a document with
// a readable reason on failure, find a named element, and save a document atomically.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/xml/xml.h"

namespace zv {

// False with "not a readable XML document (...)" when the text cannot be read.
bool ParseXmlText(std::string_view text, TKelParser& doc, std::string& error);
// False with the reason naming the file when it cannot be read or parsed.
bool LoadXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error);
// Whether a file's text runs to its end: the document's last element is closed by the text's
// last tag ("</Name>", blanks after it allowed, or "/>" for an element with nothing in it).
// The reader forgives a document cut short, so this is what tells a file cut off in a copy or
// a crash from a whole one: a file cut short is never written back, as everything after the
// cut would be lost. `document` is the text as read.
bool DocumentTextComplete(std::string_view text, const TKelXMLTag& document);
// The element itself when it has the name, else the first of that name below it.
const TKelXMLTag* FindElement(const TKelXMLTag& root, std::string_view name);
TKelXMLTag* FindElement(TKelXMLTag& root, std::string_view name);
// Saves through the atomic file writer; false with the reason.
bool SaveXmlFile(const std::filesystem::path& path, TKelParser& doc, std::string& error);

}  // namespace zv
