#pragma once

#include <QByteArray>

// The purr, synthesised rather than shipped as a file: 1.4 s of mono 16-bit PCM at 22050 samples
// per second, wrapped as a complete RIFF/WAVE file in memory.
namespace PurrAudio {

inline constexpr int sampleRate = 22050;
inline constexpr int sampleCount = 30870;
inline constexpr int headerSize = 44;

// The same bytes on every call: the noise comes from a fixed-seed generator.
QByteArray wavData();

} // namespace PurrAudio
