#pragma once
// Buffered byte input and output over standard streams. The converters touch a few bytes at a time;
// going through these buffers turns that into one stream call per 64 KiB, with constant memory.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>

namespace quillon {

inline constexpr std::size_t kStreamBufferSize = 64 * 1024;

class ByteReader {
 public:
  explicit ByteReader(std::istream& in) : in_(in) {}
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Reads exactly n bytes; false (with the bytes that were there consumed) when the input ends first.
  bool Read(std::uint8_t* target, std::size_t n) {
    if (end_ - pos_ >= n) {
      std::memcpy(target, buffer_.data() + pos_, n);
      pos_ += n;
      return true;
    }
    return ReadSlow(target, n);
  }

  // The next n (at most kMaxTake) bytes, in place when they are buffered; nullptr when the input ends
  // first. The pointer is valid until the next call.
  static constexpr std::size_t kMaxTake = 8;
  const std::uint8_t* Take(std::size_t n) {
    if (end_ - pos_ >= n) {
      const std::uint8_t* bytes = buffer_.data() + pos_;
      pos_ += n;
      return bytes;
    }
    return n <= kMaxTake && ReadSlow(scratch_.data(), n) ? scratch_.data() : nullptr;
  }

  // The bytes buffered now, for walking many small records in place; Consume() what was used.
  std::span<const std::uint8_t> Buffered() const { return {buffer_.data() + pos_, end_ - pos_}; }
  void Consume(std::size_t n) { pos_ += std::min(n, end_ - pos_); }

  // Moves n bytes forward. Skipping past the end is not an error by itself; the next Read fails.
  void Skip(std::uint64_t n);

 private:
  bool ReadSlow(std::uint8_t* target, std::size_t n);
  bool Refill();

  std::istream& in_;
  std::array<std::uint8_t, kStreamBufferSize> buffer_{};
  std::array<std::uint8_t, kMaxTake> scratch_{};
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::ostream& out) : out_(out) {}
  ~ByteWriter() { Flush(); }
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  void Put(std::uint8_t byte) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = byte;
  }
  void PutLe16(std::uint16_t value) {
    Put(static_cast<std::uint8_t>(value));
    Put(static_cast<std::uint8_t>(value >> 8));
  }
  void PutLe32(std::uint32_t value) {
    PutLe16(static_cast<std::uint16_t>(value));
    PutLe16(static_cast<std::uint16_t>(value >> 16));
  }
  void PutText(const char* text) {
    while (*text != '\0') Put(static_cast<std::uint8_t>(*text++));
  }
  void Flush();

 private:
  std::ostream& out_;
  std::array<std::uint8_t, kStreamBufferSize> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace quillon
