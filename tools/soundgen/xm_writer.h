// Writing FastTracker 2 modules (XM, version 1.04): the game's music is written as modules
// whose instruments are our own synthesised samples. Patterns are stored packed (an empty
// cell takes one byte), samples as 16-bit deltas, as the format has them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::soundgen {

struct TXmEnvelopePoint {
  uint16_t Tick = 0;
  uint16_t Value = 0;  // 0..64
};

struct TXmInstrument {
  std::string Name;
  std::vector<int16_t> Sample;
  bool Loop = false;          // forward loop over LoopStart..LoopStart+LoopLength
  uint32_t LoopStart = 0;     // in samples
  uint32_t LoopLength = 0;
  uint8_t Volume = 64;        // 0..64
  int8_t Finetune = 0;        // 1/128 semitone
  int8_t RelativeNote = 0;    // semitones; 0 plays C-4 at 8363 Hz
  std::vector<TXmEnvelopePoint> Envelope;  // volume envelope; empty = none
  int SustainPoint = -1;      // index into Envelope, -1 = none
  uint16_t Fadeout = 0;       // after key-off
};

struct TXmCell {
  uint8_t Note = 0;        // 1..96 (C-0 = 1), 97 key-off, 0 none
  uint8_t Instrument = 0;  // 1-based, 0 none
  uint8_t Volume = 0;      // volume column byte (0x10..0x50 set volume), 0 none
  uint8_t Effect = 0;
  uint8_t Param = 0;
};

struct TXmPattern {
  uint16_t Rows = 64;
  std::vector<TXmCell> Cells;  // Rows * channels, row by row
};

struct TXmModule {
  std::string Name;
  uint16_t Channels = 4;  // even, 2..32
  uint16_t Speed = 6;     // ticks per row
  uint16_t Bpm = 125;
  uint16_t Restart = 0;   // order the song loops back to
  std::vector<uint8_t> Order;
  std::vector<TXmPattern> Patterns;
  std::vector<TXmInstrument> Instruments;
};

inline constexpr uint8_t kXmKeyOff = 97;

std::vector<uint8_t> WriteXm(const TXmModule& module);

}  // namespace zv::soundgen
