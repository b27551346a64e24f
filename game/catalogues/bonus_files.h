// Bonus files ("BonusesClassic.xml", "BonusesStacker.xml", "BonusesBonusLevel.xml"): the
// element "Bonuses" with one child per table group, each child of a group one entry. The
// tables pay the gems, the completed zones, the put-down score and gold by piece size, the
// shadow pieces and several zones completed at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/lists.h"
#include "game/catalogues/catalogues.h"

namespace zv {

class TFileFolder;

inline constexpr std::string_view kBonusesClassicFile = "BonusesClassic.xml";
inline constexpr std::string_view kBonusesStackerFile = "BonusesStacker.xml";
inline constexpr std::string_view kBonusesBonusLevelFile = "BonusesBonusLevel.xml";

// The bonus file read when a level of that mode starts (kModeClassic, kModeStacker,
// kModeBonusLevel); Classic for anything else.
std::string_view BonusFileForMode(uint8_t levelMode);

// "Fire" 1, "Water" 2, "Air" 3; anything else (also an empty text) 0: no element.
int32_t IdolOf(std::string_view text);

// Reads a bonus file's text into the tables. A group that is present replaces its table
// (sized to its entries; an absent attribute reads as 0 or empty); an absent group keeps
// the table as it was; of "ShadowFishka" only the first entry counts. An "Idol" that names
// no element reads as 0 and is noted in *warnings. A value that does not read fails the
// whole file ("<file>: group \"...\" entry n: attribute \"...\" ...") and leaves every
// table as it was.
bool ReadBonusesText(std::string_view text, std::string_view fileName, TBonuses& bonuses,
                     std::string& error, t_Strings* warnings = nullptr);

// LoadBonuses(file): the file-name part from the archive, or path from disk without one.
// A missing file leaves the tables as they were (false, *missing set).
bool LoadBonuses(const std::filesystem::path& path, TFileFolder* archive, TBonuses& bonuses,
                 std::string& error, t_Strings* warnings = nullptr, bool* missing = nullptr);

}  // namespace zv
