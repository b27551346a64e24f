// The effects manager: the game's lists of running screen effects (the main list and the
// second list of a completed level's sparkles) with their timing, repetition, removal and
// callbacks; the drawing of an effect's particles onto a surface (pictures, additive
// particles, shaders, text); path effects that carry a picture along a straight line; and
// the eight effects the game keeps loaded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/memory_stream.h"
#include "core/geometry_types.h"
#include "render/surf_engine.h"
#include "shell/effects/screen_effect.h"
#include "shell/frame/redraw_grid.h"

namespace zv {

class TSurfEngine;
class TKelFontEngine;

// The frame's scratch surface for additive particles and shaders.
inline constexpr const char* kAddBufferSurface = "MemoryBuferAdd";
inline constexpr TRect kScreenClip{0, 0, 799, 599};

using TEffectCallback = std::function<void(const std::string& data)>;

// TPartEffect: one running effect on the screen.
struct TPartEffect {
  std::string Name;     // found and deleted by it; often the file name
  std::string Surface;  // picture for every particle instead of the systems' own; the text
                        // of a text effect
  int32_t X = 0;        // screen position of the effect's origin
  int32_t Y = 0;
  std::string Script;   // the morph script of a path effect
  int32_t EndTime = -1;   // removed after this tick; -1 or 0: no end time
  int32_t PauseTime = 0;  // while 1 or more the effect is not ticked
  std::unique_ptr<IScreenEffect> Effect;  // none until the effect library reads effect files
  TRect ClipRect = kScreenClip;
  bool IsText = false;
  std::string FontName;  // font of a text effect, looked up when drawn
  uint8_t Layer = 0;
  int32_t TextColor = -1;  // -1: the particles' own colour
  bool Started = false;
  int32_t StartTime = -1;  // when a not yet started effect starts; -1 or 0: none
  int32_t RepeatDelay = 0;  // 0: removed when it ends; n: started again n ms after its last start
  std::string Data;         // given to the callback
  TEffectCallback OnRemove;  // called with Data after the entry has been removed
};
using TScreenEffects = std::vector<TPartEffect>;

// What CreateKelEffectFromFile is given.
struct TEffectRequest {
  std::string Name;
  TEffectCallback OnRemove;
  std::string Data;
  int32_t RepeatDelay = 0;
  bool Started = true;
  int32_t TextColor = -1;
  std::string FontName;
  uint8_t Layer = 0;
  std::optional<TRect> ClipRect;
  bool IsText = false;
  std::string SurfaceOrText;
  int32_t StartTick = -1;  // -1: the frame tick
  int32_t Y = 0;
  int32_t X = 0;
  std::string FileName;
};

// How DrawKelParticleEffect recolours: a flag other than 0 gives every particle the colour
// and the flag's value as its fade.
struct TEffectTint {
  uint8_t Flag = 0;
  uint32_t Color = 0;
};

// Slots of the eight preloaded effects, in loading order.
enum TGameEffectSlot : int32_t {
  kEffectDrop = 0,
  kEffectDrop2 = 1,
  kEffectDrop3 = 2,
  kEffectSpare = 3,  // created empty
  kEffectPowerToFire = 4,
  kEffectPowerToAir = 5,
  kEffectPowerToWater = 6,
  kEffectPowerToEarth = 7,
  kGameEffectCount = 8,
};

class TEffectsManager {
public:
  TEffectsManager(TSurfEngine& surfaces, TRedrawGrid& grid) : surfaces_(surfaces), grid_(grid) {}

  // Reads an archive entry by name (position 0); false when there is none.
  std::function<bool(const std::string& name, TMemoryStream& out)> ReadEntry;
  // Makes an effect from an effect file; unset until the effect library reads them.
  TScreenEffectLoader Loader;
  // The fonts of text effects. Not owned.
  TKelFontEngine* Fonts = nullptr;
  // The game log ("Can not find file name ..."); unset: nowhere.
  std::function<void(const std::string&)> Log;
  // Ticks the effects other owners keep (pieces, bonuses, the power, the map, the shop);
  // called by TickScreenEffects after the lists.
  std::function<void(int32_t tick)> TickOtherEffects;

  // The tick every drawing and timing compares with; set once per frame.
  int32_t FrameTick = 0;

  TScreenEffects Main;
  TScreenEffects Second;
  std::array<std::unique_ptr<IScreenEffect>, kGameEffectCount> GameEffects;

  // Appends a screen effect read from an effect file. An entry made not started gets the
  // start tick (the frame tick when none is given) as its StartTime and is started by the
  // first tick after it. A file the archive lacks is only logged. Failures raise
  // TKelException with the game's messages; nothing is appended then.
  void CreateKelEffectFromFile(TScreenEffects& list, const TEffectRequest& request);
  // Removes one entry and then calls its callback with its data.
  void DeleteKelScreenEffect(TScreenEffects& list, int32_t index);
  // Remove entries without calling their callbacks.
  void DeleteKelScreenEffectByName(TScreenEffects& list, const std::string& name);
  void DeleteAllScreenEffectByName(TScreenEffects& list, const std::string& name);
  void DeleteAllScreenEffects(TScreenEffects& list);
  static int32_t IndexOfScreenEffect(const TScreenEffects& list, const std::string& name);
  bool IsRunning(const std::string& name) const;

  // Advances both lists: ticks running effects, removes finished ones (their callbacks run
  // after the walk of their list) or schedules them again, starts those whose start time
  // has passed, then the other owners' effects. True when a rain effect was removed, so that
  // the play background must be rebuilt.
  bool TickScreenEffects(int32_t tick);

  // Draws a list's particles onto the destination and marks what they cover.
  void DrawKelScreenEffects(const std::string& dest, const TScreenEffects& list);
  // Draws one effect with its origin at (x, y), keeping fractional positions.
  void DrawKelParticleEffect(const IScreenEffect& effect, const std::string& dest, TEffectTint tint,
                             uint8_t masterAlpha, std::optional<TRect> clip, double y, double x);
  // Draws a picture at fractional coordinates cut to a clip rectangle (inclusive edges).
  void DrawwithClipperInReal(const std::string& picture, const std::string& dest,
                             std::optional<TRect> srcRect, uint8_t fade, uint32_t color,
                             uint8_t alpha, const TRect& clip, int32_t height, int32_t width,
                             double y, double x);
  // The same at whole pixels.
  void DrawwithClipper(const std::string& picture, const std::string& dest,
                       std::optional<TRect> srcRect, uint8_t fade, uint32_t color, uint8_t alpha,
                       const TRect& clip, int32_t height, int32_t width, int32_t y, int32_t x);

  // Appends a started effect, a copy of the template, whose function "FPath" moves it from
  // the start to the target in `timing` seconds, drawing `picture` for its particles.
  void CreateMoveEffect(const std::string& name, const IScreenEffect* templ, int32_t targetY,
                        int32_t targetX, int32_t startY, int32_t startX, double timing,
                        const std::string& picture);
  // Loads the eight preloaded effects.
  void LoadGameEffects();
  // Reads an effect file into an effect that is not started; a file the archive lacks or
  // that cannot be read is logged (the line starting with `logAs`) and gives none.
  std::unique_ptr<IScreenEffect> LoadEffectFile(const std::string& fileName, const std::string& logAs);

  // Entries of that name frozen by a pause (PauseTime 1 or more) go on where they stood:
  // their clocks and end times move on by the time play was paused.
  void ResumeFrozenEffects(const std::string& name, int32_t pausedMs);

private:
  struct TParticleDraw;
  void DrawEffectParticles(const IScreenEffect& effect, const std::string& dest, const TParticleDraw& how);
  void WriteLog(const std::string& line) const;

  TSurfEngine& surfaces_;
  TRedrawGrid& grid_;
  // The whole-position places of one system's particles, drawn as one batch (kept between
  // frames so that drawing allocates nothing).
  std::vector<TSpritePlace> sprites_;
};

// The morph script of a path effect: "Set Linear; Set Timing 0.5; Path (300,-100)
// (120,240); Ending Stop (120,240);".
std::string MoveEffectScript(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY,
                             double timing);

// The rain effects whose end rebuilds the play background.
bool IsRainEffect(const std::string& name);

}  // namespace zv
