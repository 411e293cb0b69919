// The installing half of CatCatalogStore: preparing a downloaded archive, committing it into the
// install root, and removing installed cats.

#include "assets/catalog/ArchiveModule.h"
#include "assets/catalog/CatCatalogClient.h"
#include "assets/catalog/CatCatalogFiles.h"
#include "assets/catalog/CatCatalogID.h"
#include "assets/catalog/CatCatalogStore.h"
#include "assets/catalog/CatChecksum.h"
#include "assets/catalog/SemanticVersion.h"
#include "assets/io/RuntimeModule.h"
#include "assets/pack/AnimationPack.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Counts every entry of the pack folder, hidden ones included: 64 pass, 65 are refused as too
// large.
constexpr int packFileLimit = 64;

// 36 characters once the braces are gone, the length readHiddenName asks for; another format here
// would stop recovery from recognising the folders.
QString newUUID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The hidden names a commit uses in the root: ".<id>.incoming-<UUID>" for the new version on
// its way in, ".<id>.backup-<UUID>" for the previous one set aside.
constexpr QStringView incomingMark = u".incoming-";
constexpr QStringView backupMark = u".backup-";

QString hiddenName(const QString& id, QStringView mark) {
    return u'.' + id + mark.toString() + newUUID();
}

struct HiddenName {
    QString id;
    bool incoming = false;
};

// The id and kind of one of those names; none for any other name.
std::optional<HiddenName> readHiddenName(const QString& name) {
    if (!name.startsWith(u'.'))
        return std::nullopt;
    for (const QStringView mark : {incomingMark, backupMark}) {
        // For ".tom.backup-<UUID>" the mark is found at 4, so the id is the 3 characters from 1
        // and the UUID starts at 4 + 8 = 12. A position of 1 or less means the mark is absent or
        // leaves no room for an id.
        const qsizetype at = name.lastIndexOf(mark);
        if (at <= 1)
            continue;
        const QString id = name.mid(1, at - 1);
        const QString uuid = name.mid(at + mark.size());
        // recoverInterruptedCommits renames or deletes what passes here, so a hidden folder with
        // another kind of name must fail and be left alone.
        if (CatCatalogID::isValid(id) && uuid.size() == 36 && !QUuid::fromString(uuid).isNull())
            return HiddenName{id, mark == incomingMark};
    }
    return std::nullopt;
}

std::unexpected<CatCatalogFailure> refuse(CatCatalogError error) {
    return std::unexpected(CatCatalogFailure{std::move(error)});
}

std::unexpected<CatCatalogFailure> refuse(FileError error) {
    return std::unexpected(CatCatalogFailure{std::move(error)});
}

std::unexpected<CatCatalogFailure> invalidEntry(const char* reason) {
    return refuse(CatCatalogError::invalidEntry(QString::fromLatin1(reason)));
}

// An entry whose details can't be read keeps false and 0, so validatePack refuses it like a link
// or a subfolder.
struct FolderEntry {
    QByteArray name;
    bool isPlainFile = false;
    qint64 size = 0;
};

// Every entry directly inside `folder`, hidden ones included, as themselves (links not followed).
std::optional<std::vector<FolderEntry>> listFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    DIR* directory = ::opendir(path.constData());
    if (!directory)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // Without AT_SYMLINK_NOFOLLOW a link to a file would count as a plain file.
        const bool known =
            ::fstatat(::dirfd(directory), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        entries.push_back({name, known && S_ISREG(info.st_mode), known ? qint64(info.st_size) : 0});
    }
    ::closedir(directory);
    return entries;
}

// The folder holding "animation.json": the expansion itself, or its one folder.
std::expected<QString, CatCatalogFailure> findPackFolder(const QString& expanded) {
    if (CatCatalogFiles::exists(expanded + u'/' + AnimationPack::manifestFileName))
        return expanded;
    const auto entries = listFolder(expanded);
    if (!entries)
        return refuse(FileError{errno, expanded});
    QStringList folders;
    for (const FolderEntry& entry : *entries) {
        const QString path = expanded + u'/' + QFile::decodeName(entry.name);
        if (CatCatalogFiles::isFolder(path))
            folders << path;
    }
    // Files beside the single folder are ignored and go with the work folder; two folders are
    // refused even if one of them holds a manifest.
    if (folders.size() == 1 &&
        CatCatalogFiles::exists(folders.front() + u'/' + AnimationPack::manifestFileName))
        return folders.front();
    return invalidEntry("no animation.json at the ZIP root");
}

// The expanded pack must be a flat folder of plain files within the budget, a pack that loads,
// and the very cat and version the catalog announced.
std::expected<void, CatCatalogFailure> validatePack(const QString& folder,
                                                    const QString& expectedID,
                                                    qint64 expectedVersion,
                                                    const QString& appVersion) {
    if (!CatCatalogID::isValid(expectedID))
        return refuse(CatCatalogError::invalidID(expectedID));
    const auto entries = listFolder(folder);
    if (!entries)
        return invalidEntry("folder is not readable");
    if (entries->size() > size_t(packFileLimit))
        return refuse(CatCatalogError::tooLarge());
    qint64 total = 0;
    for (const FolderEntry& entry : *entries) {
        if (!entry.isPlainFile)
            return invalidEntry("only plain files are allowed");
        // Tested after each file, so the loop stops at the first one that passes the limit; a
        // total equal to the limit is still accepted.
        total += entry.size;
        if (total > CatArchive::sizeLimit)
            return refuse(CatCatalogError::tooLarge());
    }
    const auto pack = AnimationPack::load(folder);
    if (!pack)
        return refuse(CatCatalogError::invalidEntry(describe(pack.error())));
    const AnimationManifest& manifest = pack->manifest();
    // installedCats leaves out a folder whose name differs from its manifest's id, so a mismatch
    // let through here would install a cat that is not listed.
    if (manifest.id != expectedID)
        return invalidEntry("manifest id does not match the catalog");
    // A manifest without a content version compares unequal to any number and is refused here too.
    if (manifest.contentVersion != expectedVersion)
        return invalidEntry("manifest content version does not match the catalog");
    if (!SemanticVersion::supports(manifest.minAppVersion, appVersion))
        return refuse(CatCatalogError::unsupportedApp(manifest.minAppVersion.value_or(QString())));
    return {};
}

} // namespace

// Checks the bytes in memory first, so a download refused early has written nothing; then expands,
// validates and renames. It takes no lock because it doesn't touch the install root. On success
// the caller owns the returned folder and passes it to commit.
std::expected<QString, CatCatalogFailure>
CatCatalogStore::prepare(const QByteArray& zip, const CatCatalogEntry& entry,
                         const QString& appVersion) const {
    if (!CatChecksum::isValid(zip, entry.sha256))
        return refuse(CatCatalogError::checksumMismatch());
    if (zip.size() > CatCatalogClient::byteLimit)
        return refuse(CatCatalogError::tooLarge());
    const auto archive = RuntimeModule::load<ArchiveModule>();
    if (!archive)
        return std::unexpected(CatCatalogFailure{archive.error()});
    if (auto budget = (*archive)->checkZIPBudget(zip); !budget)
        return refuse(budget.error());

    // The temporary folder is shared with every user of the machine: the work folder is made
    // fresh (failing if the name exists) and private, and nothing is written outside it.
    const QString temporary = QDir::tempPath();
    const QString work = temporary + QStringLiteral("/dozel-cat-") + newUUID();
    // Beside the work folder and not in it, or the clean-up of the work folder would take the
    // finished pack along.
    const QString staging = temporary + QStringLiteral("/dozel-cat-staging-") + newUUID();
    bool succeeded = false;
    // Runs on every return from here on. The work folder goes in either case; the staged one stays
    // only once succeeded is set, which must come after the last step that can fail.
    const auto cleanUp = qScopeGuard([&] {
        if (CatCatalogFiles::exists(work))
            (void)CatCatalogFiles::removeTree(work);
        if (!succeeded && CatCatalogFiles::exists(staging))
            (void)CatCatalogFiles::removeTree(staging);
    });

    if (auto made = CatCatalogFiles::makeFolders(temporary); !made)
        return refuse(made.error());
    if (auto made = CatCatalogFiles::makeFolder(work, 0700); !made)
        return refuse(made.error());
    const QString expanded = work + QStringLiteral("/expanded");
    // When the manifest is at the top of the archive, this very folder is renamed to become the
    // staged pack, so it gets the ordinary 0755; the 0700 of its parent keeps other users out
    // meanwhile.
    if (auto made = CatCatalogFiles::makeFolder(expanded, 0755); !made)
        return refuse(made.error());
    if (auto expansion = (*archive)->expand(zip, expanded, CatArchive::sizeLimit); !expansion)
        return std::unexpected(expansion.error());
    const auto packFolder = findPackFolder(expanded);
    if (!packFolder)
        return std::unexpected(packFolder.error());
    if (auto valid = validatePack(*packFolder, entry.id, entry.version, appVersion); !valid)
        return std::unexpected(valid.error());
    if (auto moved = CatCatalogFiles::rename(*packFolder, staging); !moved)
        return refuse(moved.error());
    succeeded = true;
    return staging;
}

std::expected<void, CatCatalogFailure> CatCatalogStore::commit(const QString& stagedFolder,
                                                               const QString& id) {
    if (!CatCatalogID::isValid(id))
        return refuse(CatCatalogError::invalidID(id));
    // Held to the end, with emptyCaches taking m_lock inside it. Code that holds m_lock must
    // therefore not wait for this one, or the two could deadlock.
    const std::lock_guard change(m_changeLock);
    if (auto made = CatCatalogFiles::makeFolders(m_root); !made)
        return refuse(made.error());

    // First bring the new version into the root under a hidden name (a copy when the temporary
    // folder is on another file system), so the swap below is two renames on one file system.
    const QString incoming = m_root + u'/' + hiddenName(id, incomingMark);
    if (auto moved = CatCatalogFiles::moveFolder(stagedFolder, incoming); !moved)
        return refuse(moved.error());

    const QString target = folder(id);
    const QString backup = m_root + u'/' + hiddenName(id, backupMark);
    // A first install has no target and so no backup, which is why the backup is looked for again
    // below. The old folder must leave before the new one arrives, since a rename can't replace a
    // folder that has files in it.
    if (CatCatalogFiles::exists(target)) {
        if (auto saved = CatCatalogFiles::rename(target, backup); !saved) {
            (void)CatCatalogFiles::removeTree(incoming);
            return refuse(saved.error());
        }
    }
    // Between the two renames the cat has no folder. A failure here tries to put the backup back;
    // a process killed here leaves that to recoverInterruptedCommits.
    if (auto placed = CatCatalogFiles::rename(incoming, target); !placed) {
        if (CatCatalogFiles::exists(backup))
            (void)CatCatalogFiles::rename(backup, target);
        (void)CatCatalogFiles::removeTree(incoming);
        return refuse(placed.error());
    }
    // The new version is already in place, so a failed deletion doesn't fail the install; the next
    // recovery picks up the leftover.
    if (CatCatalogFiles::exists(backup))
        (void)CatCatalogFiles::removeTree(backup);
    emptyCaches();
    return {};
}

void CatCatalogStore::recoverInterruptedCommits() {
    const std::lock_guard change(m_changeLock);
    // QDir::Hidden is needed because the names begin with a dot. The list is complete before the
    // loop starts, so the renames and deletions below don't disturb it.
    const QStringList names =
        QDir(m_root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : names) {
        const auto hidden = readHiddenName(name);
        if (!hidden)
            continue;
        const QString path = m_root + u'/' + name;
        // With no "tom" folder, ".tom.backup-<UUID>" is renamed back to "tom"; a second backup of
        // the same cat then finds the folder there and is deleted. An incoming folder is never
        // promoted, since it may be a copy that stopped halfway.
        if (!hidden->incoming && !CatCatalogFiles::exists(folder(hidden->id)) &&
            CatCatalogFiles::rename(path, folder(hidden->id)))
            continue;
        (void)CatCatalogFiles::removeTree(path);
    }
    emptyCaches();
}

std::expected<void, CatCatalogFailure> CatCatalogStore::remove(const QString& id) {
    // An empty id would make the path below the install root itself, and the deletion would take
    // every cat.
    if (!CatCatalogID::isValid(id))
        return refuse(CatCatalogError::invalidID(id));
    const std::lock_guard change(m_changeLock);
    if (auto removed = CatCatalogFiles::removeTree(folder(id)); !removed)
        return refuse(removed.error());
    emptyCaches();
    return {};
}

// Answers at once instead of waiting: null while a claim is held, even one for the same id.
// Neither commit nor remove looks at the claim, so holding it is up to their callers.
std::shared_ptr<void> CatCatalogStore::claimChange(const QString& id) {
    const std::shared_ptr<ChangeClaim> claim = m_claim;
    const std::lock_guard hold(claim->lock);
    if (claim->id)
        return nullptr;
    claim->id = id;
    // The pointer only marks the claim as held; the deleter releases it.
    return std::shared_ptr<void>(claim.get(), [claim](void*) {
        const std::lock_guard release(claim->lock);
        claim->id.reset();
    });
}

// The answer can be out of date as soon as the lock is released; to start a change, go by what
// claimChange returns.
std::optional<QString> CatCatalogStore::changingID() const {
    const std::lock_guard hold(m_claim->lock);
    return m_claim->id;
}
