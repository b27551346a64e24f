// The player element of the players file and the player record.
#include "shell/players/player_record.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_helpers.h"
#include "game/progression/player_modes.h"

namespace zv {

namespace {

// ---- Reading -----------------------------------------------------------------------------

std::vector<int32_t> Numbers(std::string_view text) {
  // Splits on every byte up to and including the space, so tabs, CR and LF separate too, and
  // passes each piece to ParseInt: " 3 10  20" gives 3, 10, 20.
  std::vector<int32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    const size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ') ++i;
    if (i > start) out.push_back(ParseInt(text.substr(start, i - start)));
  }
  return out;
}

// "count n1 n2 …": the numbers after the count, at most count of them.
TIntegers CountedList(std::string_view text) {
  // "2 7 8 9" gives 7, 8; "5 1 2" gives only 1, 2, the numbers present; an empty text or a count
  // of 0 or less gives nothing.
  const std::vector<int32_t> all = Numbers(text);
  if (all.empty() || all[0] <= 0) return {};
  const size_t count = std::min(static_cast<size_t>(all[0]), all.size() - 1);
  return TIntegers(all.begin() + 1, all.begin() + 1 + static_cast<std::ptrdiff_t>(count));
}

std::string ChildText(const TKelXMLTag* parent, std::string_view name) {
  if (parent == nullptr) return {};
  const TKelXMLTag* child = parent->FindTag(name);
  return child ? child->Text : std::string();
}

int32_t ChildInt(const TKelXMLTag* parent, std::string_view name, int32_t fallback = 0) {
  // The fallback applies only when the child is missing; a child that exists is always read by
  // ParseInt, whatever its text.
  if (parent == nullptr || parent->FindTag(name) == nullptr) return fallback;
  return ParseInt(ChildText(parent, name));
}

bool ChildBool(const TKelXMLTag* parent, std::string_view name, bool fallback) {
  if (parent == nullptr || parent->FindTag(name) == nullptr) return fallback;
  std::string text = ChildText(parent, name);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A child that exists is true only if its text holds "true" in any case, so an empty ShowHints
  // reads as false although its fallback is true.
  return text.find("true") != std::string::npos;
}

std::string AttributeText(const TKelXMLTag& tag, std::string_view name) {
  const TKelParserAttribute* a = tag.FindAttribute(name);
  return a ? a->Value : std::string();
}

// A missing element gives 0 for all three, since ChildInt falls back on a null parent.
void ReadPowers(const TKelXMLTag* element, int32_t& fire, int32_t& air, int32_t& water) {
  fire = ChildInt(element, "PowerFire");
  air = ChildInt(element, "PowerAir");
  water = ChildInt(element, "PowerWater");
}

t_Strings ReadAmulets(const TKelXMLTag* element) {
  t_Strings out;
  if (element == nullptr) return out;
  // Amulets keep the file's order; empty ones and children of other names are dropped.
  for (const auto& a : element->Tags)
    if (a->Name == "Amulet" && !a->Text.empty()) out.push_back(a->Text);
  return out;
}

std::vector<TSavedFishka> ReadFishkas(const TKelXMLTag* element) {
  std::vector<TSavedFishka> out;
  if (element == nullptr) return out;
  for (const auto& f : element->Tags) {
    if (f->Name != "Fishka") continue;
    TSavedFishka piece;
    piece.Type = ParseInt(AttributeText(*f, "Type"));
    piece.X = ParseInt(AttributeText(*f, "X"));
    piece.Y = ParseInt(AttributeText(*f, "Y"));
    piece.FragsBusy = CountedList(ChildText(f.get(), "FragsBusy"));
    out.push_back(std::move(piece));
  }
  return out;
}

TSavedLevel ReadSavedLevel(const TKelXMLTag* element, bool stacker) {
  TSavedLevel saved;
  // A missing element leaves Present false and every field at its default; an element that exists
  // is Present even when it is empty.
  if (element == nullptr) return saved;
  saved.Present = true;
  saved.LevelFile = AttributeText(*element, "File");
  saved.Fishkas = ReadFishkas(element->FindTag("FishkasOnLevel"));
  // Both modes read FishkasOnLevel; Classic adds the shadow frags and complete zones, Stacker its
  // Zones with real-valued positions.
  if (!stacker) {
    saved.FragsShadow = CountedList(ChildText(element, "FragsShadow"));
    saved.CompleteZones = CountedList(ChildText(element, "ShowCompleteZon"));
    return saved;
  }
  if (const TKelXMLTag* zones = element->FindTag("Zones")) {
    for (const auto& z : zones->Tags) {
      if (z->Name != "Zon") continue;
      TSavedZon zon;
      zon.X = ParseFloatOrZero(AttributeText(*z, "X"));
      zon.Y = ParseFloatOrZero(AttributeText(*z, "Y"));
      zon.FFrag = ParseInt(AttributeText(*z, "FFrag"));
      zon.FragImage = ParseInt(AttributeText(*z, "FragImage"));
      zon.Frags = CountedList(ChildText(z.get(), "Frags"));
      saved.Zones.push_back(std::move(zon));
    }
  }
  return saved;
}

uint8_t ReadHintSet(std::string_view text) {
  uint8_t set = 0;
  for (int32_t n : Numbers(text))
    if (n >= 0 && n < 8) set = static_cast<uint8_t>(set | (1u << n));
  return set;
}

// ---- Writing -----------------------------------------------------------------------------

void AddValue(TKelXMLTag& parent, const char* name, int32_t value) {
  parent.AddTag(name, std::to_string(value));
}
void AddValue(TKelXMLTag& parent, const char* name, bool value) {
  parent.AddTag(name, BoolToText(value));
}

std::string CountedText(const TIntegers& list) {
  // The count comes first and each number ends with a space: {4, 7} gives "2 4 7 ", an empty list
  // "0 ", which CountedList reads back.
  std::string text = std::to_string(list.size()) + " ";
  for (int32_t n : list) text += std::to_string(n) + " ";
  return text;
}

std::string HintSetText(uint8_t set) {
  std::string text;
  // The inverse of ReadHintSet: 9 gives "0 3 ", an empty set gives an empty text.
  for (int n = 0; n < 8; ++n)
    if (set & (1u << n)) text += std::to_string(n) + " ";
  return text;
}

TKelXMLTag& Replace(TKelXMLTag& player, const std::string& name) {
  while (player.FindTag(name) != nullptr) player.DeleteTag(name);
  return *player.AddTag(name);
}

void WritePowers(TKelXMLTag& element, int32_t fire, int32_t air, int32_t water) {
  AddValue(element, "PowerFire", fire);
  AddValue(element, "PowerAir", air);
  AddValue(element, "PowerWater", water);
}

void WriteAmulets(TKelXMLTag& element, const t_Strings& amulets) {
  // An empty amulet is written, but ReadAmulets drops it on the next read.
  for (const std::string& a : amulets) element.AddTag("Amulet", a);
}

void WriteFishkas(TKelXMLTag& element, const std::vector<TSavedFishka>& pieces) {
  for (const TSavedFishka& f : pieces) {
    TKelXMLTag* tag = element.AddTag("Fishka");
    tag->AddAttribute("Type", std::to_string(f.Type));
    tag->AddAttribute("X", std::to_string(f.X));
    tag->AddAttribute("Y", std::to_string(f.Y));
    tag->AddTag("FragsBusy", CountedText(f.FragsBusy));
  }
}

std::string RealText(double value) {
  std::string text = std::to_string(value);  // "%f": "." whatever the locale in C++ streams
  // Any comma becomes a dot, so the text always uses a decimal point: 1.5 is written "1.500000".
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

void WriteSavedLevel(TKelXMLTag& element, const TSavedLevel& saved, bool stacker) {
  if (!saved.LevelFile.empty()) element.AddAttribute("File", saved.LevelFile);
  // Classic writes FragsShadow, FishkasOnLevel, ShowCompleteZon; Stacker writes Zones, then
  // FishkasOnLevel; ReadSavedLevel finds children by name, so the order shapes only the file.
  if (!stacker) {
    element.AddTag("FragsShadow", CountedText(saved.FragsShadow));
    WriteFishkas(*element.AddTag("FishkasOnLevel"), saved.Fishkas);
    element.AddTag("ShowCompleteZon", CountedText(saved.CompleteZones));
    return;
  }
  TKelXMLTag* zones = element.AddTag("Zones");
  for (const TSavedZon& z : saved.Zones) {
    TKelXMLTag* tag = zones->AddTag("Zon");
    tag->AddAttribute("X", RealText(z.X));
    tag->AddAttribute("Y", RealText(z.Y));
    tag->AddAttribute("FFrag", std::to_string(z.FFrag));
    tag->AddAttribute("FragImage", std::to_string(z.FragImage));
    tag->AddTag("Frags", CountedText(z.Frags));
  }
  WriteFishkas(*element.AddTag("FishkasOnLevel"), saved.Fishkas);
}

}  // namespace

void ReadPlayerElement(const TKelXMLTag& player, TPlayer& p, int32_t rezim) {
  // The name is kept and every other field goes back to its TPlayer default, so nothing of the
  // record's previous player survives.
  const std::string name = p.Name;
  p = TPlayer{};
  p.Name = name;
  // Without CurrentState every state value keeps its default; inside it, ShowInstructions and
  // ShowHints default to true, the others to 0 or false.
  if (const TKelXMLTag* s = player.FindTag("CurrentState")) {
    p.CurrentLevel = ChildInt(s, "CurrentLevel");
    p.CurrentEpisod = ChildInt(s, "CurrentEpisod");
    p.CurrentScore = ChildInt(s, "CurrentScore");
    p.CurrentMoney = ChildInt(s, "CurrentMoney");
    p.ClassicPrevScore = ChildInt(s, "PrevScore");
    p.ClassicPrevMoney = ChildInt(s, "PrevMoney");
    p.CurrentLevelTemp = ChildInt(s, "CurrentLevelTemp");
    p.CurrentEpisodTemp = ChildInt(s, "CurrentEpisodTemp");
    p.CurrentLevelStacker = ChildInt(s, "CurrentLevelStacker");
    p.CurrentEpisodStacker = ChildInt(s, "CurrentEpisodStacker");
    p.CurrentScoreStacker = ChildInt(s, "CurrentScoreStacker");
    p.CurrentMoneyStacker = ChildInt(s, "CurrentMoneyStacker");
    p.PrevScoreStacker = ChildInt(s, "PrevScoreStacker");
    p.PrevMoneyStacker = ChildInt(s, "PrevMoneyStacker");
    p.HighScoreClassic = ChildBool(s, "HighScoreClassic", false);
    p.HighScoreStacker = ChildBool(s, "HighScoreStacker", false);
    p.ShowInstructions = ChildBool(s, "ShowInstructions", true);
    p.ShowHints = ChildBool(s, "ShowHints", true);
    p.HintsShowed = ReadHintSet(ChildText(s, "HintsShowed"));
  }
  p.SavedClassic = ReadSavedLevel(player.FindTag("SaveInLevelClassic"), false);
  p.SavedStacker = ReadSavedLevel(player.FindTag("SaveInLevelStacker"), true);
  ReadPowers(player.FindTag("PowerElement"), p.PowerFire, p.PowerAir, p.PowerWater);
  ReadPowers(player.FindTag("PowerElementStacker"), p.PowerFireStacker, p.PowerAirStacker,
             p.PowerWaterStacker);
  p.Amulets = ReadAmulets(player.FindTag("Amulets"));
  p.AmuletsStacker = ReadAmulets(player.FindTag("AmuletsStacker"));

  // MapFrags1 to MapFrags9 hold one number per cell, column by column: number k is column k /
  // kMapRows, row k % kMapRows, so k = kMapRows + 2 is column 1, row 2; numbers past the grid are
  // ignored and cells holding 0 are not stored.
  for (int32_t n = 1; n <= kStoredMaps; ++n) {
    const TKelXMLTag* map = player.FindTag("MapFrags" + std::to_string(n));
    if (map == nullptr) continue;
    const std::vector<int32_t> cells = Numbers(ChildText(map, "Frags"));
    // The list grows to at least n, so index n - 1 is always map n: a map missing before a present
    // one stays an empty list, while maps missing after the last present one are not added.
    if (p.MapFrags.size() < static_cast<size_t>(n)) p.MapFrags.resize(static_cast<size_t>(n));
    const size_t count = std::min(cells.size(), static_cast<size_t>(kMapColumns * kMapRows));
    for (size_t k = 0; k < count; ++k)
      if (cells[k] != 0)
        p.MapFrags[static_cast<size_t>(n - 1)].push_back(
            {cells[k], static_cast<int32_t>(k) / kMapRows, static_cast<int32_t>(k) % kMapRows});
  }
  if (const TKelXMLTag* onMap = player.FindTag("FishkiInMap")) {
    // One list per child of FishkiInMap, looked up by the names Level0, Level1 and on; a list
    // whose name is not found is empty, keeping later lists at their index.
    for (size_t k = 0; k < onMap->Tags.size(); ++k) {
      const TKelXMLTag* level = onMap->FindTag("Level" + std::to_string(k));
      std::vector<TMapFishka> pieces;
      if (level != nullptr) {
        const std::vector<int32_t> all = Numbers(level->Text);
        // Each piece is a triple of type, x and y after the count, and only whole triples present
        // are read: "2 1 5 6 3 7" has five numbers after the count, so one piece, 1 5 6.
        const size_t triples = all.empty() || all[0] <= 0
                                   ? 0
                                   : std::min(static_cast<size_t>(all[0]), (all.size() - 1) / 3);
        for (size_t t = 0; t < triples; ++t)
          pieces.push_back({all[1 + 3 * t], all[2 + 3 * t], all[3 + 3 * t]});
      }
      p.FishkiInMap.push_back(std::move(pieces));
    }
  }
  // The mode is selected last, once every stored value is in the record.
  SelectPlayerMode(p, rezim);
}

void WritePlayerElement(TKelXMLTag& player, TPlayer& p, int32_t rezim) {
  // The play values are stored into their mode before anything is written, which is why the record
  // is not const.
  StorePlayerMode(p, rezim);
  TKelXMLTag& s = Replace(player, "CurrentState");
  AddValue(s, "CurrentLevel", p.CurrentLevel);
  AddValue(s, "CurrentEpisod", p.CurrentEpisod);
  AddValue(s, "CurrentScore", p.CurrentScore);
  AddValue(s, "CurrentMoney", p.CurrentMoney);
  AddValue(s, "PrevScore", p.ClassicPrevScore);
  AddValue(s, "PrevMoney", p.ClassicPrevMoney);
  AddValue(s, "CurrentLevelTemp", p.CurrentLevelTemp);
  AddValue(s, "CurrentEpisodTemp", p.CurrentEpisodTemp);
  AddValue(s, "CurrentLevelStacker", p.CurrentLevelStacker);
  AddValue(s, "CurrentEpisodStacker", p.CurrentEpisodStacker);
  AddValue(s, "CurrentScoreStacker", p.CurrentScoreStacker);
  AddValue(s, "CurrentMoneyStacker", p.CurrentMoneyStacker);
  AddValue(s, "PrevScoreStacker", p.PrevScoreStacker);
  AddValue(s, "PrevMoneyStacker", p.PrevMoneyStacker);
  AddValue(s, "HighScoreClassic", p.HighScoreClassic);
  AddValue(s, "HighScoreStacker", p.HighScoreStacker);
  AddValue(s, "ShowInstructions", p.ShowInstructions);
  AddValue(s, "ShowHints", p.ShowHints);
  s.AddTag("HintsShowed", HintSetText(p.HintsShowed));

  // Each mode keeps its own level in progress.
  while (player.FindTag("SaveInLevelClassic")) player.DeleteTag("SaveInLevelClassic");
  while (player.FindTag("SaveInLevelStacker")) player.DeleteTag("SaveInLevelStacker");
  // A level not Present writes no element, so the next read finds Present false.
  if (p.SavedClassic.Present) WriteSavedLevel(*player.AddTag("SaveInLevelClassic"), p.SavedClassic, false);
  if (p.SavedStacker.Present) WriteSavedLevel(*player.AddTag("SaveInLevelStacker"), p.SavedStacker, true);

  WritePowers(Replace(player, "PowerElement"), p.PowerFire, p.PowerAir, p.PowerWater);
  WritePowers(Replace(player, "PowerElementStacker"), p.PowerFireStacker, p.PowerAirStacker,
              p.PowerWaterStacker);
  WriteAmulets(Replace(player, "Amulets"), p.Amulets);
  WriteAmulets(Replace(player, "AmuletsStacker"), p.AmuletsStacker);

  for (int32_t n = 1; n <= kStoredMaps; ++n) {
    // All nine maps are always written, a map the record lacks as all zeros, in the
    // column-by-column order ReadPlayerElement uses.
    std::vector<int32_t> cells(static_cast<size_t>(kMapColumns * kMapRows), 0);
    // A frag outside the grid is dropped; two frags on one cell leave the later value.
    if (static_cast<size_t>(n) <= p.MapFrags.size())
      for (const TMapFrag& m : p.MapFrags[static_cast<size_t>(n - 1)])
        if (m.Column >= 0 && m.Column < kMapColumns && m.Row >= 0 && m.Row < kMapRows)
          cells[static_cast<size_t>(m.Column * kMapRows + m.Row)] = m.Value;
    std::string text;
    text.reserve(cells.size() * 2);
    for (int32_t v : cells) text += std::to_string(v) + " ";
    Replace(player, "MapFrags" + std::to_string(n)).AddTag("Frags", text);
  }
  TKelXMLTag& onMap = Replace(player, "FishkiInMap");
  // Every list becomes one Level<k> child, an empty one as "0 ", so the lists come back with the
  // same count and indices.
  for (size_t k = 0; k < p.FishkiInMap.size(); ++k) {
    const auto& pieces = p.FishkiInMap[k];
    std::string text = std::to_string(pieces.size()) + " ";
    for (const TMapFishka& f : pieces)
      text += std::to_string(f.Type) + " " + std::to_string(f.X) + " " + std::to_string(f.Y) + " ";
    onMap.AddTag("Level" + std::to_string(k), text);
  }
}

void WriteNewPlayerElement(TKelXMLTag& player, const TPlayer& p) {
  // Only CurrentState and PowerElement are replaced; no previous scores, high-score flags, hints,
  // saved levels, amulets or maps are written, so a later read gives those their defaults.
  TKelXMLTag& s = Replace(player, "CurrentState");
  AddValue(s, "CurrentLevel", p.CurrentLevel);
  AddValue(s, "CurrentEpisod", p.CurrentEpisod);
  AddValue(s, "CurrentScore", p.CurrentScore);
  AddValue(s, "CurrentMoney", p.CurrentMoney);
  AddValue(s, "CurrentLevelStacker", p.CurrentLevelStacker);
  AddValue(s, "CurrentEpisodStacker", p.CurrentEpisodStacker);
  AddValue(s, "CurrentScoreStacker", p.CurrentScoreStacker);
  AddValue(s, "CurrentMoneyStacker", p.CurrentMoneyStacker);
  AddValue(s, "ShowInstructions", p.ShowInstructions);
  AddValue(s, "ShowHints", p.ShowHints);
  // The Classic powers come from the Fire, Air and Water fields, not from PowerFire, PowerAir and
  // PowerWater.
  WritePowers(Replace(player, "PowerElement"), p.Fire, p.Air, p.Water);
}

}  // namespace zv
