/*
 * Provides the PrintTo overloads that GoogleTest looks up when an expectation on these error types
 * fails, so that a mismatch shows the error's description and not its raw bytes.
 */
#pragma once

#include "assets/catalog/CatCatalogError.h"

#include <ostream>

// Readable failures in test output.
inline void PrintTo(const CatCatalogError& error, std::ostream* out) {
    *out << "CatCatalogError(" << int(error.kind()) << ": " << error.description().toStdString()
         << ")";
}
inline void PrintTo(const FileError& error, std::ostream* out) {
    *out << "FileError(" << error.description().toStdString() << ")";
}
inline void PrintTo(const JsonError& error, std::ostream* out) {
    *out << "JsonError(" << error.description().toStdString() << ")";
}
inline void PrintTo(const NetworkError& error, std::ostream* out) {
    *out << "NetworkError(" << error.description().toStdString() << ")";
}
