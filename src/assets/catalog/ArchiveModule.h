#pragma once

#include "assets/catalog/CatArchive.h"

// Archive reading as a run-time module (dozel-archive): libzip, and the compression and crypto
// libraries it links, are mapped only once a cat is installed.
struct ArchiveModule {
    static constexpr char moduleName[] = "dozel-archive";
    static constexpr char entryPoint[] = "dozelArchiveModule";

    decltype(&CatArchive::checkZIPBudget) checkZIPBudget;
    decltype(&CatArchive::expand) expand;
};
