// Drawing the particles of screen effects: pictures at whole or fractional positions cut to
// the effect's clip rectangle, additive particles through the scratch surface, shader
// particles, multi-frame pictures and text particles; each particle marks what it covers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/kel_exception.h"
#include "core/text_helpers.h"
#include "render/real_draw.h"
#include "render/surf_engine.h"
#include "shell/effects/effects_manager.h"
#include "ui/fonts/kel_font.h"
#include "ui/fonts/kel_font_engine.h"

namespace zv {

struct TEffectsManager::TParticleDraw {
  double OriginX = 0;
  double OriginY = 0;
  std::string_view Surface;  // replaces the systems' pictures when not empty
  bool IsText = false;
  std::string_view Text;
  const TKelFont* Font = nullptr;
  int32_t TextColor = -1;
  TRect Clip = kScreenClip;
  bool KeepFractions = false;  // DrawKelParticleEffect: positions keep their fractions
  int32_t MasterAlpha = 255;
  TEffectTint Tint;
};

namespace {

// Values a particle carries as doubles, turned into bytes without wrapping: NaN and
// out-of-range values are clamped.
// Both round halves away from zero as std::lround and std::round do, without their calls
// (thousands of particles a frame): the whole part, plus or minus one for a fraction of at
// least a half (v minus its whole part is exact).
uint8_t ByteOf(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  const int whole = static_cast<int>(v);
  // The fraction is as often above a half as below: a comparison added, not a branch.
  return static_cast<uint8_t>(whole + static_cast<int>(v - whole >= 0.5));
}

int32_t RoundPosition(double v) {
  if (!std::isfinite(v)) return 0;
  if (v <= -1.0e6) return -1000000;
  if (v >= 1.0e6) return 1000000;
  const auto whole = static_cast<int32_t>(v);
  const double rest = v - whole;
  return whole + static_cast<int32_t>(rest >= 0.5) - static_cast<int32_t>(rest <= -0.5);
}

uint32_t RgbColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// The source rectangle (inclusive) of a frame of a multi-frame picture. The frame number is
// kept within the frames, and a frames-per-line below 1 means one row.
TRect FrameRect(int32_t frame, int32_t frameCount, int32_t framePerLine, int32_t width, int32_t height) {
  frame = std::clamp(frame, 0, std::max(frameCount, 1) - 1);
  if (framePerLine < 1) {
    const int32_t w = width / frameCount;
    return {frame * w, 0, (frame + 1) * w - 1, height - 1};
  }
  const int32_t w = width / framePerLine;
  const int32_t rows = frameCount / framePerLine + (frameCount % framePerLine != 0 ? 1 : 0);
  const int32_t h = height / std::max(rows, 1);
  const int32_t column = frame % framePerLine;
  const int32_t row = frame / framePerLine;
  return {column * w, row * h, (column + 1) * w - 1, (row + 1) * h - 1};
}

// Cuts a picture drawn at fractional (x, y) to a clip rectangle (inclusive edges): the source
// rectangle `r` (the whole picture unless `srcRect`) loses what lies outside and the position
// moves with its left and top edges. False when nothing is left.
bool ClipRealDraw(std::optional<TRect> srcRect, const TRect& clip, int32_t height, int32_t width, double& x,
                  double& y, TRect& r) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  r = srcRect.value_or(TRect{0, 0, width - 1, height - 1});
  if (x < clip.Left) {
    r.Left += static_cast<int32_t>(std::min(clip.Left - x, 1.0e6));
    x = clip.Left;
  }
  if (y < clip.Top) {
    r.Top += static_cast<int32_t>(std::min(clip.Top - y, 1.0e6));
    y = clip.Top;
  }
  const double right = x + (r.Right - r.Left);
  if (right > clip.Right) r.Right -= static_cast<int32_t>(std::min(right - clip.Right, 1.0e6));
  const double bottom = y + (r.Bottom - r.Top);
  if (bottom > clip.Bottom) r.Bottom -= static_cast<int32_t>(std::min(bottom - clip.Bottom, 1.0e6));
  return r.Right >= r.Left && r.Bottom >= r.Top;
}

// Whether two particles have the same alpha, colour and colour value, bit for bit (a NaN
// compares equal to itself here, and 0 and -0 differ: either way the bytes are worked out
// again or are the same).
bool SameLook(const TParticleView& a, const TParticleView& b) {
  static_assert(offsetof(TParticleView, Fade) == offsetof(TParticleView, Alpha) + 4 * sizeof(float));
  return std::memcmp(&a.Alpha, &b.Alpha, 5 * sizeof(float)) == 0;
}

// Particles are drawn in their order, which scatters them over the screen: the destination
// rows of the particle this many places ahead are fetched while the current one is drawn.
constexpr size_t kPrefetchAhead = 4;

}  // namespace

void TEffectsManager::DrawwithClipperInReal(const std::string& picture, const std::string& dest,
                                            std::optional<TRect> srcRect, uint8_t fade,
                                            uint32_t color, uint8_t alpha, const TRect& clip,
                                            int32_t height, int32_t width, double y, double x) {
  try {
    TRect r;
    if (!ClipRealDraw(srcRect, clip, height, width, x, y, r)) return;
    surfaces_.DrawWithAlphaChannelInReal(picture, dest, x, y, alpha, r, color, fade);
  } catch (const std::exception&) {
    throw TKelException("Exception error in TKelGameEngine.DrawwithClipperInReal!");
  }
}

void TEffectsManager::DrawwithClipper(const std::string& picture, const std::string& dest,
                                      std::optional<TRect> srcRect, uint8_t fade, uint32_t color,
                                      uint8_t alpha, const TRect& clip, int32_t height,
                                      int32_t width, int32_t y, int32_t x) {
  TRect r = srcRect.value_or(TRect{0, 0, width - 1, height - 1});
  if (x < clip.Left) {
    r.Left += clip.Left - x;
    x = clip.Left;
  }
  if (y < clip.Top) {
    r.Top += clip.Top - y;
    y = clip.Top;
  }
  const int64_t right = static_cast<int64_t>(x) + (r.Right - r.Left);
  if (right > clip.Right) r.Right -= static_cast<int32_t>(right - clip.Right);
  const int64_t bottom = static_cast<int64_t>(y) + (r.Bottom - r.Top);
  if (bottom > clip.Bottom) r.Bottom -= static_cast<int32_t>(bottom - clip.Bottom);
  if (r.Right < r.Left || r.Bottom < r.Top) return;
  surfaces_.DrawWithAlphaChannel(picture, dest, x, y, alpha, r, color, fade);
}

void TEffectsManager::DrawEffectParticles(const IScreenEffect& effect, const std::string& dest,
                                          const TParticleDraw& how) {
  effect.ForEachSystem([&](const TParticleSystemView& system) {
    const std::string picture(how.Surface.empty() ? system.Picture : how.Surface);
    const bool shader = system.DrawKind == kParticleShader;
    int32_t width = 0, height = 0;
    int32_t shaderW = 0, shaderH = 0;
    if (how.IsText) {
      if (how.Font == nullptr) return;
      width = how.Font->TextWidth(Utf8ToWide(how.Text));
      height = how.Font->Height;
    } else if (shader) {
      const int32_t si = surfaces_.IndexOfShader(picture);
      if (si < 0) return;
      shaderW = surfaces_.Shaders[static_cast<size_t>(si)].Width;
      shaderH = surfaces_.Shaders[static_cast<size_t>(si)].Height;
      width = shaderW;
      height = shaderH;
    } else {
      const TSurfaceSize size = surfaces_.GetSurfaceSize(picture);
      if (size.Width <= 0 || size.Height <= 0) return;
      width = size.Width;
      height = size.Height;
    }
    const bool multiFrame = !how.IsText && system.FrameCount >= 2;
    const int32_t pictureW = width, pictureH = height;
    if (multiFrame) width /= system.FrameCount;
    // Alpha particles draw the surfaces found once here instead of by name each time.
    const bool alphaKind = !how.IsText && system.DrawKind != kParticleAdditive && system.DrawKind != kParticleShader;
    const TSurface* pictureSurface = alphaKind ? surfaces_.FindSurface(picture) : nullptr;
    TSurface* destSurface = alphaKind ? surfaces_.FindSurface(dest) : nullptr;
    const int bytesPerPixel = surfaces_.Format.BytesPerPixel();
    // Alpha particles on whole pixels, one picture each: drawn together after the loop.
    const bool batch = pictureSurface != nullptr && destSurface != nullptr && !how.KeepFractions && !multiFrame;
    sprites_.clear();

    const std::span<const TParticleView> particles = system.Particles;
    struct {
      int32_t Alpha = 0;
      uint32_t Color = 0;
      uint8_t Fade = 0;
    } look;
    for (size_t k = 0; k < particles.size(); ++k) {
      const TParticleView& p = particles[k];
      if (destSurface != nullptr && !batch && k + kPrefetchAhead < particles.size()) {
        const TParticleView& ahead = particles[k + kPrefetchAhead];
        blend::PrefetchDrawArea(*destSurface, bytesPerPixel, how.OriginX + ahead.X - width / 2,
                                how.OriginY + ahead.Y - height / 2, width, height);
      }
      try {
        // Particles born together share their alpha, colour and colour value: the bytes of the
        // particle before are kept when its values are the same.
        if (k == 0 || !SameLook(p, particles[k - 1])) {
          look.Alpha = ByteOf(static_cast<double>(p.Alpha) * 255);
          look.Color = RgbColor(ByteOf(p.Red), ByteOf(p.Green), ByteOf(p.Blue));
          look.Fade = p.Fade == 0 ? 0 : std::max<uint8_t>(1, ByteOf((1 - static_cast<double>(p.Fade)) * 255));
        }
        int32_t alpha = look.Alpha;
        if (how.MasterAlpha != 255) alpha = alpha * how.MasterAlpha / 256;
        uint32_t color = look.Color;
        uint8_t fade = look.Fade;
        if (how.Tint.Flag != 0) {
          color = how.Tint.Color;
          fade = how.Tint.Flag;
        }
        double px = how.OriginX + p.X, py = how.OriginY + p.Y;
        if (!how.KeepFractions) {
          px = how.OriginX + RoundPosition(p.X);
          py = how.OriginY + RoundPosition(p.Y);
        }
        if (!std::isfinite(px) || !std::isfinite(py)) continue;

        if (how.IsText) {
          if (how.TextColor != -1) color = static_cast<uint32_t>(how.TextColor);
          const int32_t tx = RoundPosition(px) - width, ty = RoundPosition(py) - height;
          how.Font->DrawText(tx, ty, 0, Utf8ToWide(how.Text), static_cast<uint8_t>(alpha), color);
          grid_.FillRedrawRect({tx, ty, tx + width, ty + height});
          continue;
        }

        std::optional<TRect> src;
        int32_t drawW = width, drawH = height;
        // A particle's picture is centred on its position.
        double x = px - width / 2, y = py - height / 2;
        if (multiFrame) {
          src = FrameRect(p.Frame, system.FrameCount, system.FramePerLine, pictureW, pictureH);
          drawW = src->Right - src->Left + 1;
          drawH = src->Bottom - src->Top + 1;
        }
        const int32_t left = RoundPosition(x), top = RoundPosition(y);
        const TRect area{left, top, left + drawW, top + drawH};
        grid_.FillRedrawRect(area);
        switch (system.DrawKind) {
          case kParticleAdditive:
            surfaces_.FillSurfaceRect(kAddBufferSurface, 0, area);
            if (how.KeepFractions)
              surfaces_.DrawWithAlphaChannelInReal(picture, kAddBufferSurface, x, y, alpha, src, color, fade);
            else
              surfaces_.DrawWithAlphaChannel(picture, kAddBufferSurface, area.Left, area.Top, alpha, src, color, fade);
            surfaces_.AddSurfaces(dest, kAddBufferSurface, dest, area, area);
            break;
          case kParticleShader:
            surfaces_.DrawSurface(dest, kAddBufferSurface, area.Left, area.Top, area);
            if (area.Left + shaderW - 1 <= how.Clip.Right && area.Top + shaderH - 1 <= how.Clip.Bottom)
              surfaces_.DrawShader(dest, picture, std::nullopt, area.Left, area.Top, kAddBufferSurface);
            break;
          default: {
            if (batch) {
              sprites_.push_back({area.Left, area.Top, alpha, color, fade});
              break;
            }
            if (pictureSurface == nullptr || destSurface == nullptr) break;
            double drawX = how.KeepFractions ? x : area.Left, drawY = how.KeepFractions ? y : area.Top;
            TRect r;
            if (ClipRealDraw(src, how.Clip, pictureH, pictureW, drawX, drawY, r))
              surfaces_.DrawWithAlphaChannelInReal(*pictureSurface, *destSurface, drawX, drawY, alpha, r, color, fade);
            break;
          }
        }
      } catch (const std::exception&) {
        // One particle that cannot be drawn does not stop the others.
      }
    }
    if (batch && !sprites_.empty()) {
      try {
        surfaces_.DrawSpritesInReal(*pictureSurface, *destSurface, sprites_, how.Clip);
      } catch (const std::exception&) {
        // Drawn as far as it could be; the next system is drawn all the same.
      }
    }
  });
}

void TEffectsManager::DrawKelScreenEffects(const std::string& dest, const TScreenEffects& list) {
  try {
    for (const TPartEffect& e : list) {
      if (e.Effect == nullptr || !e.Started || e.Effect->StartTime() > FrameTick) continue;
      TParticleDraw how;
      how.OriginX = e.X;
      how.OriginY = e.Y;
      how.Clip = e.ClipRect;
      if (e.IsText) {
        how.IsText = true;
        how.Text = e.Surface;
        how.Font = Fonts != nullptr ? Fonts->FindFont(e.FontName) : nullptr;
        how.TextColor = e.TextColor;
      } else {
        how.Surface = e.Surface;
      }
      DrawEffectParticles(*e.Effect, dest, how);
    }
  } catch (const std::exception&) {
    throw TKelException("Exception error it TKelGameEngine.DrawKelScreenEffects!");
  }
}

void TEffectsManager::DrawKelParticleEffect(const IScreenEffect& effect, const std::string& dest,
                                            TEffectTint tint, uint8_t masterAlpha,
                                            std::optional<TRect> clip, double y, double x) {
  try {
    if (!(effect.StartTime() < FrameTick)) return;
    TParticleDraw how;
    how.OriginX = x;
    how.OriginY = y;
    how.Clip = clip.value_or(kScreenClip);
    how.KeepFractions = true;
    how.MasterAlpha = masterAlpha;
    how.Tint = tint;
    DrawEffectParticles(effect, dest, how);
  } catch (const std::exception&) {
    throw TKelException("Exception error in TKelGameEngine.DrawKelParticleEffect!");
  }
}

}  // namespace zv
