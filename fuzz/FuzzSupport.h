#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a process set up once like the application's (an offscreen
// GUI application, English texts, private home and data folders, so no input ever reaches the
// user's files), the input as bytes, and the checks that turn a broken promise into a crash
// libFuzzer records.
namespace FuzzSupport {

// Call from LLVMFuzzerInitialize. Makes the process's private folder and the application object.
void initialise(int* argc, char*** argv);

// A folder of this process alone, made by initialise and removed at exit.
const QString& privateFolder();

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Aborts with the message when a promise of the code under test does not hold.
void require(bool holds, const char* what);

} // namespace FuzzSupport
