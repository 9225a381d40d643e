#include "audio/byte_stream.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace quillon {

bool ByteReader::Refill() {
  pos_ = 0;
  end_ = 0;
  if (!in_) return false;
  in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<std::size_t>(in_.gcount());
  return end_ > 0;
}

bool ByteReader::ReadSlow(std::uint8_t* target, std::size_t n) {
  while (n > 0) {
    if (pos_ == end_ && !Refill()) return false;
    const std::size_t take = std::min(n, end_ - pos_);
    std::memcpy(target, buffer_.data() + pos_, take);
    pos_ += take;
    target += take;
    n -= take;
  }
  return true;
}

void ByteReader::Skip(std::uint64_t n) {
  const std::size_t buffered = end_ - pos_;
  if (n <= buffered) {
    pos_ += static_cast<std::size_t>(n);
    return;
  }
  n -= buffered;
  pos_ = end_ = 0;
  if (!in_) return;
  // Everything buffered is consumed, so the stream's own position is where the skip starts.
  if (in_.seekg(static_cast<std::streamoff>(n), std::ios::cur)) return;
  // Not seekable (a pipe) or beyond the end of a string stream: read and drop.
  in_.clear();
  while (n > 0 && Refill()) {
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, end_));
    pos_ = take;
    n -= take;
  }
}

void ByteWriter::Flush() {
  if (used_ == 0) return;
  out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(used_));
  used_ = 0;
}

}  // namespace quillon
