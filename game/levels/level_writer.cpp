// Writing TLevel into a level element and saving lone level files.
#include <algorithm>
#include <cmath>
#include <map>

#include "core/kel_exception.h"
#include "core/xml/xml_text.h"
#include "game/catalogues/xml_files.h"
#include "game/levels/level_files.h"
#include "game/levels/level_text.h"

namespace zv {

namespace {

// Builds the level document from a TLevel and saves it as a lone level file. WriteLevelElement
// fills one level element with attributes, board lists, timers and weights. BuildLevelDocument
// places it under the levels root beside a Pictures element, and SaveLevel writes the document
// out. Values are written in forms ReadLevelElement accepts back, with timers raised to saved
// minimums, and writing also sets level.ZonesHigh, which is why the level is not const.
const char* PictureTypeText(const TLevel& level) {
  return level.PictureInFolder ? "InFolder" : "InLevelsPack";
}

}  // namespace

void WriteLevelElement(TKelXMLTag& element, TLevel& level, const TFishkaTypes& types,
                       uint8_t mode, std::string_view name, int32_t pictureId) {
  const bool stacker = mode == kModeStacker;
  // Num is always "0", and the type comes from the mode rather than level.Kind, so a level of
  // unknown type is saved as Classic or Stacker.
  element.AddAttribute("Num", "0");
  element.AddAttribute("Name", CleanAttributeText(name));
  element.AddAttribute("DeltaX", std::to_string(level.DeltaX));
  element.AddAttribute("DeltaY", std::to_string(level.DeltaY));
  element.AddAttribute("CurrentY", std::to_string(level.CurrentY));
  element.AddAttribute("Music", CleanAttributeText(level.Music));
  element.AddAttribute("Title", CleanAttributeText(level.Title));
  element.AddAttribute("Type", stacker ? "Stacker" : "Classic");
  element.AddAttribute("BackPictureType", PictureTypeText(level));

  // Only Stacker levels carry a creature, the same rule the reader applies.
  if (stacker) {
    TKelXMLTag* creature = element.AddTag("Creature");
    creature->AddAttribute("Name", CleanAttributeText(level.Creature));
    TKelXMLTag* rect = creature->AddTag("Rect");
    rect->AddAttribute("Left", std::to_string(level.CreatureRect.Left));
    rect->AddAttribute("Top", std::to_string(level.CreatureRect.Top));
    rect->AddAttribute("Right", std::to_string(level.CreatureRect.Right));
    rect->AddAttribute("Bottom", std::to_string(level.CreatureRect.Bottom));
  }
  TKelXMLTag* picture = element.AddTag("Picture");
  picture->AddAttribute("Id", std::to_string(pictureId));
  picture->AddAttribute("Type", PictureTypeText(level));
  picture->AddAttribute("Name", CleanAttributeText(level.PictureName));

  // In Stacker mode only the zones still in play are written, numbered in the order they
  // are written; the zone numbers of the frags follow, and frags of zones left out go with
  // them, so the file's "Zones" always match its "NewZons".
  TIntegers frags, zones, newZons{0};
  // Only as many entries as both lists cover are written, so Frags and Zones come out the same
  // length.
  const size_t count = std::min(level.Frags.size(), level.FragZones.size());
  if (stacker) {
    std::map<int32_t, int32_t> renumbered;
    for (size_t i = 0; i < level.Zons.size(); ++i) {
      const auto z = static_cast<int32_t>(i);
      const TZon& zon = level.Zons[i];
      const bool complete = i < level.ZonesStatus.size() && level.ZonesStatus[i].Complete;
      const bool hasFrags =
          std::find(level.FragZones.begin(), level.FragZones.begin() + static_cast<long>(count),
                    z) != level.FragZones.begin() + static_cast<long>(count);
      // Creature zones, completed zones and zones with no frag are dropped.
      if (zon.IsCreature || complete || !hasFrags) continue;
      // Kept zones are renumbered in order, with newZons[0] counting them. With zones 0, 1 and 2
      // and zone 1 complete, 0 stays 0 and 2 becomes 1, and newZons holds 2 followed by X, Y,
      // anchor and image of each.
      renumbered[z] = newZons[0]++;
      newZons.insert(newZons.end(), {static_cast<int32_t>(zon.X), static_cast<int32_t>(zon.Y),
                                     zon.FFrag, zon.FragImage});
    }
    for (size_t i = 0; i < count; ++i) {
      auto it = renumbered.find(level.FragZones[i]);
      if (it == renumbered.end()) continue;
      frags.push_back(level.Frags[i]);
      zones.push_back(it->second);
    }
    // ZonesHigh is the highest new zone number, or 0 when no zone is kept.
    level.ZonesHigh = static_cast<uint8_t>(std::clamp(newZons[0] - 1, 0, 255));
  } else {
    // Outside Stacker every frag and zone number is written as it is, and no NewZons element is
    // added.
    frags.assign(level.Frags.begin(), level.Frags.begin() + static_cast<long>(count));
    zones.assign(level.FragZones.begin(), level.FragZones.begin() + static_cast<long>(count));
  }
  element.AddTag("Frags", IntListText(frags));
  element.AddTag("Zones", IntListText(zones));
  if (stacker) element.AddTag("NewZons", IntListText(newZons));

  TKelXMLTag* timers = element.AddTag("Timers");
  // Timers below kMinSavedPeriod, or a track speed below kMinSavedTrackSpeed, are saved raised to
  // those minimums.
  timers->AddAttribute("AddFishka", std::to_string(std::max(level.AddFishka, kMinSavedPeriod)));
  timers->AddAttribute("DropSection",
                       std::to_string(std::max<int32_t>(level.DropSection, kMinSavedPeriod)));
  timers->AddAttribute("TimerLose",
                       std::to_string(std::max<int32_t>(level.TimerLose, kMinSavedPeriod)));
  timers->AddAttribute("TrackSpeed",
                       std::to_string(std::max(level.TrackSpeed, kMinSavedTrackSpeed)));
  TKelXMLTag* bonus = element.AddTag("TimersBonus");
  // fmax keeps the lower bound also for a value that is not a number.
  bonus->AddAttribute("TimeShadowFishka", FormatDecimal2(std::fmax(level.TimeShadowFishka, 0.0)));
  bonus->AddAttribute("TimeBonusFishka",
                      FormatDecimal2(std::fmax(level.TimeBonusFishka, kMinSavedBonusChance)));
  TKelXMLTag* grid = element.AddTag("Grid");
  // A negative grid colour is saved as 0.
  grid->AddAttribute("Color", std::to_string(std::max(level.GridColor, 0)));
  grid->AddAttribute("Alpha", std::to_string(level.GridAlpha));
  TKelXMLTag* weights = element.AddTag("FishkaWeights");
  for (size_t t = 0; t < level.FishkaWeights.size() && t < types.size(); ++t) {
    // Weights of 0 or less are left out; the reader gives a missing type 0, so they come back as
    // 0.
    if (level.FishkaWeights[t] <= 0) continue;
    TKelXMLTag* fish = weights->AddTag("Fish");
    fish->AddAttribute("Name", CleanAttributeText(types[t].Picture));
    fish->AddAttribute("Weight", std::to_string(level.FishkaWeights[t]));
  }
}

void BuildLevelDocument(TKelParser& doc, TLevel& level, const TFishkaTypes& types, uint8_t mode,
                        const std::vector<uint8_t>* pictureBytes) {
  // No XML head: the first line is the document's element, as the file lists expect.
  doc.ClearTags();
  doc.ClearAttributes();
  doc.SetName("root");
  TKelXMLTag* root = doc.AddTag(std::string(kLevelsRootElement));
  TKelXMLTag* element = root->AddTag("Level");
  // A picture kept in the document is written with Id 0 on both the level's Picture and its
  // Pictures entry, so the reader's Id match finds it; a folder picture keeps its own Id.
  const bool inDocument = level.PictureInFolder == 0;
  WriteLevelElement(*element, level, types, mode, level.Title, inDocument ? 0 : level.PictureId);
  TKelXMLTag* pictures = root->AddTag("Pictures");
  // Pictures is always written, but holds the hex-encoded picture only when the picture lives in
  // the document and bytes were given.
  if (inDocument && pictureBytes) {
    TKelXMLTag* picture = pictures->AddTag("Picture", xml::HexEncode(*pictureBytes));
    picture->AddAttribute("Id", "0");
    picture->AddAttribute("Name", CleanAttributeText(level.PictureName));
  }
}

bool SaveLevel(const std::filesystem::path& path, TLevel& level, const TFishkaTypes& types,
               uint8_t mode, const std::vector<uint8_t>* pictureBytes, std::string& error) {
  TKelParser doc;
  BuildLevelDocument(doc, level, types, mode, pictureBytes);
  return SaveXmlFile(path, doc, error);
}

}  // namespace zv
