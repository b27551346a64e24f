// "WLoadCustom": the list of packs and their levels (or, in the debug mode, of single level
// files), the labels and preview of what is selected, moving levels in their pack, and the
// way back to the title.
#include "game/levels/level_text.h"
#include "shell/board/level_preview.h"
#include "shell/kel_game_engine.h"
#include "shell/packs/packs_screens.h"
#include "shell/screens/screens.h"
#include "shell/startup/game_folders.h"
#include "ui/widgets/lists/kel_tree.h"

namespace zv {

namespace {

constexpr const char* kTree = "WLoadCustom_TCustom";

TKelTree* Tree(TScreenFlow& flow) { return flow.Game.Ui.GetObjectAs<TKelTree>(kTree); }

// Texts come from captions of named labels in the UI. The fallback covers both a missing label and
// an empty caption.
std::string Resource(TScreenFlow& flow, const std::string& label, const std::string& fallback) {
  std::string text;
  if (flow.Game.Ui.GetObjectByName(label) != nullptr) text = flow.Game.Ui.GetObjectValue(label, "Caption").AsText();
  return text.empty() ? fallback : text;
}

std::string TypeText(TScreenFlow& flow, int32_t type) {
  return type == kPackStacker ? Resource(flow, "WResource_LStacker", "Stacker")
                              : Resource(flow, "WResource_LClassic", "Classic");
}

// This is a linear search for the first pack with that title in the listing from the last
// BuildList, so it stays stale until the list is rebuilt.
const TPackListing* ListedPack(const TScreenFlow& flow, const std::string& title) {
  for (const TPackListing& p : flow.CustomList.Listing.Packs)
    if (p.Title == title) return &p;
  return nullptr;
}

// The preview of a level of the list, drawn from its pack (or file) on the spot.
bool BuildPreviewOf(TScreenFlow& flow, const TCustomItem& item) {
  TLevel level;
  TLevelLoadResult result;
  TLevelLoadOptions options;
  // The level's own picture is not loaded; the preview draws only the board.
  options.LoadPicture = false;
  // The loader reads the level in the mode of its pack's type.
  options.LevelMode = item.Type == kPackStacker ? kModeStacker : kModeClassic;
  // A single file is read from the files folder by its file name. A pack level is read by pack
  // title and level name.
  const bool read = flow.CustomList.SingleFiles
                        ? LoadLevel(SingleFilesFolder(flow) / item.Level, nullptr, flow.Game.Geometry, options, level,
                                    result)
                        : LoadLevelOfPack(PacksFolder(flow), item.Pack, item.Level, flow.Game.Geometry, options, level,
                                          result);
  if (!read) {
    // The log line has the same form that PrepareLevelPreview writes when a level cannot be read.
    flow.Game.WriteLog("Error CreatePreview: " + result.Error);
    return false;
  }
  // The frag pictures are loaded before the preview is built from them.
  LoadFragPictures(flow.Game);
  // There are no pieces, so this is the empty-level preview. The same surface is rebuilt on each
  // selection.
  return BuildLevelPreview(flow.Game.Surfaces, flow.Game.Geometry, level, nullptr, kCustomPreviewSurface);
}

// The labels and the preview follow the item: type, author, date of its pack; the preview of
// a level; for a damaged pack the reason instead of a preview.
void ShowItem(TScreenFlow& flow, const TCustomItem& item) {
  // A damaged pack shows no type, but it still shows its author and date.
  flow.SetWidget("WLoadCustom_LTypeValue", "Caption", item.Valid && !item.Damaged ? TypeText(flow, item.Type) : "");
  flow.SetWidget("WLoadCustom_LAuthorValue", "Caption", item.Valid ? item.Author : "");
  flow.SetWidget("WLoadCustom_LDateValue", "Caption", item.Valid ? DayNumberText(item.Date) : "");
  // A preview is built only for a valid level item. If the level cannot be read, the picture is
  // hidden rather than left stale.
  const bool preview = item.Valid && item.IsLevel && BuildPreviewOf(flow, item);
  // All three mouse states get the same picture, so the preview does not change under the pointer.
  for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
    flow.SetWidget("WLoadCustom_LSmallBack", property, preview ? kCustomPreviewSurface : "");
  flow.SetWidget("WLoadCustom_LSmallBack", "Visible", preview ? "True" : "False");
  std::string damaged;
  // The reason comes from the listing's Error. It stays empty when the pack is no longer listed.
  if (item.Damaged)
    if (const TPackListing* p = ListedPack(flow, item.Pack)) damaged = p->Error;
  flow.SetWidget("WLoadCustom_LDamaged", "Visible", item.Damaged ? "True" : "False");
  flow.SetWidget("WLoadCustom_LDamagedWhy", "Caption", damaged);
  flow.SetWidget("WLoadCustom_LDamagedWhy", "Visible", item.Damaged ? "True" : "False");
  // What can be done with it: play a level or a pack with levels; edit and delete what is
  // there; move levels of packs.
  const TPackListing* pack = item.Valid && !flow.CustomList.SingleFiles ? ListedPack(flow, item.Pack) : nullptr;
  // A pack item can be played only when it holds at least one level.
  const bool playable = item.Valid && !item.Damaged && (item.IsLevel || (pack && !pack->Pack.Levels.empty()));
  flow.SetWidget("WLoadCustom_BPlay", "Visible", playable ? "True" : "False");
  // A pack with no levels yet offers its first one in the editor where Play would be.
  const bool firstLevel = item.Valid && !item.Damaged && !item.IsLevel && pack && pack->Pack.Levels.empty() &&
                          static_cast<bool>(flow.EditLevel);
  flow.SetWidget("WLoadCustom_BAddLevel", "Visible", firstLevel ? "True" : "False");
  flow.SetWidget("WLoadCustom_BDelete", "Visible",
                 item.Valid && !flow.CustomList.SingleFiles ? "True" : "False");
  const bool editLevel = item.IsLevel && !flow.CustomList.SingleFiles && static_cast<bool>(flow.EditLevel);
  // Edit opens a level in the editor, or opens a pack item's properties.
  flow.SetWidget("WLoadCustom_BEdit", "Visible",
                 item.Valid && !item.Damaged && (editLevel || (!item.IsLevel && pack)) ? "True" : "False");
  const bool movable = item.IsLevel && pack != nullptr;
  // For a pack of three levels, index 0 shows only Down, index 2 shows only Up, and index 1 shows
  // both.
  flow.SetWidget("WLoadCustom_BShiftUp", "Visible", movable && item.LevelIndex > 0 ? "True" : "False");
  flow.SetWidget("WLoadCustom_BShiftDown", "Visible",
                 movable && item.LevelIndex + 1 < static_cast<int32_t>(pack->Pack.Levels.size()) ? "True" : "False");
  flow.SetWidget("WLoadCustom_BNew", "Visible", flow.CustomList.SingleFiles ? "False" : "True");
  // The empty note shows when nothing is selected, for example when the tree has no items.
  flow.SetWidget("WLoadCustom_LEmpty", "Visible", !item.Valid ? "True" : "False");
}

// This returns a reference into the options, so the debug mode and the normal mode keep separate
// remembered packs and levels.
std::string& RememberedPack(TScreenFlow& flow) {
  return flow.CustomList.SingleFiles ? flow.Game.Options.LoadinLevelPackDebugMode : flow.Game.Options.LoadinLevelPack;
}
std::string& RememberedLevel(TScreenFlow& flow) {
  return flow.CustomList.SingleFiles ? flow.Game.Options.LoadinLevelDebugMode : flow.Game.Options.LoadinLevel;
}

void BuildList(TScreenFlow& flow) {
  TCustomListState& state = flow.CustomList;
  // Outside the debug mode the single-files list is always switched off.
  if (!flow.Game.Options.Debug()) state.SingleFiles = false;
  TCustomList list;
  if (state.SingleFiles) {
    state.Files = ListSingleLevelFiles(SingleFilesFolder(flow));
    list = BuildSingleFilesTree(state.Files, RememberedPack(flow), RememberedLevel(flow), TodayDayNumber());
  } else {
    const std::filesystem::path folder = PacksFolder(flow);
    std::string error;
    // A folder that cannot be made is only logged, and the listing is still tried.
    if (!EnsureLevelPacksFolder(folder, error)) flow.Game.WriteLog("Error LevelPacks: " + error);
    state.Listing = ListLevelPacks(folder);
    for (const std::string& skipped : state.Listing.Skipped) flow.Game.WriteLog("LevelPacks: left out " + skipped);
    for (const TPackListing& p : state.Listing.Packs)
      if (p.Damaged) flow.Game.WriteLog("LevelPacks: damaged, kept as it is: " + p.Error);
    list = BuildPackTree(state.Listing, RememberedPack(flow), RememberedLevel(flow));
  }
  state.Built = true;
  // The remembered names are replaced by what was actually chosen, so a pack or level that has
  // vanished is not kept.
  RememberedPack(flow) = list.CurrentPack;
  RememberedLevel(flow) = list.CurrentLevel;
  // Rezim becomes 2 for Stacker and 1 for Classic. It is left as it was when nothing is current or
  // the current pack is damaged.
  if (!list.CurrentPack.empty() && !list.CurrentDamaged)
    flow.Game.Options.Rezim = list.CurrentType == kPackStacker ? 2 : 1;
  if (TKelTree* tree = Tree(flow)) {
    tree->SetText(list.TreeText);
    // The labels follow the item the tree reports as selected, not list's Current fields.
    ShowItem(flow, CustomItemOf(tree->GetSelectedItem()));
  }
}

void SelectTreeItem(TScreenFlow& flow) {
  TKelTree* tree = Tree(flow);
  if (tree == nullptr) return;
  const TCustomItem item = CustomItemOf(tree->GetSelectedItem());
  // A click on nothing still refreshes the labels, which clears them, but keeps the remembered
  // pack and level.
  if (item.Valid) {
    RememberedPack(flow) = item.Pack;
    RememberedLevel(flow) = item.IsLevel ? item.Level : std::string();
    if (!item.Damaged) flow.Game.Options.Rezim = item.Type == kPackStacker ? 2 : 1;
  }
  ShowItem(flow, item);
}

// The level's name in the pack file (the tree shows names cleaned for its text).
std::string LevelNameOf(const TScreenFlow& flow, const TCustomItem& item) {
  const TPackListing* p = ListedPack(flow, item.Pack);
  // When the pack is not listed or the index is out of range, the name shown in the tree is used
  // instead.
  if (p == nullptr || item.LevelIndex < 0 || item.LevelIndex >= static_cast<int32_t>(p->Pack.Levels.size()))
    return item.Level;
  return p->Pack.Levels[static_cast<size_t>(item.LevelIndex)].Name;
}

// Moves the selected level one place within its pack, in the file and in the tree.
void ShiftLevel(TScreenFlow& flow, int delta) {
  TKelTree* tree = Tree(flow);
  if (tree == nullptr || flow.CustomList.SingleFiles) return;
  const TCustomItem item = CustomItemOf(tree->GetSelectedItem());
  const TPackListing* listed = ListedPack(flow, item.Pack);
  if (!item.IsLevel || listed == nullptr || item.LevelIndex < 0 ||
      item.LevelIndex >= static_cast<int32_t>(listed->Pack.Levels.size()))
    return;
  TLevelPack pack;
  std::string error;
  // The name comes from the listing, not from the tree, because the tree holds cleaned names. A
  // delta of -1 moves the level up and +1 moves it down.
  if (!MoveLevelInPack(PacksFolder(flow), item.Pack, listed->Pack.Levels[static_cast<size_t>(item.LevelIndex)].Name,
                       delta, pack, error)) {
    // On failure the player sees the message and the tree is left as it was.
    ShowPackMessage(flow, "WResource_LPackNotSaved", error);
    return;
  }
  // The rebuilt list selects the same level at its new place, because its name is still
  // remembered.
  RefreshCustomLevelList(flow);
}

}  // namespace

// Packs live under the user folder.
std::filesystem::path PacksFolder(const TScreenFlow& flow) { return LevelPacksFolder(flow.Game.Folders.User); }

std::filesystem::path SingleFilesFolder(const TScreenFlow& flow) {
  const std::string& dir = flow.Game.Options.GameFolderDir;
  // GameFolderDir is used only when SafeRelativePath accepts it. Otherwise, and when it is empty,
  // the user folder itself is used.
  if (!dir.empty())
    if (const auto relative = SafeRelativePath(dir)) return flow.Game.Folders.User / *relative;
  return flow.Game.Folders.User;
}

void ShowCustomLevelList(TScreenFlow& flow) {
  // Nothing happens when the UI has no such form.
  if (flow.Game.Ui.GetObjectByName("WLoadCustom") == nullptr) return;
  flow.Game.Game.GameState = kStateCustomLevelList;
  // The form is shown only when it is not already up, so showing it again just rebuilds the list.
  if (!flow.FormShown("WLoadCustom")) flow.Game.Ui.ShowModal("WLoadCustom");
  BuildList(flow);
}

void RefreshCustomLevelList(TScreenFlow& flow) { BuildList(flow); }

// These read the same option fields that RememberedPack and RememberedLevel write, only without
// the write access.
const std::string& CurrentPackName(const TScreenFlow& flow) {
  return flow.CustomList.SingleFiles ? flow.Game.Options.LoadinLevelPackDebugMode : flow.Game.Options.LoadinLevelPack;
}
const std::string& CurrentLevelName(const TScreenFlow& flow) {
  return flow.CustomList.SingleFiles ? flow.Game.Options.LoadinLevelDebugMode : flow.Game.Options.LoadinLevel;
}
void RememberCurrentLevel(TScreenFlow& flow, const std::string& pack, const std::string& level) {
  RememberedPack(flow) = pack;
  RememberedLevel(flow) = level;
}

// The level after the current one, found by name, becomes remembered. With levels [a, b, c],
// current b gives c. Current c, or a name that is not found, leaves it unchanged.
void RememberNextLevel(TScreenFlow& flow) {
  if (flow.CustomList.SingleFiles) return;
  const TPackListing* pack = ListedPack(flow, CurrentPackName(flow));
  if (pack == nullptr) return;
  const std::vector<TLevelInLevelPack>& levels = pack->Pack.Levels;
  for (size_t i = 0; i + 1 < levels.size(); ++i)
    if (levels[i].Name == CurrentLevelName(flow)) {
      RememberedLevel(flow) = levels[i + 1].Name;
      return;
    }
}

namespace {

// The reason as the player reads it: without the operation in brackets and the folders before
// the file's name (the log keeps them).
std::string ReasonForScreen(std::string reason) {
  // Each leading "[...] " is stripped. A '[' without a closing "] " stops the loop.
  while (!reason.empty() && reason.front() == '[') {
    const size_t close = reason.find("] ");
    if (close == std::string::npos) break;
    reason.erase(0, close + 2);
  }
  const size_t colon = reason.find(": ");
  // The path before the first ": " is cut: "[write] packs/x/My.xml: no space" becomes "My.xml: no
  // space". Without ": ", rfind searches the whole text.
  const size_t slash = reason.rfind('/', colon);
  if (slash != std::string::npos) reason.erase(0, slash + 1);
  return reason;
}

}  // namespace

void ShowPackMessage(TScreenFlow& flow, const std::string& what, const std::string& reason) {
  const std::string text = Resource(flow, what, "");
  // The log gets the label name when its text is empty, followed by the full reason.
  flow.Game.WriteLog("LevelPacks: " + (text.empty() ? what : text) + " " + reason);
  const std::string shown = ReasonForScreen(reason);
  // Without a message form, the player is told through TellPlayer instead.
  if (flow.Game.Ui.GetObjectByName("WMessage") == nullptr) {
    flow.Game.TellPlayer(text + " " + shown);
    return;
  }
  // With no reason left, the resource text is shown alone.
  flow.SetWidget("WMessage_LText", "Caption", shown.empty() ? text : text + " " + shown);
  flow.Game.Ui.ShowModal("WMessage");
}

void RegisterCustomListHandlers(TScreenFlow& flow) {
  // The handlers capture flow by reference, so flow must outlive the UI's host methods. Each one
  // runs under Guard with its own name.
  THostMethods& m = flow.Game.Ui.HostMethods;
  // The selection and labels follow the mouse press on the tree.
  m.Add("WLoadCustom_TCustom_MouseDown", [&flow] { flow.Guard("WLoadCustom_TCustom_MouseDown", [&] { SelectTreeItem(flow); }); });
  m.Add("WLoadCustom_BShiftUp_MouseUp", [&flow] { flow.Guard("WLoadCustom_BShiftUp_MouseUp", [&] { ShiftLevel(flow, -1); }); });
  m.Add("WLoadCustom_BShiftDown_MouseUp",
        [&flow] { flow.Guard("WLoadCustom_BShiftDown_MouseUp", [&] { ShiftLevel(flow, 1); }); });
  m.Add("WLoadCustom_BCancel_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BCancel_MouseUp", [&] {
      flow.HideForm("WLoadCustom");
      flow.ShowTitle();
    });
  });
  m.Add("WLoadCustom_BExitToMainMenu_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BExitToMainMenu_MouseUp", [&] {
      // Leaving to the main menu empties the tree first, while Cancel keeps it as it is.
      if (TKelTree* tree = Tree(flow)) tree->SetText("<Items/>");
      flow.HideForm("WLoadCustom");
      flow.ShowTitle();
    });
  });
  m.Add("WLoadCustom_BEdit_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BEdit_MouseUp", [&] {
      TKelTree* tree = Tree(flow);
      const TCustomItem item = CustomItemOf(tree ? tree->GetSelectedItem() : nullptr);
      // Damaged packs and invalid items can be neither edited nor opened.
      if (!item.Valid || item.Damaged) return;
      if (item.IsLevel) {
        // A level opens in the editor under its name in the pack file.
        if (flow.EditLevel && !flow.CustomList.SingleFiles) flow.EditLevel(item.Pack, LevelNameOf(flow, item));
        return;
      }
      OpenPackProperties(flow, item.Pack);
    });
  });
  m.Add("WLoadCustom_BAddLevel_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BAddLevel_MouseUp", [&] {
      TKelTree* tree = Tree(flow);
      const TCustomItem item = CustomItemOf(tree ? tree->GetSelectedItem() : nullptr);
      // Adding a level is offered only on a pack item, and it opens the editor with an empty level
      // name.
      if (item.Valid && !item.Damaged && !item.IsLevel && flow.EditLevel && !flow.CustomList.SingleFiles)
        flow.EditLevel(item.Pack, "");
    });
  });
  m.Add("WLoadCustom_BPlay_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BPlay_MouseUp", [&] {
      TKelTree* tree = Tree(flow);
      // The item is passed even when it is invalid; PlayCustomItem decides what to do with it.
      PlayCustomItem(flow, CustomItemOf(tree ? tree->GetSelectedItem() : nullptr));
    });
  });
  m.Add("WLoadCustom_BDelete_MouseUp", [&flow] {
    flow.Guard("WLoadCustom_BDelete_MouseUp", [&] {
      TKelTree* tree = Tree(flow);
      const TCustomItem item = CustomItemOf(tree ? tree->GetSelectedItem() : nullptr);
      if (!item.Valid || flow.CustomList.SingleFiles) return;
      // The item is kept for the confirmation form to act on, and the form to show depends on
      // whether it is a level or a pack.
      flow.CustomList.ToDelete = item;
      const char* form = item.IsLevel ? "WDeleteLevel" : "WDeleteLevelPack";
      flow.SetWidget(std::string(form) + "_LName", "Caption", item.IsLevel ? item.Level : item.Pack);
      flow.Game.Ui.ShowModal(form);
    });
  });
  m.Add("WLoadCustom_BNew_MouseUp", [&flow] {
    // An empty title opens the pack properties for a new pack.
    flow.Guard("WLoadCustom_BNew_MouseUp", [&] { OpenPackProperties(flow, ""); });
  });
}

}  // namespace zv
