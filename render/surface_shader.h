// TSurfaceShader: a per-pixel 3 x 3 blur kernel made from a shader picture. Red and green place
// the kernel's centre of gravity, blue sets its spread; the nine weights are computed once when
// the picture is loaded so that drawing is integer arithmetic only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct TSurfaceShader {
  std::string Name;
  int32_t Width = 0;
  int32_t Height = 0;
  // Width x Height kernels of nine bytes, row after row; position = row x 3 + column of the
  // 3 x 3 neighbourhood, top-left first.
  std::vector<uint8_t> Weights;

  const uint8_t* KernelAt(int x, int y) const {
    return Weights.data() + (static_cast<size_t>(y) * Width + x) * 9;
  }
};

// The nine normalised weights for one shader picture pixel.
std::array<uint8_t, 9> ShaderKernel(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace zv
