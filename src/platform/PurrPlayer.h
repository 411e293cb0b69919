#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// One playable purr sound. The model makes it once, on the first purr with sound on, and starts
// it only when it is not already playing.
class PurrPlayer {
public:
    virtual ~PurrPlayer() = default;

    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
};

// Makes the player from the purr's WAV bytes; null when it cannot be made (no audio device, bytes
// the player cannot read), in which case the purr stays silent and the next purr tries again.
using PurrPlayerFactory = std::function<std::unique_ptr<PurrPlayer>(const QByteArray& wav)>;
