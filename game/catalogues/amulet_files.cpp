// Reading the amulet catalogue.
#include "game/catalogues/amulet_files.h"

#include "game/catalogues/catalogue_text.h"

namespace zv {

// Reads into a local list and assigns `out` only after every entry has read. Warnings are appended
// only on success, so a failure leaves both `out` and *warnings untouched.
bool ReadAmuletsText(std::string_view text, std::string_view fileName, TAmulets& out,
                     std::string& error, t_Strings* warnings) {
  TKelParser doc;
  const TKelXMLTag* root = nullptr;
  if (!ParseCatalogue(text, fileName, kAmuletsElement, doc, root, error)) return false;
  TAmulets read;
  t_Strings notes;
  for (size_t i = 0; i < root->Tags.size(); ++i) {
    const TKelXMLTag& e = *root->Tags[i];
    TAmulet a;
    a.Name = CatalogueText(e, "Name");
    // Prefix of every message for this entry, for example "Amulets.xml: amulet 3 ("Star"): ". A
    // missing name shows as empty quotes.
    const std::string where =
        std::string(fileName) + ": amulet " + std::to_string(i) + " (\"" + a.Name + "\"): ";
    if (a.Name.empty()) {
      error = where + "attribute \"Name\": missing";
      return false;
    }
    a.Pict = CatalogueText(e, "Pict");
    a.Element = CatalogueText(e, "Element");
    // The || chain stops at the first attribute that fails to read, whose message is already in
    // `error`.
    if (!CatalogueInt(e, "Cost", a.Cost, where, error) ||
        !CatalogueInt(e, "Power", a.Power, where, error) ||
        !CatalogueInt(e, "Time", a.Time, where, error) ||
        !CatalogueInt(e, "BigBonusFishka", a.BigBonusFishka, where, error) ||
        !CatalogueBool(e, "UseStack", a.UseStack, where, error) ||
        !CatalogueBool(e, "CreateShadow", a.CreateShadow, where, error) ||
        !CatalogueBool(e, "TakeBack", a.TakeBack, where, error) ||
        !CatalogueBool(e, "MakeShadow", a.MakeShadow, where, error) ||
        !CatalogueBool(e, "FireBigFish", a.FireBigFish, where, error) ||
        !CatalogueBool(e, "FireOtherFish", a.FireOtherFish, where, error))
      return false;
    // The name is checked against the entries read so far. Both entries are kept, and FindAmulet
    // returns the earlier one.
    if (FindAmulet(read, a.Name))
      notes.push_back(where + "the name is given twice; the first one counts");
    read.push_back(std::move(a));
  }
  out = std::move(read);
  if (warnings) warnings->insert(warnings->end(), notes.begin(), notes.end());
  return true;
}

bool LoadAmulets(const std::filesystem::path& path, TFileFolder* archive, TAmulets& out,
                 std::string& error, t_Strings* warnings, bool* missing) {
  std::string text;
  // ReadCatalogueText decides between the archive and the disk; `missing` is passed through
  // unchanged.
  if (!ReadCatalogueText(path, archive, text, error, missing)) return false;
  // Only the file name, not the whole path, appears in messages.
  return ReadAmuletsText(text, path.filename().string(), out, error, warnings);
}

// Linear search in file order, so the first entry with the name wins.
const TAmulet* FindAmulet(const TAmulets& amulets, std::string_view name) {
  for (const TAmulet& a : amulets)
    if (a.Name == name) return &a;
  return nullptr;
}

}  // namespace zv
