// A catalog cat's ZIP archive, as the installer receives it after the download. Each input is
// expanded into a fresh folder of its own beside a sentinel file; afterwards nothing may exist
// outside that folder, inside it only plain files and folders within the size budget. An
// archive that expands is then prepared for installation as a whole (budget, expansion, pack
// folder, pack validation), in a temporary folder of its own that must end up holding the
// staged pack alone, or nothing when the archive is refused.

#include "assets/catalog/CatArchive.h"
#include "assets/catalog/CatCatalogFiles.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/CatChecksum.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

const QByteArray sentinelText = "left alone";

QString boxesRoot() {
    return FuzzSupport::privateFolder() + QStringLiteral("/boxes");
}

QStringList names(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every entry below `folder`, links not followed: only plain files and folders; their bytes.
qint64 plainTreeBytes(const QString& folder) {
    qint64 total = 0;
    for (const QString& name : names(folder)) {
        const QString path = folder + u'/' + name;
        struct stat info;
        FuzzSupport::require(::lstat(QFile::encodeName(path).constData(), &info) == 0,
                             "an expanded entry can be examined");
        if (S_ISDIR(info.st_mode)) {
            total += plainTreeBytes(path);
        } else {
            FuzzSupport::require(S_ISREG(info.st_mode), "expansion makes only plain files");
            total += info.st_size;
        }
    }
    return total;
}

// The box holds the expansion folder, the sentinel and what the caller allows, nothing else;
// and nothing but the box is in the root of all boxes.
void requireContained(const QString& box, const QStringList& allowed) {
    FuzzSupport::require(names(boxesRoot()) == QStringList{QDir(box).dirName()},
                         "nothing is written beside the box");
    FuzzSupport::require(names(box) == allowed, "nothing is written outside the expansion folder");
    QFile sentinel(box + QStringLiteral("/sentinel"));
    FuzzSupport::require(sentinel.open(QIODevice::ReadOnly) && sentinel.readAll() == sentinelText,
                         "the sentinel beside the expansion is untouched");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    FuzzSupport::require(QDir().mkpath(boxesRoot()), "the boxes' folder can be made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray zip = FuzzSupport::bytes(data, size);
    static int counter = 0;
    const QString box = boxesRoot() + QStringLiteral("/box-%1").arg(++counter);
    const QString expanded = box + QStringLiteral("/expanded");
    const QString temporary = box + QStringLiteral("/tmp");
    FuzzSupport::require(QDir().mkpath(expanded) && QDir().mkpath(temporary),
                         "a fresh box can be made");
    {
        QFile sentinel(box + QStringLiteral("/sentinel"));
        FuzzSupport::require(sentinel.open(QIODevice::WriteOnly) &&
                                 sentinel.write(sentinelText) == sentinelText.size(),
                             "the sentinel can be written");
    }
    const QStringList boxContent{QStringLiteral("expanded"), QStringLiteral("sentinel"),
                                 QStringLiteral("tmp")};

    const auto expansion = CatArchive::expand(zip, expanded);
    requireContained(box, boxContent);
    FuzzSupport::require(plainTreeBytes(expanded) <= CatArchive::sizeLimit,
                         "expansion stays within the size budget");
    if (!expansion)
        (void)describe(expansion.error());

    if (expansion) {
        qputenv("TMPDIR", QFile::encodeName(temporary));
        CatCatalogStore store(box + QStringLiteral("/cats"));
        CatCatalogEntry entry;
        entry.id = QStringLiteral("fuzz-cat");
        entry.version = 1;
        entry.sha256 = CatChecksum::hex(zip);
        const auto staged = store.prepare(zip, entry, QStringLiteral("0.1.0"));
        requireContained(box, boxContent);
        const QStringList left = names(temporary);
        if (staged) {
            FuzzSupport::require(left.size() == 1 && temporary + u'/' + left.front() == *staged,
                                 "a prepared archive leaves its staged pack alone");
            FuzzSupport::require(names(*staged).size() <= 64, "a staged pack has at most 64 files");
        } else {
            (void)describe(staged.error());
            FuzzSupport::require(left.isEmpty(), "a refused archive leaves nothing behind");
        }
    }
    FuzzSupport::require(CatCatalogFiles::removeTree(box).has_value(), "the box can be removed");
    return 0;
}
