// The pack dialogs over the custom list: the properties of a new or an existing pack
// ("WLevelPackProperties": name, author, type, date) and the two delete questions
// ("WDeleteLevelPack", "WDeleteLevel"). Every change goes through the pack store, and a
// refusal or a failed save is shown to the player with the reason; the list is built again
// after each change.
#include "game/levels/level_text.h"
#include "game/packs/level_pack_files.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "shell/screens/screens.h"

namespace zv {

namespace {

constexpr const char* kProperties = "WLevelPackProperties";
// The file read for a new pack's first level, and the level name it is saved under in that pack.
constexpr const char* kLevelZero = "levelZero.xml";
constexpr const char* kLevelZeroName = "Level zero";

// An absent widget gives an empty caption instead of a query to the UI, so a missing field reads
// as empty input.
std::string Caption(TScreenFlow& flow, const std::string& widget) {
  if (flow.Game.Ui.GetObjectByName(widget) == nullptr) return {};
  return flow.Game.Ui.GetObjectValue(widget, "Caption").AsText();
}

// Only "True", "true" or "1" count as checked. Any other text, or an absent widget, gives false.
bool Checked(TScreenFlow& flow, const std::string& widget) {
  if (flow.Game.Ui.GetObjectByName(widget) == nullptr) return false;
  const std::string v = flow.Game.Ui.GetObjectValue(widget, "Checked").AsText();
  return v == "True" || v == "true" || v == "1";
}

// Blanks around a typed name are not part of it.
std::string Trimmed(std::string text) {
  // Only spaces are trimmed, not tabs. Example: "  My pack " has first 2 and last 8, so substr(2,
  // 7) gives "My pack". A text of spaces alone gives "".
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A new pack starts with the empty level "Level zero" (from "levelZero.xml"), so that the
// editor has a level to open. False with the reason when it cannot be read or saved.
bool AddLevelZero(TScreenFlow& flow, const std::string& pack, std::string& error) {
  TLevel level;
  TLevelLoadResult result;
  TLevelLoadOptions options;
  options.LoadPicture = false;
  std::string text;
  // A levelZero.xml found in the game's folders comes first. Otherwise the text comes from the
  // host's game files.
  const std::optional<std::filesystem::path> own = flow.Game.Folders.FindFile(kLevelZero);
  const bool read = own ? LoadLevel(*own, nullptr, flow.Game.Geometry, options, level, result)
                        : flow.Host.ReadGameFile(kLevelZero, text) &&
                              LoadLevelFromText(text, kLevelZero, flow.Game.Geometry, options, level, result);
  if (!read) {
    // With no parser reason, the file is taken as absent.
    error = result.Error.empty() ? std::string(kLevelZero) + " is missing" : result.Error;
    return false;
  }
  TLevelPack saved;
  return SaveLevelInPack(PacksFolder(flow), pack, kLevelZeroName, level, flow.Game.Geometry.FishkaTypes, nullptr,
                         saved, error);
}

void SaveProperties(TScreenFlow& flow) {
  const std::string name = Trimmed(Caption(flow, "WLevelPackProperties_EName"));
  const std::string author = Trimmed(Caption(flow, "WLevelPackProperties_EAuthor"));
  if (name.empty()) return;  // nothing to save under; the dialog stays
  const std::filesystem::path folder = PacksFolder(flow);
  // An empty value means the dialog was opened for a new pack.
  const std::string& old = flow.CustomList.PropertiesOf;
  // Refusals come in order: an unsafe name, then a taken name. Each returns before HideForm, so
  // the dialog stays open for another try.
  if (!IsSafePackName(name)) {
    ShowPackMessage(flow, "WResource_LPackNameRefused", "\"" + name + "\"");
    return;
  }
  if (LevelPackNameTaken(folder, name, old)) {
    ShowPackMessage(flow, "WResource_LPackNameTaken", "\"" + name + "\"");
    return;
  }
  std::string error;
  if (old.empty()) {
    // Stacker is chosen whenever the Classic radio is not read as checked, including when that
    // widget is absent.
    const int32_t type = Checked(flow, "WLevelPackProperties_TFSelectType_RBClassic") ? kPackClassic : kPackStacker;
    if (!CreateLevelPack(folder, name, type, author, TodayDayNumber(), error)) {
      ShowPackMessage(flow, "WResource_LPackNotSaved", error);
      return;
    }
    // The pack becomes current before its first level is added. If adding the level fails, the
    // pack stays current with no level, and the failure only goes to the log. The dialog still
    // closes.
    RememberCurrentLevel(flow, name, "");
    if (AddLevelZero(flow, name, error))
      RememberCurrentLevel(flow, name, kLevelZeroName);
    else
      flow.Game.WriteLog("LevelPacks: the new pack " + name + " has no first level: " + error);
  } else {
    // After a rename, the current level is kept only when the current pack was the renamed one.
    // Otherwise the edited pack becomes current with no level.
    if (!SetLevelPackProperties(folder, old, name, author, TodayDayNumber(), error)) {
      ShowPackMessage(flow, "WResource_LPackNotSaved", error);
      return;
    }
    RememberCurrentLevel(flow, name, CurrentPackName(flow) == old ? CurrentLevelName(flow) : std::string());
  }
  flow.HideForm(kProperties);
  RefreshCustomLevelList(flow);
}

// The level's name in the pack file (the tree shows names cleaned for its text).
std::string LevelNameInPack(const TScreenFlow& flow, const TCustomItem& item) {
  // The name is taken by the item's index in the listed pack. If the pack is not listed or the
  // index is out of range, the tree's name is used.
  for (const TPackListing& p : flow.CustomList.Listing.Packs)
    if (p.Title == item.Pack && item.LevelIndex >= 0 && item.LevelIndex < static_cast<int32_t>(p.Pack.Levels.size()))
      return p.Pack.Levels[static_cast<size_t>(item.LevelIndex)].Name;
  return item.Level;
}

void DeleteChosen(TScreenFlow& flow, bool level) {
  // The item is copied before the form is hidden and ToDelete is reset, so the delete still knows
  // its target.
  const TCustomItem item = flow.CustomList.ToDelete;
  flow.HideForm(level ? "WDeleteLevel" : "WDeleteLevelPack");
  // If the question and the item disagree, nothing is deleted and ToDelete is left as it was.
  if (!item.Valid || item.IsLevel != level) return;
  std::string error;
  TLevelPack pack;
  const bool done = level ? DeleteLevelInPack(PacksFolder(flow), item.Pack, LevelNameInPack(flow, item), pack, error)
                          : DeleteLevelPack(PacksFolder(flow), item.Pack, error);
  // ToDelete is reset after any attempt, whether it worked or failed.
  flow.CustomList.ToDelete = {};
  if (!done) {
    ShowPackMessage(flow, "WResource_LPackNotSaved", error);
    return;
  }
  // Deleting the current pack clears the current pack and level. Deleting a level leaves them as
  // they were.
  if (!level && CurrentPackName(flow) == item.Pack) RememberCurrentLevel(flow, "", "");
  RefreshCustomLevelList(flow);
}

}  // namespace

void OpenPackProperties(TScreenFlow& flow, const std::string& pack) {
  // Without the dialog in the UI, nothing is set and nothing shows.
  if (flow.Game.Ui.GetObjectByName(kProperties) == nullptr) return;
  const TPackListing* listed = nullptr;
  // The loop does not stop early, so the last pack with that title is the one used.
  for (const TPackListing& p : flow.CustomList.Listing.Packs)
    if (p.Title == pack) listed = &p;
  // An existing pack must be listed and undamaged; otherwise the call returns silently.
  if (!pack.empty() && (listed == nullptr || listed->Damaged)) return;
  // SaveProperties reads this to choose between creating a pack and changing this one.
  flow.CustomList.PropertiesOf = pack;
  const bool isNew = pack.empty();
  flow.SetWidget("WLevelPackProperties_EName", "Caption", pack);
  flow.SetWidget("WLevelPackProperties_EAuthor", "Caption", isNew ? flow.Game.Game.Player.Name : listed->Pack.Author);
  flow.SetWidget("WLevelPackProperties_LDateValue", "Caption",
                 DayNumberText(isNew ? TodayDayNumber() : listed->Pack.Date));
  // Only a new pack's type can be chosen. An existing pack shows its type as a label.
  flow.SetWidget("WLevelPackProperties_TFSelectType", "Visible", isNew ? "True" : "False");
  flow.SetWidget("WLevelPackProperties_TFViewType", "Visible", isNew ? "False" : "True");
  flow.SetWidget("WLevelPackProperties_LTitleNew", "Visible", isNew ? "True" : "False");
  flow.SetWidget("WLevelPackProperties_LTitleEdit", "Visible", isNew ? "False" : "True");
  if (isNew) {
    // Options.Rezim equal to 2 preselects Stacker for a new pack.
    const bool stacker = flow.Game.Options.Rezim == 2;
    flow.SetWidget("WLevelPackProperties_TFSelectType_RBClassic", "Checked", stacker ? "False" : "True");
    flow.SetWidget("WLevelPackProperties_TFSelectType_RBStacker", "Checked", stacker ? "True" : "False");
  } else {
    const bool stacker = listed->Pack.Type == kPackStacker;
    flow.SetWidget("WLevelPackProperties_TFViewType_LClassic", "Visible", stacker ? "False" : "True");
    flow.SetWidget("WLevelPackProperties_TFViewType_LStacker", "Visible", stacker ? "True" : "False");
  }
  flow.Game.Ui.ShowModal(kProperties);
}

void RegisterPackDialogHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  // OK and the delete confirmations run inside Guard. Cancel only hides the dialog.
  m.Add("WLevelPackProperties_BOk_MouseUp",
        [&flow] { flow.Guard("WLevelPackProperties_BOk_MouseUp", [&] { SaveProperties(flow); }); });
  m.Add("WLevelPackProperties_BCancel_MouseUp", [&flow] { flow.HideForm(kProperties); });
  m.Add("WDeleteLevelPack_BOk_MouseUp",
        [&flow] { flow.Guard("WDeleteLevelPack_BOk_MouseUp", [&] { DeleteChosen(flow, false); }); });
  m.Add("WDeleteLevel_BOk_MouseUp", [&flow] { flow.Guard("WDeleteLevel_BOk_MouseUp", [&] { DeleteChosen(flow, true); }); });
}

}  // namespace zv
