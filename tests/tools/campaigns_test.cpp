// zv-campaigngen: shapes painted with figures become the cells of a level description, the
// campaign sources expand into descriptions and episode files, and what content/ holds is
// what the sources make now.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/files/file_save.h"
#include "tools/campaigngen/campaign_files.h"
#include "tools/campaigngen/campaign_source.h"
#include "tools/campaigngen/shape_library.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;
using namespace campaigngen;

TShapeLibrary Library(const std::string& text) {
  TShapeLibrary shapes;
  std::string error;
  // A read error fails the test but does not stop it; the library is returned as it was left.
  EXPECT_TRUE(ReadShapeLibrary(text, "shapes.txt", shapes, error)) << error;
  return shapes;
}

std::vector<std::string> Rows(const std::string& text, TRasterOptions options = {}) {
  const TShapeLibrary shapes = Library(text);
  // The first shape of the library is drawn, which is the only shape in every text used here. A
  // library with no shapes gives no rows.
  return shapes.empty() ? std::vector<std::string>{} : RasteriseShape(shapes.begin()->second, options);
}

TEST(ShapeLibrary, PaintsCellsHalfCellsHolesAndZones) {
  struct TCase {
    const char* Name;
    std::string Shape;
    TRasterOptions Options;
    std::vector<std::string> Expected;
  };
  // In these expectations each cell of a shape is three characters wide: the rect two cells wide
  // gives rows of six. '/' and '\' mark the half cells cut by a slope, and '.' marks an empty
  // third. The three option fields match the case names: whole cells only, mirrored, and stones
  // two rows high.
  const TCase cases[] = {
      {"a rectangle is whole cells", "shape S 4 3\n A rect 1 1 3 3\nend\n", {}, {"AAAAAA", "AAAAAA"}},
      {"a slope cuts half cells",
       "shape S 2 2\n A poly 0,2 2,0 2,2\nend\n", {}, {"..../A", "./AAAA"}},
      {"the other slope", "shape S 2 2\n A poly 0,0 2,2 0,2\nend\n", {}, {"A\\....", "AAAA\\."}},
      {"whole cells only", "shape S 2 2\n A poly 0,2 2,0 2,2\nend\n", {true, false, 0}, {"AAA"}},
      {"mirrored", "shape S 2 2\n A poly 0,2 2,0 2,2\nend\n", {false, true, 0}, {"A\\....", "AAAA\\."}},
      {"a hole and a second zone on the first",
       "shape S 3 3\n A rect 0 0 3 3\n . rect 1 1 2 2\n B rect 0 2 3 3 on A\nend\n", {},
       {"AAAAAAAAA", "AAA...AAA", "BBBBBBBBB"}},
      {"a stray part joins the zone it touches",
       "shape S 3 1\n A rect 0 0 1 1\n B rect 1 0 2 1\n A rect 2 0 3 1\nend\n", {}, {"AAABBBBBB"}},
      {"stones two rows high, shifted half a stone",
       "shape S 4 4\n A rect 0 0 4 4\nend\n", {false, false, 2},
       {"AAABBBBBBCCC", "AAABBBBBBCCC", "DDDDDDEEEEEE", "DDDDDDEEEEEE"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Rows(c.Shape, c.Options), c.Expected);
  }
}

TEST(ShapeLibrary, RefusesWhatItCannotDraw) {
  // Each text breaks one rule: a width of 21, the unknown kind "blob", a rect with three numbers,
  // no "end", a part outside any shape, a shape with no parts, and a two-letter zone. Every error
  // must begin with "shapes.txt:".
  for (const char* text : {"shape S 21 3\n A rect 0 0 1 1\nend\n", "shape S 3 3\n A blob 0 0 1\nend\n",
                           "shape S 3 3\n A rect 0 0 1\nend\n", "shape S 3 3\n A rect 0 0 1 1\n",
                           " A rect 0 0 1 1\n", "shape S 3 3\nend\n", "shape S 3 3\n AB rect 0 0 1 1\nend\n"}) {
    SCOPED_TRACE(text);
    TShapeLibrary shapes;
    std::string error;
    EXPECT_FALSE(ReadShapeLibrary(text, "shapes.txt", shapes, error));
    EXPECT_EQ(error.rfind("shapes.txt:", 0), 0u) << error;
  }
}

TEST(CampaignSource, ExpandsEpisodesWithTheirLevelsBonusAndRanges) {
  const TShapeLibrary shapes = Library("shape Box 2 2\n A rect 0 0 2 2\nend\n");
  const std::string source =
      "campaign Classic\n"
      "episode One\n pictures M1.jpg B1.jpg I1.png\n backs L1.jpg L2.jpg\n pieces Sqr1 1\n later Rect1 1\n"
      " timers AddFishka 3000..2000 TimerLose 9000\n chances TimeBonusFishka 0.10..0.20\n"
      " level 2,3 file Hand01\n level 5,6 Box The Box\n level 8,9 Box mirror TimerLose 7000 The Other Box\n"
      " bonus Rain | ZonesSpeed 20 ZonesCount 6 TimerLevel 90 Gold 200 AddZona 3000 | Sqr1 1\nend\n";
  TExpandedCampaign c;
  std::string error;
  ASSERT_TRUE(ExpandCampaign(source, "classic.txt", shapes, c, error)) << error;
  ASSERT_EQ(c.Levels.size(), 3u);  // the hand-drawn level is not written
  EXPECT_EQ(c.Levels[0].Name, "Level02.txt");
  // AddFishka 3000..2000 is spread over the episode's three levels as 3000, 2500 and 2000. The
  // first written level is the second of them, so it gets 2500, and the third gets 2000.
  // TimeBonusFishka 0.10..0.20 likewise gives the third 0.20.
  EXPECT_NE(c.Levels[0].Text.find("AddFishka 2500 TimerLose 9000"), std::string::npos) << c.Levels[0].Text;
  // The first written level lists both the pieces and the later pieces.
  EXPECT_NE(c.Levels[0].Text.find("pieces   Sqr1 1 Rect1 1\n"), std::string::npos);
  // A level's own setting replaces the range's value for it alone.
  EXPECT_NE(c.Levels[1].Text.find("AddFishka 2000 TimerLose 7000"), std::string::npos) << c.Levels[1].Text;
  EXPECT_NE(c.Levels[1].Text.find("title    The Other Box\n"), std::string::npos);
  EXPECT_NE(c.Levels[1].Text.find("TimeBonusFishka 0.20"), std::string::npos);
  EXPECT_EQ(c.Levels[2].Name, "LevelBonus1.txt");
  EXPECT_NE(c.Levels[2].Text.find("type     Bonus"), std::string::npos);
  // Each generated level begins with kGeneratedMark.
  EXPECT_EQ(c.Levels[0].Text.rfind(kGeneratedMark, 0), 0u);
  EXPECT_EQ(c.Episodes.Name, "AllLevelsByEpisodClassic.xml");
  // KolLevel is 3 though the episode holds four entries; the bonus level is not counted.
  EXPECT_NE(c.Episodes.Text.find("<Episod Name=\"One\" KolLevel=\"3\" Map=\"M1.jpg\" BackImage=\"B1.jpg\" Icon=\"I1.png\""),
            std::string::npos)
      << c.Episodes.Text;
  EXPECT_NE(c.Episodes.Text.find("<Level Name=\"Hand01.xml\" XInMap=\"2\" YInMap=\"3\"/>"), std::string::npos);
  EXPECT_NE(c.Episodes.Text.find("<Level Name=\"LevelBonus1.xml\" Bonus=\"true\"/>\n\t</Episod>"), std::string::npos);

  // Each source breaks one rule: no campaign line, an unknown shape, a level without coordinates,
  // a single picture, a level without a title, and a setting without a value.
  for (const char* broken : {"episode One\nend\n", "campaign Classic\nepisode E\n level 1,1 Nope T\nend\n",
                             "campaign Classic\nepisode E\n level Box T\nend\n",
                             "campaign Classic\nepisode E\n pictures M.jpg\n level 1,1 Box T\nend\n",
                             "campaign Classic\nepisode E\n level 1,1 Box\nend\n",
                             "campaign Classic\nepisode E\n timers AddFishka 3000\n level 1,1 Box AddFishka\nend\n"}) {
    SCOPED_TRACE(broken);
    TExpandedCampaign out;
    EXPECT_FALSE(ExpandCampaign(broken, "c.txt", shapes, out, error));
  }
}

TEST(CampaignSource, WhatContentHoldsIsWhatTheSourcesMake) {
  std::vector<TGeneratedFile> levels, episodes;
  std::string error;
  // ZV_SOURCE_DIR points this check at the sources of the tree being built.
  ASSERT_TRUE(ExpandCampaignSources(ZV_SOURCE_DIR, levels, episodes, error)) << error;
  const fs::path content = fs::path(ZV_SOURCE_DIR) / "content";
  std::set<std::string> made;
  auto same = [](const fs::path& file, const std::string& text) {
    std::string written;
    EXPECT_TRUE(ReadWholeFile(file, written)) << file;
    // The texts are compared with EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints the file
    // name and a hint instead of both whole texts.
    EXPECT_TRUE(written == text) << file << " differs from what content/campaigns makes: run zv-campaigngen";
  };
  for (const TGeneratedFile& f : levels) {
    made.insert(f.Name);
    same(content / "levels" / f.Name, f.Text);
  }
  for (const TGeneratedFile& f : episodes) same(content / "archive" / f.Name, f.Text);
  // Given the names just made, StaleGeneratedLevels must report nothing.
  EXPECT_TRUE(StaleGeneratedLevels(ZV_SOURCE_DIR, made).empty());
}

}  // namespace
}  // namespace zv::test
