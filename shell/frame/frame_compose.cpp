// The game form's side of the frame composition: the work surfaces and the effects manager
// made at start-up, and each frame's context built from the game form's state.
#include "shell/frame/frame_compose.h"

#include <chrono>

#include "shell/frame/frame_background.h"
#include "shell/frame/frame_draw.h"
#include "shell/kel_game_engine.h"
#include "shell/effects/particle_screen_effect.h"
#include "ui/fonts/kel_font.h"
#include "ui/widgets/forms/kel_form.h"

namespace zv {

namespace {

const TKelFont* FirstFont(const TKelFontEngine& fonts) {
  // Returns the first object that is a TKelFont, or none when the engine holds no such font.
  for (const auto& object : fonts.Objects())
    if (const auto* font = dynamic_cast<const TKelFont*>(object.get())) return font;
  return nullptr;
}

}  // namespace

TInterfaceHooks InterfaceHooksFor(TKelInterfaceEngine& ui) {
  TInterfaceHooks hooks;
  // Each hook holds a reference to the interface engine, so the hooks must not outlive it.
  hooks.DrawForms = [&ui] { ui.Draw(); };
  hooks.CollectRestoreRects = [&ui](TRects& list) { ui.CollectAllRects(list); };
  hooks.CollectChangedRects = [&ui](TRects& list) { ui.CollectRedrawRects(list); };
  hooks.TopForm = [&ui] {
    const TKelForm* top = ui.TopModal();
    return top != nullptr ? top->Name() : std::string();
  };
  hooks.WidgetRect = [&ui](const std::string& widget, TRect& rect) {
    rect = WidgetScreenRect(ui, widget);
    // A rectangle of all -1 means no such widget was found.
    return !(rect.Left == -1 && rect.Top == -1 && rect.Right == -1 && rect.Bottom == -1);
  };
  return hooks;
}

TFrameContext FrameContextOf(TKelGameEngine& game) {
  TFrameContext ctx{game.Surfaces, game.Frame, game.Game};
  ctx.Play = game.Frame.Play;
  // The frame tick is cut to 32 bits, the width the effects and the frame work in.
  ctx.Now = static_cast<int32_t>(game.FrameTick);
  ctx.Mouse = game.Mouse;
  ctx.CursorDrawn = game.CursorDrawn;
  ctx.Interface = InterfaceHooksFor(game.Ui);
  ctx.DebugOverlay = game.Options.DebugMode == kDebugModeOn;
  ctx.Fps = game.Fps;
  ctx.DebugFont = FirstFont(game.Fonts);
  ctx.GridTransparency = game.Options.GridTransparency;
  return ctx;
}

void CreateWorkSurfaces(TKelGameEngine& game) {
  TFileFolder* archive = game.Archive.get();
  // Reports failure when the game has no archive. The archive pointer is taken once, as it is now.
  const auto readEntry = [archive](const std::string& name, TMemoryStream& out) {
    return archive != nullptr && archive->ReadEntry(name, out);
  };
  CreateFrameSurfaces(game.Surfaces, readEntry);
  auto effects = std::make_unique<TEffectsManager>(game.Surfaces, game.Frame.Grid);
  effects->ReadEntry = readEntry;
  effects->Fonts = &game.Fonts;
  effects->Log = [&game](const std::string& line) { game.WriteLog(line); };
  // Effects draw their random ranges apart from the game's generator, so that they never
  // change the pieces a seed deals; a seeded run repeats its effects too.
  const uint64_t effectSeed = game.Seed ? 0x9E3779B97F4A7C15ull ^ *game.Seed
                                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  effects->Loader = MakeParticleEffectLoader(effectSeed);
  // The interface's effect widgets are drawn by the same renderer as the screen effects.
  game.Graphic.OnDrawEffect = [manager = effects.get()](const TKelParticleEffect* effect, int32_t x, int32_t y,
                                                        const TRect* clip, uint8_t alpha, uint32_t color,
                                                        uint8_t colorAmount) {
    // The widget's effect is wrapped so that it is drawn as a screen effect would be. It goes
    // straight into the memory surface at the widget's position, taking the widget's clip, alpha
    // and tint.
    TParticleScreenEffect view(const_cast<TKelParticleEffect&>(*effect));
    manager->DrawKelParticleEffect(view, kMemorySurface, {colorAmount, color}, alpha,
                                   clip != nullptr ? std::optional<TRect>(*clip) : std::nullopt, y, x);
  };
  // The pieces' gems and smoulders run on the same clock as the lists.
  game.Frame.PieceEffects = std::make_unique<TPieceEffects>(*effects);
  effects->TickOtherEffects = [&frame = game.Frame](int32_t tick) {
    // Frame.Play is read at each tick, so the piece effects follow the session in play then, and
    // are cleared when there is none.
    if (frame.PieceEffects) frame.PieceEffects->Tick(frame.Play, tick);
  };
  game.Frame.Effects = std::move(effects);
}

void LoadGameEffects(TKelGameEngine& game) {
  if (game.Frame.Effects) game.Frame.Effects->LoadGameEffects();
}

void StartScreenEffect(TKelGameEngine& game, const std::string& effectFile) {
  if (!game.Frame.Effects) return;
  TEffectRequest request;
  request.Name = effectFile;
  request.FileName = effectFile;
  // Gives the manager the current frame tick before the effect is made.
  game.Frame.Effects->FrameTick = static_cast<int32_t>(game.FrameTick);
  game.Frame.Effects->CreateKelEffectFromFile(game.Frame.Effects->Main, request);
}

void TickScreenEffects(TKelGameEngine& game) {
  if (!game.Frame.Effects) return;
  const bool rainEnded = game.Frame.Effects->TickScreenEffects(static_cast<int32_t>(game.FrameTick));
  // A rain ending outside play leaves the background alone; the next play background is built
  // anyway.
  if (rainEnded && game.Game.GameState == kStatePlaying) game.Frame.PlayBackgroundDirty = true;
}

void FillRedrawRect(TKelGameEngine& game, const TRect& rect) {
  game.Frame.Grid.FillRedrawRect(rect);
  // Only the exact whole-screen rectangle sets the whole-screen flag; a rectangle merely as large
  // does not.
  if (rect == kWholeScreenRect) game.Frame.WholeScreen = true;
}

void MakeRedrawRectsFromGrid(TKelGameEngine& game) {
  if (game.Game.GameState == kStatePlaying && game.Frame.Play != nullptr) {
    TFrameContext ctx = FrameContextOf(game);
    // The tray's surroundings are marked before the grid is turned into rectangles; marked later,
    // they would miss this frame.
    MarkTraySurroundings(ctx);
  }
  MakeRedrawRectsFromGrid(game.Frame);
}

void DrawMemorySurface(TKelGameEngine& game) {
  TFrameContext ctx = FrameContextOf(game);
  DrawMemorySurface(ctx, [&game](const std::string& line) { game.WriteLog(line); });
}

void ClearRedrawRects(TKelGameEngine& game) {
  game.Frame.RedrawRects.clear();
  game.Frame.InterfaceRects.clear();
  game.Frame.WholeScreen = false;
}

void RebuildPlayBackground(TKelGameEngine& game) {
  // Besides setting the flag, marks the whole screen, since the new background may differ
  // anywhere.
  game.Frame.PlayBackgroundDirty = true;
  game.Frame.Grid.MarkWholeScreen();
}

}  // namespace zv
