#include "DesktopEntry.h"

#include "localization/AppLanguage.h"
#include "localization/L10n.h"

#include <QStringList>

namespace DesktopEntry {
namespace {

// The locale suffix of a language's lines; none for English, whose texts are the defaults.
QString localeFor(AppLanguage language) {
    switch (language) {
    case AppLanguage::english:
        return {};
    case AppLanguage::simplifiedChinese:
        return QStringLiteral("zh_CN");
    case AppLanguage::traditionalChinese:
        return QStringLiteral("zh_TW");
    case AppLanguage::japanese:
        return QStringLiteral("ja");
    case AppLanguage::korean:
        return QStringLiteral("ko");
    case AppLanguage::german:
        return QStringLiteral("de");
    case AppLanguage::french:
        return QStringLiteral("fr");
    case AppLanguage::spanish:
        return QStringLiteral("es");
    case AppLanguage::brazilianPortuguese:
        return QStringLiteral("pt_BR");
    case AppLanguage::russian:
        return QStringLiteral("ru");
    }
    return {};
}

// A value as the format wants it: backslashes and line breaks escaped.
QString escaped(QString value) {
    return value.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// The key in every language: the English default first, then one localised line each.
QStringList localised(const QString& key, const char* textKey) {
    QStringList lines;
    for (const AppLanguage language : allAppLanguages) {
        const QString suffix = localeFor(language);
        const QString name = suffix.isEmpty() ? key : key + u'[' + suffix + u']';
        lines.append(name + u'=' + escaped(L10n::text(QString::fromUtf8(textKey), language)));
    }
    return lines;
}

} // namespace

QString text() {
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        // The newest version of the format that Debian 12's desktop-file-validate knows.
        QStringLiteral("Version=1.4"),
        QStringLiteral("Name=Dozel"),
    };
    lines += localised(QStringLiteral("GenericName"), "休息猫咪");
    lines += localised(QStringLiteral("Comment"), "原创桌面休息伙伴");
    lines += {
        QStringLiteral("Icon=") + QString::fromLatin1(applicationId),
        QStringLiteral("Exec=dozel"),
        QStringLiteral("TryExec=dozel"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Utility;"),
        QStringLiteral("StartupNotify=true"),
        QStringLiteral("StartupWMClass=") + QString::fromLatin1(windowClass),
    };
    return lines.join(u'\n') + u'\n';
}

} // namespace DesktopEntry
