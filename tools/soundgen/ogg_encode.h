// OGG Vorbis encoding of rendered sounds with libvorbisenc (variable bit rate). The stream's
// serial number comes from the caller, so that a build writes the same bytes every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::soundgen {

// Mono samples (-1..1) at `rate` to an OGG Vorbis file in memory; false with the reason.
bool EncodeOgg(const std::vector<float>& samples, int rate, float quality, uint32_t serial,
               std::vector<uint8_t>& out, std::string& error);

}  // namespace zv::soundgen
