// "AddLogo.xml": which children make buttons and with what, the links stored in the settings
// file, and what a link opens.
#include <gtest/gtest.h>

#include "core/files/file_save.h"
#include "shell/startup/extra_buttons.h"
#include "tests/shell/shell_test_util.h"

namespace zv {
namespace {

// Of the five children, the Banner, the Logo without y and the Logo without a Parent make no
// button; the two Logos with a full position and a Parent do, and a negative x is kept.
TEST(ExtraButtons, ChildrenKeepTheirNumbersAndOnlyPlacedLogosWithAParentCount) {
  TExtraButtonsFile file;
  std::string error;
  ASSERT_TRUE(ReadExtraButtons(
      "<AddLogo>"
      "<Logo><Position x=\"5\" y=\"7\"/><Parent>WTitle</Parent><Picture>a.png</Picture>"
      "<Caption>Site</Caption><Color Caption=\"255\" MouseOverCaption=\"$FF00\"/><URL>https://a.example/</URL></Logo>"
      "<Banner><Position x=\"1\" y=\"1\"/><Parent>WTitle</Parent></Banner>"
      "<Logo><Position x=\"1\"/><Parent>WTitle</Parent></Logo>"
      "<Logo><Position x=\"1\" y=\"2\"/></Logo>"
      "<Logo><Position x=\"-3\" y=\"4\"/><Parent>WOptions</Parent>"
      "<URL Source=\"registry\">HKCU\\Software\\V.Link</URL></Logo>"
      "</AddLogo>",
      file, error))
      << error;
  // Children counts every child element, the Banner included, and Number is a button's index among
  // them, so the last Logo is 4, not 2.
  EXPECT_EQ(file.Children, 5u);
  ASSERT_EQ(file.Buttons.size(), 2u);
  const TExtraButton& a = file.Buttons[0];
  EXPECT_EQ(a.Number, 0);
  EXPECT_EQ(a.Parent, "WTitle");
  EXPECT_EQ(a.X, 5);
  EXPECT_EQ(a.Y, 7);
  EXPECT_EQ(a.Picture, "a.png");
  EXPECT_TRUE(a.PictureMouseOn.empty());
  EXPECT_EQ(a.Caption, "Site");
  EXPECT_TRUE(a.HasCaptionColor && a.HasMouseOverColor);
  EXPECT_EQ(a.CaptionColor, 255);
  // "$FF00" is read as hexadecimal, 0xFF00 = 65280, while "255" is read as decimal.
  EXPECT_EQ(a.MouseOverColor, 0xFF00);
  EXPECT_TRUE(a.HasUrl);
  EXPECT_FALSE(a.UrlFromRegistry);
  const TExtraButton& b = file.Buttons[1];
  EXPECT_EQ(b.Number, 4);
  EXPECT_EQ(b.X, -3);
  // With Source="registry" the URL text is kept as a key for ReadStoredLink to look up, not as a
  // link.
  EXPECT_TRUE(b.UrlFromRegistry);
  EXPECT_EQ(b.Url, "HKCU\\Software\\V.Link");
  EXPECT_FALSE(b.HasCaptionColor);

  // Each failed read empties Buttons, even though the successful read above had filled the same
  // object.
  for (const char* bad : {"", "just text", "<AddLogo"}) {
    EXPECT_FALSE(ReadExtraButtons(bad, file, error)) << bad;
    EXPECT_TRUE(file.Buttons.empty());
  }
}

// For "HKCU\Software\V.Link" the text after the first backslash up to the full stop names the
// section "Software\V", and "Link" names the entry; a key without a backslash or without a full
// stop gives "".
TEST(ExtraButtons, StoredLinksAreReadFromTheSettingsFile) {
  test::TTempFolder dir;
  const auto settings = dir.Path() / "settings.ini";
  ASSERT_TRUE(SaveFileAtomically(settings, std::string_view("[Software\\V]\r\nLink=https://b.example/x.y\r\n")));
  EXPECT_EQ(ReadStoredLink(settings, "HKCU\\Software\\V.Link"), "https://b.example/x.y");
  EXPECT_EQ(ReadStoredLink(settings, "HKCU\\Software\\V.Missing"), "");
  EXPECT_EQ(ReadStoredLink(settings, "HKCU\\Software\\W.Link"), "");
  EXPECT_EQ(ReadStoredLink(settings, "no backslash.Link"), "");
  EXPECT_EQ(ReadStoredLink(settings, "HKCU\\no full stop"), "");
  // A settings file that does not exist gives "" rather than an error.
  EXPECT_EQ(ReadStoredLink(dir.Path() / "none.ini", "HKCU\\Software\\V.Link"), "");
}

TEST(ExtraButtons, LinksWithASchemeOpenAsTheyStandFilesOnlyInsideTheGamesFolders) {
  test::TTempFolder user, data;
  ASSERT_TRUE(SaveFileAtomically(data.Path() / "ReadMe.html", std::string_view("x")));
  const std::vector<std::filesystem::path> folders{user.Path(), data.Path()};
  EXPECT_EQ(ResolveLink("https://zorvane.example/a?b=c", folders), "https://zorvane.example/a?b=c");
  EXPECT_EQ(ResolveLink("mailto:team@zorvane.example", folders), "mailto:team@zorvane.example");
  // "readme.HTML" matches "ReadMe.html" in the second folder, so the lookup ignores case and the
  // result uses the name as stored on disk.
  EXPECT_EQ(ResolveLink("readme.HTML", folders), "file://" + (data.Path() / "ReadMe.html").string());
  EXPECT_EQ(ResolveLink("missing.html", folders), "");
  EXPECT_EQ(ResolveLink("../ReadMe.html", folders), "");
  EXPECT_EQ(ResolveLink("/etc/passwd", folders), "");
  // An address with the file scheme is refused in any letter case, even when it names a file
  // inside the folders.
  for (const char* fileAddress : {"file:///etc/passwd", "FILE://ReadMe.html", "file::./zo::e../x.png"})
    EXPECT_EQ(ResolveLink(fileAddress, folders), "") << fileAddress;
  EXPECT_EQ(ResolveLink("", folders), "");
}

}  // namespace
}  // namespace zv
