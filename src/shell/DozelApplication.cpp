#include "shell/DozelApplication.h"

#include "assets/pack/AnimationPack.h"
#include "assets/photo/CutoutCommand.h"
#include "cli/PrettyJson.h"
#include "cli/QtLogSilence.h"
#include "cli/StandardErrorHold.h"
#include "cli/StandardOutput.h"
#include "localization/AppLanguage.h"
#include "localization/L10n.h"
#include "platform/session/FileSizeLimit.h"
#include "shell/memory/ProcessMemory.h"
#include "shell/modes/CommandLine.h"
#include "shell/modes/PackSummary.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace DozelApplication {
namespace {

// A result of a mode on standard output. A result that could not be written is a failure, even
// with no way left to say so.
int printResult(const QString& line) {
    return StandardOutput::writeLine(line) ? 0 : 1;
}

// A usage error or a failure: one line in the interface language on standard error, with the
// detail in place of every "{0}".
int fail(const char* key, const QString& detail = {}) {
    StandardErrorHold::write(
        (L10n::text(key).replace(QLatin1String("{0}"), detail) + u'\n').toUtf8());
    return 1;
}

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

// "--check-animation-pack <folder>" loads the pack with every rule of the format and prints
// its summary. Any argument after the option is taken as the folder, even one that looks like
// an option.
std::optional<int> checkAnimationPack(const QStringList& arguments) {
    static constexpr QStringView option = u"--check-animation-pack";
    if (!CommandLine::contains(arguments, option)) {
        return std::nullopt;
    }
    const auto folder = CommandLine::valuesAfter(arguments, option, 1);
    if (!folder) {
        return fail("用法：Dozel --check-animation-pack 素材文件夹");
    }
    const auto pack = AnimationPack::load(folder->first());
    if (!pack) {
        return fail("动画包检查失败：{0}", describe(pack.error()));
    }
    const auto summary = PrettyJson::write(PackSummary::json(*pack));
    if (!summary) {
        return fail("动画包检查失败：{0}", summary.error());
    }
    return printResult(QString::fromUtf8(*summary));
}

// "--remove-background <input image> <new output.png>" cuts the animal out of the photo into a
// new file; nothing existing is ever overwritten.
std::optional<int> removeBackground(const QStringList& arguments) {
    if (!CommandLine::contains(arguments, QString::fromLatin1(CutoutCommand::option))) {
        return std::nullopt;
    }
    const auto saved = CutoutCommand::run(arguments);
    if (!saved) {
        StandardErrorHold::write(saved.error().standardErrorText().toUtf8());
        return 1;
    }
    return printResult(*saved);
}

} // namespace

int main(int argc, char** argv, DesktopModeRunner runDesktopMode) {
    FileSizeLimit::failWritesInsteadOfDying();
    // Before any thread of Qt's or of the pack decoding starts.
    ProcessMemory::limitArenas();
    const QStringList arguments = CommandLine::arguments(argc, argv);
    {
        const StandardErrorHold hold;
        const QtLogSilence silence;
        // In this order, whatever the order of the options: the first step that gives an exit
        // status ends the run, and nothing after it is looked at.
        for (const auto step : {applyLanguage, checkAnimationPack, removeBackground}) {
            if (const auto status = step(arguments)) {
                return *status;
            }
        }
    }
    return runDesktopMode(DesktopMode::select(arguments), argc, argv);
}

} // namespace DozelApplication
