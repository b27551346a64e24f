// The screens of the level packs: the custom-level list "WLoadCustom" (game state 6) with its
// tree, playing a pack's level from it, the pack properties "WLevelPackProperties", the
// questions "WDeleteLevelPack" and "WDeleteLevel", and the music list "WLoadMusic" of the
// level editor's parameters.
//
// For the level editor:
// - ShowCustomLevelList(flow) brings the list up over the title, rebuilt from the folder
//   (leaving the editor ends with it).
// - CurrentPackName(flow) / CurrentLevelName(flow) name the pack and level the list has
//   current; the editor saves into CurrentPackName through game/packs/level_pack_store.h and
//   then calls RememberCurrentLevel(flow, pack, level).
// - The list's edit button opens a pack's level through TScreenFlow::EditLevel (set by the
//   level editor); without it the button is not offered for levels.
// - "WEditorParameters_BSelect" opens "WLoadMusic" (FillMusicList) on the music shown in
//   "WEditorParameters_LMusicValue"; its OK puts the chosen title there; MusicFileOfTitle turns
//   it back into the file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game/packs/level_pack_store.h"
#include "shell/packs/custom_list.h"

namespace zv {

class TScreenFlow;

// The preview surface of the level selected in the list (built from the pack's level).
inline constexpr const char* kCustomPreviewSurface = "previewfragCustom.png";

struct TCustomListState {
  TPackFolderListing Listing;  // the packs as the list was last built
  TSingleFiles Files;          // the debug mode's single files, as last listed
  bool SingleFiles = false;    // the list shows single files (debug mode, F2)
  bool Built = false;
  // The properties dialog is open for this pack ("" for a new pack).
  std::string PropertiesOf;
  // The item the delete question is about.
  TCustomItem ToDelete;
};

void RegisterCustomListHandlers(TScreenFlow& flow);
void RegisterPackDialogHandlers(TScreenFlow& flow);
void RegisterMusicChoiceHandlers(TScreenFlow& flow);

// The packs folder of the user folder.
std::filesystem::path PacksFolder(const TScreenFlow& flow);
// The debug mode's single-files folder: the user folder's `GameFolderDir` (the user folder
// itself when that is empty or leaves it).
std::filesystem::path SingleFilesFolder(const TScreenFlow& flow);

// Builds the list from the folder (packs, or the single files) and shows "WLoadCustom" on top,
// game state 6. Damaged packs are named in the log.
void ShowCustomLevelList(TScreenFlow& flow);
// Builds the list again in place (after a change), keeping the current pack and level.
void RefreshCustomLevelList(TScreenFlow& flow);

const std::string& CurrentPackName(const TScreenFlow& flow);
const std::string& CurrentLevelName(const TScreenFlow& flow);
void RememberCurrentLevel(TScreenFlow& flow, const std::string& pack, const std::string& level);
// After a won level of a pack: the pack's next level becomes current (the last stays).
void RememberNextLevel(TScreenFlow& flow);

// Opens "WLevelPackProperties" for the pack of that name, or for a new pack ("").
void OpenPackProperties(TScreenFlow& flow, const std::string& pack);
// Plays the selected item of the list: a level, or a pack's first level. False with the
// message shown when it cannot be played.
bool PlayCustomItem(TScreenFlow& flow, const TCustomItem& item);

// A message over the screen ("WMessage"): the language's text of the resource label `what`
// ("WResource_L..."), then the reason; both also go into the log.
void ShowPackMessage(TScreenFlow& flow, const std::string& what, const std::string& reason);

// ---- Music (music_choice.cpp) -----------------------------------------------------------

// The titles and files of "musics.xml" (read from the game files).
struct TMusicChoice {
  std::string File;
  std::string Title;
};
// Reads the first element "Musics" of the text: its children's "File" and "Title". Children
// without both are skipped. False (and nothing) when the text is no XML document.
bool ReadMusicsText(std::string_view text, std::vector<TMusicChoice>& out, std::string& error);
std::vector<TMusicChoice> LoadMusics(TScreenFlow& flow);
// The first music of that file or title; "" when none (or no "musics.xml").
std::string MusicTitleOfFile(const std::vector<TMusicChoice>& musics, std::string_view file);
std::string MusicFileOfTitle(const std::vector<TMusicChoice>& musics, std::string_view title);
void FillMusicList(TScreenFlow& flow, const std::string& currentFile);

}  // namespace zv
