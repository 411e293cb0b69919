#include "app/DozelApplication.h"

#include "app/CommandLine.h"
#include "app/DesktopModes.h"
#include "localization/AppLanguage.h"
#include "localization/L10n.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <optional>

namespace DozelApplication {
namespace {

// Writes the whole text as UTF-8 and says whether it got out.
bool write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    return written == std::size_t(bytes.size()) && std::fflush(stream) == 0;
}

// A usage error or a failure: one line in the interface language on standard error, with the
// detail in place of every "{0}".
int fail(const char* key, const QString& detail = {}) {
    write(stderr, L10n::text(key).replace(QLatin1String("{0}"), detail) + u'\n');
    return 1;
}

// Qt's own warnings (an image decoder's complaint, say) would mix with the one line that the
// command-line modes promise on standard error, so they are dropped while those modes run.
class QtLogSilence {
public:
    QtLogSilence()
        : previous(qInstallMessageHandler(drop)) {}
    ~QtLogSilence() { qInstallMessageHandler(previous); }
    QtLogSilence(const QtLogSilence&) = delete;
    QtLogSilence& operator=(const QtLogSilence&) = delete;

private:
    static void drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous;
};

// "--language <tag>" sets the interface language for this run only (after the usual detection,
// so nothing is stored) and lets the examination go on. Gives an exit status only when the
// option has no usable tag.
std::optional<int> applyLanguage(const QStringList& arguments) {
    static constexpr QStringView option = u"--language";
    if (!CommandLine::contains(arguments, option)) {
        return std::nullopt;
    }
    const auto tag = CommandLine::valuesAfter(arguments, option, 1);
    const auto language = tag ? resolveAppLanguage(tag->first()) : std::nullopt;
    if (!language) {
        return fail("用法：Dozel --language 语言代号（如 en、zh-Hans、de）");
    }
    L10n::setLanguage(*language);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = CommandLine::arguments(argc, argv);
    {
        const QtLogSilence silence;
        if (const auto status = applyLanguage(arguments)) {
            return *status;
        }
    }
    return DesktopModes::run(DesktopMode::select(arguments), argc, argv);
}

} // namespace DozelApplication
