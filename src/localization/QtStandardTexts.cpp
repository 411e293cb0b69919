/*
 * Installs Qt's own translation catalog for the chosen language and keeps at most one translator
 * of its own installed. The translator member is set only after a successful installation, so the
 * destructor and the next call of use know whether there is one to remove.
 */
#include "localization/QtStandardTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtStandardTexts::QtStandardTexts() = default;

QtStandardTexts::~QtStandardTexts() {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
}

QString QtStandardTexts::catalogFile(AppLanguage language) {
    // Qt names its catalogs by locale, not by our tags: "zh-Hans" is zh_CN, "pt-BR" is pt_BR.
    const char* locale = nullptr;
    switch (language) {
    case AppLanguage::english:
        // Qt's built-in texts are already English, so no catalog is named and use returns false.
        return {};
    case AppLanguage::simplifiedChinese:
        locale = "zh_CN";
        break;
    case AppLanguage::traditionalChinese:
        locale = "zh_TW";
        break;
    case AppLanguage::japanese:
        locale = "ja";
        break;
    case AppLanguage::korean:
        locale = "ko";
        break;
    case AppLanguage::german:
        locale = "de";
        break;
    case AppLanguage::french:
        locale = "fr";
        break;
    case AppLanguage::spanish:
        locale = "es";
        break;
    case AppLanguage::brazilianPortuguese:
        locale = "pt_BR";
        break;
    case AppLanguage::russian:
        locale = "ru";
        break;
    }
    return QStringLiteral("qtbase_%1.qm").arg(QLatin1String(locale));
}

bool QtStandardTexts::use(AppLanguage language) {
    // The old translator goes first, so a failure further down does not leave the previous
    // language's catalog installed.
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
    const QString file = catalogFile(language);
    if (file.isEmpty() || QCoreApplication::instance() == nullptr)
        return false;
    // Held locally until loading and installing have both succeeded; on failure it is deleted on
    // return and the member stays null.
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(loaded.get()))
        return false;
    translator = std::move(loaded);
    return true;
}
