// Composition scripts: each command on tiny pictures with known pixels, attribute defaults,
// the order of several commands on one line, the alpha carried over to the result, and
// the refusal of sizes and rectangles that would reach outside pictures or allocate gigabytes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/kel_exception.h"
#include "render/compose/compose_picture.h"
#include "render/compose/compose_script.h"
#include "tests/render/png_morf_test_util.h"

namespace zv {
namespace {

using test::Pic;

// Pictures the scripts can name.
struct Library {
  std::map<std::string, TRawPicture> Pictures;
  TComposeSource Source() {
    return [this](const std::string& name, TRawPicture& out) {
      auto it = Pictures.find(name);
      if (it == Pictures.end()) return false;
      out = it->second;
      return true;
    };
  }
};

TComposeResult Script(Library& lib, const std::string& script) { return RunCompositionScript(script, lib.Source()); }

std::string Throws(Library& lib, const std::string& script) {
  try {
    Script(lib, script);
  } catch (const TKelException& e) {
    return e.what();
  }
  return "(no exception)";
}

// 2 x 2 RGB: A B / C D with distinct colours.
const std::vector<uint8_t> kA{10, 20, 30}, kB{40, 50, 60}, kC{70, 80, 90}, kD{100, 110, 120};
TRawPicture Abcd() {
  std::vector<uint8_t> px;
  for (const auto* c : {&kA, &kB, &kC, &kD}) px.insert(px.end(), c->begin(), c->end());
  return Pic(2, 2, 3, px);
}
std::vector<uint8_t> At(const TRawPicture& p, uint32_t x, uint32_t y) {
  const uint8_t* px = p.Row(y) + x * p.Channels;
  return std::vector<uint8_t>(px, px + p.Channels);
}

TEST(ComposeScript, AutoImageMakesABlackPictureOfTheGivenSize) {
  Library lib;
  TComposeResult r = Script(lib, "<AutoImage name=\"Res\" autosize=\"false\" width=\"3\" height=\"2\">\r\n");
  ASSERT_TRUE(r.Made);
  EXPECT_EQ(r.Name, "Res");
  EXPECT_EQ(r.Picture.Width, 3u);
  EXPECT_EQ(r.Picture.Height, 2u);
  EXPECT_EQ(r.Picture.Channels, 3u);
  EXPECT_EQ(r.Picture.Pixels, std::vector<uint8_t>(18, 0));
}

TEST(ComposeScript, AutosizeTakesTheSizeOfTheFirstAddedRectangle) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  // srcrect right and bottom are exclusive: "1 0 2 2" is the right column B / D. The
  // position is ignored for the first picture of an autosized result.
  TComposeResult r = Script(lib,
                         "<AutoImage name=\"R\" autosize=\"TRUE\">\n"
                         "<AddImage name=\"p.png\" left=\"5\" top=\"7\" srcrect=\"1 0 2 2\"/>\n");
  ASSERT_TRUE(r.Made);
  ASSERT_EQ(r.Picture.Width, 1u);
  ASSERT_EQ(r.Picture.Height, 2u);
  EXPECT_EQ(At(r.Picture, 0, 0), kB);
  EXPECT_EQ(At(r.Picture, 0, 1), kD);
}

TEST(ComposeScript, AddImagePlacesClipsTintsAndBlends) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  // Placed at (2, 1) of a 3 x 3 result: only A lands inside, the rest is clipped away.
  TComposeResult r = Script(lib,
                         "<AutoImage name=\"R\" width=\"3\" height=\"3\">\n"
                         "<AddImage name=\"p.png\" left=\"2\" top=\"1\"/>\n");
  EXPECT_EQ(At(r.Picture, 2, 1), kA);
  EXPECT_EQ(At(r.Picture, 1, 1), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(At(r.Picture, 2, 2), kC);

  // Negative positions clip on the other side: D lands at (0, 0).
  r = Script(lib, "<AutoImage name=\"R\" width=\"1\" height=\"1\">\n<AddImage name=\"p.png\" left=\"-1\" top=\"-1\"/>");
  EXPECT_EQ(At(r.Picture, 0, 0), kD);

  // colorvalue 255 paints the colour; half opacity over black halves it (rounded).
  r = Script(lib,
          "<AutoImage name=\"R\" width=\"2\" height=\"2\">\n"
          "<AddImage name=\"p.png\" colorvalue=\"255\" color=\"200 100 51\" alfa=\"128\"/>");
  EXPECT_EQ(At(r.Picture, 1, 1), (std::vector<uint8_t>{100, 50, 26}));

  // A tint half way: A (10, 20, 30) towards white (the default colour) by 51/255.
  r = Script(lib, "<AutoImage name=\"R\" width=\"1\" height=\"1\">\n<AddImage name=\"p.png\" colorvalue=\"51\"/>");
  EXPECT_EQ(At(r.Picture, 0, 0), (std::vector<uint8_t>{59, 67, 75}));
}

TEST(ComposeScript, AlphaOfTheAddedPictureIsCarriedOver) {
  Library lib;
  lib.Pictures["t.png"] = Pic(2, 1, 4, {255, 0, 0, 40, 0, 255, 0, 255});
  TComposeResult r = Script(lib,
                         "<AutoImage name=\"R\" width=\"3\" height=\"1\">\n"
                         "<AddImage name=\"t.png\" left=\"1\" top=\"0\"/>\n");
  ASSERT_EQ(r.Picture.Channels, 4u);
  // Outside the placed rectangle the result stays opaque black; inside it is the picture.
  EXPECT_EQ(At(r.Picture, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(At(r.Picture, 1, 0), (std::vector<uint8_t>{255, 0, 0, 40}));
  EXPECT_EQ(At(r.Picture, 2, 0), (std::vector<uint8_t>{0, 255, 0, 255}));

  // An autosized result of one transparent picture is that picture.
  r = Script(lib, "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"t.png\"/>");
  EXPECT_EQ(r.Picture.Pixels, lib.Pictures["t.png"].Pixels);

  // A second picture composites over the first: opaque blue over alpha 40 red.
  lib.Pictures["b.png"] = Pic(1, 1, 3, {0, 0, 255});
  r = Script(lib,
          "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"t.png\"/>\n"
          "<AddImage name=\"b.png\" left=\"0\" alfa=\"255\"/>");
  EXPECT_EQ(At(r.Picture, 0, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(ComposeScript, RotateOfAnAddedPictureTurnsItAboutItsCentre) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  TComposeResult r = Script(lib, "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"p.png\" Rotate=\"90\"/>");
  // Counter-clockwise a quarter: A B / C D becomes B D / A C.
  EXPECT_EQ(At(r.Picture, 0, 0), kB);
  EXPECT_EQ(At(r.Picture, 1, 0), kD);
  EXPECT_EQ(At(r.Picture, 0, 1), kA);
  EXPECT_EQ(At(r.Picture, 1, 1), kC);
}

TEST(ComposeScript, FlipsRotationScaleCropAndHue) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  const std::string start = "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"p.png\"/>\n";

  TComposeResult r = Script(lib, start + "<FlipImageHorizontal/>");
  EXPECT_EQ(At(r.Picture, 0, 0), kB);
  EXPECT_EQ(At(r.Picture, 1, 1), kC);
  r = Script(lib, start + "<FlipImageVertical/>");
  EXPECT_EQ(At(r.Picture, 0, 0), kC);
  EXPECT_EQ(At(r.Picture, 1, 1), kB);

  r = Script(lib, start + "<RotateImage x=\"1\" y=\"1\" angle=\"-90\"/>");  // clockwise: C A / D B
  EXPECT_EQ(At(r.Picture, 0, 0), kC);
  EXPECT_EQ(At(r.Picture, 1, 0), kA);
  EXPECT_EQ(At(r.Picture, 0, 1), kD);
  EXPECT_EQ(At(r.Picture, 1, 1), kB);
  r = Script(lib, start + "<RotateImage x=\"1\" y=\"1\" angle=\"180\"/>");
  EXPECT_EQ(At(r.Picture, 0, 0), kD);
  // About a corner, a quarter turn moves the picture out of its frame: black remains.
  r = Script(lib, start + "<RotateImage x=\"0\" y=\"0\" angle=\"90\"/>");
  EXPECT_EQ(r.Picture.Pixels, std::vector<uint8_t>(12, 0));

  r = Script(lib, start + "<CropImage left=\"1\" top=\"1\" width=\"5\" height=\"5\"/>");  // clipped to D
  ASSERT_EQ(r.Picture.Width, 1u);
  ASSERT_EQ(r.Picture.Height, 1u);
  EXPECT_EQ(At(r.Picture, 0, 0), kD);

  r = Script(lib, start + "<ScaleImage width=\"1\" height=\"1\"/>");  // the mean of the four
  EXPECT_EQ(At(r.Picture, 0, 0), (std::vector<uint8_t>{55, 65, 75}));
  r = Script(lib, start + "<ScaleImage width=\"4\" height=\"2\"/>");  // linear between A and B
  EXPECT_EQ(At(r.Picture, 0, 0), kA);
  EXPECT_EQ(At(r.Picture, 1, 0), (std::vector<uint8_t>{18, 28, 38}));  // A*.75 + B*.25
  EXPECT_EQ(At(r.Picture, 3, 1), kD);

  lib.Pictures["red.png"] = Pic(1, 1, 3, {255, 0, 0});
  r = Script(lib,
          "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"red.png\"/>\n"
          "<ImageHueChange hue=\"80\" saturation=\"0\" lightness=\"0\"/>");
  EXPECT_EQ(At(r.Picture, 0, 0), (std::vector<uint8_t>{0, 255, 0}));
}

TEST(ComposeScript, ScalingKeepsTransparentColoursOutOfTheEdges) {
  // Opaque white next to fully transparent red: the shrunk pixel is white at half alpha.
  TRawPicture p = Pic(2, 1, 4, {255, 255, 255, 255, 255, 0, 0, 0});
  TRawPicture s = ScalePicture(p, 1, 1);
  EXPECT_EQ(At(s, 0, 0), (std::vector<uint8_t>{255, 255, 255, 128}));
}

TEST(ComposeScript, SeveralCommandsOnOneLineRunInTheTableOrder) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  // The flip runs before the rotation although it is written after it:
  // A B / C D -> B A / D C -> (quarter turn counter-clockwise) A C / B D.
  TComposeResult r = Script(lib,
                         "<AutoImage name=\"R\" autosize=\"true\">\n<AddImage name=\"p.png\"/>\n"
                         "<RotateImage x=\"1\" y=\"1\" angle=\"90\"/><FlipImageHorizontal/>");
  EXPECT_EQ(At(r.Picture, 0, 0), kA);
  EXPECT_EQ(At(r.Picture, 1, 0), kC);
  EXPECT_EQ(At(r.Picture, 0, 1), kB);
  EXPECT_EQ(At(r.Picture, 1, 1), kD);
}

TEST(ComposeScript, CommandsWithoutAPictureAreIgnored) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  TComposeResult r = Script(lib, "<FlipImageHorizontal/>\n<AddImage name=\"p.png\"/>\n<ScaleImage width=\"0\" height=\"0\"/>");
  EXPECT_FALSE(r.Made);
  // An autosized result that never gets its picture makes nothing.
  r = Script(lib, "<AutoImage name=\"R\" autosize=\"true\">\n<FlipImageVertical/>\n");
  EXPECT_FALSE(r.Made);
}

TEST(ComposeScript, FailuresNameTheProblem) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  const std::string start = "<AutoImage name=\"R\" width=\"2\" height=\"2\">\n";
  const struct {
    std::string Script;
    std::string Message;
  } cases[] = {
      {start + "<AddImage name=\"nope.png\"/>", "File nope.png does not exist in File Folder!"},
      {"<AutoImage name=\"R\" width=\"0\" height=\"5\">", "AutoImage R: size 0 x 5 is outside 1..4096 (at most 4194304 pixels)"},
      {"<AutoImage name=\"R\" width=\"-3\" height=\"5\">", "AutoImage R: size -3 x 5 is outside 1..4096 (at most 4194304 pixels)"},
      {"<AutoImage name=\"R\" width=\"100000\" height=\"100000\">",
       "AutoImage R: size 100000 x 100000 is outside 1..4096 (at most 4194304 pixels)"},
      {"<AutoImage name=\"R\" width=\"4096\" height=\"4096\">",
       "AutoImage R: size 4096 x 4096 is outside 1..4096 (at most 4194304 pixels)"},
      {"<AutoImage width=\"2\" height=\"2\">", "AutoImage without a name"},
      {start + "<ScaleImage width=\"0\" height=\"2\"/>", "ScaleImage: size 0 x 2 is outside 1..4096 (at most 4194304 pixels)"},
      {start + "<ScaleImage width=\"70000\" height=\"2\"/>", "ScaleImage: size 70000 x 2 is outside 1..4096 (at most 4194304 pixels)"},
      {start + "<CropImage left=\"0\" top=\"0\" width=\"0\" height=\"1\"/>", "CropImage: size 0 x 1 is empty"},
      {start + "<CropImage left=\"5\" top=\"0\" width=\"2\" height=\"2\"/>", "CropImage: the rectangle lies outside the picture"},
      {start + "<AddImage name=\"p.png\" srcrect=\"2 0 9 9\"/>", "AddImage p.png: the source rectangle is empty"},
      {start + "<AddImage name=\"p.png\" srcrect=\"1 1 0 0\"/>", "AddImage p.png: the source rectangle is empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(Throws(lib, c.Script), c.Message) << c.Script;
}

TEST(ComposeScript, HugeCoordinatesStayInsideThePictures) {
  Library lib;
  lib.Pictures["p.png"] = Abcd();
  const std::string start = "<AutoImage name=\"R\" width=\"2\" height=\"2\">\n";
  for (const char* line : {"<AddImage name=\"p.png\" left=\"2147483647\" top=\"-2147483648\"/>",
                           "<AddImage name=\"p.png\" srcrect=\"-2147483648 -5 2147483647 2147483647\"/>",
                           "<CropImage left=\"-5\" top=\"-5\" width=\"2147483647\" height=\"2147483647\"/>",
                           "<RotateImage x=\"2147483647\" y=\"-2147483648\" angle=\"2147483647\"/>"}) {
    TComposeResult r = Script(lib, start + line);
    EXPECT_TRUE(r.Made) << line;
    EXPECT_LE(r.Picture.Width, 2u) << line;
  }
}

}  // namespace
}  // namespace zv
