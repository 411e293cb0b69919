#include "localization/L10n.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace L10n {
namespace {

std::atomic<AppLanguage> currentLanguage{AppLanguage::english};
std::once_flag detectionOnce;

// Detection runs before the first read or write, so a language set early is never overwritten
// by a detection that finishes later.
void detectOnce() {
    std::call_once(detectionOnce,
                   [] { currentLanguage.store(detectFromSystem(standardStoredChoice())); });
}

using Lookup = std::unordered_map<std::string_view, std::string_view>;

const Lookup& lookupFor(AppLanguage language) {
    // Built once, on the first lookup in a translated language; never changed afterwards, so
    // any thread may read it.
    static const std::array<Lookup, allAppLanguages.size()> lookups = [] {
        std::array<Lookup, allAppLanguages.size()> built;
        for (const AppLanguage each : allAppLanguages) {
            Lookup& lookup = built[static_cast<std::size_t>(each)];
            for (const TranslationPair& pair : table(each)) {
                lookup.emplace(pair.key, pair.text);
            }
        }
        return built;
    }();
    return lookups[static_cast<std::size_t>(language)];
}

} // namespace

AppLanguage language() {
    detectOnce();
    return currentLanguage.load();
}

void setLanguage(AppLanguage language) {
    detectOnce();
    currentLanguage.store(language);
}

AppLanguage detect(const std::optional<QString>& storedTag, const QStringList& preferredTags,
                   const QProcessEnvironment& environment) {
    if (storedTag) {
        if (const auto stored = appLanguageFromRaw(*storedTag)) {
            return *stored;
        }
    }
    if (environment.contains(QStringLiteral("DOZEL_LANGUAGE"))) {
        if (const auto fromEnvironment =
                resolveAppLanguage(environment.value(QStringLiteral("DOZEL_LANGUAGE")))) {
            return *fromEnvironment;
        }
    }
    for (const QString& tag : preferredTags) {
        if (const auto preferred = resolveAppLanguage(tag)) {
            return *preferred;
        }
    }
    return AppLanguage::english;
}

AppLanguage detectFromSystem(const std::optional<QString>& storedTag) {
    return detect(storedTag, QLocale::system().uiLanguages(),
                  QProcessEnvironment::systemEnvironment());
}

std::optional<QString> standardStoredChoice() {
    // QSettings would open a FIFO in the file's place and wait for a writer that never comes,
    // and read a file of any size whole; such a file holds no choice of ours. The bound is the
    // settings store's own.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Dozel/Dozel.ini");
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > 1'048'576) {
        return std::nullopt;
    }
    const QSettings defaults(path, QSettings::IniFormat);
    const QVariant stored = defaults.value(QLatin1String(storedChoiceKey));
    if (stored.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return stored.toString();
}

std::span<const TranslationPair> table(AppLanguage language) {
    switch (language) {
    case AppLanguage::english:
        return StringsEnglish::pairs();
    case AppLanguage::simplifiedChinese:
        return {};
    case AppLanguage::traditionalChinese:
        return StringsTraditionalChinese::pairs();
    case AppLanguage::japanese:
        return StringsJapanese::pairs();
    case AppLanguage::korean:
        return StringsKorean::pairs();
    case AppLanguage::german:
        return StringsGerman::pairs();
    case AppLanguage::french:
        return StringsFrench::pairs();
    case AppLanguage::spanish:
        return StringsSpanish::pairs();
    case AppLanguage::brazilianPortuguese:
        return StringsBrazilianPortuguese::pairs();
    case AppLanguage::russian:
        return StringsRussian::pairs();
    }
    return {};
}

QString text(const QString& key, AppLanguage language) {
    if (language == AppLanguage::simplifiedChinese) {
        return key;
    }
    const QByteArray utf8 = key.toUtf8();
    const Lookup& lookup = lookupFor(language);
    const auto found = lookup.find(std::string_view(utf8.constData(), utf8.size()));
    if (found == lookup.end()) {
        return key;
    }
    return QString::fromUtf8(found->second.data(), static_cast<qsizetype>(found->second.size()));
}

QString text(const QString& key) {
    return text(key, language());
}

} // namespace L10n
