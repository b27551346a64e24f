// The geometry set built from content/geometry/pieces.txt, once, for the game tests, and
// small helpers to reach the fixture files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/file_save.h"
#include "game/geometry/geometry_builder.h"
#include "game/levels/level_files.h"

namespace zv::test {

inline const TGeometry& ShippedGeometry() {
  static const TGeometry g = [] {
    std::string text, error;
    EXPECT_TRUE(ReadWholeFile(std::string(ZV_SOURCE_DIR) + "/content/geometry/pieces.txt", text,
                              &error))
        << error;
    TGeometry built;
    EXPECT_TRUE(BuildGeometry(text, built, error)) << error;
    return built;
  }();
  return g;
}

inline std::filesystem::path FixturePath(const std::string& relative) {
  return std::filesystem::path(ZV_TEST_FIXTURES) / relative;
}

inline std::string FixtureText(const std::string& relative) {
  std::string text, error;
  EXPECT_TRUE(ReadWholeFile(FixturePath(relative), text, &error)) << error;
  return text;
}

// A fresh folder under the system's temporary folder, removed when the object goes.
class TTempFolder {
public:
  explicit TTempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("zv_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

// A level of tests/fixtures/levels, read from disk with the shipped geometry.
inline TLevel FixtureLevel(const std::string& name) {
  TLevel level;
  TLevelLoadResult result;
  EXPECT_TRUE(LoadLevel(FixturePath("levels/" + name), nullptr, ShippedGeometry(), {}, level, result))
      << result.Error;
  return level;
}

}  // namespace zv::test
