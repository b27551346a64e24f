// Reading the bonus tables.
#include "game/catalogues/bonus_files.h"

#include "game/catalogues/catalogue_text.h"
#include "game/game_state.h"

namespace zv {

namespace {

constexpr std::string_view kBonusesElement = "Bonuses";

// One group's entries, read attribute by attribute with errors naming the entry.
class TGroupReader {
public:
  // Keeps references to the group and the error string, so both must outlive the reader.
  TGroupReader(std::string_view fileName, const TKelXMLTag& group, std::string& error)
      : fileName_(fileName), group_(group), error_(error) {}

  size_t Count() const { return group_.Tags.size(); }

  bool Int(size_t i, std::string_view name, int32_t& value) {
    // Set to 0 before the read, so whatever CatalogueInt does not write is 0.
    value = 0;
    return CatalogueInt(*group_.Tags[i], name, value, Where(i), error_);
  }
  std::string Text(size_t i, std::string_view name) const {
    return CatalogueText(*group_.Tags[i], name);
  }
  int32_t Idol(size_t i, t_Strings* warnings) const {
    const std::string text = Text(i, "Idol");
    // Any text other than the three exact names maps to kIdolNone. Only non-empty unknown text is
    // warned about, cut to 40 characters.
    const int32_t idol = IdolOf(text);
    if (idol == kIdolNone && !text.empty() && warnings)
      warnings->push_back(Where(i) + "attribute \"Idol\" is \"" + text.substr(0, 40) +
                          "\", no element: the entry adds none");
    return idol;
  }

private:
  std::string Where(size_t i) const {
    return std::string(fileName_) + ": group \"" + group_.Name + "\" entry " + std::to_string(i) +
           ": ";
  }

  std::string_view fileName_;
  const TKelXMLTag& group_;
  std::string& error_;
};

bool ReadFishkaBonus(TGroupReader& g, TFishkaBonus& t) {
  const size_t n = g.Count();
  // Columns are sized to the entry count, so index i is entry i in every column. A failed read
  // leaves a partly filled table, which the caller discards.
  t.Gold.assign(n, 0);
  t.Weights.assign(n, 0);
  t.Effect.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    if (!g.Int(i, "Gold", t.Gold[i]) || !g.Int(i, "Weights", t.Weights[i])) return false;
    t.Effect[i] = g.Text(i, "Effect");
  }
  return true;
}

// ZonesBonus and FishkaBonusBig have the same columns.
template <class TTable>
bool ReadIdolTable(TGroupReader& g, TTable& t, t_Strings* warnings) {
  // Works with any table type that has Gold, Weights, Idol and Effect columns. Unknown idols
  // become kIdolNone and are noted in *warnings.
  const size_t n = g.Count();
  t.Gold.assign(n, 0);
  t.Weights.assign(n, 0);
  t.Idol.assign(n, 0);
  t.Effect.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    if (!g.Int(i, "Gold", t.Gold[i]) || !g.Int(i, "Weights", t.Weights[i])) return false;
    t.Idol[i] = g.Idol(i, warnings);
    t.Effect[i] = g.Text(i, "Effect");
  }
  return true;
}

bool ReadBigFishkaBonus(TGroupReader& g, TBigFishkaBonus& t) {
  const size_t n = g.Count();
  t.Gold.assign(n, 0);
  t.Frags.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (!g.Int(i, "Gold", t.Gold[i]) || !g.Int(i, "Frags", t.Frags[i])) return false;
  return true;
}

bool ReadFishkaScore(TGroupReader& g, TFishkaScore& t) {
  const size_t n = g.Count();
  t.Score.assign(n, 0);
  t.Frags.assign(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (!g.Int(i, "Score", t.Score[i]) || !g.Int(i, "Frags", t.Frags[i])) return false;
  return true;
}

bool ReadShadowFishka(TGroupReader& g, TShadowFishka& t) {
  t = {};
  // Only the first entry is read; further entries are ignored. An empty group gives the
  // default-constructed value.
  if (g.Count() == 0) return true;
  if (!g.Int(0, "Gold", t.Gold)) return false;
  t.Effect = g.Text(0, "Effect");
  return true;
}

bool ReadMuitipleZones(TGroupReader& g, TMuitipleZones& t) {
  const size_t n = g.Count();
  t.Score.assign(n, 0);
  t.ExtraGold.assign(n, 0);
  t.CountZones.assign(n, 0);
  t.Effect.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    if (!g.Int(i, "Score", t.Score[i]) || !g.Int(i, "ExtraGold", t.ExtraGold[i]) ||
        !g.Int(i, "CountZones", t.CountZones[i]))
      return false;
    t.Effect[i] = g.Text(i, "Effect");
  }
  return true;
}

}  // namespace

// Any mode other than the stacker and bonus-level modes uses the classic file.
std::string_view BonusFileForMode(uint8_t levelMode) {
  if (levelMode == kModeStacker) return kBonusesStackerFile;
  if (levelMode == kModeBonusLevel) return kBonusesBonusLevelFile;
  return kBonusesClassicFile;
}

// The comparison is exact, so "fire" or " Fire" give kIdolNone.
int32_t IdolOf(std::string_view text) {
  if (text == "Fire") return kIdolFire;
  if (text == "Water") return kIdolWater;
  if (text == "Air") return kIdolAir;
  return kIdolNone;
}

bool ReadBonusesText(std::string_view text, std::string_view fileName, TBonuses& bonuses,
                     std::string& error, t_Strings* warnings) {
  TKelParser doc;
  const TKelXMLTag* root = nullptr;
  if (!ParseCatalogue(text, fileName, kBonusesElement, doc, root, error)) return false;
  // Everything is read into a copy first, so that a broken file changes nothing.
  TBonuses read = bonuses;
  t_Strings notes;
  auto group = [&](std::string_view name, auto&& readGroup) {
    const TKelXMLTag* g = root->FindTag(name);
    // A missing group counts as success and leaves that table as it was.
    if (!g) return true;
    TGroupReader reader(fileName, *g, error);
    return readGroup(reader);
  };
  // The && chain reads groups in this fixed order and stops at the first failure, whose message is
  // in `error`.
  const bool ok =
      group("FishkaBonus", [&](TGroupReader& g) { return ReadFishkaBonus(g, read.FishkaBonus); }) &&
      group("ZonesBonus",
            [&](TGroupReader& g) { return ReadIdolTable(g, read.ZonesBonus, &notes); }) &&
      group("FishkaBonusBig",
            [&](TGroupReader& g) { return ReadIdolTable(g, read.FishkaBonusBig, &notes); }) &&
      group("BigFishkaBonus",
            [&](TGroupReader& g) { return ReadBigFishkaBonus(g, read.BigFishkaBonus); }) &&
      group("FishkaScore", [&](TGroupReader& g) { return ReadFishkaScore(g, read.FishkaScore); }) &&
      group("ShadowFishka",
            [&](TGroupReader& g) { return ReadShadowFishka(g, read.ShadowFishka); }) &&
      group("MuitipleZones",
            [&](TGroupReader& g) { return ReadMuitipleZones(g, read.MuitipleZones); });
  if (!ok) return false;
  // Commits all tables at once, only after every group has read.
  bonuses = std::move(read);
  // Only idol warnings from ZonesBonus and FishkaBonusBig end up in notes.
  if (warnings) warnings->insert(warnings->end(), notes.begin(), notes.end());
  return true;
}

bool LoadBonuses(const std::filesystem::path& path, TFileFolder* archive, TBonuses& bonuses,
                 std::string& error, t_Strings* warnings, bool* missing) {
  std::string text;
  // Same loading path as LoadAmulets: only the file name reaches the messages.
  if (!ReadCatalogueText(path, archive, text, error, missing)) return false;
  return ReadBonusesText(text, path.filename().string(), bonuses, error, warnings);
}

}  // namespace zv
