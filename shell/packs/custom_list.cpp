// Building the custom-level tree and reading its items back.
#include "shell/packs/custom_list.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "game/levels/level_text.h"
#include "game/packs/level_pack_files.h"

namespace zv {

namespace {

// Only the ASCII letters a to z change, so other bytes, UTF-8 ones included, pass through and the
// result does not depend on a locale.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
  return out;
}

// The tree's text is XML written without escapes, so what goes into it is cleaned.
TKelXMLTag* AddItem(TKelXMLTag& parent, std::string_view title, int32_t type, std::string_view author, int32_t date,
                    const char* picture) {
  TKelXMLTag* item = parent.AddTag("i");
  item->AddAttribute("t", CleanAttributeText(title));
  item->AddAttribute("type", PackTypeText(type));
  item->AddAttribute("Author", CleanAttributeText(author));
  // The date goes in as a plain day number, which CustomItemOf reads back with ReadIntText.
  item->AddAttribute("Date", std::to_string(date));
  // The picture is not cleaned: the only values passed here are the three fixed picture names.
  item->AddAttribute("p", picture);
  return item;
}

// A level item (its parent is an "i" item) also sets "c"="False" on its pack item, while a pack
// item directly under Items gets only "s".
void Select(TKelXMLTag& item) {
  item.AddAttribute("s", "True");
  if (item.Parent != nullptr && item.Parent->Name == "i") item.Parent->AddAttribute("c", "False");
}

// A missing attribute reads as "", so callers cannot tell an absent attribute from an empty one.
std::string AttributeOf(const TKelXMLTag& e, std::string_view name) {
  const TKelParserAttribute* a = e.FindAttribute(name);
  return a ? a->Value : std::string();
}

// The tree of a list of groups, each a title with its entries; `select` picks the selected
// group and entry (-1: the group itself).
struct TGroup {
  std::string Title;
  int32_t Type = 0;
  std::string Author;
  int32_t Date = 0;
  bool Damaged = false;
  std::vector<std::string> Entries;
};

TCustomList BuildTree(const std::vector<TGroup>& groups, std::string_view rememberedGroup,
                      std::string_view rememberedEntry) {
  TCustomList list;
  TKelParser doc;
  TKelXMLTag* items = doc.AddTag("Items");
  // The remembered group, else the first that can be played (a damaged pack is only shown).
  size_t current = groups.size();
  // There is no break, so with duplicate titles the last matching group becomes current.
  for (size_t g = 0; g < groups.size(); ++g)
    if (groups[g].Title == rememberedGroup) current = g;
  // This loop stops at the first undamaged group. For example, with groups [A damaged, B, C] and
  // no remembered match, current becomes 1 (B).
  for (size_t g = 0; g < groups.size() && current == groups.size(); ++g)
    if (!groups[g].Damaged) current = g;
  // When every group is damaged, the first one is used. With no groups, 0 matches no group below,
  // so the list keeps an empty CurrentPack.
  if (current == groups.size()) current = 0;
  TKelXMLTag* selected = nullptr;
  for (size_t g = 0; g < groups.size(); ++g) {
    const TGroup& group = groups[g];
    TKelXMLTag* item = AddItem(*items, group.Title, group.Type, group.Author, group.Date,
                               group.Damaged ? kDamagedPackItemPicture : kPackItemPicture);
    if (group.Damaged) item->AddAttribute("damaged", "True");
    // A current group starts with its own item chosen, so a group without entries is selected as
    // the group itself.
    TKelXMLTag* chosen = g == current ? item : nullptr;
    for (size_t e = 0; e < group.Entries.size(); ++e) {
      TKelXMLTag* entry = AddItem(*item, group.Entries[e], group.Type, group.Author, group.Date, kLevelItemPicture);
      entry->AddAttribute("n", std::to_string(e));
      // The first entry is chosen first and is replaced when the remembered entry turns up. With
      // entries [a, b, c] and "b" remembered, b is chosen, and with duplicates the last one wins.
      if (g == current && (e == 0 || group.Entries[e] == rememberedEntry)) chosen = entry;
    }
    // Only the current group gets past this point, because chosen is null for all the others.
    if (chosen == nullptr) continue;
    selected = chosen;
    list.CurrentPack = group.Title;
    list.CurrentType = group.Type;
    list.CurrentAuthor = group.Author;
    list.CurrentDate = group.Date;
    list.CurrentDamaged = group.Damaged;
    const TKelParserAttribute* n = chosen->FindAttribute("n");
    // Only entries carry "n", so a chosen group item leaves CurrentLevel empty. The index read
    // back is the one written just above.
    list.CurrentLevel = n ? group.Entries[std::stoul(n->Value)] : std::string();
  }
  if (selected) Select(*selected);
  // The text starts at the Items tag itself, not at the document around it.
  list.TreeText = items->WriteTag(0);
  return list;
}

}  // namespace

TCustomList BuildPackTree(const TPackFolderListing& listing, std::string_view rememberedPack,
                          std::string_view rememberedLevel) {
  std::vector<TGroup> groups;
  for (const TPackListing& p : listing.Packs) {
    // The group takes the listing's Title, and the screen finds packs again by that same Title.
    TGroup g{p.Title, p.Pack.Type, p.Pack.Author, p.Pack.Date, p.Damaged, {}};
    for (const TLevelInLevelPack& l : p.Pack.Levels) g.Entries.push_back(l.Name);
    groups.push_back(std::move(g));
  }
  return BuildTree(groups, rememberedPack, rememberedLevel);
}

TSingleFiles ListSingleLevelFiles(const std::filesystem::path& folder) {
  TSingleFiles files;
  std::error_code ec;
  // Any error from opening or stepping through the folder ends the listing quietly, so an
  // unreadable folder gives two empty lists.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    const std::string upper = Upper(name);
    // The non-throwing is_regular_file returns false on error, so an entry whose type cannot be
    // read is skipped. The prefix and suffix tests use the upper-cased name, so "level1.xml"
    // passes.
    if (!it->is_regular_file(typeError) || !upper.starts_with("LEVEL") || !upper.ends_with("XML")) continue;
    // A name that cleaning would change, or one with '&', is left out, because CustomItemOf must
    // give back the exact file name from unescaped tree text.
    if (CleanAttributeText(name) != name || name.find('&') != std::string::npos) continue;
    (upper.find("STACKER") != std::string::npos ? files.Stacker : files.Classic).push_back(name);
  }
  // The sort compares the original names byte by byte, so upper-case letters sort before
  // lower-case ones.
  std::sort(files.Classic.begin(), files.Classic.end());
  std::sort(files.Stacker.begin(), files.Stacker.end());
  return files;
}

TCustomList BuildSingleFilesTree(const TSingleFiles& files, std::string_view rememberedGroup,
                                 std::string_view rememberedFile, int32_t today) {
  // Both groups are always listed, even when empty, and every entry carries the given day as its
  // date.
  const std::vector<TGroup> groups = {
      {"Classic", kPackClassic, kSingleFilesAuthor, today, false, files.Classic},
      {"Stacker", kPackStacker, kSingleFilesAuthor, today, false, files.Stacker},
  };
  return BuildTree(groups, rememberedGroup, rememberedFile);
}

TCustomItem CustomItemOf(const TKelXMLTag* item) {
  TCustomItem out;
  // A null tag or a root tag without a parent gives an item with Valid false.
  if (item == nullptr || item->Parent == nullptr) return out;
  out.Valid = true;
  const TKelXMLTag* pack = item;
  // An item whose parent is an "i" item is a level, and its type, author and date are then read
  // from that parent pack item.
  if (item->Parent->Name == "i") {
    pack = item->Parent;
    out.IsLevel = true;
    out.Level = AttributeOf(*item, "t");
    int32_t n = -1;
    // LevelIndex stays -1 when "n" is missing or is not a number.
    if (ReadIntText(AttributeOf(*item, "n"), n)) out.LevelIndex = n;
  }
  out.Pack = AttributeOf(*pack, "t");
  // Any type text other than "Stacker" reads as Classic.
  out.Type = AttributeOf(*pack, "type") == "Stacker" ? kPackStacker : kPackClassic;
  out.Author = AttributeOf(*pack, "Author");
  ReadIntText(AttributeOf(*pack, "Date"), out.Date);
  out.Damaged = AttributeOf(*pack, "damaged") == "True";
  return out;
}

std::string DayNumberText(int32_t dayNumber) {
  // Day numbers of 0 and below give no text, so an unset date shows an empty label.
  if (dayNumber <= 0) return {};
  int32_t y = 0, m = 0, d = 0;
  DateOfDayNumber(dayNumber, y, m, d);
  char text[32];
  // %04d and %02d pad with zeros to a fixed width, which fits easily in the 32-byte buffer.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  return text;
}

}  // namespace zv
