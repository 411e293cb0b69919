/*
 * Gathers entries in the order they are added and turns them into ZIP bytes only when asked, so
 * calls that add can be chained.
 */
#include "CatalogTestZip.h"

#include <gtest/gtest.h>

CatalogTestZip& CatalogTestZip::file(const QByteArray& name, const QByteArray& data,
                                     Options options) {
    m_entries.push_back({.name = name,
                         .data = data,
                         .mode = options.mode,
                         .stored = options.stored,
                         .encrypted = options.encrypted});
    return *this;
}

CatalogTestZip& CatalogTestZip::folder(const QByteArray& name) {
    m_entries.push_back({.name = name, .mode = S_IFDIR | 0755, .folder = true});
    return *this;
}

QByteArray CatalogTestZip::bytes() const {
    const auto archive = ZipWriter::write(m_entries);
    // ADD_FAILURE doesn't stop the test, so the caller carries on with an empty array.
    if (!archive) {
        ADD_FAILURE() << archive.error().toStdString();
        return {};
    }
    return *archive;
}
