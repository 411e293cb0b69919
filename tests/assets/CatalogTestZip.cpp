#include "CatalogTestZip.h"

#include <gtest/gtest.h>
#include <zip.h>

CatalogTestZip& CatalogTestZip::file(const QByteArray& name, const QByteArray& data,
                                     Options options) {
    m_entries.push_back({name, data, options, false});
    return *this;
}

CatalogTestZip& CatalogTestZip::folder(const QByteArray& name) {
    m_entries.push_back({name, {}, {.mode = S_IFDIR | 0755}, true});
    return *this;
}

QByteArray CatalogTestZip::bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(output);
    zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    for (const Entry& entry : m_entries) {
        zip_int64_t index = 0;
        if (entry.isFolder) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* data = zip_source_buffer(archive, entry.data.constData(),
                                                   zip_uint64_t(entry.data.size()), 0);
            index = zip_file_add(archive, entry.name.constData(), data, ZIP_FL_ENC_RAW);
        }
        EXPECT_GE(index, 0) << zip_strerror(archive);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(entry.options.mode) << 16);
        if (entry.options.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (entry.options.encrypted) {
            const zip_uint16_t method = zip_encryption_method_supported(ZIP_EM_AES_256, 1)
                                            ? ZIP_EM_AES_256
                                            : ZIP_EM_TRAD_PKWARE;
            EXPECT_EQ(zip_file_set_encryption(archive, zip_uint64_t(index), method, "secret"), 0)
                << zip_strerror(archive);
        }
    }
    EXPECT_EQ(zip_close(archive), 0);

    QByteArray result;
    zip_stat_t stat;
    zip_stat_init(&stat);
    EXPECT_EQ(zip_source_stat(output, &stat), 0);
    result.resize(qsizetype(stat.size));
    EXPECT_EQ(zip_source_open(output), 0);
    EXPECT_EQ(zip_source_read(output, result.data(), stat.size), zip_int64_t(stat.size));
    zip_source_close(output);
    zip_source_free(output);
    return result;
}
