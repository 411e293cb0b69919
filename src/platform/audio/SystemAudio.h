#pragma once

#include "platform/PurrPlayer.h"

#include <QByteArray>

#include <memory>

// The purr player of the default audio output, through the module. Null, as without an audio
// device, when the module cannot be opened: the purr stays silent.
namespace SystemAudio {

std::unique_ptr<PurrPlayer> purrPlayer(const QByteArray& wav);
// Whether the module opens and reads the bytes as the PCM WAV it plays.
bool canDecode(const QByteArray& wav);

} // namespace SystemAudio
