/*
 * Returns a constant table of the archive functions that needs no freeing.
 */
#include "assets/catalog/ArchiveModule.h"

#include "assets/io/RuntimeModule.h"

DOZEL_MODULE_ENTRY(ArchiveModule) dozelArchiveModule() {
    static constexpr ArchiveModule module{&CatArchive::checkZIPBudget, &CatArchive::expand};
    return &module;
}
