#include "fuzz/FuzzSupport.h"

#include "localization/L10n.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {
namespace {

std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<QGuiApplication> application;

} // namespace

void initialise(int* argc, char*** argv) {
    // Before anything reads the environment: the user's own folders are never touched, and the
    // GUI classes (images, fonts) need no display.
    folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dozel-fuzz-XXXXXX"));
    require(folder->isValid(), "the private folder can be made");
    const QByteArray root = QFile::encodeName(folder->path());
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(name, root + '/' + name);
    qputenv("DOZEL_CATALOG_DIR", root + "/cats");
    QDir().mkdir(folder->path() + QStringLiteral("/XDG_RUNTIME_DIR"));
    QFile::setPermissions(folder->path() + QStringLiteral("/XDG_RUNTIME_DIR"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(*argc, *argv);
    // Texts in English, and the language detection never looks at stored settings.
    L10n::setLanguage(AppLanguage::english);
    // QTemporaryDir and the application must go before the static destructors of Qt run.
    std::atexit([] {
        application.reset();
        folder.reset();
    });
}

const QString& privateFolder() {
    static const QString path = folder->path();
    return path;
}

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
