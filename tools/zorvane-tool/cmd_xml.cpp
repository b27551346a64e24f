// zorvane-tool xml FILE: reads FILE with the game's XML reader and prints the exact bytes
// the game's writer saves for the tree it read, so content makers can see how the game
// understands a file (and normalise one to the game's own layout).
#include <string>

#include "core/files/file_save.h"
#include "core/files/memory_stream.h"
#include "core/kel_exception.h"
#include "core/xml/xml.h"
#include "tools/zorvane-tool/commands.h"

namespace zv::tool {

int RunXml(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "Usage: zorvane-tool xml FILE\n";
    return 1;
  }
  const std::string& file = args[0];
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(file, bytes, &error)) {
    // The file layer's reason already begins with the file name.
    err << "zorvane-tool xml: " << error << "\n";
    return 1;
  }
  TKelParser doc;
  TMemoryStream written;
  try {
    TMemoryStream in{std::string_view(bytes)};
    doc.LoadFromStream(in);
    doc.SaveToStream(written);
  } catch (const TKelException& e) {
    err << "zorvane-tool xml: " << file << ": " << e.what() << "\n";
    return 1;
  }
  out.write(reinterpret_cast<const char*>(written.Data()),
            static_cast<std::streamsize>(written.Size()));
  return out ? 0 : 1;
}

}  // namespace zv::tool
