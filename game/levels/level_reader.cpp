// Reading a level element into TLevel, and loading lone level files and pack levels.
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/files/file_folder.h"
#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/xml/xml_text.h"
#include "game/catalogues/xml_files.h"
#include "game/geometry/board_transform.h"
#include "game/geometry/frag_lookup.h"
#include "game/geometry/geometry_files.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"

namespace zv {

namespace {

// A fault in the file being read; caught at the top of the reader.
struct TBadLevel : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns one parsed level element into a TLevel and wraps that in three loaders: one from XML text,
// one from a lone file or archive entry, and one that picks a named level out of a pack.
// TLevelReader runs its steps in a fixed order. Attributes come first, since the level type
// decides how the board is read and whether a creature is kept. Then comes the board, whose sorted
// frags the zones are built from, then timers, weights and bonus settings, and the pack picture
// last. Any fault in the data throws TBadLevel, which ReadLevelElement catches; reading works on a
// copy that replaces the caller's level only after a full read.
class TLevelReader {
public:
  // The file name is copied because every message starts with it. Geometry, options and result are
  // held by reference, so the reader must not outlive them, and its Skipped notes and pack picture
  // go straight into the caller's result.
  TLevelReader(std::string_view fileName, const TGeometry& geometry,
               const TLevelLoadOptions& options, TLevelLoadResult& result)
      : file_(fileName), geometry_(geometry), options_(options), result_(result) {}

  void Read(const TKelXMLTag& element, const TKelXMLTag* pictures, TLevel& level);

private:
  // Builds messages such as level.xml: element "Frags": missing. The throw unwinds straight to
  // ReadLevelElement, so no later reading step runs.
  [[noreturn]] void Fail(std::string_view element, const std::string& what) const {
    throw TBadLevel(file_ + ": element \"" + std::string(element) + "\": " + what);
  }

  // An integer attribute; false when absent, a failure when it is not a number.
  bool IntAttribute(const TKelXMLTag& e, std::string_view name, int32_t& value) const {
    // An absent attribute leaves value untouched, which is how fields the file lacks keep their
    // earlier values; a present one that does not parse fails the level, quoted up to 40
    // characters.
    const TKelParserAttribute* a = e.FindAttribute(name);
    if (!a) return false;
    if (!ReadIntText(a->Value, value))
      Fail(e.Name, "attribute \"" + std::string(name) + "\" is \"" + a->Value.substr(0, 40) +
                       "\", not a number");
    return true;
  }
  bool DecimalAttribute(const TKelXMLTag& e, std::string_view name, double& value) const {
    const TKelParserAttribute* a = e.FindAttribute(name);
    if (!a) return false;
    if (!ReadDecimalText(a->Value, value))
      Fail(e.Name, "attribute \"" + std::string(name) + "\" is \"" + a->Value.substr(0, 40) +
                       "\", not a number");
    return true;
  }
  TIntegers IntList(const TKelXMLTag& e) const {
    TIntegers list;
    std::string bad;
    // The whole element text is read as one list, and the first word that is not an integer fails
    // the level, quoted up to 40 characters.
    if (!ReadIntList(e.Text, list, &bad)) Fail(e.Name, "\"" + bad + "\" is not a number");
    return list;
  }

  void ReadAttributes(const TKelXMLTag& element, TLevel& level) const;
  void ReadBoard(const TKelXMLTag& element, TLevel& level) const;
  void ReadZons(const TKelXMLTag& element, TLevel& level) const;
  void AddCreatureZon(TLevel& level, double smallestY) const;
  void ReadTimers(const TKelXMLTag& element, TLevel& level) const;
  TIntegers ReadWeights(const TKelXMLTag* weights) const;
  void ReadBonus(const TKelXMLTag& element, TLevel& level) const;
  void ReadPackPicture(const TKelXMLTag* pictures, TLevel& level) const;

  std::string file_;
  const TGeometry& geometry_;
  const TLevelLoadOptions& options_;
  TLevelLoadResult& result_;
};

// Out-of-range values are pinned to the ends rather than wrapped: 70000 becomes 65535 and -5
// becomes 0.
uint16_t ClampU16(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }
uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

void TLevelReader::ReadAttributes(const TKelXMLTag& element, TLevel& level) const {
  IntAttribute(element, "DeltaX", level.DeltaX);
  IntAttribute(element, "DeltaY", level.DeltaY);
  const TKelParserAttribute* music = element.FindAttribute("Music");
  level.Music = music ? music->Value : std::string();
  const TKelParserAttribute* title = element.FindAttribute("Title");
  level.Title = title ? title->Value : std::string();
  // CurrentY is reset first, so a file without the attribute reads as 0 rather than keeping the
  // earlier value.
  level.CurrentY = 0;
  IntAttribute(element, "CurrentY", level.CurrentY);
  const TKelParserAttribute* type = element.FindAttribute("Type");
  const std::string kind = type ? type->Value : std::string();
  // Any other Type, or none at all, gives kLevelUnknownType, which ReadBoard treats as the older
  // frag layout unless the mode is Stacker.
  level.Kind = kind == "Classic"   ? kLevelClassic
               : kind == "Stacker" ? kLevelStacker
               : kind == "Bonus"   ? kLevelBonus
                                   : kLevelUnknownType;

  if (const TKelXMLTag* picture = element.FindTagDeep("Picture")) {
    IntAttribute(*picture, "Id", level.PictureId);
    if (const TKelParserAttribute* t = picture->FindAttribute("Type")) {
      // Type values other than these two leave PictureInFolder as it was.
      if (t->Value == "InFolder") level.PictureInFolder = 1;
      if (t->Value == "InLevelsPack") level.PictureInFolder = 0;
    }
    if (const TKelParserAttribute* n = picture->FindAttribute("Name")) level.PictureName = n->Value;
  }
  // The creature belongs to the file: a level without one must not keep the creature of the
  // level loaded before it (it would get a creature zone).
  level.Creature.clear();
  level.CreatureRect = {};
  // Only Stacker levels keep a creature; for the others it stays empty, so ReadZons adds no
  // creature zone.
  if (level.Kind == kLevelStacker) {
    if (const TKelXMLTag* creature = element.FindTagDeep("Creature")) {
      const TKelParserAttribute* n = creature->FindAttribute("Name");
      level.Creature = n ? n->Value : std::string();
      if (const TKelXMLTag* rect = creature->FindTagDeep("Rect")) {
        IntAttribute(*rect, "Left", level.CreatureRect.Left);
        IntAttribute(*rect, "Top", level.CreatureRect.Top);
        IntAttribute(*rect, "Right", level.CreatureRect.Right);
        IntAttribute(*rect, "Bottom", level.CreatureRect.Bottom);
      }
    }
  }
}

void TLevelReader::ReadBoard(const TKelXMLTag& element, TLevel& level) const {
  const TKelXMLTag* fragsTag = element.FindTagDeep("Frags");
  // Both lists are required even when empty; they are parallel, the i-th zone number belonging to
  // the i-th frag.
  if (!fragsTag) Fail("Frags", "missing");
  const TKelXMLTag* zonesTag = element.FindTagDeep("Zones");
  if (!zonesTag) Fail("Zones", "missing");
  TIntegers frags = IntList(*fragsTag);
  const TIntegers zones = IntList(*zonesTag);
  if (frags.size() != zones.size())
    Fail("Zones", std::to_string(zones.size()) + " zone numbers for " +
                      std::to_string(frags.size()) + " frags");
  const bool olderLayout =
      level.Kind == kLevelUnknownType && options_.LevelMode != kModeStacker;
  std::vector<std::pair<int32_t, int32_t>> pairs;  // (frag, zone)
  pairs.reserve(frags.size());
  for (size_t i = 0; i < frags.size(); ++i) {
    int32_t f = frags[i];
    // An older frag number counts 68 per column and 4 per row within it, and is remapped to board
    // numbering. For example, f = 73 gives 73 % 4 = 1, (73 % 68) / 4 = 1 row and 73 / 68 = 1
    // column, so 1 + kFragsPerRow + kFragsPerCell. Negative numbers are left as they are for
    // IsBoardFrag to judge.
    if (olderLayout && f >= 0) f = f % 4 + (f % 68) / 4 * kFragsPerRow + f / 68 * kFragsPerCell;
    // In the older layout the column taken from the original number, frags[i] / 68, must also lie
    // below kBoardColumns.
    if (!IsBoardFrag(f) || (olderLayout && frags[i] / 68 >= kBoardColumns))
      Fail("Frags", "frag " + std::to_string(frags[i]) + " lies outside the board");
    if (zones[i] < 0 || zones[i] > kMaxZoneNumber)
      Fail("Zones", "zone number " + std::to_string(zones[i]) + " outside 0.." +
                        std::to_string(kMaxZoneNumber));
    pairs.emplace_back(f, zones[i]);
  }
  // FragZonesCopy keeps the zone numbers in file order, before the pairs are sorted.
  level.FragZonesCopy = zones;
  // Sorting by frag puts any repeated frag next to its twin, so one pass over neighbours finds it;
  // Frags and FragZones then come out ascending by frag and still parallel.
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < pairs.size(); ++i)
    if (pairs[i].first == pairs[i - 1].first)
      Fail("Frags", "frag " + std::to_string(pairs[i].first) + " given twice");
  level.Frags.clear();
  level.FragZones.clear();
  for (const auto& [f, z] : pairs) {
    level.Frags.push_back(f);
    level.FragZones.push_back(z);
  }
  level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
}

void TLevelReader::ReadZons(const TKelXMLTag& element, TLevel& level) const {
  // 10000 stands until a NewZons zone has a smaller Y, so with no zones the creature zone is
  // placed from 10000.
  double smallestY = 10000;
  if (const TKelXMLTag* newZons = element.FindTagDeep("NewZons")) {
    const TIntegers numbers = IntList(*newZons);
    const int32_t count = numbers.empty() ? 0 : numbers[0];
    // Each zone takes four numbers after the leading count. A list of 9 numbers holds (9 - 1) / 4
    // = 2 zones, so a count of 2 passes and 3 fails. An empty list reads as count 0.
    if (count < 0 || static_cast<size_t>(count) > (numbers.size() - (numbers.empty() ? 0 : 1)) / 4)
      Fail("NewZons", "count " + std::to_string(count) + " but " +
                          std::to_string(numbers.empty() ? 0 : (numbers.size() - 1) / 4) +
                          " zones given");
    for (int32_t i = 0; i < count; ++i) {
      TZon zon;
      // The four numbers of zone i are X, Y, anchor frag and image, in that order.
      zon.X = numbers[1 + 4 * i];
      zon.Y = numbers[2 + 4 * i];
      zon.FFrag = numbers[3 + 4 * i];
      zon.FragImage = numbers[4 + 4 * i];
      if (!IsBoardFrag(zon.FFrag))
        Fail("NewZons", "zone " + std::to_string(i) + " is anchored at frag " +
                            std::to_string(zon.FFrag) + ", outside the board");
      // Every file zone starts at rest and not yet falling (FallStart -1), fully opaque, and
      // tagged with its own index, which is the zone number its frags carry.
      zon.FallSpeed = 0;
      zon.FallDuration = kFallDuration;
      zon.FallStart = -1;
      zon.IsCreature = 0;
      zon.Alpha = kOpaque;
      zon.Tag = i;
      // The zone's frags are those whose zone number is i, stored relative to the anchor and
      // offset by the anchor's kind; this needs ReadBoard to have filled Frags and FragZones
      // first.
      const int32_t anchorKind = FragKindOf(zon.FFrag);
      for (size_t k = 0; k < level.Frags.size(); ++k)
        if (level.FragZones[k] == i) zon.Frags.push_back(level.Frags[k] - zon.FFrag + anchorKind);
      zon.FragsCount = static_cast<int32_t>(zon.Frags.size());
      // A bottom frag is a frag of the zone for which no frag kFragsPerRow further on belongs to
      // the same zone.
      for (int32_t r : zon.Frags)
        if (std::find(zon.Frags.begin(), zon.Frags.end(), r + kFragsPerRow) == zon.Frags.end())
          zon.BottomFrags.push_back(r);
      smallestY = std::min(smallestY, zon.Y);
      level.Zons.push_back(std::move(zon));
    }
    // Checked only when NewZons is present: every number in Zones must name one of the zones just
    // built.
    for (int32_t z : level.FragZones)
      if (z >= count)
        Fail("Zones", "zone number " + std::to_string(z) + " has no zone in \"NewZons\" (" +
                          std::to_string(count) + " zones)");
  }
  // The creature zone goes last, so its Tag equals its index in Zons; it is built only for the
  // playing screen.
  if (!level.Creature.empty() && options_.OnPlayingScreen) AddCreatureZon(level, smallestY);
}

void TLevelReader::AddCreatureZon(TLevel& level, double smallestY) const {
  const TCreatureRect& r = level.CreatureRect;
  TZon zon;
  zon.IsCreature = 1;
  // The creature is stacked above the highest zone with its bottom edge at smallestY: smallestY
  // 200, Top 10 and Bottom 110 give Y 100.
  zon.Y = smallestY + r.Top - r.Bottom;
  // Integer division truncating toward zero, as the game's div does.
  zon.X = (800 - 6 - 85 - level.DeltaX) / 2 - (r.Right - r.Left) / 2;
  zon.FallSpeed = 0;
  zon.FallDuration = kFallDuration;
  zon.FallStart = -1;
  zon.FragsCount = 1;
  zon.Tag = static_cast<int32_t>(level.Zons.size());
  const auto x = static_cast<int32_t>(zon.X), y = static_cast<int32_t>(zon.Y);
  // The frag under a point 2 pixels inside the zone's top-left corner becomes its frag; a negative
  // result adds none.
  const int32_t under = FragAtBoardPoint(geometry_, x + 2, y + 2);
  if (under >= 0) zon.Frags.push_back(under);
  // Twenty sample points run across the board at x = 89, 124, and so on up to 754, each 2 pixels
  // above the creature's bottom edge. Every cell they hit adds all kFragsPerCell of its frags as
  // bottom frags.
  for (int32_t i = 0; i <= 19; ++i) {
    const int32_t f = FragAtBoardPoint(geometry_, 85 + 35 * i + 4, r.Bottom - r.Top - 2 + y);
    if (f < 0) continue;
    for (int32_t k = 0; k < kFragsPerCell; ++k) zon.BottomFrags.push_back(FragCellStart(f) + k);
  }
  level.Zons.push_back(std::move(zon));
}

// The shortest time between two new pieces a level may ask for, in milliseconds.
constexpr int32_t kMinPiecePeriod = 100;

void TLevelReader::ReadTimers(const TKelXMLTag& element, TLevel& level) const {
  if (const TKelXMLTag* timers = element.FindTagDeep("Timers")) {
    int32_t v = 0;
    IntAttribute(*timers, "AddFishka", level.AddFishka);
    // The value goes through v so it can be clamped into the 16-bit fields.
    if (IntAttribute(*timers, "DropSection", v)) level.DropSection = ClampU16(v);
    if (IntAttribute(*timers, "TimerLose", v)) level.TimerLose = ClampU16(v);
    IntAttribute(*timers, "TrackSpeed", level.TrackSpeed);
  }
  // A conveyor that does not move never fills the tray's left end, so the level is never lost
  // while the tray grows without end; a new piece every tick does the same faster. Such
  // timers are raised to what the rules can play: the conveyor to the least speed the writer
  // saves, the new pieces to one every kMinPiecePeriod.
  level.AddFishka = std::max(level.AddFishka, kMinPiecePeriod);
  level.TrackSpeed = std::max(level.TrackSpeed, kMinSavedTrackSpeed);
  if (const TKelXMLTag* bonus = element.FindTagDeep("TimersBonus")) {
    DecimalAttribute(*bonus, "TimeShadowFishka", level.TimeShadowFishka);
    DecimalAttribute(*bonus, "TimeBonusFishka", level.TimeBonusFishka);
  }
  if (const TKelXMLTag* grid = element.FindTagDeep("Grid")) {
    int32_t v = 0;
    IntAttribute(*grid, "Color", level.GridColor);
    // Alpha is clamped to 0..255 for the byte field, while Color is kept as read.
    if (IntAttribute(*grid, "Alpha", v)) level.GridAlpha = ClampByte(v);
  }
}

TIntegers TLevelReader::ReadWeights(const TKelXMLTag* weights) const {
  // There is one weight per piece type, all 0 by default, so without the element every type weighs
  // 0.
  TIntegers list(geometry_.FishkaTypes.size(), 0);
  if (!weights) return list;
  for (const auto& child : weights->Tags) {
    const TKelParserAttribute* name = child->FindAttribute("Name");
    int32_t weight = 0;
    // Children of any tag name are read. A missing Weight fails the level, but a Name that matches
    // no piece type is only noted in Skipped and ignored. A type named twice keeps the later
    // weight.
    if (!IntAttribute(*child, "Weight", weight))
      Fail(weights->Name, "an entry without \"Weight\"");
    const int32_t type = name ? FishkaTypeByPicture(geometry_.FishkaTypes, name->Value) : -1;
    if (type < 0) {
      result_.Skipped.push_back(file_ + ": element \"" + weights->Name + "\": \"" +
                                (name ? name->Value : std::string()) + "\" names no piece type");
      continue;
    }
    list[type] = weight;
  }
  return list;
}

void TLevelReader::ReadBonus(const TKelXMLTag& element, TLevel& level) const {
  if (const TKelXMLTag* bonus = element.FindTagDeep("Bonus")) {
    IntAttribute(*bonus, "ZonesSpeed", level.ZonesSpeed);
    IntAttribute(*bonus, "ZonesCount", level.ZonesCount);
    int32_t seconds = 0;
    // Seconds become milliseconds in 64 bits and are then clamped: 3000000 seconds gives
    // 3000000000, which becomes 2147483647.
    if (IntAttribute(*bonus, "TimerLevel", seconds))
      level.TimerLevel = static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{seconds} * 1000, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max()));
    IntAttribute(*bonus, "Gold", level.Gold);
    IntAttribute(*bonus, "AddZona", level.AddZona);
  }
  // Read calls ReadBonus only for Bonus levels, so only they get ZonesWeights from the file.
  level.ZonesWeights = ReadWeights(element.FindTagDeep("ZonesWeights"));
}

void TLevelReader::ReadPackPicture(const TKelXMLTag* pictures, TLevel& level) const {
  // A picture is looked up only when the level keeps it in the pack, pictures were asked for, and
  // the document has a Pictures element.
  if (level.PictureInFolder != 0 || !options_.LoadPicture || !pictures) return;
  for (const auto& p : pictures->Tags) {
    int32_t id = 0;
    const TKelParserAttribute* idText = p->FindAttribute("Id");
    // Entries with another tag name, no Id, an Id that is not a number, or a different Id are
    // passed over. The first match wins and its Name replaces the level's picture name.
    if (p->Name != "Picture" || !idText || !ReadIntText(idText->Value, id) || id != level.PictureId)
      continue;
    if (const TKelParserAttribute* n = p->FindAttribute("Name")) level.PictureName = n->Value;
    result_.PackPicture = xml::HexDecode(p->Text);
    result_.HasPackPicture = true;
    return;
  }
  // A missing picture is not a fault: the level still loads and the gap is noted in Skipped.
  result_.Skipped.push_back(file_ + ": element \"Pictures\": no picture of Id " +
                            std::to_string(level.PictureId));
}

void TLevelReader::Read(const TKelXMLTag& element, const TKelXMLTag* pictures, TLevel& level) {
  ReadAttributes(element, level);
  // NoBoard reads only the attributes and the picture, leaving board, zones, timers and weights
  // unread.
  if (!options_.NoBoard) {
    ReadBoard(element, level);
    ReadZons(element, level);
    ReadTimers(element, level);
    level.FishkaWeights = ReadWeights(element.FindTagDeep("FishkaWeights"));
    if (level.Kind == kLevelBonus) ReadBonus(element, level);
  }
  // Whatever was read, every frag starts with owner -1, one entry per frag, and the play flags and
  // insets are reset.
  level.FragOwner.assign(level.Frags.size(), -1);
  level.AllZonesComplete = false;
  level.Flag = 0;
  level.InsetX = kLevelInset.X;
  level.InsetY = kLevelInset.Y;
  ReadPackPicture(pictures, level);
}

// This is the shared end of every failed load. The level's lists are cleared while its other
// fields stay, the result holds the message and no pack picture, and the failure is logged in two
// lines.
void FailLoad(TLevel& level, TLevelLoadResult& result, std::string error) {
  ClearLevelLists(level);
  result.Ok = false;
  result.Error = std::move(error);
  result.HasPackPicture = false;
  result.PackPicture.clear();
  KelLog().Log("Error LoadLevel");
  KelLog().Log(result.Error);
}

}  // namespace

bool ReadLevelElement(const TKelXMLTag& levelElement, const TKelXMLTag* pictures,
                      std::string_view fileName, const TGeometry& geometry,
                      const TLevelLoadOptions& options, TLevel& level, TLevelLoadResult& result) {
  // Resetting result first means Skipped and the pack picture hold only this read's notes.
  result = {};
  // Read into a copy so that a fault leaves no half-read lists behind; fields the file
  // lacks keep the values they had.
  TLevel read = level;
  ClearLevelLists(read);
  try {
    TLevelReader(fileName, geometry, options, result).Read(levelElement, pictures, read);
  } catch (const TBadLevel& e) {
    FailLoad(level, result, e.what());
    return false;
  }
  level = std::move(read);
  result.Ok = true;
  return true;
}

bool LoadLevelFromText(std::string_view text, std::string_view fileName,
                       const TGeometry& geometry, const TLevelLoadOptions& options,
                       TLevel& level, TLevelLoadResult& result) {
  result = {};
  TKelParser doc;
  std::string error;
  if (!ParseXmlText(text, doc, error)) {
    FailLoad(level, result, std::string(fileName) + ": " + error);
    return false;
  }
  // The level is the first child of the root element, and Pictures is looked up beside it under
  // the same root.
  const TKelXMLTag* levels = FindElement(doc, kLevelsRootElement);
  if (!levels) {
    FailLoad(level, result, std::string(fileName) + ": element \"NewMirrowLevels\": missing");
    return false;
  }
  const TKelXMLTag* element = levels->GetTag(0);
  if (!element) {
    FailLoad(level, result, std::string(fileName) + ": element \"NewMirrowLevels\": no level in it");
    return false;
  }
  return ReadLevelElement(*element, levels->FindTag("Pictures"), fileName, geometry, options,
                          level, result);
}

bool LoadLevel(const std::filesystem::path& path, TFileFolder* archive,
               const TGeometry& geometry, const TLevelLoadOptions& options, TLevel& level,
               TLevelLoadResult& result) {
  result = {};
  const std::string fileName = path.filename().string();
  std::string text, error;
  // With an archive the entry is looked up by the bare file name. A read that throws and an entry
  // that is not there both end as failed loads.
  if (archive) {
    TMemoryStream stream;
    bool found = false;
    try {
      found = archive->ReadEntry(fileName, stream);
    } catch (const std::exception& e) {
      FailLoad(level, result, fileName + ": " + e.what());
      return false;
    }
    if (!found) {
      FailLoad(level, result, CanNotFindInFileFolder(fileName));
      return false;
    }
    text = stream.AsString();
  } else {
    std::error_code ec;
    // A missing file on disk clears the level's lists and sets the error but, unlike the other
    // failures, is not logged.
    if (!std::filesystem::exists(path, ec)) {
      ClearLevelLists(level);
      result.Error = path.string() + ": no such file";
      return false;
    }
    if (!ReadWholeFile(path, text, &error)) {
      FailLoad(level, result, error);
      return false;
    }
  }
  return LoadLevelFromText(text, fileName, geometry, options, level, result);
}

bool LoadLevelFromPack(const std::filesystem::path& packPath, std::string_view levelName,
                       const TGeometry& geometry, const TLevelLoadOptions& options,
                       TLevel& level, TLevelLoadResult& result) {
  result = {};
  const std::string fileName = packPath.filename().string();
  std::error_code ec;
  if (!std::filesystem::exists(packPath, ec)) {
    ClearLevelLists(level);
    result.Error = packPath.string() + ": no such file";
    return false;
  }
  std::string text, error;
  TKelParser doc;
  if (!ReadWholeFile(packPath, text, &error)) {
    FailLoad(level, result, error);
    return false;
  }
  if (!ParseXmlText(text, doc, error)) {
    FailLoad(level, result, fileName + ": " + error);
    return false;
  }
  const TKelXMLTag* pack = FindElement(doc, "LevelsPack");
  // Levels is looked for only inside LevelsPack, and the error names whichever of the two is
  // missing.
  const TKelXMLTag* levels = pack ? pack->FindTagDeep("Levels") : nullptr;
  if (!levels) {
    FailLoad(level, result, fileName + ": element \"" + (pack ? "Levels" : "LevelsPack") +
                                "\": missing");
    return false;
  }
  // The first level whose Name equals levelName is read with the pack's Pictures element; pack
  // cannot be null here, since levels was found inside it.
  for (const auto& element : levels->Tags) {
    const TKelParserAttribute* name = element->FindAttribute("Name");
    if (name && name->Value == levelName)
      return ReadLevelElement(*element, pack->FindTag("Pictures"), fileName, geometry, options,
                              level, result);
  }
  FailLoad(level, result,
           fileName + ": element \"Levels\": no level named \"" + std::string(levelName) + "\"");
  return false;
}

}  // namespace zv
