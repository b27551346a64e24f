// The composition scripts (".aim" entries of the archive): one command a line, recognised by
// the text it contains, that build a new picture from pictures of the archive by placing,
// tinting, rotating, flipping, scaling, cropping and changing hue, lightness and saturation.
//
//   <AutoImage name="N" autosize="true|false" width="W" height="H">
//   <AddImage name="E" left="X" top="Y" srcrect="L T R B" colorvalue="V" color="R G B"
//             alfa="A" Rotate="D"/>
//   <FlipImageHorizontal/>   <FlipImageVertical/>
//   <ImageHueChange hue="H" saturation="S" lightness="L"/>
//   <RotateImage x="X" y="Y" angle="D"/>   <ScaleImage width="W" height="H"/>
//   <CropImage left="X" top="Y" width="W" height="H"/>
//
// Numbers are integers; angles are degrees counter-clockwise on screen; srcrect's right and
// bottom are exclusive. Several commands on one line run in the order above.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/pictures/raw_picture.h"

namespace zv {

// Finds the picture an AddImage names: false when no entry has that name; an entry that is
// not a readable picture raises.
using TComposeSource = std::function<bool(const std::string& name, TRawPicture& picture)>;

struct TComposeResult {
  bool Made = false;    // whether an AutoImage started a picture
  std::string Name;     // the AutoImage's name (the entry becomes Name + ".pNg")
  TRawPicture Picture;  // 3 channels, or 4 when alpha was carried over
};

// Runs a script. Failures raise TKelException: a missing picture ("File {name} does not
// exist in File Folder!"), a size outside 1..kMaxComposedSide (or above kMaxComposedPixels),
// an empty rectangle. Picture commands before the first AutoImage are ignored (and logged).
TComposeResult RunCompositionScript(std::string_view script, const TComposeSource& source);

// Decodes a PNG or a JPEG (told apart by their first bytes) as a picture for composition
// (3 or 4 channels); false with a reason for anything else.
bool DecodeComposePicture(const std::string& bytes, TRawPicture& picture, std::string* error);

}  // namespace zv
