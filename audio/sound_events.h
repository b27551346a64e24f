// The sound events of "Sounds.xml": the game names a sound by an event ("TakeFishka"), the
// document names the file and its volume. An event is the first element of that name
// anywhere in the document; its text is the file name of the music list and its attribute
// `Volume` the volume in percent (100 when absent). The file in the "Sounds" folder wins over
// the archive's entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/xml/xml.h"

namespace zv {

class TSoundEvents {
public:
  // Reads the document from its text; false (events emptied) when it is no XML document.
  // The error is in `error`.
  bool Load(std::string_view text, std::string* error = nullptr);
  void Clear() { doc_.reset(); }
  bool Empty() const { return doc_ == nullptr; }

  // The event's sound file name; empty when the event is not in the document.
  std::string SoundName(std::string_view event) const;
  // The event's volume, 0..100; 100 when the event is missing or has no readable `Volume`.
  int32_t SoundVolume(std::string_view event) const;

private:
  const TKelXMLTag* Find(std::string_view event) const;
  std::unique_ptr<TKelParser> doc_;
};

}  // namespace zv
