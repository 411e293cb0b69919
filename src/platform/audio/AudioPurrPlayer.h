#pragma once

#include "platform/PurrPlayer.h"

#include <QAudioFormat>
#include <QBuffer>

class QAudioSink;

// Plays PCM WAV bytes from memory on the default audio output.
class AudioPurrPlayer final : public PurrPlayer {
public:
    // Null without an audio output device or for bytes that are not 16-bit PCM WAV.
    static std::unique_ptr<PurrPlayer> make(const QByteArray& wav);
    // Whether the bytes are 16-bit PCM WAV this player can play, without any audio device.
    static bool canDecode(const QByteArray& wav);

    ~AudioPurrPlayer() override;

    bool isPlaying() const override;
    void play() override;
    void stop() override;

private:
    AudioPurrPlayer(const QAudioFormat& format, QByteArray samples);

    QByteArray samples;
    QBuffer buffer;
    std::unique_ptr<QAudioSink> sink;
};
