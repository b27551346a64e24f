// The catalogues the game reads from its files: bonus tables, amulets, episodes, the
// campaign level lists, the level pack being shown and the zone types of the editors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists.h"

namespace zv {

// Idol values of the bonus tables: the element a reward feeds.
enum TIdol : int32_t {
  kIdolNone = 0,
  kIdolFire = 1,
  kIdolWater = 2,
  kIdolAir = 3,
};

// Bonus tables: the lists of one table run in parallel, one index per entry.
struct TFishkaBonus {
  TIntegers Gold;
  TIntegers Weights;
  t_Strings Effect;
};
struct TZonesBonus {
  TIntegers Gold;
  TIntegers Weights;
  TIntegers Idol;
  t_Strings Effect;
};
struct TFishkaBonusBig {
  TIntegers Gold;
  TIntegers Weights;
  TIntegers Idol;
  t_Strings Effect;
};
struct TBigFishkaBonus {
  TIntegers Gold;
  TIntegers Frags;
};
struct TFishkaScore {
  TIntegers Score;
  TIntegers Frags;
};
struct TShadowFishka {
  int32_t Gold = 0;
  std::string Effect;
};
struct TMuitipleZones {
  TIntegers Score;
  TIntegers ExtraGold;
  TIntegers CountZones;
  t_Strings Effect;
};
struct TBonuses {
  TFishkaBonus FishkaBonus;
  TZonesBonus ZonesBonus;
  TFishkaBonusBig FishkaBonusBig;
  TBigFishkaBonus BigFishkaBonus;
  TFishkaScore FishkaScore;
  TShadowFishka ShadowFishka;
  TMuitipleZones MuitipleZones;
};

// One amulet of the catalogue.
struct TAmulet {
  std::string Name;
  std::string Pict;
  int32_t Cost = 0;
  std::string Element;
  int32_t Power = 0;
  bool FireBigFish = false;
  bool FireOtherFish = false;
  int32_t Time = 0;
  int32_t BigBonusFishka = 0;
  bool UseStack = false;
  bool CreateShadow = false;
  bool TakeBack = false;
  bool MakeShadow = false;
};
using TAmulets = std::vector<TAmulet>;

// One level of an episode.
struct TEpisodLevel {
  std::string FileName;
  int32_t Ordinal = 0;  // place in the campaign, bonus levels not counted
  int32_t MapColumn = 0;
  int32_t MapRow = 0;
  bool Bonus = false;
  std::string Title;  // the language's title of the level; empty: the level file's own
};
struct TEpisod {
  std::string Name;
  int32_t KolLevel = 0;
  std::string Map;
  std::vector<TEpisodLevel> Levels;
  std::string BackImage;
  std::string Icon;
  std::string BonusLevel;
  int32_t IconShiftLeft = 0;
  int32_t IconShiftTop = 0;
};
using TEpisods = std::vector<TEpisod>;

// A campaign level in play order.
struct TLevelEntry {
  std::string FileName;
  std::string DisplayName;
};
using TAllLevels = std::vector<TLevelEntry>;

// Level packs.
enum TLevelPackType : int32_t {
  kPackClassic = 0,
  kPackStacker = 1,
};
struct TLevelInLevelPack {
  std::string Name;  // the level's name in the pack
  std::string PictureName;
  int32_t PictureSize = 0;  // bytes
  friend bool operator==(const TLevelInLevelPack&, const TLevelInLevelPack&) = default;
};
struct TLevelPack {
  std::string Name;
  std::vector<TLevelInLevelPack> Levels;
  int32_t Type = kPackClassic;
  std::string Author;
  int32_t Date = 0;  // day number, 1 January of year 1 being day 1
  friend bool operator==(const TLevelPack&, const TLevelPack&) = default;
};

// Zone types of the Stacker editors.
enum TZonsTypeKind : int32_t {
  kZonsTypeBig = 0,
  kZonsTypeMedium = 1,
  kZonsTypeSmall = 2,
  kZonsTypeFancy = 3,
  kZonsTypeCustom = 4,
  kZonsTypeDeleted = 5,  // a shape being deleted in the shape editor
};

// A preview record of a zone type, kept by the shape editor.
struct TZonePreview {
  int32_t Values[7] = {};
};

struct TZonsTypeFromXML {
  std::string Name;
  int32_t FragsCount = 0;
  int32_t Color = 0;
  uint8_t FragImage = 0;
  std::string PreviewName;
  int32_t Type = kZonsTypeBig;
  int32_t Work1 = 0;  // working integers, cleared on load
  int32_t Work2 = 0;
  std::vector<TZonePreview> Previews;
  TIntegers Frags;  // frag numbers of the shape
};
using TZonsTypes = std::vector<TZonsTypeFromXML>;

}  // namespace zv
