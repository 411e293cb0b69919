#pragma once

#include "assets/io/HeifDecoder.h"

// HEIF decoding as a run-time module (dozel-heif): libheif and its codecs are mapped only once a
// HEIC or HEIF photo is read.
struct HeifModule {
    static constexpr char moduleName[] = "dozel-heif";
    static constexpr char entryPoint[] = "dozelHeifModule";

    decltype(&HeifDecoder::pixelSize) pixelSize;
    decltype(&HeifDecoder::decode) decode;
};
