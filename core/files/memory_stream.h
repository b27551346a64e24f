// A growable byte buffer with a read/write position: the in-memory stream that the
// archive, the XML reader and writer, the scrambler and the picture codecs pass around.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class TMemoryStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
  explicit TMemoryStream(std::string_view text) : data_(text.begin(), text.end()) {}

  size_t Size() const { return data_.size(); }
  size_t Position() const { return position_; }
  // Positions past the end are allowed, as with a file; a later write fills the gap with zeros.
  void SetPosition(size_t p) { position_ = p; }
  void SetSize(size_t n) {
    data_.resize(n);
    position_ = std::min(position_, n);
  }
  void Clear() {
    data_.clear();
    position_ = 0;
  }

  // Reads up to n bytes at the position; returns how many were read.
  size_t Read(void* out, size_t n) {
    if (position_ >= data_.size()) return 0;
    n = std::min(n, data_.size() - position_);
    if (n) std::memcpy(out, data_.data() + position_, n);
    position_ += n;
    return n;
  }
  void Write(const void* in, size_t n) {
    if (n == 0) return;
    if (position_ + n > data_.size()) data_.resize(position_ + n);
    std::memcpy(data_.data() + position_, in, n);
    position_ += n;
  }
  void Write(std::string_view s) { Write(s.data(), s.size()); }

  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }
  std::span<const uint8_t> Bytes() const { return data_; }
  std::vector<uint8_t>& Buffer() { return data_; }
  const std::vector<uint8_t>& Buffer() const { return data_; }
  std::string AsString() const { return std::string(data_.begin(), data_.end()); }

private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

}  // namespace zv
