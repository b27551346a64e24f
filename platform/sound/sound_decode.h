// Decoding the game's sound files into what the mixer plays: OGG Vorbis (vorbisfile) and WAV
// (SDL's loader) become stereo floats at the mixing rate; tracker modules (every format
// libopenmpt reads: MO3, XM, IT, S3M, MOD, ...) become looping music sources. Everything is
// read from memory, as the archive hands it over; broken data gives an error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/sound_mixer.h"

namespace zv::platform {

// A sample longer than this is refused (a sound of the game lasts seconds; a longer file in
// the "Sounds" folder would only hold memory).
inline constexpr double kMaxSampleSeconds = 600.0;

// Whether the data starts as an OGG Vorbis or WAV file does (the reason in `error` when not):
// what DecodeSample refuses before decoding anything.
bool LooksLikeSample(const void* data, size_t size, std::string* error = nullptr);

// OGG Vorbis ("OggS") or WAV ("RIFF") data to stereo floats at kMixRate.
bool DecodeSample(const void* data, size_t size, TPcm& pcm, std::string* error = nullptr);

// A tracker module that loops forever with volume ramping; null with the reason when the
// data is no module libopenmpt can play.
std::unique_ptr<IMusicSource> OpenModule(const void* data, size_t size, std::string* error = nullptr);

// The module's length in seconds for one pass (the measurement table, the tool); 0 when
// the data is no module.
double ModuleSeconds(const void* data, size_t size);

}  // namespace zv::platform
