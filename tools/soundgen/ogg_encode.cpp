// The Vorbis encoder loop: analysis blocks in, OGG pages out.
#include "tools/soundgen/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace zv::soundgen {

namespace {

// Writes one Ogg page into the output as its header bytes followed by its body bytes, which
// together make the page as it appears in a file.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Encodes in one pass: the headers first, then the samples fed in chunks of 1024, each chunk
// followed by draining every finished block into packets and pages. All libvorbis and libogg state
// is cleared before it returns true.
bool EncodeOgg(const std::vector<float>& samples, int rate, float quality, uint32_t serial,
               std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  vorbis_info info;
  vorbis_info_init(&info);
  // One channel at variable bit rate with the given quality. On refusal only the info has been
  // initialised, so only the info is cleared.
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the encoder refuses these settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "zv-soundgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The mask keeps the serial within 31 bits, so the cast to int cannot make it negative.
  ogg_stream_init(&stream, static_cast<int>(serial & 0x7FFFFFFF));

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing, rather than paging out, forces the three header packets onto pages of their own
  // before any audio packet enters the stream.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  constexpr size_t kChunk = 1024;
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    const size_t n = std::min(kChunk, samples.size() - done);
    // Once every sample is consumed, a write of zero marks the end of the input, so the analysis
    // releases its last blocks and the end-of-stream packet.
    if (n == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy(samples.begin() + static_cast<std::ptrdiff_t>(done),
                samples.begin() + static_cast<std::ptrdiff_t>(done + n), buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // If draining after the end produced no page marked end of stream, the remaining packets are
    // flushed here so that the loop still stops.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
      ended = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace zv::soundgen
