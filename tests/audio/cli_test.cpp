// The wav2ktm and ktm2wav commands of quillon-cli, run as a user would.
#ifdef QUILLON_CLI

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "wav_builder.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioCommands, ExitStatusOutputAndMessages) {
  std::string pattern = (fs::temp_directory_path() / "quillon-cli-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  test::WavLayout layout;
  // 8001 samples at 8000 Hz; the checks at the end expect 4000 device bytes.
  layout.data = test::Pcm16(test::TestSignal(8001, 1, 1000, 0));
  std::ofstream(dir / "good.wav", std::ios::binary) << test::BuildWav(layout);
  std::ofstream(dir / "text.wav", std::ios::binary) << "not audio";

  struct Case {
    std::string args;
    int status;
    const char* output;  // expected to exist afterwards, or nullptr
    std::string stdoutStart;
    std::string stderrPart;
  };
  // Exit statuses checked: 0 for success, 2 for a file that is not WAV, 3 for a file that cannot
  // be opened, 1 for a wrong argument count.
  const Case cases[] = {
      {"wav2ktm good.wav good.ktm", 0, "good.ktm", "Sampling rate: 8000\r\n\r\nProgress: 0%", ""},
      {"ktm2wav good.ktm back.wav", 0, "back.wav", "\r\nProgress: 0%", ""},
      {"wav2ktm text.wav bad.ktm", 2, nullptr, "", "not a WAV file (no RIFF/WAVE header) (201)"},
      {"wav2ktm absent.wav bad.ktm", 3, nullptr, "", "cannot open"},
      {"wav2ktm good.wav", 1, nullptr, "", "expected two file names"},
  };
  for (const Case& c : cases) {
    // Runs inside the folder so relative names work, with both paths quoted and both output
    // streams saved to files there.
    const std::string command = "cd '" + dir.string() + "' && '" QUILLON_CLI "' " + c.args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    // Guards against a command killed by a signal, where WEXITSTATUS means nothing.
    ASSERT_TRUE(WIFEXITED(raw)) << c.args;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    if (c.output != nullptr) {
      EXPECT_TRUE(fs::exists(dir / c.output)) << c.args;
    }
    // No case, successful or not, may leave bad.ktm behind.
    EXPECT_FALSE(fs::exists(dir / "bad.ktm")) << c.args;
    // rfind with position 0 tests that the output starts with the expected text; an empty
    // stderrPart is always found.
    EXPECT_EQ(ReadFile(dir / "out.txt").rfind(c.stdoutStart, 0), 0u) << c.args;
    EXPECT_NE(ReadFile(dir / "err.txt").find(c.stderrPart), std::string::npos) << c.args;
  }
  EXPECT_EQ(ReadFile(dir / "good.ktm").size(), 4000u);
  // 16044 is 44 header bytes plus 4000 bytes × 2 codes × 2 bytes per sample.
  EXPECT_EQ(ReadFile(dir / "back.wav").size(), 16044u);
  // Reached only if no ASSERT above failed; otherwise the folder stays.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillon

#endif
