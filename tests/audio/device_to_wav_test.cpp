/*
 * Checks ConvertDeviceToWav on in-memory streams: the exact 44-byte header for one second of
 * device data, the progress text, the order of the two codes in each byte and the decoder state
 * that runs on through the file, empty and tiny inputs, and inputs whose size would overflow the
 * 32-bit RIFF size. Decode collects the converter's result, output and progress in one call;
 * HugeSource claims a size without holding any bytes so the overflow checks need no memory.
 */
#include "audio/device_to_wav.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "audio/ima_adpcm.h"
#include "wav_builder.h"

namespace quillon {
namespace {

using test::Bytes;

struct Decoded {
  int result;
  Bytes wav;
  std::string progress;
};

// The progress callback appends every piece of text, so tests can compare the whole sequence.
Decoded Decode(const Bytes& ktm) {
  std::istringstream in(ktm);
  std::ostringstream out;
  Decoded decoded;
  decoded.result = ConvertDeviceToWav(in, out, [&](std::string_view text) { decoded.progress += text; });
  decoded.wav = out.str();
  return decoded;
}

// Reads a little-endian 32-bit value, e.g. a header size field.
std::uint32_t Le32At(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                                    static_cast<unsigned char>(b[at + 2]) << 16 |
                                    static_cast<unsigned char>(b[at + 3]) << 24);
}

// Sample index i lies after the 44-byte header at 2 × i, signed little-endian.
int Sample(const Bytes& wav, std::size_t index) {
  const std::size_t at = 44 + 2 * index;
  return static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) | static_cast<unsigned char>(wav[at + 1]) << 8);
}

// 4000 bytes give 8000 codes, one second at 8000 Hz: 16000 data bytes, RIFF size 16000 + 36 =
// 16036, byte rate 8000 × 2 = 16000.
TEST(ConvertDeviceToWav, FourThousandBytesMakeOneSecond) {
  const Decoded decoded = Decode(Bytes(4000, '\x7F'));
  ASSERT_EQ(decoded.result, wvOk);
  ASSERT_EQ(decoded.wav.size(), 16044u);
  Bytes header = "RIFF";
  test::AppendLe32(header, 16036);
  header += "WAVEfmt ";
  test::AppendLe32(header, 16);
  test::AppendLe16(header, 1);
  test::AppendLe16(header, 1);
  test::AppendLe32(header, 8000);
  test::AppendLe32(header, 16000);
  test::AppendLe16(header, 2);
  test::AppendLe16(header, 16);
  header += "data";
  test::AppendLe32(header, 16000);
  EXPECT_EQ(decoded.wav.substr(0, 44), header);
  EXPECT_EQ(decoded.progress.substr(decoded.progress.size() - 21), "\r\nTotal time: 0m 1s\r\n");

  std::string expected = "\r\nProgress: 0%";
  // One "Progress: 0%" line, then every percent 1 to 100, each rewriting the line with a carriage
  // return.
  for (int percent = 1; percent <= 100; ++percent) expected += "\rProgress: " + std::to_string(percent) + "%";
  EXPECT_EQ(decoded.progress, expected + "\r\nTotal time: 0m 1s\r\n");
}

TEST(ConvertDeviceToWav, HighHalfFirstAndOneStateThroughTheFile) {
  // Three bytes give six codes, high half first: 0x7F gives 7 and 15, 0x00 gives 0 and 0, 0x80
  // gives 8 and 0; one ImaState carries across the whole file, not reset per byte.
  const Decoded decoded = Decode(Bytes("\x7F\x00\x80", 3));
  ASSERT_EQ(decoded.wav.size(), 44u + 12u);
  ImaState state;
  for (std::size_t i = 0; i < 6; ++i) {
    const std::uint8_t codes[] = {7, 15, 0, 0, 8, 0};
    EXPECT_EQ(Sample(decoded.wav, i), ImaDecode(codes[i], state)) << i;
  }
  EXPECT_EQ(Sample(decoded.wav, 0), 11);
  EXPECT_EQ(Sample(decoded.wav, 1), -19);
  EXPECT_EQ(Le32At(decoded.wav, 40), 12u);
}

TEST(ConvertDeviceToWav, EmptyAndTinyFiles) {
  const Decoded empty = Decode("");
  EXPECT_EQ(empty.result, wvOk);
  EXPECT_EQ(empty.wav.size(), 44u);
  // An empty input still gets a full header: RIFF size 36 with no data.
  EXPECT_EQ(Le32At(empty.wav, 4), 36u);
  EXPECT_EQ(empty.progress, "\r\nProgress: 0%\r\nTotal time: 0m 0s\r\n");
  // Fewer than 100 samples: the percentage step is 0, met once at the end.
  EXPECT_EQ(Decode("ab").progress, "\r\nProgress: 0%\rProgress: 1%\r\nTotal time: 0m 0s\r\n");
}

// A source that claims a size without holding the bytes.
class HugeSource : public std::streambuf {
 public:
  explicit HugeSource(std::streamoff size) : size_(size) {}

 protected:
  // Positions are reckoned against the claimed size, so seeking to the end reports size_ while
  // reads find nothing.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    pos_ = dir == std::ios_base::beg ? off : dir == std::ios_base::end ? size_ + off : pos_ + off;
    return pos_;
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode) override { return pos_ = pos; }
  int_type underflow() override { return traits_type::eof(); }

 private:
  std::streamoff size_;
  std::streamoff pos_ = 0;
};

TEST(ConvertDeviceToWav, RefusesSourcesTooLargeForAWavHeader) {
  // 4 output bytes per input byte plus 36 must fit the 32-bit RIFF size.
  struct Case {
    std::streamoff size;
    int result;
  };
  // The first size is one past the largest that fits; 0x7FFFFFFF is far beyond it; both must be
  // refused before any byte is written.
  for (const Case& c : {Case{(0xFFFFFFFFll - 36) / 4 + 1, wvBadData}, Case{0x7FFFFFFFll, wvBadData}}) {
    HugeSource buffer(c.size);
    std::istream in(&buffer);
    std::ostringstream out;
    EXPECT_EQ(ConvertDeviceToWav(in, out), c.result) << c.size;
    EXPECT_EQ(out.str(), "") << c.size;
  }
  // The largest size that fits is accepted; this source then ends early, which is bad data too,
  // after the header went out with a size that had not wrapped.
  HugeSource fits((0xFFFFFFFFll - 36) / 4);
  std::istream in(&fits);
  std::ostringstream out;
  EXPECT_EQ(ConvertDeviceToWav(in, out), wvBadData);
  EXPECT_EQ(Le32At(out.str(), 4), 0xFFFFFFFFu - 3u);
}

}  // namespace
}  // namespace quillon
