// What every picture generator of artgen works with: the colour descriptions, the font faces
// for lettering, the output folder, and the record of every picture written (for
// "surfaces.dat" and the contact sheet).
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "tools/artgen/drawing/canvas.h"
#include "tools/content_common/desc_file.h"

namespace zv::artgen {

struct WrittenPicture {
  std::string name;   // archive entry name, also the surface name
  std::string group;  // for the contact sheet
  int width = 0;
  int height = 0;
  bool listed = false;  // goes into "surfaces.dat"
};

class ArtContext {
 public:
  ArtContext(content::DescFile palette, content::DescFile regions, content::DescFile widgets,
             content::DescFile gems, std::string facesDir, std::string outDir);
  ~ArtContext();
  ArtContext(const ArtContext&) = delete;
  ArtContext& operator=(const ArtContext&) = delete;

  // A palette colour by name; throws std::runtime_error naming a missing one.
  Rgba C(const std::string& name) const;
  const content::DescFile& Regions() const { return regions_; }
  const content::DescFile& Widgets() const { return widgets_; }
  const content::DescFile& Gems() const { return gems_; }
  // A DejaVu face for lettering, opened once.
  cairo_font_face_t* Face(const std::string& file);

  // Writes the canvas as the named PNG/JPEG entry; throws std::runtime_error on failure.
  // listed: the name goes into "surfaces.dat" (pictures the game draws by a fixed name that
  // no other list loads).
  void Save(Canvas& canvas, const std::string& name, const std::string& group, bool listed);
  const std::vector<WrittenPicture>& Written() const { return written_; }
  const std::string& OutDir() const { return out_; }

 private:
  content::DescFile palette_, regions_, widgets_, gems_;
  std::string faces_, out_;
  std::vector<WrittenPicture> written_;
  std::map<std::string, std::pair<void*, cairo_font_face_t*>> faceCache_;
  void* ftLibrary_ = nullptr;
};

// The picture groups, one per file.
void DrawScreens(ArtContext& ctx);   // loading screen, title, play and editor backgrounds, level backs
void DrawBoard(ArtContext& ctx);     // frag masks, region pictures, highlights, halos, ghost frags
void DrawPlayParts(ArtContext& ctx); // drop section, element buttons, ribbon, lines, cursor
void DrawWidgets(ArtContext& ctx);   // buttons, panels, check boxes, sliders, progress bar
void DrawPieceMarks(ArtContext& ctx);  // bonus gems and flames over pieces in play
void DrawAmulets(ArtContext& ctx);     // the shop's twenty amulets, large and small
void DrawCreatures(ArtContext& ctx);   // the creatures on top of Stacker towers
void DrawParticles(ArtContext& ctx); // the particle pictures of the effects
// The Classic episode map: the fixed map pieces, and each episode's map, backdrop and icon
// from the Classic episode file (none when the file name is empty).
void DrawEpisodeMaps(ArtContext& ctx, const std::string& episodesFile);
// The desktop icon `name`.png in every size of the icon theme, as
// themeDir/NxN/apps/name.png.
void DrawDesktopIcons(const ArtContext& ctx, const std::string& name, const std::string& themeDir);

}  // namespace zv::artgen
