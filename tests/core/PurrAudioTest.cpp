/*
 * Checks the generated purr sound byte by byte at its header and by a few samples in its body. The
 * expected numbers pin the synthesis, so a change to its sound has to change them too.
 */
#include "core/cat/PurrAudio.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::int16_t> samplesOf(const QByteArray& wav) {
    std::vector<std::int16_t> samples;
    // Samples are stored low byte first. Going through uint8_t keeps a low byte of 0x80 or more
    // from being sign-extended over the high one.
    for (qsizetype i = PurrAudio::headerSize; i + 1 < wav.size(); i += 2) {
        const auto low = static_cast<std::uint8_t>(wav[i]);
        const auto high = static_cast<std::uint8_t>(wav[i + 1]);
        samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
    }
    return samples;
}

} // namespace

TEST(PurrAudio, IsACompleteMonoWaveFileOfExactSize) {
    const QByteArray wav = PurrAudio::wavData();
    // A header of 44 bytes and 30870 samples of 2 bytes: 44 + 61740 = 61784.
    ASSERT_EQ(wav.size(), 61784);
    // The hex reader skips the blanks.
    const QByteArray header = QByteArray::fromHex(
        "52 49 46 46 50 f1 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 01 00 "
        "22 56 00 00 44 ac 00 00 02 00 10 00 64 61 74 61 2c f1 00 00");
    EXPECT_EQ(wav.left(PurrAudio::headerSize).toHex(' '), header.toHex(' '));
}

TEST(PurrAudio, SynthesisIsDeterministicAndFadesInAndOut) {
    const QByteArray wav = PurrAudio::wavData();
    EXPECT_EQ(PurrAudio::wavData(), wav);

    const std::vector<std::int16_t> samples = samplesOf(wav);
    ASSERT_EQ(samples.size(), 30870u);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    EXPECT_EQ(samples[2205], 1335); // the end of the fade-in
    // The peaks lie far inside the 16-bit range, so nothing is clipped.
    const auto [smallest, largest] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_EQ(*largest, 5129);
    EXPECT_EQ(*smallest, -5285);
}
