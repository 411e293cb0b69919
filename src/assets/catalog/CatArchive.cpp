#include "assets/catalog/CatArchive.h"

#include "assets/io/FileDescriptor.h"
#include "assets/io/WriteAll.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

constexpr qsizetype endRecordSize = 22;
constexpr qsizetype directoryHeaderSize = 46;

quint32 little32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 little16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

bool hasSignature(const QByteArray& bytes, qsizetype at, char third, char fourth) {
    return bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third &&
           bytes[at + 3] == fourth;
}

// The raw file names of the central directory, in order, once its budget is known to hold.
std::expected<std::vector<QByteArray>, CatCatalogError> readDirectory(const QByteArray& zip) {
    const qsizetype n = zip.size();
    if (n < endRecordSize)
        return std::unexpected(CatCatalogError::invalidEntry(QStringLiteral("ZIP is truncated")));
    qsizetype end = -1;
    const qsizetype lowest = std::max<qsizetype>(0, n - CatArchive::endRecordWindow);
    for (qsizetype i = n - endRecordSize; i >= lowest; --i) {
        if (hasSignature(zip, i, 5, 6)) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return std::unexpected(
            CatCatalogError::invalidEntry(QStringLiteral("ZIP central directory not found")));

    const int count = little16(zip, end + 10);
    const qint64 directory = little32(zip, end + 16);
    if (count > CatArchive::entryLimit || directory + directoryHeaderSize > n)
        return std::unexpected(CatCatalogError::tooLarge());

    const auto malformed = [] {
        return std::unexpected(
            CatCatalogError::invalidEntry(QStringLiteral("ZIP central directory is malformed")));
    };
    std::vector<QByteArray> names;
    qint64 position = directory;
    qint64 total = 0;
    for (int entry = 0; entry < count; ++entry) {
        if (position + directoryHeaderSize > n || !hasSignature(zip, position, 1, 2))
            return malformed();
        total += little32(zip, position + 24);
        if (total > CatArchive::sizeLimit)
            return std::unexpected(CatCatalogError::tooLarge());
        const int nameLength = little16(zip, position + 28);
        const qint64 next = position + directoryHeaderSize + nameLength +
                            little16(zip, position + 30) + little16(zip, position + 32);
        if (next > n)
            return malformed();
        names.push_back(zip.mid(position + directoryHeaderSize, nameLength));
        position = next;
    }
    return names;
}

std::unexpected<CatCatalogFailure> unzipFailed(const QString& detail) {
    return std::unexpected(
        CatCatalogFailure{CatCatalogError::unzipFailed(QStringLiteral("zip: ") + detail)});
}

// An entry's name as it may appear in a message: control bytes (a NUL that would cut the text
// short, a line break that would start a line of its own) shown as escapes.
QString shownName(const QByteArray& name) {
    QByteArray shown;
    for (const char byte : name) {
        if (uchar(byte) < 0x20 || uchar(byte) == 0x7f)
            shown += "\\x" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0').toUpper();
        else
            shown += byte;
    }
    return QString::fromUtf8(shown);
}

std::unexpected<CatCatalogFailure> refused(const QByteArray& name, const char* why) {
    return unzipFailed(
        QStringLiteral("the entry “%1” %2").arg(shownName(name), QString::fromLatin1(why)));
}

std::unexpected<CatCatalogFailure> fileFailure(const QString& path, int error = errno) {
    return std::unexpected(CatCatalogFailure{FileError{error, path}});
}

// The components of a name that must stay inside the destination; a trailing "/" marks a
// folder and is not a component, and "." components name the folder they stand in (archivers
// that were handed "." write "./" before every name). Refuses names that could reach anywhere
// else. A folder name may come out empty: the destination itself.
std::optional<std::vector<QByteArray>> safeComponents(const QByteArray& name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains('\0'))
        return std::nullopt;
    QByteArray path = name;
    if (path.endsWith('/'))
        path.chop(1);
    std::vector<QByteArray> components;
    for (const QByteArray& component : path.split('/')) {
        if (component.isEmpty() || component == "..")
            return std::nullopt;
        if (component != ".")
            components.push_back(component);
    }
    if (components.empty() && !name.endsWith('/'))
        return std::nullopt; // a file with no name of its own
    return components;
}

// Files that archivers on another platform add beside the real ones.
bool isPlatformClutter(const std::vector<QByteArray>& components) {
    return !components.empty() &&
           (components.front() == "__MACOSX" || components.back().startsWith("._"));
}

// An open ZIP archive over bytes in memory; the bytes must outlive it.
class OpenArchive {
public:
    static std::expected<OpenArchive, QString> open(const QByteArray& zip) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
        if (!source)
            return std::unexpected(describe(&error));
        // Without libzip's consistency check: it also refuses what common archivers write when
        // they stream (bsdtar always, Info-ZIP to a pipe), a local header with CRC and sizes 0
        // and a data descriptor behind the data. Everything we rely on comes from the central
        // directory, which the budget walk read too, and every entry's data is still checked
        // against its CRC as it is read.
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive) {
            zip_source_free(source);
            return std::unexpected(describe(&error));
        }
        zip_error_fini(&error);
        return OpenArchive(archive);
    }

    OpenArchive(OpenArchive&& other) noexcept
        : m_archive(std::exchange(other.m_archive, nullptr)) {}
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;
    OpenArchive& operator=(OpenArchive&&) = delete;
    ~OpenArchive() {
        if (m_archive)
            zip_discard(m_archive);
    }

    zip_t* get() const { return m_archive; }

private:
    explicit OpenArchive(zip_t* archive)
        : m_archive(archive) {}

    static QString describe(zip_error_t* error) {
        const QString text = QString::fromUtf8(zip_error_strerror(error));
        zip_error_fini(error);
        return text;
    }

    zip_t* m_archive;
};

enum class EntryKind { file, folder };

// What an entry is, from its name and the file type its external attributes record; links,
// devices and other special files are refused.
std::optional<EntryKind> entryKind(zip_t* archive, zip_uint64_t index, const QByteArray& name) {
    const bool namedAsFolder = name.endsWith('/');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return std::nullopt;
    if (system == ZIP_OPSYS_UNIX) {
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type == S_IFDIR || (type == 0 && namedAsFolder))
            return namedAsFolder ? std::optional(EntryKind::folder) : std::nullopt;
        if (type == S_IFREG || type == 0)
            return namedAsFolder ? std::nullopt : std::optional(EntryKind::file);
        return std::nullopt;
    }
    return namedAsFolder ? EntryKind::folder : EntryKind::file;
}

class Expansion {
public:
    Expansion(zip_t* archive, int root, QString rootPath, qint64 limit)
        : m_archive(archive)
        , m_root(root)
        , m_rootPath(std::move(rootPath))
        , m_limit(limit) {}

    std::expected<void, CatCatalogFailure> entry(zip_uint64_t index, const QByteArray& name,
                                                 const std::vector<QByteArray>& components,
                                                 EntryKind kind) {
        const std::vector<QByteArray> parents(components.begin(),
                                              components.end() - (kind == EntryKind::file));
        auto folder = openFolders(parents);
        if (!folder)
            return std::unexpected(folder.error());
        if (kind == EntryKind::folder)
            return {};
        return writeFile(index, name, folder->isValid() ? folder->get() : m_root,
                         components.back());
    }

private:
    // Opens (creating when missing) the folders along `components` below the root. An invalid
    // descriptor stands for the root itself.
    std::expected<FileDescriptor, CatCatalogFailure>
    openFolders(const std::vector<QByteArray>& components) {
        FileDescriptor current;
        QString path = m_rootPath;
        for (const QByteArray& component : components) {
            const int parent = current.isValid() ? current.get() : m_root;
            path += u'/' + QString::fromUtf8(component);
            if (::mkdirat(parent, component.constData(), 0755) != 0 && errno != EEXIST)
                return fileFailure(path);
            // O_NOFOLLOW | O_DIRECTORY: an existing name that is not a plain folder stops here.
            FileDescriptor next(::openat(parent, component.constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!next.isValid())
                return fileFailure(path);
            current = std::move(next);
        }
        return current;
    }

    std::expected<void, CatCatalogFailure> writeFile(zip_uint64_t index, const QByteArray& name,
                                                     int folder, const QByteArray& leaf) {
        const QString path = m_rootPath + u'/' + QString::fromUtf8(name);
        // Exclusive and no-follow: never writes through an existing file or link, so an entry
        // named twice fails instead of replacing the first.
        FileDescriptor output(::openat(folder, leaf.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!output.isValid())
            return fileFailure(path);
        zip_file_t* input = zip_fopen_index(m_archive, index, 0);
        if (!input)
            return unzipFailed(QString::fromUtf8(zip_strerror(m_archive)));
        const auto closeInput = qScopeGuard([input] { zip_fclose(input); });
        std::vector<char> buffer(65'536);
        for (;;) {
            // libzip checks the entry's CRC and size when the data ends, so a corrupt entry
            // fails here rather than leaving a damaged file behind silently.
            const zip_int64_t count = zip_fread(input, buffer.data(), buffer.size());
            if (count < 0)
                return unzipFailed(QStringLiteral("%1 (%2)").arg(
                    QString::fromUtf8(zip_file_strerror(input)), QString::fromUtf8(name)));
            if (count == 0)
                break;
            // The headers' sizes may lie; what counts is what actually comes out.
            m_written += count;
            if (m_written > m_limit)
                return std::unexpected(CatCatalogError::tooLarge());
            if (const int error = writeAll(output.get(), buffer.data(), size_t(count)))
                return fileFailure(path, error);
        }
        return {};
    }

    zip_t* m_archive;
    int m_root;
    QString m_rootPath;
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

namespace CatArchive {

std::expected<void, CatCatalogError> checkZIPBudget(const QByteArray& zip) {
    auto names = readDirectory(zip);
    if (!names)
        return std::unexpected(names.error());
    return {};
}

std::expected<void, CatCatalogFailure> expand(const QByteArray& zip, const QString& destination,
                                              qint64 limit) {
    auto directory = readDirectory(zip);
    if (!directory)
        return std::unexpected(directory.error());
    auto archive = OpenArchive::open(zip);
    if (!archive)
        return unzipFailed(archive.error());
    const zip_int64_t count = zip_get_num_entries(archive->get(), 0);
    // libzip and the budget check must have read the same directory.
    if (count < 0 || size_t(count) != directory->size())
        return unzipFailed(QStringLiteral("the archive's directory is inconsistent"));

    FileDescriptor root(::open(QFile::encodeName(destination).constData(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.isValid())
        return fileFailure(destination);
    Expansion expansion(archive->get(), root.get(), destination, limit);

    for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
        // The raw name as the directory stores it: libzip's C string would hide a NUL byte.
        const QByteArray& name = (*directory)[index];
        const char* libzipName = zip_get_name(archive->get(), index, ZIP_FL_ENC_RAW);
        if (!libzipName || name != QByteArray(libzipName))
            return refused(name, "has an unsafe name");
        const auto components = safeComponents(name);
        if (!components)
            return refused(name, "has an unsafe name");
        const auto kind = entryKind(archive->get(), index, name);
        if (!kind)
            return refused(name, "is a link or a special file");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive->get(), index, 0, &stat) != 0)
            return unzipFailed(QString::fromUtf8(zip_strerror(archive->get())));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return refused(name, "is encrypted");
        if (isPlatformClutter(*components))
            continue;
        if (auto written = expansion.entry(index, name, *components, *kind); !written)
            return written;
    }
    return {};
}

} // namespace CatArchive
