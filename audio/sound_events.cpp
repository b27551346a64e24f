// Reading "Sounds.xml" and looking events up in it.
#include "audio/sound_events.h"

#include <algorithm>
#include <charconv>

#include "core/files/memory_stream.h"

namespace zv {

bool TSoundEvents::Load(std::string_view text, std::string* error) {
  // The old document is dropped first, and the new one is moved in only after a successful parse,
  // so a failure leaves the events empty.
  doc_.reset();
  auto doc = std::make_unique<TKelParser>();
  TMemoryStream stream;
  // The text is copied into a stream rewound to 0, because the parser reads from a stream.
  stream.Write(text.data(), text.size());
  stream.SetPosition(0);
  try {
    doc->LoadFromStream(stream);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return false;
  }
  doc_ = std::move(doc);
  return true;
}

const TKelXMLTag* TSoundEvents::Find(std::string_view event) const {
  if (doc_ == nullptr || event.empty()) return nullptr;
  // The root element is matched by name before the deep search. An empty event never matches
  // anything.
  if (doc_->Name == event) return doc_.get();
  return doc_->FindTagDeep(event);
}

std::string TSoundEvents::SoundName(std::string_view event) const {
  const TKelXMLTag* tag = Find(event);
  return tag == nullptr ? std::string() : tag->Text;
}

int32_t TSoundEvents::SoundVolume(std::string_view event) const {
  const TKelXMLTag* tag = Find(event);
  if (tag == nullptr) return 100;
  const TKelParserAttribute* volume = tag->FindAttribute("Volume");
  if (volume == nullptr) return 100;
  int32_t value = 100;
  const std::string& v = volume->Value;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The whole attribute must be a number: "80" gives 80, while "80%" or "loud" give 100.
  if (ec != std::errc() || end != v.data() + v.size()) return 100;
  // A number out of range is pinned: 150 gives 100 and -5 gives 0.
  return std::clamp(value, 0, 100);
}

}  // namespace zv
