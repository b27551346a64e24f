// What the frame composition keeps between frames (TFrameState: the redraw grid, the
// presentation list, the effects manager, the backgrounds to rebuild) and what it is given
// for one frame (TFrameContext: the surfaces, the game record, the play session, the mouse,
// the interface engine's hooks and the layers other subsystems draw in the frame's order).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry_types.h"
#include "game/game_state.h"
#include "render/surf_engine.h"
#include "shell/effects/effects_manager.h"
#include "shell/effects/piece_effects.h"
#include "shell/frame/redraw_grid.h"

namespace zv {

struct TPlaySession;
class TKelFont;

// Names of the frame's work surfaces.
inline constexpr const char* kFrameSurface = "MemorySurface";
inline constexpr const char* kBackgroundSurface = "BackGround";

// The interface engine as the frame sees it. Unset hooks do nothing.
struct TInterfaceHooks {
  // The shown forms draw themselves onto "MemorySurface".
  std::function<void()> DrawForms;
  // Rectangles (right and bottom exclusive) where the forms must be redrawn over a clean
  // background: "BackGround" is copied there first.
  std::function<void(TRects&)> CollectRestoreRects;
  // Rectangles of objects that changed or moved since the last draw: marked.
  std::function<void(TRects&)> CollectChangedRects;
  // Name of the top form, empty when none is shown.
  std::function<std::string()> TopForm;
  // The screen rectangle of a widget (for the between-levels map); false when there is none.
  std::function<bool(const std::string& widget, TRect& rect)> WidgetRect;
};

// Layers that other parts of the game draw in the frame's order. Each draws into
// "MemorySurface" (or "BackGround" where said) and marks what it changes. Unset: nothing.
struct TFrameLayerHooks {
  // Play: the marker effects after the drop-section bar.
  std::function<void()> MarkerEffects;
  // Play: the fire-power cursor effect "FireBig" at the given point.
  std::function<void(TPoint at)> FirePowerCursor;
  // Play background: the red line of Stacker and Classic play (drawn onto "BackGround").
  std::function<void()> RedLine;
  // Level complete (state 9): the completed level's layer.
  std::function<void()> CompletedLevel;
  // Between levels (state 4): the episode map and the episode picture under the mouse.
  std::function<void()> EpisodeMap;
  std::function<void()> EpisodeUnderMouse;
  // Shop (state 5): building its background, its amulets and the amulet on the mouse.
  std::function<void()> BuildShopBackground;
  std::function<void()> ShopAmulets;
  std::function<void()> ShopHeldAmulet;
  // Level editor (state 2), before and after the forms; shape editor (state 7) after them.
  std::function<void()> EditorBeforeForms;
  std::function<void()> EditorAfterForms;
  std::function<void()> ShapeEditor;
  // Modal screens (3 and others) while "WEditorParameters" is on top: the grid preview.
  std::function<void()> EditorGridPreview;
  // The editor background's own parts (grid, Stacker lines and zone lists).
  std::function<void()> EditorBackgroundParts;
};

// A picture of an active bonus, shown over the play screen (filled by the bonus rules).
struct TBonusPicture {
  double X = 0;
  double Y = 0;
  std::string Picture;
  bool Visible = true;
  uint8_t Alpha = 255;
};

// The picture of a vanished piece fading where it stood (Stacker's completed zones), risen
// by RiseBy pixels at the end of its life.
struct TFadingPicture {
  std::string Name;
  std::string Picture;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Start = 0;
  int32_t LifeMs = 1000;
  int32_t RiseBy = 0;
};

struct TFrameState {
  TRects RedrawRects;  // this frame's presentation list (right and bottom exclusive)
  bool WholeScreen = true;  // kept for the game form: the whole screen was marked
  TRedrawGrid Grid;
  std::unique_ptr<TEffectsManager> Effects;
  std::unique_ptr<TPieceEffects> PieceEffects;  // the pieces' gems and smoulders; uses Effects
  TRects InterfaceRects;        // scratch list for the interface engine's rectangles
  int32_t RestoredRects = 0;    // background runs restored this frame (debug overlay)
  bool PlayBackgroundDirty = true;  // rebuild "BackGround" before the next play frame
  bool ShopBackgroundBuilt = false;
  // The level in play, set by the play screen while a level is loaded; not owned.
  TPlaySession* Play = nullptr;
  TFrameLayerHooks Layers;
  std::vector<TBonusPicture> BonusPictures;
  std::vector<TFadingPicture> FadingPictures;
  uint8_t LastGameState = 0xFF;  // to notice entering the shop
};

// One frame's view of the game.
struct TFrameContext {
  TFrameContext(TSurfEngine& surfaces, TFrameState& state, TGame& game)
      : Surfaces(surfaces), State(state), Game(game) {}

  TSurfEngine& Surfaces;
  TFrameState& State;
  TGame& Game;
  TPlaySession* Play = nullptr;  // the level in play, when there is one
  int32_t Now = 0;               // the frame tick
  TPoint Mouse{400, 300};
  TPoint CursorDrawn{400, 300};  // where the cursor was presented last frame
  TInterfaceHooks Interface;
  // The option `DebugMode` is 806: the frame-rate overlay.
  bool DebugOverlay = false;
  int32_t Fps = 0;
  const TKelFont* DebugFont = nullptr;
  int32_t GridTransparency = 0;  // the editor's grid alpha option

  TRedrawGrid& Grid() { return State.Grid; }
  TEffectsManager* Effects() { return State.Effects.get(); }
};

}  // namespace zv
