// The amulet catalogue "Amulets.xml": the element "NewMirrowAmulets" with one child per
// amulet, read at start-up into TGame.Amulets in file order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/lists.h"
#include "game/catalogues/catalogues.h"

namespace zv {

class TFileFolder;

inline constexpr std::string_view kAmuletsFile = "Amulets.xml";
inline constexpr std::string_view kAmuletsElement = "NewMirrowAmulets";

// Reads every child in order: "Name", "Cost", "Pict", "Element", "Power", "Time",
// "BigBonusFishka" (integers default 0) and the flags "UseStack", "CreateShadow",
// "TakeBack", "MakeShadow", "FireBigFish", "FireOtherFish" ("true"/"false", default false).
// A child without a name, or a value that does not read, fails the whole file with
// "<file>: amulet n (\"<name>\"): ..."; `out` is then left as it was. A name given twice is
// kept (the rules find the first) and noted in *warnings.
bool ReadAmuletsText(std::string_view text, std::string_view fileName, TAmulets& out,
                     std::string& error, t_Strings* warnings = nullptr);

// LoadAmulets: the file-name part of path from the archive, or path from disk.
bool LoadAmulets(const std::filesystem::path& path, TFileFolder* archive, TAmulets& out,
                 std::string& error, t_Strings* warnings = nullptr, bool* missing = nullptr);

// The catalogue entry of that name (the first), or null.
const TAmulet* FindAmulet(const TAmulets& amulets, std::string_view name);

}  // namespace zv
