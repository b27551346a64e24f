// Sample decoding (vorbisfile, SDL's WAV loader, SDL's converter to the mixing format) and
// modules through libopenmpt.
#include "platform/sound/sound_decode.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv::platform {

namespace {

// Stores the reason only when the caller asked for one, and always returns false. Callers can then
// write `return Fail(...)`, or `ok = Fail(...)` when cleanup must still run.
bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// Data shorter than the magic never matches, so three bytes "Ogg" give false and nothing past the
// end is compared.
bool StartsWith(const void* data, size_t size, const char* magic) {
  const size_t n = std::strlen(magic);
  return size >= n && std::memcmp(data, magic, n) == 0;
}

// Runs data through one SDL audio stream and takes all of its output, padded with `pad`
// bytes of silence so that the resampler's tail comes out too.
bool RunStream(SDL_AudioStream* stream, const void* data, size_t bytes, size_t pad,
               std::vector<float>& out) {
  // SDL_AudioStreamPut takes an int length; ConvertToMix limits the input size before it gets
  // here.
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) != 0) return false;
  // The padding is zero bytes, which read as 0.0f silence in the float format that the resampling
  // pass feeds in; with pad 0 nothing is added.
  if (pad > 0) {
    const std::vector<uint8_t> silence(pad, 0);
    if (SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(pad)) != 0) return false;
  }
  // Flushing makes the stream convert the tail it still buffers, so Available counts everything
  // that is left.
  if (SDL_AudioStreamFlush(stream) != 0) return false;
  out.clear();
  for (;;) {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0) return true;
    const size_t at = out.size();
    // Grows `out` by the available bytes in floats plus one, then shrinks it to what Get really
    // wrote. For example, 8000 bytes available reserve 2001 floats, and 8000 bytes got keep 2000.
    out.resize(at + static_cast<size_t>(available) / sizeof(float) + 1);
    const int got = SDL_AudioStreamGet(stream, out.data() + at, available);
    if (got < 0) return false;
    out.resize(at + static_cast<size_t>(got) / sizeof(float));
    // Stops when Get returns nothing even though Available reported data, so the loop cannot spin.
    if (got == 0) return true;
  }
}

// Converts interleaved audio of any SDL format, channel count and rate to stereo floats at
// the mixing rate: first the format and channels, then the rate.
bool ConvertToMix(SDL_AudioFormat format, int channels, int rate, const void* data, size_t bytes,
                  TPcm& pcm, std::string* error) {
  // Byte counts above INT32_MAX / 2 are refused, which keeps them well inside the int that
  // RunStream passes to SDL.
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || bytes > INT32_MAX / 2)
    return Fail(error, "unsupported channels, rate or size");
  // The first pass keeps the source rate and only changes the sample format and the channel count,
  // to float stereo.
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate,
                                               AUDIO_F32SYS, 2, rate);
  if (stream == nullptr) return Fail(error, std::string("cannot convert: ") + SDL_GetError());
  std::vector<float> stereo;
  bool ok = RunStream(stream, data, bytes, 0, stereo);
  SDL_FreeAudioStream(stream);
  if (!ok) return Fail(error, "cannot convert the sound");
  // Drops a trailing odd float so the buffer holds whole left/right frames.
  stereo.resize(stereo.size() / 2 * 2);
  // At the mixing rate the first pass is already the result, and no second stream is made.
  if (rate == kMixRate) {
    pcm.Frames = std::move(stereo);
    return true;
  }
  const size_t inFrames = stereo.size() / 2;
  // The expected length is rounded to the nearest frame. When the mixing rate is twice the source
  // rate, 1000 input frames give 2000 output frames.
  const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) * kMixRate / rate + 0.5);
  stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, AUDIO_F32SYS, 2, kMixRate);
  if (stream == nullptr) return Fail(error, std::string("cannot resample: ") + SDL_GetError());
  // About a tenth of a second plus 64 frames of silence, in bytes (2 channels × 4 bytes a frame).
  // At 22050 Hz that is 2269 frames, or 18152 bytes.
  const size_t pad = static_cast<size_t>(rate / 10 + 64) * 2 * sizeof(float);
  ok = RunStream(stream, stereo.data(), stereo.size() * sizeof(float), pad, pcm.Frames);
  SDL_FreeAudioStream(stream);
  if (!ok) return Fail(error, "cannot resample the sound");
  // Cuts the output back to the expected frame count, which drops what the silence produced past
  // the sound's end. Output shorter than that is kept as it is.
  pcm.Frames.resize(std::min(pcm.Frames.size() / 2, outFrames) * 2);
  return true;
}

// ---- OGG Vorbis from memory ----------------------------------------------------------------

struct MemoryReader {
  const unsigned char* Data;
  size_t Size;
  // Offset of the next byte to read; SeekMemory keeps it within 0..Size.
  size_t Position;
};

// vorbisfile's read callback, in fread's manner. It returns whole items only, so with Size 10,
// Position 7, size 4 and count 2 it returns 0 and copies nothing. A zero item size returns 0
// before the division.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (r->Size - r->Position) / size);
  std::memcpy(out, r->Data + r->Position, n * size);
  r->Position += n * size;
  return n;
}

// fseek's manner: an unknown `whence` or a target outside 0..Size returns -1 and leaves Position
// unchanged.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->Position);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(r->Size);
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(r->Size)) return -1;
  r->Position = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->Position); }

bool DecodeOgg(const void* data, size_t size, TPcm& pcm, std::string* error) {
  MemoryReader reader{static_cast<const unsigned char*>(data), size, 0};
  // No close callback, because the bytes belong to the caller; the seek and tell callbacks let
  // vorbisfile treat the data as seekable.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
    return Fail(error, "not an OGG Vorbis stream");
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info != nullptr ? info->channels : 0;
  const long rate = info != nullptr ? info->rate : 0;
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
    ov_clear(&file);
    return Fail(error, "unsupported channels or rate");
  }
  // The limit counts interleaved floats: seconds × rate × channels. For example, 600 × 44100 × 2
  // gives 52,920,000.
  const size_t limit = static_cast<size_t>(kMaxSampleSeconds * static_cast<double>(rate)) * channels;
  std::vector<float> interleaved;
  int section = 0;
  bool ok = true;
  for (;;) {
    float** planes = nullptr;
    // `got` is frames per channel, at most 4096, and 0 at the end of the stream. `planes` points
    // into vorbisfile's own per-channel buffers, which hold only until the next read.
    const long got = ov_read_float(&file, &planes, 4096, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: go on with what follows
    if (got < 0) {
      ok = Fail(error, "damaged OGG Vorbis data");
      break;
    }
    // A chained stream may change its layout; the first one's is the one we convert from.
    const vorbis_info* now = ov_info(&file, -1);
    // Only the channel count is compared with the first link; a link with another count stops
    // decoding.
    if (now == nullptr || now->channels != channels) {
      ok = Fail(error, "OGG stream changes its channels");
      break;
    }
    // Interleaves the planes into frames: channel 0, channel 1, … for each frame in turn.
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) interleaved.push_back(planes[c][i]);
    // The length is checked after each read, so the buffer can pass the limit by up to one read
    // before the sound is refused.
    if (interleaved.size() > limit) {
      ok = Fail(error, "sound too long");
      break;
    }
  }
  // Runs on every path after a successful open; the reader on the stack outlives the decoder.
  ov_clear(&file);
  if (!ok) return false;
  if (interleaved.empty()) return Fail(error, "empty OGG Vorbis stream");
  return ConvertToMix(AUDIO_F32SYS, channels, static_cast<int>(rate), interleaved.data(),
                      interleaved.size() * sizeof(float), pcm, error);
}

// SDL allocates each chunk's declared length before it reads the chunk, so a damaged length
// (a "data" chunk of 4 GB in a file of a few hundred bytes) would ask for gigabytes. Every
// chunk must fit in the bytes there are; only the last may lack its pad byte.
bool WavChunksFit(const unsigned char* bytes, size_t size) {
  // Data that is not RIFF/WAVE passes this check, and SDL refuses it by itself.
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return true;  // not a RIFF file: SDL refuses it by itself
  size_t at = 12;
  // Walks the chunk headers from byte 12: a 4-byte id, then a little-endian 4-byte length. `at`
  // never passes `size`, so the subtraction cannot wrap, and fewer than 8 bytes left end the walk.
  while (size - at >= 8) {
    const uint32_t length = static_cast<uint32_t>(bytes[at + 4]) | static_cast<uint32_t>(bytes[at + 5]) << 8 |
                            static_cast<uint32_t>(bytes[at + 6]) << 16 | static_cast<uint32_t>(bytes[at + 7]) << 24;
    // The length is compared with the bytes left after the header, written as a subtraction so
    // nothing overflows. With size 300 and at 12, a length of 0xFFFFFFFF exceeds 280 and fails.
    if (length > size - at - 8) return false;
    at += 8 + static_cast<size_t>(length);
    // The pad byte of an odd chunk is skipped only when it exists, which lets the last chunk lack
    // it.
    if (length % 2 == 1 && at < size) ++at;
  }
  return true;
}

bool DecodeWav(const void* data, size_t size, TPcm& pcm, std::string* error) {
  if (!WavChunksFit(static_cast<const unsigned char*>(data), size))
    return Fail(error, "damaged WAV data: a chunk runs past the end of the data");
  // SDL's memory reader takes an int size, so bytes past INT32_MAX are never given to SDL.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
  if (rw == nullptr) return Fail(error, "cannot read the WAV data");
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // With freesrc set to 1, SDL closes `rw` whether the load succeeds or not.
  if (SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length) == nullptr)
    return Fail(error, std::string("damaged WAV data: ") + SDL_GetError());
  // Seconds are bytes divided by bytes per sample, channels and rate. For example, 176400 bytes of
  // 16-bit stereo at 44100 Hz give 1 second; a zero rate or channel count gives 0.
  const double seconds = wav.freq > 0 && wav.channels > 0
      ? static_cast<double>(length) / (SDL_AUDIO_BITSIZE(wav.format) / 8) / wav.channels / wav.freq
      : 0;
  bool ok;
  if (length == 0) ok = Fail(error, "empty WAV data");
  else if (seconds > kMaxSampleSeconds) ok = Fail(error, "sound too long");
  else ok = ConvertToMix(wav.format, wav.channels, wav.freq, buffer, length, pcm, error);
  // SDL's buffer is freed on every path after a successful load, once ConvertToMix has written its
  // own copy.
  SDL_FreeWAV(buffer);
  return ok;
}

// ---- Modules ---------------------------------------------------------------------------------

class ModuleSource : public IMusicSource {
public:
  // Takes ownership of the module and destroys it with the source; copies are deleted so there is
  // only ever one owner.
  explicit ModuleSource(openmpt_module* module) : module_(module) {}
  ~ModuleSource() override { openmpt_module_destroy(module_); }
  ModuleSource(const ModuleSource&) = delete;
  ModuleSource& operator=(const ModuleSource&) = delete;

  void Restart(int32_t order) override {
    // A position past the module's end starts it from the beginning.
    const int32_t orders = openmpt_module_get_num_orders(module_);
    openmpt_module_set_position_order_row(module_, order < orders ? order : 0, 0);
  }

  // `frames` counts stereo frames, two floats each. The library may return fewer than asked, so
  // reading repeats; when it returns none, the rest of the buffer is zeroed, so every frame is
  // always written.
  void Render(float* out, size_t frames) override {
    size_t done = 0;
    while (done < frames) {
      const size_t got = openmpt_module_read_interleaved_float_stereo(module_, kMixRate,
                                                                     frames - done, out + done * 2);
      if (got == 0) break;
      done += got;
    }
    std::fill(out + done * 2, out + frames * 2, 0.0f);
  }

  double Seconds() const override { return openmpt_module_get_duration_seconds(module_); }

private:
  openmpt_module* module_;
};

// Library log output is silenced and the library's error is stored into `code` and `message`. The
// message string is allocated by the library and is freed here on both outcomes.
openmpt_module* LoadModule(const void* data, size_t size, std::string* error) {
  int code = 0;
  const char* message = nullptr;
  openmpt_module* module = openmpt_module_create_from_memory2(
      data, size, openmpt_log_func_silent, nullptr, openmpt_error_func_store, nullptr, &code,
      &message, nullptr);
  if (module == nullptr) {
    // The false result is not needed here; the call only fills `error`.
    Fail(error, std::string("not a module: ") + (message != nullptr ? message : "unknown format"));
  }
  if (message != nullptr) openmpt_free_string(message);
  return module;
}

}  // namespace

// Only the first four bytes are checked, so any RIFF data passes; the WAVE form is checked while
// decoding.
bool LooksLikeSample(const void* data, size_t size, std::string* error) {
  if (data == nullptr || size == 0) return Fail(error, "empty file");
  if (StartsWith(data, size, "OggS") || StartsWith(data, size, "RIFF")) return true;
  return Fail(error, "neither OGG Vorbis nor WAV");
}

bool DecodeSample(const void* data, size_t size, TPcm& pcm, std::string* error) {
  // Cleared first, so data refused before any decoding leaves `pcm` empty.
  pcm.Frames.clear();
  if (!LooksLikeSample(data, size, error)) return false;
  if (StartsWith(data, size, "OggS")) return DecodeOgg(data, size, pcm, error);
  return DecodeWav(data, size, pcm, error);
}

std::unique_ptr<IMusicSource> OpenModule(const void* data, size_t size, std::string* error) {
  if (data == nullptr || size == 0) {
    Fail(error, "empty file");
    return nullptr;
  }
  openmpt_module* module = LoadModule(data, size, error);
  if (module == nullptr) return nullptr;
  // Loop forever, with the library's volume ramping against clicks.
  openmpt_module_set_repeat_count(module, -1);
  // In libopenmpt, a repeat count of -1 repeats without end, and a ramping strength of -1 selects
  // the library's default.
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, -1);
  return std::make_unique<ModuleSource>(module);
}

// Loads a throwaway module only to measure it, passing no error string, and destroys it before
// returning.
double ModuleSeconds(const void* data, size_t size) {
  if (data == nullptr || size == 0) return 0;
  openmpt_module* module = LoadModule(data, size, nullptr);
  if (module == nullptr) return 0;
  const double seconds = openmpt_module_get_duration_seconds(module);
  openmpt_module_destroy(module);
  return seconds;
}

}  // namespace zv::platform
