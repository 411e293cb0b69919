#pragma once

#include "platform/PurrPlayer.h"

#include <QByteArray>

#include <memory>

// Sound output as a run-time module (dozel-audio): Qt Multimedia and the sound server's libraries
// are mapped only at the first purr with sound on (AudioPurrPlayer, in the module).
struct AudioModule {
    static constexpr char moduleName[] = "dozel-audio";
    static constexpr char entryPoint[] = "dozelAudioModule";

    std::unique_ptr<PurrPlayer> (*make)(const QByteArray& wav);
    bool (*canDecode)(const QByteArray& wav);
};
