// Reading the text of a piece of music into an XM module. A song names its module file, its
// speed, tempo and channels, its instruments (synthesised from layers like the sounds, or a
// looped pad), its patterns and their order:
//
//   module zorvane-title.xm
//   channels 6
//   speed 6
//   bpm 84
//   instrument pad 0 pad=1 volume=40 attack=24 release=600 tilt=1.6 harmonics=8
//   instrument bell 1.6 volume=48
//     bell decay=0.9
//   pattern a 32
//     1 pad 40 /16 C3 G2
//     2 bell 48 /4 E5 G5 C6 - E5 G5 D6 ^
//   order a a
//   restart 0
//
// A pattern line is: channel (from 1), instrument, volume 0..64, "/" rows per token, then
// tokens: a note (C4, C#4, Db4; C4 is middle C), "-" (the note goes on), "^" (key off) or
// "." (nothing).
#pragma once

#include <string>
#include <string_view>

#include "tools/soundgen/xm_writer.h"

namespace zv::soundgen {

// The instruments' sample rate: an octave above the format's 8363 Hz, so that a sample
// recorded at middle C plays as C-4 with a relative note of +12. Enough for warm
// instruments, and it keeps the modules small.
inline constexpr int kInstrumentRate = 8363 * 2;
inline constexpr int kInstrumentRelativeNote = 12;

struct TSong {
  std::string FileName;
  TXmModule Module;
};

bool ParseSong(std::string_view text, const std::string& sourceName, TSong& song, std::string& error);

// XM note number of a name ("C4" = 49, "A4" = 58); 0 when the name is no note.
int NoteNumber(std::string_view name);

}  // namespace zv::soundgen
