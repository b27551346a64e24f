// The XM file layout: header, packed patterns, then each instrument with its sample.
#include "tools/soundgen/xm_writer.h"

#include <algorithm>

namespace zv::soundgen {

namespace {

// Little-endian byte builder: U16 writes the low byte first and U32 is two U16 halves, so U32(276)
// appends 0x14 0x01 0x00 0x00. Text cuts or pads a string to exactly width bytes.
class Bytes {
public:
  std::vector<uint8_t> Data;
  void U8(uint32_t v) { Data.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) { U8(v); U8(v >> 8); }
  void U32(uint32_t v) { U16(v); U16(v >> 16); }
  void Text(const std::string& s, size_t width, char pad = 0) {
    for (size_t i = 0; i < width; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : static_cast<uint8_t>(pad));
  }
  void Zeros(size_t n) { Data.insert(Data.end(), n, 0); }
};

// Cells are read row by row for Rows*channels slots, and slots past the end of Cells count as
// empty. Each cell is a mask byte with 0x80 set plus one bit per nonzero field, followed by only
// those fields, so an empty cell is the single byte 0x80.
void WritePattern(Bytes& b, const TXmPattern& p, uint16_t channels) {
  Bytes packed;
  for (size_t i = 0; i < static_cast<size_t>(p.Rows) * channels; ++i) {
    const TXmCell c = i < p.Cells.size() ? p.Cells[i] : TXmCell{};
    uint8_t mask = 0x80;
    if (c.Note) mask |= 1;
    if (c.Instrument) mask |= 2;
    if (c.Volume) mask |= 4;
    if (c.Effect) mask |= 8;
    if (c.Param) mask |= 16;
    packed.U8(mask);
    if (c.Note) packed.U8(c.Note);
    if (c.Instrument) packed.U8(c.Instrument);
    if (c.Volume) packed.U8(c.Volume);
    if (c.Effect) packed.U8(c.Effect);
    if (c.Param) packed.U8(c.Param);
  }
  // The nine header bytes are this length, the packing type, the row count and the packed size.
  b.U32(9);  // pattern header length
  b.U8(0);   // packing type
  b.U16(p.Rows);
  b.U16(static_cast<uint32_t>(packed.Data.size()));
  b.Data.insert(b.Data.end(), packed.Data.begin(), packed.Data.end());
}

void WriteInstrument(Bytes& b, const TXmInstrument& in) {
  constexpr uint32_t kHeaderSize = 263;
  const size_t start = b.Data.size();
  b.U32(kHeaderSize);
  b.Text(in.Name, 22);
  b.U8(0);   // type
  b.U16(1);  // one sample
  b.U32(40); // sample header size
  // These 96 zero bytes are the sample number for each note.
  b.Zeros(96);  // every note plays sample 0
  const size_t points = std::min<size_t>(in.Envelope.size(), 12);
  for (size_t i = 0; i < 12; ++i) {
    b.U16(i < points ? in.Envelope[i].Tick : 0);
    b.U16(i < points ? in.Envelope[i].Value : 0);
  }
  b.Zeros(48);  // panning envelope
  b.U8(static_cast<uint32_t>(points));
  b.U8(0);
  b.U8(in.SustainPoint >= 0 ? static_cast<uint32_t>(in.SustainPoint) : 0);
  b.U8(0);  // volume loop start
  b.U8(0);  // volume loop end
  b.Zeros(3);
  uint8_t type = points > 0 ? 1 : 0;
  if (points > 0 && in.SustainPoint >= 0) type |= 2;
  b.U8(type);
  b.U8(0);        // panning type
  b.Zeros(4);     // vibrato
  b.U16(in.Fadeout);
  // The fields above come to 241 bytes, so 22 reserved zeros pad the header out to 263.
  b.Zeros(kHeaderSize - (b.Data.size() - start));  // reserved up to the header size

  // The sample header, then its 16-bit data as deltas.
  b.U32(static_cast<uint32_t>(in.Sample.size() * 2));
  // Length and loop points are given in bytes, twice the sample counts, because each sample takes
  // two bytes.
  b.U32(in.Loop ? in.LoopStart * 2 : 0);
  b.U32(in.Loop ? in.LoopLength * 2 : 0);
  b.U8(in.Volume);
  b.U8(static_cast<uint8_t>(in.Finetune));
  // Bit 0 asks for a forward loop and 0x10 marks the data as 16-bit.
  b.U8((in.Loop ? 1 : 0) | 0x10);
  b.U8(128);  // panning: centre
  b.U8(static_cast<uint8_t>(in.RelativeNote));
  b.U8(0);
  b.Text(in.Name, 22);
  // Each value is stored as its difference from the one before, wrapped to 16 bits. For example,
  // samples 100, 90 and -32768 are written as 100, -10 and 32678, because -32858 wraps round.
  int16_t previous = 0;
  for (int16_t s : in.Sample) {
    b.U16(static_cast<uint16_t>(static_cast<int16_t>(s - previous)));
    previous = s;
  }
}

}  // namespace

std::vector<uint8_t> WriteXm(const TXmModule& m) {
  Bytes b;
  b.Text("Extended Module: ", 17);
  b.Text(m.Name, 20);
  b.U8(0x1A);
  b.Text("zv-soundgen", 20, ' ');
  b.U16(0x0104);
  // The 276 bytes count from this field: this 4-byte size, eight 16-bit fields and the 256-byte
  // order table.
  b.U32(276);  // header size from here
  b.U16(static_cast<uint32_t>(m.Order.size()));
  b.U16(m.Restart);
  b.U16(m.Channels);
  b.U16(static_cast<uint32_t>(m.Patterns.size()));
  b.U16(static_cast<uint32_t>(m.Instruments.size()));
  b.U16(1);  // linear frequency table
  b.U16(m.Speed);
  b.U16(m.Bpm);
  // The order table always takes 256 bytes, padded with zeros past the song's orders.
  for (size_t i = 0; i < 256; ++i) b.U8(i < m.Order.size() ? m.Order[i] : 0);
  // All patterns come before any instrument, in the order the XM layout reads them.
  for (const TXmPattern& p : m.Patterns) WritePattern(b, p, m.Channels);
  for (const TXmInstrument& in : m.Instruments) WriteInstrument(b, in);
  return b.Data;
}

}  // namespace zv::soundgen
