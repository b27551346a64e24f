// The install progress window's picture: dark velvet in a gold frame, a gilded bar that fills
// from the left, and the percent below it in seven-segment digits with a percent sign.
#include <algorithm>

#include "platform/install_progress.h"

namespace zv::platform {

namespace {

constexpr uint32_t kVelvet = 0x1E1335, kVelvetLight = 0x2E2050, kGold = 0xD3AA72;
constexpr uint32_t kGroove = 0x120B22, kLantern = 0xFFD778, kCream = 0xF5E6C8;
constexpr int kBarLeft = 30, kBarTop = 70, kBarRight = 300, kBarBottom = 96;
constexpr int kDigitWidth = 16, kDigitHeight = 28, kStroke = 4, kDigitGap = 6, kDigitsTop = 118;

struct TCanvas {
  std::vector<uint32_t> Px = std::vector<uint32_t>(kInstallWindowWidth * kInstallWindowHeight, kVelvet);
  void Fill(int left, int top, int right, int bottom, uint32_t colour) {
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, kInstallWindowWidth), bottom = std::min(bottom, kInstallWindowHeight);
    for (int y = top; y < bottom; ++y)
      std::fill(Px.begin() + y * kInstallWindowWidth + left, Px.begin() + y * kInstallWindowWidth + std::max(left, right),
                colour);
  }
  void Frame(int left, int top, int right, int bottom, int width, uint32_t colour) {
    Fill(left, top, right, top + width, colour);
    Fill(left, bottom - width, right, bottom, colour);
    Fill(left, top, left + width, bottom, colour);
    Fill(right - width, top, right, bottom, colour);
  }
};

// Segments a..g of a seven-segment digit, as bits 0..6.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Digit(TCanvas& c, int x, int y, int digit) {
  const uint8_t s = kSegments[digit];
  const int w = kDigitWidth, h = kDigitHeight, t = kStroke, mid = y + (h - t) / 2;
  if (s & 0x01) c.Fill(x, y, x + w, y + t, kCream);                      // a: top
  if (s & 0x02) c.Fill(x + w - t, y, x + w, mid + t, kCream);            // b: upper right
  if (s & 0x04) c.Fill(x + w - t, mid, x + w, y + h, kCream);            // c: lower right
  if (s & 0x08) c.Fill(x, y + h - t, x + w, y + h, kCream);              // d: bottom
  if (s & 0x10) c.Fill(x, mid, x + t, y + h, kCream);                    // e: lower left
  if (s & 0x20) c.Fill(x, y, x + t, mid + t, kCream);                    // f: upper left
  if (s & 0x40) c.Fill(x, mid, x + w, mid + t, kCream);                  // g: middle
}

void PercentSign(TCanvas& c, int x, int y) {
  c.Fill(x, y, x + 5, y + 5, kCream);
  c.Fill(x + kDigitWidth - 5, y + kDigitHeight - 5, x + kDigitWidth, y + kDigitHeight, kCream);
  for (int i = 0; i < kDigitHeight; ++i) {  // the stroke from bottom left to top right
    const int sx = x + (kDigitWidth - 3) * (kDigitHeight - 1 - i) / (kDigitHeight - 1);
    c.Fill(sx, y + i, sx + 3, y + i + 1, kCream);
  }
}

}  // namespace

std::vector<uint32_t> DrawInstallProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  TCanvas c;
  c.Fill(8, 8, kInstallWindowWidth - 8, kInstallWindowHeight - 8, kVelvetLight);
  c.Frame(6, 6, kInstallWindowWidth - 6, kInstallWindowHeight - 6, 2, kGold);
  c.Fill(kBarLeft - 3, kBarTop - 3, kBarRight + 3, kBarBottom + 3, kGold);
  c.Fill(kBarLeft, kBarTop, kBarRight, kBarBottom, kGroove);
  c.Fill(kBarLeft, kBarTop, kBarLeft + (kBarRight - kBarLeft) * percent / 100, kBarBottom, kLantern);
  const std::string digits = std::to_string(percent);
  const int count = static_cast<int>(digits.size()) + 1;  // and the percent sign
  int x = (kInstallWindowWidth - count * kDigitWidth - (count - 1) * kDigitGap) / 2;
  for (const char d : digits) {
    Digit(c, x, kDigitsTop, d - '0');
    x += kDigitWidth + kDigitGap;
  }
  PercentSign(c, x, kDigitsTop);
  return std::move(c.Px);
}

std::string InstallProgressCaption(int percent, const std::string& step) {
  std::string caption = "Zorvane (" + std::to_string(std::clamp(percent, 0, 100)) + "%) - Installing game graphics ...";
  if (!step.empty()) caption += " " + step;
  return caption;
}

}  // namespace zv::platform
