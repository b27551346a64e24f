// zorvane-tool effect FILE [--frames N] [--out DIR]: reads an effect file as the game does,
// prints its libraries, systems and lifetime, and renders its first frames through the
// game's effects manager into numbered PNG files, so that an author sees an effect without
// starting the game.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_save.h"
#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "fx/piecewise_func.h"
#include "render/picture_codec.h"
#include "render/pixel_format.h"
#include "render/surf_engine.h"
#include "shell/effects/effects_manager.h"
#include "shell/effects/particle_screen_effect.h"
#include "shell/frame/redraw_grid.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

namespace {

namespace fs = std::filesystem;

// This is the manager's clock when the effect is created, and every frame's time is counted from
// it.
constexpr int32_t kStartTick = 1000;
// One game frame lasts 16 ms, about 60 a second. The frame loop never advances the effect by more
// than this in a single tick, except for the last tick before a frame.
constexpr int32_t kFrameMs = 16;
constexpr uint32_t kBoardColour = 0x2E1012;  // the night board, as the background of frames

// Names the function's type by trying each known class in turn. Any other type is reported as
// constant.
const char* FuncKind(const TKelMorphFunc& f) {
  if (dynamic_cast<const TKelPiecewiseFunc*>(&f)) return "piecewise";
  if (dynamic_cast<const TKelPeriodicFunc*>(&f)) return "periodic";
  if (dynamic_cast<const TKelParabolicFunc*>(&f)) return "parabolic";
  return "constant";
}

// Entries that come back null from the effect's tables are skipped. A particle parameter is listed
// only when it is bound to a morph, that is, when its index is at least 0.
void Describe(const TKelParticleEffect& e, std::ostream& out) {
  out << "effect " << e.Name() << ": lifetime "
      << (e.LifetimeSet ? std::to_string(e.Lifetime) + " ms" : std::string("none"));
  if (e.MinParticlesSet) out << ", ends at " << e.MinParticles << " particles or fewer";
  if (!e.LifetimeSet && !e.MinParticlesSet) out << " (runs until the game deletes it)";
  out << "\nfunctions " << e.Functions.Count() << ":\n";
  for (int32_t i = 0; i < e.Functions.Count(); ++i)
    if (const TKelMorphFunc* f = e.Functions.Func(i)) {
      out << "  " << f->Name() << " " << FuncKind(*f) << " dim " << f->Dim;
      if (const auto* path = dynamic_cast<const TKelPiecewiseFunc*>(f))
        out << ", " << path->Path->Knots.size() << " knots, " << path->Path->TotalDuration << " ms";
      out << "\n";
    }
  out << "morphs " << e.Morphs.Count() << ":\n";
  for (int32_t i = 0; i < e.Morphs.Count(); ++i)
    if (const TKelMorph* m = e.Morphs.Morph(i)) {
      out << "  " << m->Name() << " dim " << m->Dim << ":";
      for (const TMorphFuncRef& ref : m->Funcs) out << " " << ref.Func->Name() << (ref.Owned ? "(own)" : "");
      out << "\n";
    }
  out << "particles " << e.Templates.Count() << ":\n";
  for (int32_t i = 0; i < e.Templates.Count(); ++i)
    if (const TKelParticleTemplate* t = e.Templates.Template(i)) {
      out << "  " << t->Name() << ":";
      for (const TKelParticleParamType& p : t->Params)
        if (p.Morph >= 0) out << " " << p.Name << "=" << e.Morphs.Morph(p.Morph)->Name() << (p.ClonedMorph ? "(cloned)" : "");
      out << "\n";
    }
  out << "systems " << e.Systems.Count() << ":\n";
  for (int32_t i = 0; i < e.Systems.Count(); ++i)
    if (const TKelParticleSystem* s = e.Systems.System(i)) {
      out << "  " << s->Name() << " of " << (s->Template ? s->Template->Name() : "?") << ": picture "
          << (s->Resource.empty() ? "(the caller's)" : s->Resource) << ", mode " << s->OutputMode << ", "
          << s->InitParticles << " at start";
      if (s->ThrowInterval > 0) out << ", " << s->ParticlesPerThrow << " every " << s->ThrowInterval << " ms";
      if (s->EmissionInterval > 0) out << " in emissions of " << s->ThrowsPerEmission << " throws, " << s->EmissionInterval << " ms apart";
      if (s->MaxLifetime > 0) out << ", each lives " << s->MaxLifetime << " ms";
      out << "\n";
    }
}

// Accepts only a whole decimal number that fits in int32. Both "12x" and "99999999999" return
// false. In RunEffect a false return makes the option fall through and be reported as unexpected.
bool ParseInt(const std::string& text, int32_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The build's content folder beside the tool, where the particle pictures are.
fs::path DefaultPictures() {
  std::error_code ec;
  // /proc/self/exe gives the running program's path on Linux. When it cannot be read, an empty
  // path comes back, and each picture is then looked up relative to the current folder.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (const fs::path& folder : {exe.parent_path().parent_path() / "content", exe.parent_path() / "content"})
      if (fs::exists(folder / "PartGlow16.png", ec)) return folder;
  return {};
}

// Reads the frame surface back one pixel at a time into RGB triples and writes them as a PNG.
// Returns false without setting a message when the surface does not exist.
bool SaveFrame(const TSurfEngine& surfaces, const fs::path& file, std::string& error) {
  const TSurface* s = surfaces.FindSurface("MemorySurface");
  if (s == nullptr) return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(s->Width) * s->Height * 3);
  for (int y = 0; y < s->Height; ++y)
    for (int x = 0; x < s->Width; ++x) {
      const TPixelColor c = surfaces.GetPixel(*s, x, y);
      rgb.insert(rgb.end(), {c.Red, c.Green, c.Blue});
    }
  std::vector<uint8_t> png;
  if (!EncodePngRgb(s->Width, s->Height, rgb, png, &error)) return false;
  return SaveFileAtomically(file, std::span<const uint8_t>(png), &error);
}

}  // namespace

int RunEffect(const Args& args, std::ostream& out, std::ostream& err) {
  std::string file, outDir;
  // By default it writes 10 frames 100 ms apart, with the effect placed at 400,300, the centre of
  // the 800x600 frame.
  int32_t frames = 10, step = 100, atX = 400, atY = 300;
  fs::path pictures = DefaultPictures();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    // If an option's value fails to parse or is out of range (frames 1..1000, step at least 1), no
    // branch takes it. It then reaches the last branch and is reported as unexpected.
    if (a == "--frames" && hasValue && ParseInt(args[i + 1], frames) && frames >= 1 && frames <= 1000) ++i;
    else if (a == "--step" && hasValue && ParseInt(args[i + 1], step) && step >= 1) ++i;
    else if (a == "--out" && hasValue) outDir = args[++i];
    else if (a == "--pictures" && hasValue) pictures = args[++i];
    else if (a == "--at" && hasValue) {
      const std::string v = args[++i];
      const size_t comma = v.find(',');
      if (comma == std::string::npos || !ParseInt(v.substr(0, comma), atX) || !ParseInt(v.substr(comma + 1), atY)) {
        err << "effect: --at wants X,Y, not \"" << v << "\"\n";
        return 1;
      }
    } else if (file.empty() && !a.starts_with("--")) file = a;
    else {
      err << "effect: unexpected \"" << a << "\" (usage: effect FILE [--frames N] [--out DIR])\n";
      return 1;
    }
  }
  if (file.empty()) {
    err << "effect: which effect file?\n";
    return 1;
  }
  std::string bytes, error;
  if (!ReadWholeFile(file, bytes, &error)) {
    err << "effect: " << error << "\n";
    return 1;
  }
  const std::string entry = fs::path(file).filename().string();
  // The same loader reads the effect here for the description and later inside the manager for
  // drawing.
  const TScreenEffectLoader loader = MakeParticleEffectLoader(1);
  std::unique_ptr<IScreenEffect> effect;
  try {
    effect = loader(TMemoryStream(std::string_view(bytes)), entry);
  } catch (const std::exception& e) {
    err << "effect: " << file << ": " << e.what() << "\n";
    return 1;
  }
  // Without --out, only the description is printed.
  Describe(static_cast<TParticleScreenEffect&>(*effect).Effect(), out);
  if (outDir.empty()) return 0;

  TSurfEngine surfaces;
  surfaces.Create(PixelFormat32());
  surfaces.CreateEmptySurface("MemorySurface", 800, 600);
  surfaces.CreateEmptySurface(kAddBufferSurface, 800, 600);
  const TKelParticleEffect& fx = static_cast<TParticleScreenEffect&>(*effect).Effect();
  for (int32_t i = 0; i < fx.SystemCount(); ++i) {
    const std::string& picture = fx.System(i)->Resource;
    // Each picture is loaded once, even when several systems share it, and an empty name means the
    // caller supplies the picture. A missing picture only gets a warning, and rendering carries on
    // without it.
    if (picture.empty() || surfaces.IndexOfSurface(picture) >= 0) continue;
    if (!surfaces.LoadPNGFromFile(picture, (pictures / picture).string()))
      err << "effect: no picture " << picture << " in " << pictures.string() << " (--pictures DIR)\n";
  }
  TRedrawGrid grid;
  TEffectsManager manager(surfaces, grid);
  manager.Loader = loader;
  // Whatever entry name the manager asks for, it gets the bytes already read from FILE, so no
  // archive is needed.
  manager.ReadEntry = [&](const std::string&, TMemoryStream& s) {
    s = TMemoryStream(std::string_view(bytes));
    return true;
  };
  // This is set before the effect is created, so the effect starts at kStartTick and the ticks
  // below move it on from there.
  manager.FrameTick = kStartTick;
  TEffectRequest request;
  request.Name = request.FileName = entry;
  request.X = atX;
  request.Y = atY;
  try {
    manager.CreateKelEffectFromFile(manager.Main, request);
  } catch (const std::exception& e) {
    err << "effect: " << e.what() << "\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  int32_t tick = kStartTick;
  // Frame k shows the effect at kStartTick + 1 + k*step. With step 100, frame 1 is due at 1101:
  // ticks run at 1016, 1032 and so on up to 1096, then one last tick lands exactly on 1101. Frame
  // 0 gets a single tick, to 1001.
  for (int32_t k = 0; k < frames; ++k) {
    // Ticked at the game's 60 frames a second between the frames written.
    const int32_t due = kStartTick + 1 + k * step;
    while (tick + kFrameMs < due) manager.TickScreenEffects(tick += kFrameMs);
    manager.TickScreenEffects(tick = due);
    // The whole surface is filled at full opacity, so each frame starts from the board colour and
    // not from the previous frame.
    surfaces.DrawColorRect("MemorySurface", {0, 0, 799, 599}, 255, kBoardColour);
    manager.DrawKelScreenEffects("MemorySurface", manager.Main);
    char name[32];
    // Names run from frame000.png to frame999.png, so they sort in frame order for the up to 1000
    // frames allowed.
    std::snprintf(name, sizeof name, "frame%03d.png", k);
    if (!SaveFrame(surfaces, fs::path(outDir) / name, error)) {
      err << "effect: " << error << "\n";
      return 1;
    }
    // This is checked after saving, so the frame on which the effect ends is still written.
    if (manager.Main.empty()) {
      out << "ended before frame " << k + 1 << "\n";
      break;
    }
  }
  out << "frames in " << outDir << "\n";
  return 0;
}

}  // namespace zv::tool
