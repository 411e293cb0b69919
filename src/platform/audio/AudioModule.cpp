/*
 * Exports the entry point that hands out a static table of AudioPurrPlayer's two functions.
 */
#include "platform/audio/AudioModule.h"

#include "assets/io/RuntimeModule.h"
#include "platform/audio/AudioPurrPlayer.h"

DOZEL_MODULE_ENTRY(AudioModule) dozelAudioModule() {
    static constexpr AudioModule module{&AudioPurrPlayer::make, &AudioPurrPlayer::canDecode};
    return &module;
}
