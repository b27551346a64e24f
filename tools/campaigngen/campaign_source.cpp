#include "tools/campaigngen/campaign_source.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace zv::campaigngen {

namespace {

struct TRange {
  double From = 0, To = 0;
  double At(double t) const { return From + (To - From) * t; }
};

struct TLevelLine {
  int Line = 0;
  bool Bonus = false;
  std::string File;        // a hand-drawn description ("file NAME")
  int Column = 0, Row = 0; // Classic map place (1-based)
  std::vector<std::string> Shapes;
  bool Mirror = false;
  std::string Creature;
  int Bricks = 4;
  std::string Title;
  std::string BonusSettings, BonusZones;  // a generated bonus level
  std::map<std::string, double> Settings;  // timers and chances of this level alone
};

struct TEpisode {
  std::string Name;
  std::vector<std::string> Pictures, Backs, Music;
  bool WholeCells = false;
  std::string Pieces, Later;
  std::vector<std::pair<std::string, TRange>> Timers, Chances;
  std::vector<TLevelLine> Levels;
};

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

bool ReadRanges(std::istringstream& words, std::vector<std::pair<std::string, TRange>>& out) {
  std::string name, value;
  while (words >> name >> value) {
    TRange r;
    const size_t dots = value.find("..");
    try {
      r.From = std::stod(value.substr(0, dots));
      r.To = dots == std::string::npos ? r.From : std::stod(value.substr(dots + 2));
    } catch (...) {
      return false;
    }
    out.push_back({name, r});
  }
  return !out.empty();
}

bool Ranged(const std::vector<std::pair<std::string, TRange>>& ranges, const std::string& name) {
  for (const auto& range : ranges)
    if (range.first == name) return true;
  return false;
}

std::string Settings(const std::vector<std::pair<std::string, TRange>>& ranges, double t, bool decimals,
                     const std::map<std::string, double>& own) {
  std::string out;
  for (const auto& [name, r] : ranges) {
    const auto mine = own.find(name);
    const double v = mine != own.end() ? mine->second : r.At(t);
    char value[32];
    if (decimals) std::snprintf(value, sizeof value, "%.2f", v);
    else std::snprintf(value, sizeof value, "%ld", std::lround(v));
    out += (out.empty() ? "" : " ") + name + " " + value;
  }
  return out;
}

std::string Pick(const std::vector<std::string>& list, size_t i) { return list.empty() ? "" : list[i % list.size()]; }

std::string Padded(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

bool ExpandCampaign(std::string_view text, std::string_view fileName, const TShapeLibrary& shapes,
                    TExpandedCampaign& out, std::string& error) {
  std::istringstream in{std::string(text)};
  int lineNo = 0;
  auto fail = [&](int line, const std::string& what) {
    error = std::string(fileName) + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  bool stacker = false, haveCampaign = false;
  std::vector<TEpisode> episodes;
  TEpisode* e = nullptr;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    std::istringstream args(rest);
    if (key == "campaign") {
      if (rest != "Classic" && rest != "Stacker") return fail(lineNo, "campaign Classic or Stacker");
      stacker = rest == "Stacker";
      haveCampaign = true;
    } else if (key == "episode") {
      if (!haveCampaign) return fail(lineNo, "\"campaign\" first");
      if (e) return fail(lineNo, "\"episode\" before the \"end\" of " + e->Name);
      e = &episodes.emplace_back();
      e->Name = rest;
    } else if (!e) {
      return fail(lineNo, "\"" + key + "\" outside an episode");
    } else if (key == "end") {
      if (e->Levels.empty()) return fail(lineNo, e->Name + " has no levels");
      e = nullptr;
    } else if (key == "pictures" || key == "backs" || key == "music") {
      std::vector<std::string>& list = key == "pictures" ? e->Pictures : key == "backs" ? e->Backs : e->Music;
      for (std::string w; args >> w;) list.push_back(w);
    } else if (key == "cells") {
      if (rest != "whole" && rest != "cut") return fail(lineNo, "cells whole or cut");
      e->WholeCells = rest == "whole";
    } else if (key == "pieces") {
      e->Pieces = rest;
    } else if (key == "later") {
      e->Later = rest;
    } else if (key == "timers" || key == "chances") {
      if (!ReadRanges(args, key == "timers" ? e->Timers : e->Chances)) return fail(lineNo, "NAME FROM..TO pairs");
    } else if (key == "level" || key == "bonus") {
      TLevelLine l;
      l.Line = lineNo;
      l.Bonus = key == "bonus";
      if (l.Bonus && rest.find('|') != std::string::npos) {
        const size_t a = rest.find('|'), b = rest.find('|', a + 1);
        if (b == std::string::npos) return fail(lineNo, "bonus TITLE | SETTINGS | ZONES");
        l.Title = Trim(rest.substr(0, a));
        l.BonusSettings = Trim(rest.substr(a + 1, b - a - 1));
        l.BonusZones = Trim(rest.substr(b + 1));
        e->Levels.push_back(l);
        continue;
      }
      std::string w;
      args >> w;
      if (!stacker && !l.Bonus) {
        if (std::sscanf(w.c_str(), "%d,%d", &l.Column, &l.Row) != 2) return fail(lineNo, "a map place COLUMN,ROW first");
        args >> w;
      }
      if (w == "file") {
        if (!(args >> l.File)) return fail(lineNo, "file NAME");
        e->Levels.push_back(l);
        continue;
      }
      if (l.Bonus) return fail(lineNo, "bonus file NAME, or bonus TITLE | SETTINGS | ZONES");
      for (size_t start = 0; start <= w.size();) {
        const size_t plus = std::min(w.find('+', start), w.size());
        l.Shapes.push_back(w.substr(start, plus - start));
        if (!shapes.count(l.Shapes.back())) return fail(lineNo, "no shape named " + l.Shapes.back());
        start = plus + 1;
      }
      while (args >> w) {
        if (w == "mirror") l.Mirror = true;
        else if (w == "owl") l.Creature = "CreatureOwl.png 0 0 96 80";
        else if (w == "cat") l.Creature = "CreatureCat.png 0 0 90 80";
        else if (w == "bricks" && args >> l.Bricks) continue;
        else if (Ranged(e->Timers, w) || Ranged(e->Chances, w)) {
          double v = 0;
          if (!(args >> v)) return fail(lineNo, w + " VALUE");
          l.Settings[w] = v;
        } else {
          std::string title;
          std::getline(args, title);
          l.Title = Trim(w + title);
          break;
        }
      }
      if (l.Title.empty()) return fail(lineNo, "the level's title last");
      e->Levels.push_back(l);
    } else {
      return fail(lineNo, "unknown key \"" + key + "\"");
    }
  }
  if (e) return fail(lineNo, e->Name + " has no \"end\"");
  if (episodes.empty()) return fail(lineNo, "no episodes");

  std::ostringstream xml;
  xml << "<NewMirrowLevels>\n";
  int number = 0, bonusNumber = 0;
  for (size_t ei = 0; ei < episodes.size(); ++ei) {
    const TEpisode& ep = episodes[ei];
    size_t campaignLevels = 0;
    for (const TLevelLine& l : ep.Levels) campaignLevels += !l.Bonus;
    if (ep.Pictures.size() != (stacker ? 1u : 3u))
      return fail(ep.Levels.front().Line, stacker ? "pictures MAP" : "pictures MAP BACKIMAGE ICON");
    xml << "\t<Episod Name=\"" << ep.Name << "\" KolLevel=\"" << campaignLevels << "\" Map=\"" << ep.Pictures[0] << "\"";
    if (!stacker)
      xml << " BackImage=\"" << ep.Pictures[1] << "\" Icon=\"" << ep.Pictures[2] << "\" IconShiftLeft=\"0\" IconShiftTop=\"0\"";
    xml << ">\n";
    std::string bonusEntry;
    size_t index = 0;
    for (const TLevelLine& l : ep.Levels) {
      const double t = campaignLevels > 1 ? static_cast<double>(std::min(index, campaignLevels - 1)) / (campaignLevels - 1) : 0;
      std::string name = l.File;
      if (name.empty())
        name = l.Bonus ? (stacker ? "LevelStackerB" : "LevelBonus") + std::to_string(bonusNumber + 1)
                       : (stacker ? "LevelStacker" : "Level") + Padded(number + 1);
      if (l.Bonus) ++bonusNumber;
      else ++number;
      if (l.File.empty()) {
        std::ostringstream d;
        d << kGeneratedMark << " from " << fileName << " (" << ep.Name << "); do not edit.\n";
        d << "title    " << l.Title << "\n";
        d << "type     " << (l.Bonus ? "Bonus" : stacker ? "Stacker" : "Classic") << "\n";
        d << "picture  " << Pick(ep.Backs, l.Bonus ? 0 : index) << "\n";
        if (!ep.Music.empty()) d << "music    " << Pick(ep.Music, l.Bonus ? 0 : index) << "\n";
        d << "timers   " << Settings(ep.Timers, l.Bonus ? 0.5 : t, false, l.Settings) << "\n";
        d << "chances  " << Settings(ep.Chances, l.Bonus ? 0 : t, true, l.Settings) << "\n";
        d << "grid     Color 16777215 Alpha 50\n";
        d << "pieces   " << ep.Pieces << (t >= 0.5 && !ep.Later.empty() ? " " + ep.Later : "") << "\n";
        if (l.Bonus) {
          d << "bonus    " << l.BonusSettings << "\n";
          d << "zones    " << l.BonusZones << "\n";
        } else {
          if (!l.Creature.empty()) d << "creature " << l.Creature << "\n";
          std::vector<const TShape*> parts;
          for (const std::string& s : l.Shapes) parts.push_back(&shapes.at(s));
          TRasterOptions options;
          options.WholeCells = ep.WholeCells;
          options.Mirror = l.Mirror;
          if (stacker) options.BrickWidth = l.Bricks;
          const std::vector<std::string> rows = RasteriseShape(StackShapes(parts), options);
          // Classic zones are coloured by their number from eleven colours; a Stacker tower has
          // at most as many stones as there are zone letters (the last is never reached).
          const int zones = ZoneCount(rows), most = stacker ? kMostStones : 11;
          if (zones > most)
            return fail(l.Line, std::to_string(zones) + " zones; at most " + std::to_string(most));
          d << "shape\n";
          for (const std::string& row : rows) d << row << "\n";
          d << "end\n";
        }
        out.Levels.push_back({name + ".txt", d.str()});
      }
      const std::string entry = "\t\t<Level Name=\"" + name + ".xml\"";
      if (l.Bonus) {
        if (stacker) xml << entry << " Bonus=\"true\"/>\n";
        else bonusEntry = entry + " Bonus=\"true\"/>\n";
      } else {
        if (stacker) xml << entry << "/>\n";
        else xml << entry << " XInMap=\"" << l.Column << "\" YInMap=\"" << l.Row << "\"/>\n";
        ++index;
      }
    }
    xml << bonusEntry << "\t</Episod>\n";
  }
  xml << "</NewMirrowLevels>\n";
  out.Episodes = {stacker ? "AllLevelsByEpisodStacker.xml" : "AllLevelsByEpisodClassic.xml", xml.str()};
  return true;
}

}  // namespace zv::campaigngen
