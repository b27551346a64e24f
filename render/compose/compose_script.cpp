// Reading and running the composition scripts: each line is searched for the command texts,
// attributes are read with AttributeValue, and the pixel work is done by compose_picture.
#include "render/compose/compose_script.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/pictures/jpeg_codec.h"
#include "core/pictures/png_codec.h"
#include "core/text_helpers.h"
#include "render/compose/compose_picture.h"

namespace zv {

namespace {

int IntAttr(std::string_view line, std::string_view name, int fallback = 0) {
  const std::string v = AttributeValue(line, name);
  // A missing or empty attribute gives the fallback; any other text is left to ParseInt.
  return v.empty() ? fallback : ParseInt(v);
}

std::string SizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

void CheckSize(const std::string& command, int64_t w, int64_t h) {
  // This raises with the command and the limits, for example "ScaleImage: size 5000 x 10 is
  // outside 1..4096 (at most 4194304 pixels)".
  if (!ComposedSizeAllowed(w, h))
    throw TKelException(command + ": size " + SizeText(w, h) + " is outside 1.." +
                        std::to_string(kMaxComposedSide) + " (at most " +
                        std::to_string(kMaxComposedPixels) + " pixels)");
}

// This is the state carried from line to line: the picture being built, and whether its size still
// waits for the first AddImage.
struct TComposition {
  TComposeResult Result;
  bool AutoSizePending = false;
};

bool NeedPicture(const TComposition& c, std::string_view command) {
  // Commands that come before any AutoImage are logged and skipped instead of raising.
  if (c.Result.Made) return true;
  KelLog().Log(std::string(command) + " before AutoImage ignored");
  return false;
}

void AutoImage(TComposition& c, std::string_view line) {
  const std::string name = AttributeValue(line, "name");
  if (name.empty()) throw TKelException("AutoImage without a name");
  // A new AutoImage discards the picture built so far, so only the last AutoImage of a script is
  // returned.
  c.Result = TComposeResult{};
  c.Result.Made = true;
  c.Result.Name = name;
  // Only "true", in any ASCII case, defers the size. Otherwise the width and height must pass
  // CheckSize; a missing one reads as 0 and raises.
  c.AutoSizePending = SameTextAscii(AttributeValue(line, "autosize"), "true");
  if (c.AutoSizePending) return;
  const int w = IntAttr(line, "width"), h = IntAttr(line, "height");
  CheckSize("AutoImage " + name, w, h);
  c.Result.Picture = BlackPicture(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
}

void AddImage(TComposition& c, std::string_view line, const TComposeSource& source) {
  if (!NeedPicture(c, "AddImage")) return;
  const std::string name = AttributeValue(line, "name");
  TRawPicture picture;
  if (name.empty() || !source(name, picture))
    throw TKelException("File " + name + " does not exist in File Folder!");
  picture = ComposablePicture(picture);
  // The whole picture is turned about its centre, keeping its size, before srcrect is applied, so
  // corners turned outside are already lost.
  if (const int degrees = IntAttr(line, "Rotate"); degrees != 0)
    picture = RotatePicture(picture, picture.Width / 2.0, picture.Height / 2.0, degrees);

  TComposeRect rect{0, 0, picture.Width, picture.Height};
  // The four words are left, top, right and bottom (exclusive), and they are clipped to the turned
  // picture next.
  if (const std::string r = AttributeValue(line, "srcrect"); !r.empty())
    rect = {ParseInt(GetWord(r, 1)), ParseInt(GetWord(r, 2)), ParseInt(GetWord(r, 3)),
            ParseInt(GetWord(r, 4))};
  rect = ClipRect(rect, picture.Width, picture.Height);
  if (rect.Empty()) throw TKelException("AddImage " + name + ": the source rectangle is empty");
  TRawPicture part = CropPicture(picture, rect);

  std::array<uint8_t, 3> color{255, 255, 255};
  if (const std::string col = AttributeValue(line, "color"); !col.empty())
    for (int i = 0; i < 3; ++i)
      color[i] = static_cast<uint8_t>(std::clamp(ParseInt(GetWord(col, i + 1)), 0, 255));
  // The tint touches only the cropped part. The default colorvalue of 0 leaves its colours
  // unchanged.
  TintPicture(part, color, IntAttr(line, "colorvalue", 0));

  int64_t left = IntAttr(line, "left"), top = IntAttr(line, "top");
  // The first AddImage after an autosized AutoImage fixes the picture's size to this part and
  // places it at 0,0, ignoring left and top. Later AddImages use their own coordinates.
  if (c.AutoSizePending) {
    CheckSize("AddImage " + name, part.Width, part.Height);
    c.Result.Picture = BlackPicture(part.Width, part.Height);
    c.AutoSizePending = false;
    left = top = 0;
  }
  // alfa defaults to 255, which is fully opaque.
  PlacePicture(c.Result.Picture, part, {0, 0, part.Width, part.Height}, left, top,
               IntAttr(line, "alfa", 255));
}

// Commands on the result picture; a result whose size waits for its first AddImage has no
// pixels yet, so they do nothing then.
bool HavePixels(const TComposition& c, std::string_view command) {
  return NeedPicture(c, command) && !c.AutoSizePending;
}

void RunLine(TComposition& c, std::string_view line, const TComposeSource& source) {
  // Commands are found as substrings anywhere in the line, so one line may run several. They run
  // in the fixed order below, each on the picture left by the one before.
  auto has = [&](std::string_view text) { return line.find(text) != std::string_view::npos; };
  TRawPicture& p = c.Result.Picture;
  if (has("<AutoImage ")) AutoImage(c, line);
  if (has("<AddImage ")) AddImage(c, line, source);
  if (has("<FlipImageHorizontal/>") && HavePixels(c, "FlipImageHorizontal")) FlipHorizontal(p);
  if (has("<FlipImageVertical/>") && HavePixels(c, "FlipImageVertical")) FlipVertical(p);
  if (has("<ImageHueChange ") && HavePixels(c, "ImageHueChange"))
    ChangePictureHls(p, IntAttr(line, "hue"), IntAttr(line, "saturation"), IntAttr(line, "lightness"));
  if (has("<RotateImage ") && HavePixels(c, "RotateImage"))
    p = RotatePicture(p, IntAttr(line, "x"), IntAttr(line, "y"), IntAttr(line, "angle"));
  if (has("<ScaleImage ") && HavePixels(c, "ScaleImage")) {
    const int w = IntAttr(line, "width"), h = IntAttr(line, "height");
    // The new size is checked before ScalePicture allocates anything.
    CheckSize("ScaleImage", w, h);
    p = ScalePicture(p, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  }
  if (has("<CropImage ") && HavePixels(c, "CropImage")) {
    const int64_t l = IntAttr(line, "left"), t = IntAttr(line, "top");
    const int64_t w = IntAttr(line, "width"), h = IntAttr(line, "height");
    // A size that is not positive raises. A rectangle partly outside is clipped, and only one
    // wholly outside raises, seen as a width of 0.
    if (w <= 0 || h <= 0) throw TKelException("CropImage: size " + SizeText(w, h) + " is empty");
    TRawPicture cropped = CropPicture(p, {l, t, l + w, t + h});
    if (cropped.Width == 0) throw TKelException("CropImage: the rectangle lies outside the picture");
    p = std::move(cropped);
  }
}

}  // namespace

TComposeResult RunCompositionScript(std::string_view script, const TComposeSource& source) {
  TComposition c;
  size_t at = 0;
  // The loop splits at each \r or \n. The <= bound also runs a last line that has no line break,
  // and "\r\n" yields an extra empty line that matches no command.
  while (at <= script.size()) {
    size_t end = script.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = script.size();
    RunLine(c, script.substr(at, end - at), source);
    at = end + 1;
  }
  // An autosized picture that never got its AddImage has no size: nothing to store.
  if (c.AutoSizePending) {
    KelLog().Log("AutoImage " + c.Result.Name + " got no AddImage: no picture made");
    // With Made false, the caller gets no picture, even though a name was recorded.
    c.Result.Made = false;
  }
  return std::move(c.Result);
}

bool DecodeComposePicture(const std::string& bytes, TRawPicture& picture, std::string* error) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  std::span<const uint8_t> span(data, bytes.size());
  bool ok;
  // The format is told by the first bytes of the data, not by the entry's name.
  if (bytes.size() >= 8 && bytes.compare(0, 4, "\x89PNG") == 0)
    ok = DecodePng(span, picture, error);
  else if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8)
    ok = DecodeJpeg(span, picture, error);
  else {
    if (error) *error = "neither a PNG nor a JPEG picture";
    return false;
  }
  // Decoded pictures are brought to 3 or 4 channels, as AddImage expects of its sources.
  if (ok) picture = ComposablePicture(picture);
  return ok;
}

}  // namespace zv
