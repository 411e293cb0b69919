/*
 * Builds the purr in one pass: a 44-byte header whose sizes follow from the sample count, then the
 * samples, each appended as soon as it is computed. A sample is two sines plus smoothed noise,
 * swelling with the purr rhythm and faded at both ends. The noise state carries over from sample
 * to sample, so the loop must run in order from the first.
 */
#include "core/cat/PurrAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Writes the lowest byte first, whatever the machine's own byte order: 22050 (0x5622) in two bytes
// becomes 22 56.
void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

namespace PurrAudio {

QByteArray wavData() {
    constexpr std::uint32_t bytesPerSample = 2;
    constexpr std::uint32_t dataSize = sampleCount * bytesPerSample;

    QByteArray bytes;
    bytes.reserve(headerSize + static_cast<int>(dataSize));
    bytes.append("RIFF");
    // The RIFF size leaves out its own 8-byte start: 36 further header bytes plus 61740 of data
    // make 61776.
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    appendLittleEndian(bytes, 16, 4); // format chunk size
    appendLittleEndian(bytes, 1, 2);  // PCM
    appendLittleEndian(bytes, 1, 2);  // mono
    appendLittleEndian(bytes, sampleRate, 4);
    appendLittleEndian(bytes, sampleRate * bytesPerSample, 4);
    appendLittleEndian(bytes, bytesPerSample, 2);
    appendLittleEndian(bytes, 16, 2); // bits per sample
    bytes.append("data");
    appendLittleEndian(bytes, dataSize, 4);

    // Angular frequencies of the two tones and of the purr rhythm (2 pi times 53, 81 and 26 Hz).
    constexpr double lowTone = 333.0088212805181;
    constexpr double highTone = 508.93800988154646;
    constexpr double rhythm = 163.36281798666926;
    constexpr int fadeIn = 2205;  // 0.1 s
    constexpr int fadeOut = 5512; // 0.25 s

    std::uint32_t noiseState = 42;
    double smoothedNoise = 0;
    for (int i = 0; i < sampleCount; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const int remaining = sampleCount - 1 - i;
        // The first and last samples are exactly 0, so playback neither starts nor stops with a
        // click.
        const double envelope = std::min(static_cast<double>(i) / fadeIn, 1.0) *
                                std::min(static_cast<double>(remaining) / fadeOut, 1.0);

        noiseState = noiseState * 1664525u + 1013904223u; // wraps modulo 2^32
        const double white = noiseState / 4294967295.0 * 2 - 1;
        // A low-pass filter that softens the hiss. The weights add up to 1, which keeps the result
        // within -1 to 1.
        smoothedNoise = smoothedNoise * 0.93 + white * 0.07;

        const double tone =
            0.6 * std::sin(lowTone * t) + 0.25 * std::sin(highTone * t) + 0.3 * smoothedNoise;
        const double modulation = 0.55 + 0.45 * std::sin(rhythm * t);
        // The tone is at most 1.15 and the modulation at most 1, so the value stays within 6900
        // either way.
        const double value = envelope * modulation * tone * 6000;
        // Truncation towards zero; the value stays far inside the 16-bit range.
        const auto sample = static_cast<std::int16_t>(value);
        appendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

} // namespace PurrAudio
