// Reading level descriptions and writing them as level files.
#include "tools/levelgen/level_source.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "core/files/memory_stream.h"
#include "game/game_state.h"
#include "game/geometry/frag_numbers.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"

namespace zv::levelgen {

namespace {

// The index of the board's last row, on which a Stacker shape stands; PlaceShape puts a shape of n
// rows at rows kStackerBottomRow - n + 1 through kStackerBottomRow.
constexpr int32_t kStackerBottomRow = kBoardRows - 1;
constexpr int32_t kHalfCell = 17;  // DeltaX / DeltaY of a shape with an odd size
// The order in which Stacker zones are given colours, so that neighbours look different.
constexpr std::array<int32_t, kRegionCount> kRegionOrder = {6, 2, 4, 8, 3, 10, 1, 5, 7, 11, 9};

// One line of the description, with its 1-based number in the file, so that errors can point to
// the line.
struct TLine {
  int32_t Number = 0;
  std::string Text;
};

// Splits on any run of whitespace, so "title  The   Lantern" gives three words and blank lines
// give none.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Everything from the first '#' on is dropped, even inside a title, and trailing blanks and '\r'
// go too; with no '#', find gives npos and substr keeps the whole text.
std::string StripComment(std::string_view text) {
  const size_t hash = text.find('#');
  std::string s(text.substr(0, hash));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// A zone name is one character: an ASCII letter, a digit, or one of kZoneSymbols.
bool IsZoneChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::string_view(kZoneSymbols).find(c) != std::string_view::npos);
}
// Padding added by ReadShape is spaces, so a short row's missing cells read as empty.
bool IsEmptyChar(char c) { return c == '.' || c == ' '; }

// A frag of the drawn shape, by the shape's own rows and columns.
struct TShapeFragZone {
  int32_t Row = 0;
  int32_t Column = 0;
  int32_t Kind = 0;
  char Zone = 0;
};

class TParser {
public:
  // The parser keeps references to its arguments and writes into out and error; fileName is a
  // view, so its text must outlive the parser.
  TParser(std::string_view fileName, const TGeometry& geometry, TLevelSource& out,
          std::string& error)
      : fileName_(fileName), geometry_(geometry), out_(out), error_(error) {}

  // Splits the text into numbered lines, then handles one key per line; "shape" takes the
  // following lines up to "end" as raw rows. The shape is only read and placed in Finish, after
  // every setting, because placement depends on "type" and "regions" wherever they appear.
  bool Run(std::string_view text) {
    std::vector<TLine> lines;
    {
      std::istringstream in{std::string(text)};
      int32_t n = 0;
      for (std::string l; std::getline(in, l);) lines.push_back({++n, l});
    }
    // Clears anything left from an earlier parse, so a failed parse leaves a partly filled source.
    out_ = {};
    out_.Name = BaseName(fileName_);
    TLevel& level = out_.Level;
    level.PictureInFolder = 1;
    // Every piece type starts at weight 0, so a type that "pieces" does not name gets 0.
    level.FishkaWeights.assign(geometry_.FishkaTypes.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string text = StripComment(lines[i].Text);
      line_ = lines[i].Number;
      const std::vector<std::string> w = Words(text);
      if (w.empty()) continue;
      const std::string& key = w[0];
      // Each key, "shape" included, may appear once; a second "timers" fails rather than
      // overwriting.
      if (seen_.count(key)) return Fail("\"" + key + "\" is given twice");
      seen_.insert(key);
      const std::vector<std::string> values(w.begin() + 1, w.end());
      if (key == "shape") {
        if (!values.empty()) return Fail("\"shape\" takes no values; its rows follow");
        size_t j = i + 1;
        for (; j < lines.size(); ++j) {
          const std::string row = StripComment(lines[j].Text);
          // Only a line whose sole word is "end" closes the shape; comments were stripped first,
          // so "end # done" closes it too.
          if (Words(row) == std::vector<std::string>{"end"}) break;
          shapeRows_.push_back({lines[j].Number, row});
        }
        // Running off the last line means no "end" was found.
        if (j == lines.size()) return Fail("the shape has no \"end\"");
        // Skips past "end"; the loop's ++i then moves to the line after it.
        i = j;
      } else if (!Setting(key, values)) {
        return false;
      }
    }
    // Errors found from here on, in Finish, carry no line number, since they concern the whole
    // description.
    line_ = 0;
    return Finish();
  }

private:
  // Drops the folder and the last extension: "content/levels/lantern.txt" gives "lantern", and
  // "a.b.txt" gives "a.b".
  static std::string BaseName(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos) fileName.remove_suffix(fileName.size() - dot);
    return std::string(fileName);
  }

  bool Fail(const std::string& what) {
    // Gives "file:12: what" while a line is being read and "file: what" when line_ is 0; always
    // returns false, so callers can write "return Fail(...)".
    error_ = std::string(fileName_) + (line_ > 0 ? ":" + std::to_string(line_) : "") + ": " + what;
    return false;
  }

  bool Int(const std::string& text, int32_t& value, const std::string& what) {
    if (ReadIntText(text, value)) return true;
    return Fail(what + " \"" + text + "\" is not a number");
  }

  // "Name value Name value ..." with the names of `allowed`.
  bool Pairs(const std::string& key, const std::vector<std::string>& values,
             const std::vector<std::string>& allowed, std::map<std::string, std::string>& out) {
    // Values alternate name and value; a repeated name keeps its last value. For example
    // "AddFishka 3500 AddFishka 4000" stores 4000 but then fails, because the other required names
    // are missing.
    if (values.size() % 2 != 0) return Fail("\"" + key + "\" takes pairs of a name and a value");
    for (size_t i = 0; i < values.size(); i += 2) {
      if (std::find(allowed.begin(), allowed.end(), values[i]) == allowed.end())
        return Fail("\"" + key + "\" has no setting \"" + values[i] + "\"");
      out[values[i]] = values[i + 1];
    }
    // Every allowed name is required, so each of these settings must give all of its fields.
    for (const std::string& a : allowed)
      if (!out.count(a)) return Fail("\"" + key + "\" lacks \"" + a + "\"");
    return true;
  }

  bool Weights(const std::string& key, const std::vector<std::string>& values, TIntegers& weights) {
    if (values.empty() || values.size() % 2 != 0)
      return Fail("\"" + key + "\" takes pairs of a piece type and a weight");
    // Weights are indexed by the piece type's position in geometry_.FishkaTypes.
    weights.assign(geometry_.FishkaTypes.size(), 0);
    for (size_t i = 0; i < values.size(); i += 2) {
      const int32_t type = FishkaTypeByName(geometry_.FishkaTypes, values[i]);
      if (type < 0) return Fail("no piece type \"" + values[i] + "\" in the set");
      int32_t weight = 0;
      if (!Int(values[i + 1], weight, "the weight")) return false;
      if (weight <= 0) return Fail("the weight of " + values[i] + " must be above 0");
      // Weights must be above 0, so a nonzero slot means the type was already given in this list.
      if (weights[static_cast<size_t>(type)] > 0) return Fail(values[i] + " is named twice");
      weights[static_cast<size_t>(type)] = weight;
    }
    return true;
  }

  // Handles one non-shape key; each branch checks its values and writes them into out_.Level,
  // failing with a message that states the allowed form.
  bool Setting(const std::string& key, const std::vector<std::string>& values) {
    TLevel& level = out_.Level;
    // Checks that exactly one value was given and stores it.
    auto one = [&](std::string& into) {
      if (values.size() != 1) return Fail("\"" + key + "\" takes one value");
      into = values[0];
      return true;
    };
    if (key == "title") {
      if (values.empty()) return Fail("\"title\" takes the level's title");
      level.Title.clear();
      // Joins the words with single spaces, so runs of blanks in the title collapse.
      for (const std::string& v : values) level.Title += (level.Title.empty() ? "" : " ") + v;
      return true;
    }
    if (key == "type") {
      std::string type;
      if (!one(type)) return false;
      if (type == "Classic") out_.Kind = kLevelClassic;
      else if (type == "Stacker") out_.Kind = kLevelStacker;
      else if (type == "Bonus") out_.Kind = kLevelBonus;
      else return Fail("the type is Classic, Stacker or Bonus, not \"" + type + "\"");
      return true;
    }
    if (key == "picture") return one(level.PictureName);
    if (key == "music") return one(level.Music);
    if (key == "timers") {
      std::map<std::string, std::string> p;
      if (!Pairs(key, values, {"AddFishka", "DropSection", "TimerLose", "TrackSpeed"}, p))
        return false;
      // DropSection and TimerLose are read into ints first because they are stored as uint16_t;
      // the range check below keeps them within 1000..65535 before the cast.
      int32_t drop = 0, lose = 0;
      if (!Int(p["AddFishka"], level.AddFishka, "AddFishka") ||
          !Int(p["DropSection"], drop, "DropSection") || !Int(p["TimerLose"], lose, "TimerLose") ||
          !Int(p["TrackSpeed"], level.TrackSpeed, "TrackSpeed"))
        return false;
      if (drop < 1000 || drop > 65535 || lose < 1000 || lose > 65535 || level.AddFishka < 1000 ||
          level.TrackSpeed < 10)
        return Fail("timers: AddFishka, DropSection and TimerLose from 1000 (the last two up to "
                    "65535), TrackSpeed from 10");
      level.DropSection = static_cast<uint16_t>(drop);
      level.TimerLose = static_cast<uint16_t>(lose);
      return true;
    }
    if (key == "chances") {
      std::map<std::string, std::string> p;
      if (!Pairs(key, values, {"TimeShadowFishka", "TimeBonusFishka"}, p)) return false;
      if (!ReadDecimalText(p["TimeShadowFishka"], level.TimeShadowFishka) ||
          !ReadDecimalText(p["TimeBonusFishka"], level.TimeBonusFishka) ||
          level.TimeShadowFishka < 0 || level.TimeShadowFishka > 1 ||
          level.TimeBonusFishka < 0.05 || level.TimeBonusFishka > 1)
        return Fail("chances: TimeShadowFishka 0..1 and TimeBonusFishka 0.05..1, written with \".\"");
      return true;
    }
    if (key == "grid") {
      std::map<std::string, std::string> p;
      if (!Pairs(key, values, {"Color", "Alpha"}, p)) return false;
      int32_t alpha = 0;
      if (!Int(p["Color"], level.GridColor, "Color") || !Int(p["Alpha"], alpha, "Alpha"))
        return false;
      if (level.GridColor < 0 || alpha < 0 || alpha > 255)
        return Fail("grid: Color from 0, Alpha 0..255");
      level.GridAlpha = static_cast<uint8_t>(alpha);
      return true;
    }
    if (key == "pieces") return Weights(key, values, level.FishkaWeights);
    if (key == "zones") return Weights(key, values, level.ZonesWeights);
    if (key == "bonus") {
      std::map<std::string, std::string> p;
      if (!Pairs(key, values, {"ZonesSpeed", "ZonesCount", "TimerLevel", "Gold", "AddZona"}, p))
        return false;
      int32_t seconds = 0;
      if (!Int(p["ZonesSpeed"], level.ZonesSpeed, "ZonesSpeed") ||
          !Int(p["ZonesCount"], level.ZonesCount, "ZonesCount") ||
          !Int(p["TimerLevel"], seconds, "TimerLevel") || !Int(p["Gold"], level.Gold, "Gold") ||
          !Int(p["AddZona"], level.AddZona, "AddZona"))
        return false;
      if (level.ZonesSpeed <= 0 || level.ZonesCount <= 0 || seconds <= 0 || level.Gold < 0 ||
          level.AddZona < 1000)
        return Fail("bonus: ZonesSpeed, ZonesCount and TimerLevel above 0, Gold from 0, AddZona "
                    "from 1000");
      // Given in seconds and stored in milliseconds: 90 becomes 90000; LevelDocumentText divides
      // it by 1000 again.
      level.TimerLevel = seconds * 1000;
      return true;
    }
    if (key == "creature") {
      // The creature sitting on top of a Stacker tower: its picture and the part of it shown.
      if (values.size() != 5) return Fail("\"creature\" takes a picture and its part: Left Top Right Bottom");
      TCreatureRect& r = level.CreatureRect;
      if (!Int(values[1], r.Left, "Left") || !Int(values[2], r.Top, "Top") || !Int(values[3], r.Right, "Right") ||
          !Int(values[4], r.Bottom, "Bottom"))
        return false;
      // The part must have positive width and height, start at non-negative coordinates and be at
      // most 700 wide; for example 0 0 96 80 is 96 wide.
      if (r.Left < 0 || r.Top < 0 || r.Right <= r.Left || r.Bottom <= r.Top || r.Right - r.Left > 700)
        return Fail("creature: a part from (Left, Top) to (Right, Bottom) within a picture at most 700 wide");
      level.Creature = values[0];
      return true;
    }
    if (key == "regions") {
      if (values.empty() || values.size() % 2 != 0)
        return Fail("\"regions\" takes pairs of a zone letter and a region 1..11");
      for (size_t i = 0; i < values.size(); i += 2) {
        int32_t r = 0;
        if (values[i].size() != 1 || !IsZoneChar(values[i][0]))
          return Fail("\"" + values[i] + "\" is not a zone letter");
        if (!Int(values[i + 1], r, "the region")) return false;
        if (r < 1 || r > kRegionCount) return Fail("regions are 1..11");
        // A letter given twice keeps its last region; PlaceShape later fails if the shape lacks a
        // named letter.
        regions_[values[i][0]] = r;
      }
      return true;
    }
    return Fail("unknown setting \"" + key + "\"");
  }

  // The shape's frags with their zone letters, by shape row and column.
  bool ReadShape(std::vector<TShapeFragZone>& frags) {
    // Each row is cut into three-character cells; the frags get the row and column within the
    // drawing, and both are shifted after the loop so the first used row and column become 0.
    for (size_t r = 0; r < shapeRows_.size(); ++r) {
      line_ = shapeRows_[r].Number;
      std::string row = shapeRows_[r].Text;
      if (row.find('\t') != std::string::npos) return Fail("a shape row holds a TAB");
      // Pads the row with spaces to a multiple of three: a 7-character row becomes 9 characters,
      // three cells.
      row.resize((row.size() + 2) / 3 * 3, ' ');
      out_.ShapeColumns = std::max<int32_t>(out_.ShapeColumns, static_cast<int32_t>(row.size() / 3));
      for (size_t c = 0; c < row.size() / 3; ++c) {
        const char l = row[3 * c], m = row[3 * c + 1], rr = row[3 * c + 2];
        // Adds one frag per listed triangle kind for a zone character; an empty character adds
        // nothing, and any other character makes the cell invalid.
        const auto add = [&](char zone, std::initializer_list<int32_t> kinds) {
          if (IsEmptyChar(zone)) return true;
          if (!IsZoneChar(zone)) return false;
          for (int32_t k : kinds)
            frags.push_back({static_cast<int32_t>(r), static_cast<int32_t>(c), k, zone});
          return true;
        };
        bool ok = true;
        if (m == '/') {
          ok = add(l, {kFragTop, kFragLeft}) && add(rr, {kFragRight, kFragBottom});
        } else if (m == '\\') {
          ok = add(l, {kFragBottom, kFragLeft}) && add(rr, {kFragTop, kFragRight});
        } else if (IsEmptyChar(m)) {
          ok = IsEmptyChar(l) && IsEmptyChar(rr);
        } else {
          // A whole cell needs a zone character in the middle with each side the same character or
          // a blank: "AAA", " A ", and "AA " pass, and "ABA" fails.
          ok = IsZoneChar(m) && (l == m || l == ' ') && (rr == m || rr == ' ');
          if (ok) add(m, {kFragTop, kFragRight, kFragBottom, kFragLeft});
        }
        if (!ok)
          return Fail("cell " + std::to_string(c + 1) + " \"" + row.substr(3 * c, 3) +
                      "\" is not a cell (\"AAA\", \"A/B\", \"A\\B\", \"...\")");
      }
    }
    // Rows above and below the drawn ones that hold nothing do not count.
    int32_t first = INT32_MAX, last = -1, left = INT32_MAX, right = -1;
    // Finds the bounds of the cells that hold frags. Blank rows or columns around the drawing are
    // not counted: frags only in drawn rows 2..4 give first 2 and ShapeRows 3.
    for (const TShapeFragZone& f : frags) {
      first = std::min(first, f.Row);
      last = std::max(last, f.Row);
      left = std::min(left, f.Column);
      right = std::max(right, f.Column);
    }
    line_ = 0;
    // Checked after the bounds loop; with no frags, first and left would stay at INT32_MAX.
    if (frags.empty()) return Fail("the shape holds no cells");
    for (TShapeFragZone& f : frags) {
      f.Row -= first;
      f.Column -= left;
    }
    out_.ShapeRows = last - first + 1;
    out_.ShapeColumns = right - left + 1;
    return true;
  }

  // Puts the normalised shape on the board, numbers the zones, fills the level's frag lists,
  // checks the zones, then gives them regions and, in Stacker, their zone records. A Classic shape
  // 7 columns wide gets left = (20 - 7) / 2 = 6, and its odd remainder 13 sets DeltaX to
  // kHalfCell.
  bool PlaceShape(const std::vector<TShapeFragZone>& frags) {
    TLevel& level = out_.Level;
    const int32_t rows = out_.ShapeRows, columns = out_.ShapeColumns;
    int32_t top = 0, left = 0;
    if (out_.Kind == kLevelStacker) {
      if (columns > kStackerColumns)
        return Fail("a Stacker shape is at most " + std::to_string(kStackerColumns) + " cells wide");
      if (rows > kBoardRows) return Fail("the shape is taller than the board");
      left = (kStackerColumns - columns) / 2;
      // Stacker shapes sit on the last board row; the top may lie above the rows on screen.
      top = kStackerBottomRow - rows + 1;
      level.DeltaX = level.DeltaY = 0;
    } else {
      if (columns > kClassicColumns || rows > kClassicRows)
        return Fail("a Classic shape is at most " + std::to_string(kClassicColumns) + " x " +
                    std::to_string(kClassicRows) + " cells");
      left = (kClassicColumns - columns) / 2;
      top = (kClassicRows - rows) / 2;
      level.DeltaX = (kClassicColumns - columns) % 2 ? kHalfCell : 0;
      level.DeltaY = (kClassicRows - rows) % 2 ? kHalfCell : 0;
    }
    // Zones numbered in the order they first appear.
    std::map<char, int32_t> zoneOf;
    std::vector<char> letters;
    std::vector<TShapeFragZone> sorted = frags;
    // Sorting by row, then column, numbers zones in reading order; stable_sort keeps a cell's
    // triangle kinds in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
    });
    for (const TShapeFragZone& f : sorted) {
      if (zoneOf.count(f.Zone)) continue;
      zoneOf[f.Zone] = static_cast<int32_t>(letters.size());
      letters.push_back(f.Zone);
    }
    // Every letter named in "regions" must occur in the shape.
    for (const auto& [letter, region] : regions_)
      if (!zoneOf.count(letter)) return Fail(std::string("\"regions\" names zone ") + letter +
                                             ", which the shape does not hold");
    out_.ZoneCount = static_cast<int32_t>(letters.size());
    for (const TShapeFragZone& f : sorted) {
      level.Frags.push_back(FragNumber(top + f.Row, left + f.Column, f.Kind));
      level.FragZones.push_back(zoneOf[f.Zone]);
    }
    // The later steps read Frags in the order this call leaves; MakeStackerZones takes each zone's
    // first frag as its smallest.
    SortIntegers(level.Frags, true, level.FragZones, true);
    level.FragZonesCopy = level.FragZones;
    // Every frag starts with owner -1.
    level.FragOwner.assign(level.Frags.size(), -1);
    level.FragsInLevel = static_cast<int32_t>(level.Frags.size());
    // Connectivity is checked for every level with a shape; the mutual-support test applies only
    // to Stacker, and regions are assigned only after the shape has passed.
    if (!CheckZonesHangTogether(letters)) return false;
    if (out_.Kind == kLevelStacker && !CheckNoZonesHoldEachOther(letters)) return false;
    AssignRegions(letters);
    if (out_.Kind == kLevelStacker) MakeStackerZones();
    return true;
  }

  // For each zone, a flood fill from its first frag follows FragNeighbours within the zone; if
  // fewer frags are reached than the zone holds, the zone is in separate pieces.
  bool CheckZonesHangTogether(const std::vector<char>& letters) {
    const TLevel& level = out_.Level;
    for (int32_t z = 0; z < out_.ZoneCount; ++z) {
      std::set<int32_t> zone, reached;
      for (size_t i = 0; i < level.Frags.size(); ++i)
        if (level.FragZones[i] == z) zone.insert(level.Frags[i]);
      std::vector<int32_t> todo{*zone.begin()};
      reached.insert(*zone.begin());
      while (!todo.empty()) {
        const int32_t f = todo.back();
        todo.pop_back();
        for (int32_t n : FragNeighbours(f))
          if (n >= 0 && zone.count(n) && reached.insert(n).second) todo.push_back(n);
      }
      if (reached.size() != zone.size())
        return Fail(std::string("zone ") + letters[static_cast<size_t>(z)] +
                    " falls apart: its triangles do not all share edges");
    }
    return true;
  }

  // Stacker zones fall one by one, each only when nothing holds it up, so two zones that
  // hold each other up (a zone enclosed by another) could never fall. Zone a rests on zone b
  // where the rules' blocking test meets b: a frag of b one row below a bottom frag of a, or
  // a frag of b in the cell of a top triangle, or in or below the cell of a bottom triangle.
  bool CheckNoZonesHoldEachOther(const std::vector<char>& letters) {
    // Builds the "rests on" graph from frag-to-zone lookups, then searches it depth-first for a
    // cycle.
    const TLevel& level = out_.Level;
    std::map<int32_t, int32_t> zoneAt;
    for (size_t i = 0; i < level.Frags.size(); ++i) zoneAt[level.Frags[i]] = level.FragZones[i];
    const auto n = static_cast<size_t>(out_.ZoneCount);
    std::vector<std::set<int32_t>> restsOn(n);
    for (const auto& [f, z] : zoneAt) {
      auto it = zoneAt.find(f + kFragsPerRow);
      // Only frags whose frag one row below is not in the same zone are bottom frags; the others
      // are held up by their own zone.
      if (it != zoneAt.end() && it->second == z) continue;  // not a bottom frag
      TIntegers holders{f + kFragsPerRow};
      if (FragKindOf(f) == kFragTop) holders.insert(holders.end(), {f + 1, f + 2, f + 3});
      if (FragKindOf(f) == kFragBottom)
        holders.insert(holders.end(), {f + kFragsPerRow + 1, f + kFragsPerRow - 1, f + kFragsPerRow - 2});
      for (int32_t h : holders) {
        auto other = zoneAt.find(h);
        if (other != zoneAt.end() && other->second != z)
          restsOn[static_cast<size_t>(z)].insert(other->second);
      }
    }
    // A cycle in "rests on" is a set of zones that hold each other up.
    std::vector<int> state(n, 0);  // 0 new, 1 on the path, 2 done
    std::vector<int32_t> path;
    // A three-state depth-first search: meeting a zone still on the path closes a cycle, and the
    // error lists the zones from that zone to the end of the path.
    std::function<bool(int32_t)> visit = [&](int32_t z) {
      state[static_cast<size_t>(z)] = 1;
      path.push_back(z);
      for (int32_t b : restsOn[static_cast<size_t>(z)]) {
        if (state[static_cast<size_t>(b)] == 1) {
          std::string names;
          for (auto it = std::find(path.begin(), path.end(), b); it != path.end(); ++it)
            names += std::string(names.empty() ? "" : ", ") + letters[static_cast<size_t>(*it)];
          return Fail("zones " + names + " hold each other up, so none of them could fall "
                      "(no zone may enclose another in Stacker)");
        }
        if (state[static_cast<size_t>(b)] == 0 && !visit(b)) return false;
      }
      // Done zones are not searched again, so each zone is expanded at most once.
      path.pop_back();
      state[static_cast<size_t>(z)] = 2;
      return true;
    };
    for (int32_t z = 0; z < out_.ZoneCount; ++z)
      if (state[static_cast<size_t>(z)] == 0 && !visit(z)) return false;
    return true;
  }

  // Given regions first; the others take the first region in kRegionOrder (starting further
  // along for each zone) that no touching zone has.
  void AssignRegions(const std::vector<char>& letters) {
    // Two zones touch when any of their frags are FragNeighbours; the relation is stored both
    // ways.
    const TLevel& level = out_.Level;
    std::vector<std::set<int32_t>> touching(static_cast<size_t>(out_.ZoneCount));
    std::map<int32_t, int32_t> zoneAt;
    for (size_t i = 0; i < level.Frags.size(); ++i) zoneAt[level.Frags[i]] = level.FragZones[i];
    for (const auto& [f, z] : zoneAt)
      for (int32_t n : FragNeighbours(f)) {
        auto it = zoneAt.find(n);
        if (it != zoneAt.end() && it->second != z) {
          touching[static_cast<size_t>(z)].insert(it->second);
          touching[static_cast<size_t>(it->second)].insert(z);
        }
      }
    // 0 means no region yet; regions given in the description are filled in first, so the
    // automatic choice avoids them.
    out_.ZoneRegions.assign(static_cast<size_t>(out_.ZoneCount), 0);
    for (int32_t z = 0; z < out_.ZoneCount; ++z) {
      auto given = regions_.find(letters[static_cast<size_t>(z)]);
      if (given != regions_.end()) out_.ZoneRegions[static_cast<size_t>(z)] = given->second;
    }
    for (int32_t z = 0; z < out_.ZoneCount; ++z) {
      int32_t& region = out_.ZoneRegions[static_cast<size_t>(z)];
      if (region != 0) continue;
      for (size_t k = 0; k < kRegionOrder.size() && region == 0; ++k) {
        // Zone z starts at index z of kRegionOrder and wraps. Zone 2, for example, tries
        // kRegionOrder[2], then kRegionOrder[3], and so on, taking the first that no touching zone
        // has yet.
        const int32_t candidate = kRegionOrder[(static_cast<size_t>(z) + k) % kRegionOrder.size()];
        bool used = false;
        for (int32_t t : touching[static_cast<size_t>(z)])
          used = used || out_.ZoneRegions[static_cast<size_t>(t)] == candidate;
        if (!used) region = candidate;
      }
      // If touching zones use all eleven regions, the zone falls back to its starting region even
      // though a neighbour shares it.
      if (region == 0) region = kRegionOrder[static_cast<size_t>(z) % kRegionOrder.size()];
    }
  }

  // Stacker zones: the anchor is the zone's smallest frag; X, Y its cell's corner.
  void MakeStackerZones() {
    // Makes one TZon for each zone, anchored at the zone's first frag in Frags; X and Y are pixel
    // positions, the cell's column and row times kCellSize.
    TLevel& level = out_.Level;
    level.Zons.assign(static_cast<size_t>(out_.ZoneCount), TZon{});
    std::vector<bool> anchored(level.Zons.size(), false);
    for (size_t i = 0; i < level.Frags.size(); ++i) {
      const auto z = static_cast<size_t>(level.FragZones[i]);
      if (anchored[z]) continue;  // Frags are sorted: the first one is the smallest
      anchored[z] = true;
      TZon& zon = level.Zons[z];
      zon.FFrag = level.Frags[i];
      zon.X = FragColumn(zon.FFrag) * kCellSize;
      zon.Y = FragRow(zon.FFrag) * kCellSize;
      // The colour region chosen by AssignRegions.
      zon.FragImage = out_.ZoneRegions[z];
    }
  }

  // Checks the settings required for the level's type, then reads and places the shape. Bonus
  // levels must have "bonus" and "zones" and must not have a shape, "regions" or "creature"; other
  // types must have a shape and must not have the bonus settings.
  bool Finish() {
    TLevel& level = out_.Level;
    level.Kind = out_.Kind;
    auto need = [&](const char* key) {
      if (seen_.count(key)) return true;
      return Fail(std::string("the setting \"") + key + "\" is missing");
    };
    for (const char* key : {"title", "type", "picture", "timers", "chances", "grid", "pieces"})
      if (!need(key)) return false;
    if (out_.Kind == kLevelBonus) {
      if (!need("bonus") || !need("zones")) return false;
      if (!shapeRows_.empty() || seen_.count("regions") || seen_.count("creature"))
        return Fail("a bonus level has no shape: its zones fall from the top");
      return true;
    }
    if (seen_.count("bonus") || seen_.count("zones"))
      return Fail("\"bonus\" and \"zones\" belong to bonus levels");
    if (!need("shape")) return false;
    if (out_.Kind != kLevelStacker && seen_.count("regions"))
      return Fail("\"regions\" belongs to Stacker levels (Classic zones are coloured by the game)");
    if (out_.Kind != kLevelStacker && seen_.count("creature"))
      return Fail("\"creature\" belongs to Stacker levels");
    std::vector<TShapeFragZone> frags;
    // ReadShape runs first; PlaceShape uses the ShapeRows and ShapeColumns it sets.
    return ReadShape(frags) && PlaceShape(frags);
  }

  // A view of the caller's file name, used in every error message.
  std::string_view fileName_;
  const TGeometry& geometry_;
  TLevelSource& out_;
  std::string& error_;
  // The line that errors refer to; 0 while checking the whole description.
  int32_t line_ = 0;
  // The keys seen so far, for rejecting duplicates and for Finish's checks of what is required or
  // not allowed.
  std::set<std::string> seen_;
  // Raw shape rows with their line numbers, read in ReadShape.
  std::vector<TLine> shapeRows_;
  // Zone letters mapped to the regions that "regions" gives them.
  std::map<char, int32_t> regions_;
};

// Writes one "Fish" tag for each type with a weight above 0, naming it by the type's Picture; the
// loop stops at the shorter of the two lists.
void AddWeights(TKelXMLTag& parent, const char* name, const TIntegers& weights,
                const TFishkaTypes& types) {
  TKelXMLTag* list = parent.AddTag(name);
  for (size_t t = 0; t < weights.size() && t < types.size(); ++t) {
    if (weights[t] <= 0) continue;
    TKelXMLTag* fish = list->AddTag("Fish");
    fish->AddAttribute("Name", types[t].Picture);
    fish->AddAttribute("Weight", std::to_string(weights[t]));
  }
}

}  // namespace

bool ParseLevelSource(std::string_view text, std::string_view fileName, const TGeometry& geometry,
                      TLevelSource& out, std::string& error) {
  // The parser lives only during this call, so the views and references it holds stay valid.
  TParser parser(fileName, geometry, out, error);
  return parser.Run(text);
}

std::string LevelDocumentText(TLevelSource& source, const TGeometry& geometry) {
  TKelParser doc;
  // Bonus levels are written in Classic mode and then changed below.
  const uint8_t mode = source.Kind == kLevelStacker ? kModeStacker : kModeClassic;
  BuildLevelDocument(doc, source.Level, geometry.FishkaTypes, mode, nullptr);
  if (source.Kind == kLevelBonus) {
    // The writer knows Classic and Stacker levels; a bonus level adds its own parts.
    TKelXMLTag* element = doc.FindTagDeep("Level");
    // Sets the Level tag's existing Type attribute to "Bonus".
    element->FindAttribute("Type")->SetValue("Bonus");
    TKelXMLTag* bonus = element->AddTag("Bonus");
    const TLevel& l = source.Level;
    bonus->AddAttribute("ZonesSpeed", std::to_string(l.ZonesSpeed));
    bonus->AddAttribute("ZonesCount", std::to_string(l.ZonesCount));
    // Converts back to seconds, the unit the description uses.
    bonus->AddAttribute("TimerLevel", std::to_string(l.TimerLevel / 1000));
    bonus->AddAttribute("Gold", std::to_string(l.Gold));
    bonus->AddAttribute("AddZona", std::to_string(l.AddZona));
    AddWeights(*element, "ZonesWeights", l.ZonesWeights, geometry.FishkaTypes);
  }
  TMemoryStream stream;
  doc.SaveToStream(stream);
  // The document as written to the memory stream.
  return stream.AsString();
}

// "lantern" gives "lantern.xml".
std::string LevelFileName(const TLevelSource& source) { return source.Name + ".xml"; }

}  // namespace zv::levelgen
