/*
 * Forwards each call to the audio module's function table, asking the loader for it every time and
 * answering null or false when there is none.
 */
#include "platform/audio/SystemAudio.h"

#include "assets/io/RuntimeModule.h"
#include "platform/audio/AudioModule.h"

namespace SystemAudio {

std::unique_ptr<PurrPlayer> purrPlayer(const QByteArray& wav) {
    const auto audio = RuntimeModule::load<AudioModule>();
    return audio ? (*audio)->make(wav) : nullptr;
}

bool canDecode(const QByteArray& wav) {
    const auto audio = RuntimeModule::load<AudioModule>();
    return audio && (*audio)->canDecode(wav);
}

} // namespace SystemAudio
