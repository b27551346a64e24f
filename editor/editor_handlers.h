// The level editor's handlers, entered in the interface engine's table by dialog.
#pragma once

namespace zv {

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
