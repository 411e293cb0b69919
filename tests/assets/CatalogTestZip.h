#pragma once

#include "support/ZipWriter.h"

#include <QByteArray>

#include <sys/stat.h>
#include <vector>

// ZIP archives made in memory for the catalog tests, with libzip, including the hostile kinds
// the installer must refuse (links, devices, encrypted entries, escaping names).
class CatalogTestZip {
public:
    struct Options {
        unsigned mode = S_IFREG | 0644; // file type and permissions in the external attributes
        bool stored = false;            // no compression, so tests can corrupt the data
        bool encrypted = false;
    };

    CatalogTestZip& file(const QByteArray& name, const QByteArray& data, Options options);
    CatalogTestZip& file(const QByteArray& name, const QByteArray& data) {
        return file(name, data, Options{});
    }
    CatalogTestZip& folder(const QByteArray& name);
    CatalogTestZip& link(const QByteArray& name, const QByteArray& target) {
        return file(name, target, {.mode = S_IFLNK | 0777});
    }

    QByteArray bytes() const;

private:
    std::vector<ZipWriter::Entry> m_entries;
};
