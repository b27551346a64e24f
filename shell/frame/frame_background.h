// The backgrounds of the frame: the fixed work surfaces, the play background (panel, drop
// section, elements, the level's picture, its cells with their halos, the placed pieces)
// and the level editor's background, and the level's cells as each screen shows them.
#pragma once

#include <functional>
#include <string>

#include "core/files/memory_stream.h"
#include "shell/frame/frame_state.h"

namespace zv {

// The work surfaces: "MemorySurface", "BackGround" and "MemoryBuferAdd" (800 x 600),
// "Sqr0" (29 x 29), "SqrSelect" (35 x 35, filled with 255), "SqrSelect2" (35 x 35, 100),
// "SmallBack0" (178 x 125, 220). Existing ones are kept. With an archive reader, also the
// pictures "KelUnicode.png", "EditorEraser.png" and "SqrFrag1.png".."SqrFrag4.png".
void CreateFrameSurfaces(TSurfEngine& surfaces,
                         const std::function<bool(const std::string&, TMemoryStream&)>& readEntry = {});

// Prepares "BackGround" for play; marks the whole screen.
void BuildPlayBackground(TFrameContext& ctx);
// Prepares "BackGround" for the level editor; marks the whole screen. showCells: the editor
// shows the level's cells in Classic mode.
void BuildEditorBackground(TFrameContext& ctx, bool showCells);

// The level's background picture centred in the board area (713 x 505) at the board origin
// plus the level's offsets; a larger picture gives its centre part.
void DrawLevelPicture(TFrameContext& ctx, const std::string& dest);
// The level's cells as the current game state shows them (title and lists: region pictures;
// play: halos and frags in Classic, the resting zones in Stacker; bonus levels: the first
// region's picture; the editor: region pictures or the Stacker zones).
void DrawLevelCells(TFrameContext& ctx, const std::string& dest);

}  // namespace zv
