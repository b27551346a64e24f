// Reading and writing XML documents of growing size: both should grow linearly with the
// document (levels with hexadecimal picture data, players files, interface descriptions).
#include <benchmark/benchmark.h>

#include <string>

#include "core/xml/xml.h"

namespace {

// A level-pack-like document: n elements, each with attributes, a short text and a long
// hexadecimal text child.
std::string MakeDocument(int n) {
  zv::TKelParser doc;
  doc.SetName("xml");
  doc.AddAttribute("version", "1.0");
  zv::TKelXMLTag* pack = doc.AddTag("Pack");
  for (int i = 0; i < n; ++i) {
    zv::TKelXMLTag* level = pack->AddTag("Level", "Level number " + std::to_string(i));
    level->AddAttribute("Name", "L" + std::to_string(i));
    level->AddAttribute("Mode", "Classic");
    level->AddTag("Frags", std::string(512, 'A'));
  }
  zv::TMemoryStream out;
  doc.SaveToStream(out);
  return out.AsString();
}

void BM_XmlRead(benchmark::State& state) {
  const std::string text = MakeDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    zv::TKelParser doc;
    zv::TMemoryStream in{std::string_view(text)};
    doc.LoadFromStream(in);
    benchmark::DoNotOptimize(doc.Tags.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlRead)->RangeMultiplier(8)->Range(64, 4096);

void BM_XmlWrite(benchmark::State& state) {
  const std::string text = MakeDocument(static_cast<int>(state.range(0)));
  zv::TKelParser doc;
  zv::TMemoryStream in{std::string_view(text)};
  doc.LoadFromStream(in);
  for (auto _ : state) {
    zv::TMemoryStream out;
    doc.SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_XmlWrite)->RangeMultiplier(8)->Range(64, 4096);

void BM_XmlFindTagDeep(benchmark::State& state) {
  const std::string text = MakeDocument(static_cast<int>(state.range(0)));
  zv::TKelParser doc;
  zv::TMemoryStream in{std::string_view(text)};
  doc.LoadFromStream(in);
  for (auto _ : state) benchmark::DoNotOptimize(doc.FindTagDeep("Missing"));
}
BENCHMARK(BM_XmlFindTagDeep)->RangeMultiplier(8)->Range(64, 4096);

}  // namespace
