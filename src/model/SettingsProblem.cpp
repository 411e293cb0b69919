#include "model/SettingsProblem.h"

#include "localization/L10n.h"

#include <QDir>
#include <QtGlobal>

#include <cerrno>

namespace {

// The reason in the person's language for the causes people meet; the system's own words
// (untranslated) for the rest.
QString reason(const PreferencesFailure& failure) {
    switch (failure.cause) {
    case PreferencesFailure::Cause::notRegularFile:
        return L10n::text("它不是普通文件");
    case PreferencesFailure::Cause::tooLarge:
        return L10n::text("它太大了");
    case PreferencesFailure::Cause::system:
        break;
    }
    switch (failure.code) {
    case EROFS:
        return L10n::text("设置文件夹是只读的");
    case EACCES:
    case EPERM:
        return L10n::text("没有访问权限");
    case ENOSPC:
    case EDQUOT:
        return L10n::text("磁盘已满");
    case EFBIG:
        return L10n::text("已达到文件大小上限");
    default:
        return qt_error_string(failure.code);
    }
}

} // namespace

QString SettingsProblem::text() const {
    if (kind == Kind::unsaved)
        return L10n::text("设置无法保存：{0}。").replace(QStringLiteral("{0}"), reason(failure));
    // The file as the person knows it: below the home folder, "~/.config/Dozel/Dozel.ini".
    QString shown = failure.path;
    const QString home = QDir::homePath();
    if (shown.startsWith(home + u'/'))
        shown = u'~' + shown.mid(home.size());
    return L10n::text("无法读取 {0}（{1}），设置不会保存。")
        .replace(QStringLiteral("{0}"), shown)
        .replace(QStringLiteral("{1}"), reason(failure));
}
