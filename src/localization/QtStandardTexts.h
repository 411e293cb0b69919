#pragma once

#include "localization/AppLanguage.h"

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts in the interface language: the buttons and labels of the file dialog and the
// network errors the catalog window shows would otherwise stay English beside translated text.
// They come from the qtbase catalogs in Qt's translations folder (qt6-translations-l10n).
class QtStandardTexts {
public:
    QtStandardTexts();
    ~QtStandardTexts();
    QtStandardTexts(const QtStandardTexts&) = delete;
    QtStandardTexts& operator=(const QtStandardTexts&) = delete;

    // Puts the catalog for the language on the running application in place of the one before.
    // English, a missing catalog or no application object leave Qt's built-in English texts;
    // returns whether a catalog is in use.
    bool use(AppLanguage language);

    // The qtbase catalog's file for the language ("qtbase_zh_CN.qm"); empty for English.
    static QString catalogFile(AppLanguage language);

private:
    std::unique_ptr<QTranslator> translator;
};
