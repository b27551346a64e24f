// Fuzzes the XML reader and writer: any bytes either load or fail with TKelException; a
// loaded tree is written and the written text read again. The writer's output must read
// back whenever no element name starts like a head or a comment ("< ?x>" and "< !--x>"
// read as such names, and no written form of them can be read back).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/kel_exception.h"
#include "core/kel_log.h"
#include "core/xml/xml.h"

namespace {

std::string Write(zv::TKelParser& doc) {
  zv::TMemoryStream out;
  doc.SaveToStream(out);
  return out.AsString();
}

// True when no element of the tree has a name the writer cannot write readably.
bool NamesAreWritable(const zv::TKelXMLTag& root) {
  std::vector<const zv::TKelXMLTag*> pending{&root};
  while (!pending.empty()) {
    const zv::TKelXMLTag* t = pending.back();
    pending.pop_back();
    for (const auto& child : t->Tags) {
      std::string_view n = child->Name;
      if (n.starts_with("?") || n.starts_with("!--")) return false;
      pending.push_back(child.get());
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::KelLog().Enabled = false;  // the failures are expected; keep the log quiet
  zv::TKelParser doc;
  zv::TMemoryStream in(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    doc.LoadFromStream(in);
  } catch (const zv::TKelException&) {
    return 0;
  }
  // Exercise the lookups on whatever was read.
  if (!doc.Tags.empty()) {
    const zv::TKelXMLTag& first = *doc.Tags[0];
    (void)doc.FindTagDeep(first.Name);
    (void)doc.SelectTag(first.Name);
    zv::TMemoryStream bytes;
    first.WriteTextToStream(bytes);
  }
  std::string written = Write(doc);
  if (written.empty()) return 0;  // a tree without elements writes nothing
  zv::TKelParser again;
  zv::TMemoryStream in2(std::string_view{written});
  try {
    again.LoadFromStream(in2);
  } catch (const zv::TKelException&) {
    if (NamesAreWritable(doc)) __builtin_trap();  // the writer's own output must read
    return 0;
  }
  (void)Write(again);
  return 0;
}
