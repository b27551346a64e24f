// The level editor's handlers, entered in the interface engine's table by dialog.
#pragma once

#include <string>

#include "ui/engine/host_methods.h"

namespace zv {

// The buttons the Classic editor ("WEditor") and the Stacker editor ("WEditorStack") share
// run one handler: enters it under both forms' names ("BSave_MouseUp" → "WEditor_BSave_MouseUp"
// and "WEditorStack_BSave_MouseUp").
inline void AddToEditors(THostMethods& methods, const std::string& handler, const THostMethods::Handler& run) {
  methods.Add("WEditor_" + handler, run);
  methods.Add("WEditorStack_" + handler, run);
}

class TLevelEditor;

// "WEditor" tools: brushes, regions, paint mode, clear, flat, undo, redo (editor_tools.cpp).
void RegisterToolHandlers(TLevelEditor& editor);
// "WEditorMenu", "WEditorSaveLevel", "WEditorLoadLevel", "WEditorReplaceLevel",
// "WEditorQuit", the save and quit buttons (editor_files.cpp).
void RegisterFileHandlers(TLevelEditor& editor);
// "WEditorParameters" and "WLoadBackGround" (editor_parameters.cpp).
void RegisterParameterHandlers(TLevelEditor& editor);
// The test play, its stop button and the bot's check "WEditorCheck" (editor_play.cpp).
void RegisterPlayHandlers(TLevelEditor& editor);

}  // namespace zv
