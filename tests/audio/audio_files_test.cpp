/*
 * Checks the file-level WAV and device-file converters in a fresh temporary folder per test. The
 * cases cover a round trip with progress text, failed conversions that must leave neither a new
 * output nor a changed older file, filesystem failures reported with code 0, and a conversion
 * whose input and output are the same file. FileCount is how the tests prove that no partial file
 * is left behind.
 */
#include "audio/audio_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/wav_result.h"
#include "wav_builder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp gives each test its own folder; TearDown removes it with everything inside.
    std::string pattern = (fs::temp_directory_path() / "quillon-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t FileCount() { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

// Nine 16-bit samples; the round-trip test expects them to become four device bytes.
std::string GoodWav() {
  test::WavLayout layout;
  layout.data = test::Pcm16(test::TestSignal(9, 1, 1000, 0));
  return test::BuildWav(layout);
}

TEST_F(AudioFiles, ConvertsBothWays) {
  Write("in.wav", GoodWav());
  std::string progress;
  const FileConversionResult toDevice =
      ConvertWavFileToDevice(dir_ / "in.wav", dir_ / "out.ktm", [&](std::string_view t) { progress += t; });
  ASSERT_TRUE(toDevice.ok()) << toDevice.error;
  EXPECT_EQ(Read("out.ktm").size(), 4u);
  EXPECT_EQ(progress.rfind("Sampling rate: 8000\r\n", 0), 0u);

  const FileConversionResult toWav = ConvertDeviceFileToWav(dir_ / "out.ktm", dir_ / "back.wav");
  ASSERT_TRUE(toWav.ok()) << toWav.error;
  // Four device bytes hold eight 4-bit codes, decoded to eight 16-bit samples: 44 header bytes
  // plus 16.
  EXPECT_EQ(Read("back.wav").size(), 44u + 16u);
  // in.wav, out.ktm and back.wav, and nothing else.
  EXPECT_EQ(FileCount(), 3u);  // no partial files left behind
}

TEST_F(AudioFiles, AFailedConversionLeavesNoOutputAndKeepsAnOlderOne) {
  struct Case {
    const char* name;
    std::string input;
    int code;
  };
  // A valid header whose data is cut short after a few bytes.
  const std::string truncated = GoodWav().substr(0, 44 + 6);
  for (const Case& c : {Case{"not wave", "plain text", wvNotWave}, Case{"truncated", truncated, wvBadData}}) {
    Write("in.wav", c.input);
    // Removed first so the existence check below is about this case only.
    fs::remove(dir_ / "new.ktm");
    FileConversionResult result = ConvertWavFileToDevice(dir_ / "in.wav", dir_ / "new.ktm");
    EXPECT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.code, c.code) << c.name;
    EXPECT_EQ(result.error, WavResultText(c.code)) << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "new.ktm")) << c.name;

    Write("old.ktm", "previous");
    result = ConvertWavFileToDevice(dir_ / "in.wav", dir_ / "old.ktm");
    EXPECT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(Read("old.ktm"), "previous") << c.name;
    // Only in.wav and old.ktm: the failed run left no new.ktm and no temporary file.
    EXPECT_EQ(FileCount(), 2u) << c.name;
  }
}

TEST_F(AudioFiles, FileSystemFailures) {
  Write("in.wav", GoodWav());
  const FileConversionResult missing = ConvertWavFileToDevice(dir_ / "absent.wav", dir_ / "out.ktm");
  // Code 0 marks a filesystem failure rather than a WAV result code.
  EXPECT_EQ(missing.code, 0);
  EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
  const FileConversionResult noFolder = ConvertWavFileToDevice(dir_ / "in.wav", dir_ / "no" / "out.ktm");
  EXPECT_EQ(noFolder.code, 0);
  EXPECT_NE(noFolder.error.find("cannot create"), std::string::npos);
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AudioFiles, ConvertingAFileOntoItselfKeepsTheInputUntilDone) {
  Write("same.wav", GoodWav());
  // Succeeds and leaves a four-byte device file, so the input was fully read before the output
  // replaced it.
  ASSERT_TRUE(ConvertWavFileToDevice(dir_ / "same.wav", dir_ / "same.wav").ok());
  EXPECT_EQ(Read("same.wav").size(), 4u);
}

}  // namespace
}  // namespace quillon
