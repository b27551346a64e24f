// artgen: draws Zorvane's pictures with cairo from the descriptions in content/art/ (and the
// piece geometry), writes them as PNG/JPEG archive entries and lists in "surfaces.dat" the
// pictures that the game draws by fixed names. --sheet FILE also writes a contact sheet;
// --icons DIR NAME draws only the desktop icon into the icon theme folder DIR.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "core/files/file_save.h"
#include "tools/artgen/art/art_context.h"
#include "tools/artgen/art/art_pieces.h"
#include "tools/artgen/drawing/contact_sheet.h"

namespace {

// A read failure becomes an exception carrying the reader's message, which main's catch prints
// before returning 1.
zv::content::DescFile Read(const std::string& path, const std::vector<std::string>& kinds) {
  std::string error;
  auto file = zv::content::ReadDescFile(path, kinds, &error);
  if (!file) throw std::runtime_error(error);
  return *file;
}

}  // namespace

int main(int argc, char** argv) {
  std::string art, faces, out, fishkaTypes, episodes, sheet, sheetGroup, icons, iconName;
  // Arguments are taken in pairs, so unknown flags skip their value and a trailing flag without a
  // value is ignored. --icons consumes two values: with "--icons DIR NAME --art A", i moves from 1
  // to 2 and then the loop's += 2 lands on --art at 4.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--icons") && i + 2 < argc) {
      icons = argv[i + 1];
      iconName = argv[++i + 1];
      continue;
    }
    if (!std::strcmp(argv[i], "--art")) art = argv[i + 1];
    else if (!std::strcmp(argv[i], "--faces")) faces = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--fishka-types")) fishkaTypes = argv[i + 1];
    else if (!std::strcmp(argv[i], "--episodes")) episodes = argv[i + 1];
    else if (!std::strcmp(argv[i], "--sheet")) sheet = argv[i + 1];
    else if (!std::strcmp(argv[i], "--sheet-group")) sheetGroup = argv[i + 1];
  }
  // In icon mode the theme folder also serves as the output folder, so --out can be omitted.
  if (!icons.empty()) out = icons;
  if (art.empty() || faces.empty() || out.empty()) {
    std::cerr << "usage: artgen --art CONTENT_ART --faces TTF_FOLDER --out FOLDER\n"
                 "              [--fishka-types SqrTri2_FishkaTypes.dat] [--episodes AllLevelsByEpisodClassic.xml]\n"
                 "              [--sheet FILE.png [--sheet-group G]]\n"
                 "       artgen --art CONTENT_ART --faces TTF_FOLDER --icons THEME_DIR NAME\n";
    // Exit status 2 means bad usage, while 1 (below) means a failure while reading or drawing.
    return 2;
  }
  try {
    // All four description files are read before anything is drawn, so a bad file stops the run
    // with nothing drawn.
    zv::artgen::ArtContext ctx(Read(art + "/palette.txt", {"palette"}), Read(art + "/regions.txt", {"region"}),
                               Read(art + "/widgets.txt", {"button", "panel"}),
                               Read(art + "/gems.txt", {"gem"}), faces, out);
    if (!icons.empty()) {
      zv::artgen::DrawDesktopIcons(ctx, iconName, icons);
      return 0;
    }
    zv::artgen::DrawScreens(ctx);
    zv::artgen::DrawBoard(ctx);
    zv::artgen::DrawPlayParts(ctx);
    zv::artgen::DrawWidgets(ctx);
    zv::artgen::DrawPieceMarks(ctx);
    zv::artgen::DrawAmulets(ctx);
    zv::artgen::DrawCreatures(ctx);
    zv::artgen::DrawParticles(ctx);
    zv::artgen::DrawEpisodeMaps(ctx, episodes);
    // Piece pictures are drawn only when a FishkaTypes file was given; the episode maps always
    // receive `episodes`, even when it is empty.
    if (!fishkaTypes.empty()) zv::artgen::DrawPieces(ctx, fishkaTypes);

    // Only pictures marked as listed go into surfaces.dat, one name per CRLF-terminated line, in
    // the order Written() returns them.
    std::string list;
    int listed = 0;
    for (const auto& w : ctx.Written())
      if (w.listed) {
        list += w.name + "\r\n";
        ++listed;
      }
    std::string error;
    // The list is saved only after every drawing step has succeeded; an earlier exception skips
    // it, as well as the contact sheet and the summary.
    if (!zv::SaveFileAtomically(out + "/surfaces.dat", list, &error)) throw std::runtime_error(error);
    if (!sheet.empty()) zv::artgen::WriteContactSheet(ctx, sheet, sheetGroup);
    std::cout << "artgen: " << ctx.Written().size() << " pictures, " << listed << " listed in surfaces.dat\n";
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
