#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

// ZIP archives made in memory with libzip, for the catalog tests and the fuzz targets' seeds:
// header-only, so anything that links libzip (DozelAssets brings it) can include it.
namespace ZipWriter {

struct Entry {
    QByteArray name;
    QByteArray data;
    unsigned mode = S_IFREG | 0644; // file type and permissions in the external attributes
    bool folder = false;            // a folder entry: no data, whatever the mode says
    bool stored = false;            // no compression, so the data can be found and changed
    bool encrypted = false;         // AES-256 where libzip has it, else the old PKWARE cipher
};

// The archive holding the entries in their order, or libzip's words for what went wrong.
inline std::expected<QByteArray, QString> write(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!output)
        return std::unexpected(QString::fromUtf8(zip_error_strerror(&error)));
    zip_source_keep(output);
    zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(output);
        return std::unexpected(QString::fromUtf8(zip_error_strerror(&error)));
    }
    const auto failed = [&] {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(output);
        return std::unexpected(reason);
    };
    for (const Entry& entry : entries) {
        const zip_int64_t index =
            entry.folder ? zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_RAW)
                         : zip_file_add(archive, entry.name.constData(),
                                        zip_source_buffer(archive, entry.data.constData(),
                                                          zip_uint64_t(entry.data.size()), 0),
                                        ZIP_FL_ENC_RAW);
        if (index < 0)
            return failed();
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(entry.mode) << 16);
        if (entry.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (entry.encrypted) {
            const zip_uint16_t method = zip_encryption_method_supported(ZIP_EM_AES_256, 1)
                                            ? ZIP_EM_AES_256
                                            : ZIP_EM_TRAD_PKWARE;
            if (zip_file_set_encryption(archive, zip_uint64_t(index), method, "secret") != 0)
                return failed();
        }
    }
    if (zip_close(archive) != 0)
        return failed();

    zip_stat_t stat;
    zip_stat_init(&stat);
    QByteArray bytes;
    if (zip_source_stat(output, &stat) == 0 && zip_source_open(output) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_source_read(output, bytes.data(), stat.size);
        zip_source_close(output);
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_free(output);
    if (bytes.isEmpty())
        return std::unexpected(QStringLiteral("the archive could not be read back"));
    return bytes;
}

} // namespace ZipWriter
