/*
 * Checks the IMA ADPCM codec against hand-traced values. ImaDecode turns a 4-bit code into a
 * sample and moves the ImaState's prediction and step index. ImaEncode picks the code for a sample
 * and updates the same kind of state. Encoder and decoder each keep their own ImaState, so they
 * stay in step only when both see the same codes in the same order. The last test checks this over
 * a long signal that also runs into both 16-bit limits.
 */
#include "audio/ima_adpcm.h"

#include <gtest/gtest.h>

#include <vector>

#include "wav_builder.h"

namespace quillon {
namespace {

TEST(ImaDecode, CodesSevenThenFifteenFromTheStartState) {
  ImaState state;
  // From predicted 0 and step 7, code 7 adds 7 + 3 + 1 = 11, and its magnitude raises the index by
  // 8.
  EXPECT_EQ(ImaDecode(7, state), 11);
  EXPECT_EQ(state.index, 8);
  // With the sign bit set, the correction at index 8 is 30, so 11 - 30 = -19, and the index rises
  // by 8 again.
  EXPECT_EQ(ImaDecode(15, state), -19);
  EXPECT_EQ(state.index, 16);
}

TEST(ImaDecode, HoldsPredictionAndIndexInTheirRanges) {
  struct Case {
    std::uint8_t code;
    int limit;
  };
  for (const Case& c : {Case{7, 32767}, Case{15, -32767}}) {
    ImaState state;
    int sample = 0;
    // Two hundred equal codes are expected to drive both the prediction and the index into their
    // limits.
    for (int i = 0; i < 200; ++i) sample = ImaDecode(c.code, state);
    EXPECT_EQ(sample, c.limit) << int(c.code);
    EXPECT_EQ(state.index, 88) << int(c.code);
  }
  // Code 0 lowers the index, which stays clamped at 0.
  ImaState quiet;
  for (int i = 0; i < 5; ++i) ImaDecode(0, quiet);
  EXPECT_EQ(quiet.index, 0);
}

TEST(ImaEncode, SmallExamples) {
  struct Case {
    int sample;
    std::uint8_t code;
    int predicted;
    int index;
  };
  // From (0, 0) the step is 7: the three magnitude bits stand for 7, 3 and 1 (halved by shifts) and
  // delta starts at 7 >> 3 = 0, so the largest correction is 11 whatever the distance.
  for (const Case& c : {Case{11, 7, 11, 8}, Case{-19, 15, -11, 8}, Case{3, 2, 3, 0}, Case{0, 0, 0, 0},
                        Case{-1, 9, -1, 0}, Case{32767, 7, 11, 8}}) {
    ImaState state;
    EXPECT_EQ(ImaEncode(c.sample, state), c.code) << c.sample;
    EXPECT_EQ(state.predicted, c.predicted) << c.sample;
    EXPECT_EQ(state.index, c.index) << c.sample;
  }
}

TEST(ImaEncode, DecoderFollowsTheEncoderAndNeverReachesMinus32768) {
  std::vector<int> signal = test::TestSignal(5000, 7, 30000, 3000);
  for (int i = 0; i < 300; ++i) signal.push_back(-32768);
  for (int i = 0; i < 300; ++i) signal.push_back(32767);
  ImaState encoder;
  ImaState decoder;
  for (int sample : signal) {
    // TestSignal adds noise of up to 3000 on top of amplitude 30000, so samples are clamped into
    // the 16-bit range before encoding.
    const std::uint8_t code = ImaEncode(std::clamp(sample, -32768, 32767), encoder);
    ASSERT_LT(code, 16);
    ASSERT_EQ(ImaDecode(code, decoder), encoder.predicted);
    ASSERT_EQ(decoder.index, encoder.index);
    ASSERT_GE(encoder.predicted, -32767);
  }
  EXPECT_EQ(encoder.predicted, 32767);
}

}  // namespace
}  // namespace quillon
