// The players file "players.dat": one XML document (root `PlayersListXML`, one `Player` per
// player) stored scrambled with the players key; plain XML is accepted on reading. Every
// player's progress is in this one file, so it is never written in place (a temporary file
// renamed over it) and a file that cannot be read is moved aside under a new name, never
// overwritten or deleted. The document operations (add, select, rename, delete) work on a
// loaded document; the caller writes it back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/xml/xml.h"

namespace zv {

inline constexpr const char* kPlayersFileName = "players.dat";
inline constexpr const char* kPlayersRoot = "PlayersListXML";
inline constexpr const char* kPlayerElement = "Player";

enum class TPlayersRead {
  Missing,     // no players file
  Read,        // the document is loaded
  Unreadable,  // the file exists but is damaged, truncated or not a players file
};

// The players file of the user folder: "players.dat", or a "Players.dat" copied from a
// system that ignores case when only that spelling exists.
std::filesystem::path PlayersFilePath(const std::filesystem::path& userFolder);

// Reads the file into doc. Plain XML (the text test of the scrambler, or text whose only
// control characters are TAB, CR and LF) is parsed as it is, anything else unscrambled first.
// Unreadable (with the reason) when it does not parse or has no `PlayersListXML` root.
TPlayersRead ReadPlayersFile(const std::filesystem::path& file, TKelParser& doc,
                             std::string& error);
// The same for bytes already in memory.
TPlayersRead ReadPlayersBytes(std::string_view bytes, TKelParser& doc, std::string& error);
// The document, scrambled, as the file holds it.
std::string PlayersFileBytes(TKelParser& doc);
// Writes the document scrambled through a temporary file; false with the reason.
bool WritePlayersFile(const std::filesystem::path& file, TKelParser& doc, std::string& error);

// Moves an unreadable file aside as "<name>.bad", "<name>.bad2", … (a name not yet taken) and
// returns the new path; nothing (with the reason) when the rename fails.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file,
                                                  std::string& error);

// The root element of a loaded players document, or nullptr.
TKelXMLTag* PlayersRoot(TKelParser& doc);
// A new document with an empty root and `CurrentPlayer`="0".
void NewPlayersDocument(TKelParser& doc);

// `CurrentPlayer` as the game uses it: −1 when missing, negative or when there are no
// players; an index not below the number of players counts as 0.
int32_t CurrentPlayerIndex(const TKelXMLTag& root);
void SetCurrentPlayerIndex(TKelXMLTag& root, int32_t index);
// The `Player` children in order, and the index of the first whose `Name` equals the name
// (case counts), or −1.
int32_t PlayerCount(const TKelXMLTag& root);
TKelXMLTag* PlayerAt(const TKelXMLTag& root, int32_t index);
int32_t FindPlayer(const TKelXMLTag& root, std::string_view name);
std::string PlayerName(const TKelXMLTag& player);

// A player of that name appended with nothing but its name; false when the name exists.
bool AddPlayerElement(TKelXMLTag& root, std::string_view name);
// Renames the player at the index; false when another player has the new name.
bool RenamePlayerElement(TKelXMLTag& root, int32_t index, std::string_view newName);
// Removes the first player of that name; the first remaining player becomes current
// (`CurrentPlayer` "0"). False when there is no such player.
bool DeletePlayerElement(TKelXMLTag& root, std::string_view name);

// What a name may be: 1 to kMaxPlayerNameLength characters of UTF-8 text, no control
// characters, none of  " < > & \ / and not only blanks; so it can not break the players file,
// a high-score line, the player list or a file name. Empty when good, else the reason.
inline constexpr size_t kMaxPlayerNameLength = 16;
enum class TNameProblem { None, Empty, Unreadable, TooLong, Characters };
TNameProblem CheckPlayerName(std::string_view name);
// The reason in English (the screens show the language's text of the same problem).
std::string PlayerNameProblem(std::string_view name);
// A name read from a file made safe to show: characters the check refuses are dropped,
// invalid UTF-8 becomes '?', the length is cut to the limit.
std::string SafePlayerName(std::string_view name);

}  // namespace zv
