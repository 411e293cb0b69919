/*
 * Turns WAV bytes in memory into a player whose sink pulls PCM from a buffer. The factory checks
 * for a device, parses the bytes and checks the format before it constructs anything, while
 * canDecode uses the same parser and needs no device. Each player owns its samples, and the buffer
 * and the sink read from them for as long as the player lives.
 */
#include "platform/audio/AudioPurrPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QtEndian>

#include <optional>

namespace {

struct PcmWave {
    QAudioFormat format;
    QByteArray samples;
};

quint32 littleEndian32(const char* bytes) {
    return qFromLittleEndian<quint32>(bytes);
}
quint16 littleEndian16(const char* bytes) {
    return qFromLittleEndian<quint16>(bytes);
}

// Walks the RIFF chunks for "fmt " and "data"; accepts 16-bit integer PCM only.
std::optional<PcmWave> parseWave(const QByteArray& wav) {
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    qsizetype offset = 12;
    while (offset + 8 <= wav.size()) {
        const QByteArray id = wav.mid(offset, 4);
        const qsizetype length = littleEndian32(wav.constData() + offset + 4);
        const qsizetype body = offset + 8;
        // A chunk that claims more bytes than remain rejects the whole input, so the reads below
        // stay inside it.
        if (length > wav.size() - body)
            return std::nullopt;
        // The last field read is two bytes at offset 14, so a shorter body is passed over.
        if (id == "fmt " && length >= 16) {
            const char* fmt = wav.constData() + body;
            const quint16 encoding = littleEndian16(fmt);
            const quint16 channels = littleEndian16(fmt + 2);
            const quint32 rate = littleEndian32(fmt + 4);
            const quint16 bits = littleEndian16(fmt + 14);
            if (encoding != 1 || bits != 16 || channels == 0 || rate == 0)
                return std::nullopt;
            QAudioFormat parsed;
            parsed.setSampleRate(int(rate));
            parsed.setChannelCount(channels);
            parsed.setSampleFormat(QAudioFormat::Int16);
            format = parsed;
        } else if (id == "data" && format) {
            // A data chunk that comes before the format is skipped like an unknown one, and the
            // first one after it ends the walk.
            return PcmWave{*format, wav.mid(body, length)};
        }
        // Chunks start on even offsets: a 5-byte body at 20 is followed by one pad byte, so the
        // next header is at 26.
        offset = body + length + (length % 2);
    }
    return std::nullopt;
}

} // namespace

bool AudioPurrPlayer::canDecode(const QByteArray& wav) {
    const std::optional<PcmWave> wave = parseWave(wav);
    return wave && !wave->samples.isEmpty();
}

std::unique_ptr<PurrPlayer> AudioPurrPlayer::make(const QByteArray& wav) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    std::optional<PcmWave> wave = parseWave(wav);
    if (!wave || !device.isFormatSupported(wave->format))
        return nullptr;
    return std::unique_ptr<PurrPlayer>(new AudioPurrPlayer(wave->format, std::move(wave->samples)));
}

AudioPurrPlayer::AudioPurrPlayer(const QAudioFormat& format, QByteArray pcm)
    : samples(std::move(pcm))
    , sink(std::make_unique<QAudioSink>(format)) {
    // The buffer keeps a pointer to the member and copies nothing, so samples must stay in place
    // and outlive it.
    buffer.setBuffer(&samples);
}

AudioPurrPlayer::~AudioPurrPlayer() {
    sink->stop();
}

bool AudioPurrPlayer::isPlaying() const {
    // The sink goes idle once it has drained the buffer.
    return sink->state() == QAudio::ActiveState;
}

void AudioPurrPlayer::play() {
    // The sink stops before its source closes, and reopening puts the read position back at the
    // start, so each play begins at the first sample.
    sink->stop();
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    sink->start(&buffer);
}

void AudioPurrPlayer::stop() {
    sink->stop();
    buffer.close();
}
