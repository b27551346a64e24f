// Helpers for the composition runner tests: tiny pictures, archives built in a scratch
// folder, and reading entries back as pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_folder.h"
#include "core/files/memory_stream.h"
#include "core/pictures/jpeg_codec.h"
#include "core/pictures/png_codec.h"
#include "core/pictures/raw_picture.h"

namespace zv::test {

namespace fs = std::filesystem;

// A picture with the given channels and pixels given row after row.
inline TRawPicture Pic(uint32_t w, uint32_t h, uint32_t channels, std::vector<uint8_t> pixels) {
  TRawPicture p;
  p.Width = w;
  p.Height = h;
  p.Channels = channels;
  p.Pixels = std::move(pixels);
  EXPECT_EQ(p.Pixels.size(), p.Stride() * h);
  return p;
}

// A smooth RGBA picture whose alpha takes many values (JPEG keeps smooth colour close).
inline TRawPicture Gradient(uint32_t w, uint32_t h) {
  TRawPicture p;
  p.Width = w, p.Height = h, p.Channels = 4;
  p.Pixels.resize(p.Stride() * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* px = p.Row(y) + x * 4;
      px[0] = static_cast<uint8_t>(60 + x * 120 / w);
      px[1] = static_cast<uint8_t>(90 + y * 100 / h);
      px[2] = static_cast<uint8_t>(180 - (x + y) * 60 / (w + h));
      px[3] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
    }
  return p;
}

inline std::string PngBytes(const TRawPicture& p) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodePng(p, bytes));
  return std::string(bytes.begin(), bytes.end());
}

inline std::string JpegBytes(const TRawPicture& p, int quality = 95) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(EncodeJpeg(p, quality, bytes));
  return std::string(bytes.begin(), bytes.end());
}

inline TRawPicture DecodeAny(const std::string& bytes) {
  TRawPicture p;
  std::span<const uint8_t> s(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (bytes.size() > 2 && static_cast<uint8_t>(bytes[0]) == 0xFF) {
    EXPECT_TRUE(DecodeJpeg(s, p));
  } else {
    EXPECT_TRUE(DecodePng(s, p));
  }
  return p;
}

// A scratch folder removed at the end of the test.
struct ScratchDir {
  fs::path Path;
  ScratchDir() {
    static std::atomic<int> counter{0};
    Path = fs::temp_directory_path() /
           ("zv_morf_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

inline void WriteArchive(const fs::path& path, const Entries& entries) {
  TFileFolder f = TFileFolder::NewFolder(path);
  for (const auto& [name, bytes] : entries) f.AddFile(name, 2, TMemoryStream(std::string_view(bytes)));
  f.Save();
}

inline std::vector<std::string> EntryNames(const fs::path& path) {
  TFileFolder f = TFileFolder::OpenFolder(path);
  std::vector<std::string> names;
  for (const TDir& d : f.Dir) names.push_back(d.Name);
  return names;
}

inline std::string Entry(const fs::path& path, const std::string& name) {
  TFileFolder f = TFileFolder::OpenFolder(path);
  TMemoryStream s;
  EXPECT_TRUE(f.ReadEntry(name, s)) << name;
  return s.AsString();
}

// Largest difference of one channel between two pictures of equal size and channels.
inline int MaxChannelDiff(const TRawPicture& a, const TRawPicture& b, uint32_t firstChannel,
                          uint32_t channelCount) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Channels, b.Channels);
  if (a.Pixels.size() != b.Pixels.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.Pixels.size(); i += a.Channels)
    for (uint32_t c = firstChannel; c < firstChannel + channelCount; ++c)
      worst = std::max(worst, std::abs(int(a.Pixels[i + c]) - int(b.Pixels[i + c])));
  return worst;
}

}  // namespace zv::test
