// Reading, writing and editing the players document.
#include "shell/players/players_file.h"

#include <algorithm>

#include "core/files/file_save.h"
#include "core/files/scrambler.h"
#include "core/text_helpers.h"
#include "core/xml/xml_text.h"
#include "shell/startup/game_folders.h"

namespace zv {

namespace {

// Text a person may have typed or saved with an editor: no control characters but TAB, CR
// and LF. (The scrambler's own test refuses a lone LF, which hand-edited files have.)
bool LooksLikeText(std::string_view bytes) {
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 32 && b != '\t' && b != '\r' && b != '\n';
  });
}

// The reader is lenient and closes what a file leaves open, so a file cut short would read
// as fewer players; the writer always ends with the root's end tag, and a file without it is
// taken as damaged. (An empty list may be written as one self-closing root.)
bool EndsWhole(std::string_view text) {
  const std::string_view t = xml::Trim(text);
  const std::string end = std::string("</") + kPlayersRoot + ">";
  if (t.size() >= end.size() && t.substr(t.size() - end.size()) == end) return true;
  const size_t last = t.rfind('<');
  return t.size() >= 2 && t.substr(t.size() - 2) == "/>" && last != std::string_view::npos &&
         t.substr(last + 1).starts_with(kPlayersRoot);
}

bool ParseWhole(std::string_view text, TKelParser& doc, std::string& error) {
  if (!EndsWhole(text)) {
    error = std::string("the file is cut short (no closing ") + kPlayersRoot + " tag)";
    return false;
  }
  try {
    TMemoryStream stream(text);
    doc.LoadFromStream(stream);
  } catch (const std::exception& e) {
    error = std::string("not a readable XML document (") + e.what() + ")";
    return false;
  }
  if (doc.Tags.empty()) {
    error = " XML file does not has tags!";
    return false;
  }
  const TKelXMLTag* root = PlayersRoot(doc);
  if (root == nullptr) {
    error = std::string("no ") + kPlayersRoot + " element";
    return false;
  }
  // The lenient reader can leave stray elements beside the list in a damaged file; only the
  // list is kept, so that what is written back reads again.
  std::erase_if(doc.Tags, [root](const std::unique_ptr<TKelXMLTag>& t) { return t.get() != root; });
  return true;
}

// A damaged file can read into a list that would not be written back whole (stray bytes in
// the list's own tag); such a file is taken as damaged, so it is kept aside instead of being
// replaced by a file that the next start could not read.
bool ParseDocument(std::string_view text, TKelParser& doc, std::string& error) {
  if (!ParseWhole(text, doc, error)) return false;
  TMemoryStream written;
  doc.SaveToStream(written);
  TKelParser again;
  std::string againError;
  if (ParseWhole(written.AsString(), again, againError)) return true;
  error = "the list could not be written back whole (" + againError + ")";
  return false;
}

// The number of UTF-8 characters, or −1 when the bytes are not valid UTF-8.
int Utf8Length(std::string_view s) {
  int count = 0;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return -1;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return -1;
    i += len;
    ++count;
  }
  return count;
}

bool RefusedCharacter(unsigned char c) {
  return c < 32 || c == 127 || c == '"' || c == '<' || c == '>' || c == '&' || c == '\\' ||
         c == '/';
}

}  // namespace

std::filesystem::path PlayersFilePath(const std::filesystem::path& userFolder) {
  const std::filesystem::path exact = userFolder / kPlayersFileName;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  if (auto other = FindIgnoringCase(userFolder, kPlayersFileName)) return *other;
  return exact;
}

TPlayersRead ReadPlayersBytes(std::string_view bytes, TKelParser& doc, std::string& error) {
  TMemoryStream raw(bytes);
  if (IsPlainText(raw) || LooksLikeText(bytes)) {
    if (ParseDocument(bytes, doc, error)) return TPlayersRead::Read;
    // Scrambled bytes can happen to be all printable: they are tried unscrambled before the
    // file is given up, and the plain reading's error is the one reported.
    TMemoryStream plain;
    ScrambleStream(raw, plain, kPlayersKey);
    std::string scrambledError;
    if (ParseDocument(plain.AsString(), doc, scrambledError)) return TPlayersRead::Read;
    return TPlayersRead::Unreadable;
  }
  TMemoryStream plain;
  ScrambleStream(raw, plain, kPlayersKey);
  if (ParseDocument(plain.AsString(), doc, error)) return TPlayersRead::Read;
  return TPlayersRead::Unreadable;
}

TPlayersRead ReadPlayersFile(const std::filesystem::path& file, TKelParser& doc,
                             std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return TPlayersRead::Missing;
  std::string bytes;
  if (!ReadWholeFile(file, bytes, &error)) return TPlayersRead::Unreadable;
  const TPlayersRead result = ReadPlayersBytes(bytes, doc, error);
  if (result == TPlayersRead::Unreadable) error = file.filename().string() + ": " + error;
  return result;
}

std::string PlayersFileBytes(TKelParser& doc) {
  TMemoryStream plain;
  doc.SaveToStream(plain);
  plain.SetPosition(0);
  TMemoryStream scrambled;
  ScrambleStream(plain, scrambled, kPlayersKey);
  return scrambled.AsString();
}

bool WritePlayersFile(const std::filesystem::path& file, TKelParser& doc, std::string& error) {
  return SaveFileAtomically(file, PlayersFileBytes(doc), &error);
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    // A hard link then an unlink never replaces a file that appeared meanwhile.
    std::filesystem::create_hard_link(file, aside, ec);
    if (ec) {
      if (std::filesystem::exists(aside)) continue;
      std::filesystem::rename(file, aside, ec);
      if (ec) break;
      return aside;
    }
    std::filesystem::remove(file, ec);
    return aside;
  }
  error = file.filename().string() + ": could not be moved aside (" + ec.message() + ")";
  return std::nullopt;
}

TKelXMLTag* PlayersRoot(TKelParser& doc) {
  for (const auto& tag : doc.Tags)
    if (tag->Name == kPlayersRoot) return tag.get();
  return nullptr;
}

void NewPlayersDocument(TKelParser& doc) {
  doc.ClearTags();
  TKelXMLTag* root = doc.AddTag(kPlayersRoot);
  root->AddAttribute("CurrentPlayer", "0");
}

int32_t PlayerCount(const TKelXMLTag& root) {
  return static_cast<int32_t>(std::count_if(root.Tags.begin(), root.Tags.end(),
                                            [](const auto& t) { return t->Name == kPlayerElement; }));
}

TKelXMLTag* PlayerAt(const TKelXMLTag& root, int32_t index) {
  int32_t i = 0;
  for (const auto& tag : root.Tags) {
    if (tag->Name != kPlayerElement) continue;
    if (i++ == index) return tag.get();
  }
  return nullptr;
}

std::string PlayerName(const TKelXMLTag& player) {
  const TKelParserAttribute* name = player.FindAttribute("Name");
  return name ? name->Value : std::string();
}

int32_t FindPlayer(const TKelXMLTag& root, std::string_view name) {
  for (int32_t i = 0; i < PlayerCount(root); ++i)
    if (PlayerName(*PlayerAt(root, i)) == name) return i;
  return -1;
}

int32_t CurrentPlayerIndex(const TKelXMLTag& root) {
  const TKelParserAttribute* attribute = root.FindAttribute("CurrentPlayer");
  const int32_t count = PlayerCount(root);
  if (attribute == nullptr || count == 0) return -1;
  const int32_t index = ParseInt(attribute->Value);
  if (index < 0) return -1;
  return index >= count ? 0 : index;
}

void SetCurrentPlayerIndex(TKelXMLTag& root, int32_t index) {
  if (TKelParserAttribute* attribute = root.FindAttribute("CurrentPlayer"))
    attribute->SetValue(std::to_string(index));
  else
    root.AddAttribute("CurrentPlayer", std::to_string(index));
}

bool AddPlayerElement(TKelXMLTag& root, std::string_view name) {
  if (FindPlayer(root, name) >= 0) return false;
  root.AddTag(kPlayerElement)->AddAttribute("Name", std::string(name));
  return true;
}

bool RenamePlayerElement(TKelXMLTag& root, int32_t index, std::string_view newName) {
  if (FindPlayer(root, newName) >= 0) return false;
  TKelXMLTag* player = PlayerAt(root, index);
  if (player == nullptr) return false;
  if (TKelParserAttribute* name = player->FindAttribute("Name"))
    name->SetValue(std::string(newName));
  else
    player->AddAttribute("Name", std::string(newName));
  return true;
}

bool DeletePlayerElement(TKelXMLTag& root, std::string_view name) {
  for (size_t i = 0; i < root.Tags.size(); ++i) {
    if (root.Tags[i]->Name != kPlayerElement || PlayerName(*root.Tags[i]) != name) continue;
    root.DeleteTag(static_cast<std::ptrdiff_t>(i));
    SetCurrentPlayerIndex(root, 0);
    return true;
  }
  return false;
}

TNameProblem CheckPlayerName(std::string_view name) {
  if (xml::Trim(name).empty()) return TNameProblem::Empty;
  const int length = Utf8Length(name);
  if (length < 0) return TNameProblem::Unreadable;
  if (static_cast<size_t>(length) > kMaxPlayerNameLength) return TNameProblem::TooLong;
  for (char c : name)
    if (RefusedCharacter(static_cast<unsigned char>(c))) return TNameProblem::Characters;
  return TNameProblem::None;
}

std::string PlayerNameProblem(std::string_view name) {
  switch (CheckPlayerName(name)) {
    case TNameProblem::None: return {};
    case TNameProblem::Empty: return "Please type a name.";
    case TNameProblem::Unreadable: return "The name holds characters that cannot be read.";
    case TNameProblem::TooLong:
      return "A name may have at most " + std::to_string(kMaxPlayerNameLength) + " letters.";
    case TNameProblem::Characters: return "A name may not hold the characters \" < > & \\ /";
  }
  return {};
}

std::string SafePlayerName(std::string_view name) {
  std::string out;
  size_t letters = 0;
  for (size_t i = 0; i < name.size() && letters < kMaxPlayerNameLength;) {
    const auto b = static_cast<unsigned char>(name[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > name.size() || Utf8Length(name.substr(i, len)) != 1) {
      out += '?';
      ++letters;
      ++i;
      continue;
    }
    if (len > 1 || !RefusedCharacter(b)) {
      out.append(name.substr(i, len));
      ++letters;
    }
    i += len;
  }
  return out;
}

}  // namespace zv
