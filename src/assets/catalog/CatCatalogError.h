#pragma once

#include "assets/io/FileError.h"
#include "assets/io/JsonError.h"
#include "assets/io/RuntimeModule.h"

#include <QString>

#include <variant>

// What a catalog operation refuses: the document, the network client, the store and the
// installer all fail with one of these cases (or pass a platform failure on unchanged, see
// CatCatalogFailure below).
class CatCatalogError {
public:
    enum class Case {
        unsupportedFormat, // payload: the document's version
        invalidID,         // payload: the offending id
        invalidEntry,      // payload: the reason
        unsupportedApp,    // payload: the required application version
        unzipFailed,       // payload: the detail
        checksumMismatch,
        tooLarge,
        insecureURL,
        badResponse,
    };
    using Payload = std::variant<std::monostate, qint64, QString>;

    static CatCatalogError unsupportedFormat(qint64 version) {
        return {Case::unsupportedFormat, version};
    }
    static CatCatalogError invalidID(const QString& id) { return {Case::invalidID, id}; }
    static CatCatalogError invalidEntry(const QString& reason) {
        return {Case::invalidEntry, reason};
    }
    static CatCatalogError unsupportedApp(const QString& version) {
        return {Case::unsupportedApp, version};
    }
    static CatCatalogError unzipFailed(const QString& detail) {
        return {Case::unzipFailed, detail};
    }
    static CatCatalogError checksumMismatch() { return {Case::checksumMismatch, {}}; }
    static CatCatalogError tooLarge() { return {Case::tooLarge, {}}; }
    static CatCatalogError insecureURL() { return {Case::insecureURL, {}}; }
    static CatCatalogError badResponse() { return {Case::badResponse, {}}; }

    Case kind() const { return m_case; }
    const Payload& payload() const { return m_payload; }

    // The translated message, with the payload in place of every "{0}".
    QString description() const;

    bool operator==(const CatCatalogError&) const = default;

private:
    CatCatalogError(Case c, Payload payload)
        : m_case(c)
        , m_payload(std::move(payload)) {}

    Case m_case;
    Payload m_payload;
};

// A failure of the network itself (no connection, a refused certificate, a time-out), described
// in the network layer's own words.
struct NetworkError {
    int code = 0; // QNetworkReply::NetworkError
    QString message;

    QString description() const { return message; }

    bool operator==(const NetworkError&) const = default;
};

// Any failure of a catalog operation: one of the catalog's own refusals, or a failure of the
// platform (a file, the JSON reader, the network, a module that could not be opened) that keeps
// its own description.
using CatCatalogFailure =
    std::variant<CatCatalogError, FileError, JsonError, NetworkError, ModuleError>;

QString describe(const CatCatalogFailure& failure);
