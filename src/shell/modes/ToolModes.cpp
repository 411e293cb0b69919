#include "shell/modes/ToolModes.h"

#include "cli/StandardErrorHold.h"
#include "localization/L10n.h"
#include "tools/acceptance/AcceptanceController.h"
#include "tools/common/ToolFiles.h"
#include "tools/render/PreviewRenderer.h"
#include "tools/runtime/RuntimeChecks.h"

#include <QApplication>

namespace ToolModes {

namespace {

// The failure line goes to the real standard error, which the mode holds for its own lines.
int fail(const QString& key, const QString& detail, int status) {
    StandardErrorHold::write(
        (L10n::text(key).replace(QStringLiteral("{0}"), detail) + u'\n').toUtf8());
    return status;
}

int runtimeChecks(const QString& folder) {
    const auto ran = RuntimeChecks::run(folder);
    if (ran)
        return 0;
    const DozelError& error = ran.error();
    const bool noDisplay = error.domain == QLatin1String(RuntimeChecks::errorDomain) &&
                           error.code == RuntimeChecks::noDisplayCode;
    return fail(QStringLiteral("运行时检查失败：{0}"), ToolFiles::describe(error),
                noDisplay ? 2 : 1);
}

int renderPreviews(const QString& folder) {
    const auto rendered = PreviewRenderer::render(folder);
    return rendered ? 0
                    : fail(QStringLiteral("预览图生成失败：{0}"),
                           ToolFiles::describe(rendered.error()), 1);
}

int renderAnimationPack(const QString& pack, const QString& folder) {
    const auto rendered = PreviewRenderer::renderAnimationPack(pack, folder);
    return rendered ? 0
                    : fail(QStringLiteral("动画包预览图生成失败：{0}"),
                           ToolFiles::describe(rendered.error()), 1);
}

// The guided run with a person at the keyboard; ends when the person quits it. A report
// folder that can't be made stops nothing: the window shows the save failure, the run goes on
// and "Save Report" retries, so a folder fixed meanwhile still gets the report.
int acceptance(const QString& folder) {
    AcceptanceController controller(folder);
    controller.launch();
    QApplication::exec();
    return 0;
}

} // namespace

int run(const DesktopMode& mode) {
    switch (mode.kind) {
    case DesktopMode::Kind::runtimeChecks:
        return runtimeChecks(mode.folders.value(0));
    case DesktopMode::Kind::acceptance:
        return acceptance(mode.folders.value(0));
    case DesktopMode::Kind::renderPreviews:
        return renderPreviews(mode.folders.value(0));
    case DesktopMode::Kind::renderAnimationPack:
        return renderAnimationPack(mode.folders.value(0), mode.folders.value(1));
    case DesktopMode::Kind::menuBar:
        break; // the tray application: DesktopModes starts it itself and never passes it here
    }
    return 1;
}

} // namespace ToolModes
