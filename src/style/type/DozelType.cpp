/*
 * Turns a size, weight and face into a QFont, using the shipped fonts when they are registered and
 * a system font otherwise. The shorter `font` overloads fill in the current language and the
 * process-wide registry, then hand over to the last one, which does the work. That one maps face
 * and weight to a font name, looks it up in the registry and adds fallback families for the
 * language. Both outcomes get their size through setSize, so they agree on scale.
 */
#include "style/type/DozelType.h"

#include "localization/L10n.h"
#include "style/resources/ResourceFolder.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <mutex>

namespace {

// The logical DPI by which Qt turns point sizes into pixels on this screen (96 without one).
double logicalDpi() {
    // A plain QCoreApplication has no screens, so the type is checked before asking for one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchY();
    }
    return 96;
}

// The `monospacedDigits` flag takes effect only here, where it selects a fixed-width font for the
// whole text; with a registered face it changes nothing.
QFont systemFallback(double size, FontWeight weight, bool monospacedDigits) {
    QFont fallback = QFontDatabase::systemFont(monospacedDigits ? QFontDatabase::FixedFont
                                                                : QFontDatabase::GeneralFont);
    fallback.setWeight(DozelType::systemWeight(weight));
    fallback.setStyleHint(monospacedDigits ? QFont::Monospace : QFont::SansSerif);
    DozelType::setSize(fallback, size);
    return fallback;
}

} // namespace

QStringList DozelType::fontDirectoryCandidates() {
    return ResourceFolder::candidates(QStringLiteral("Fonts"), QStringLiteral("resources/fonts"));
}

QString DozelType::chooseFontDirectory(const QStringList& candidates) {
    return ResourceFolder::choose(candidates, QString::fromLatin1(probeFile));
}

QString DozelType::fontDirectory() {
    static const QString found = chooseFontDirectory(fontDirectoryCandidates());
    return found;
}

// Until registration has happened this returns an empty registry, and fonts made from it fall back
// to the system font. The lock covers the registration only; afterwards the registry is no longer
// changed here, so callers read the reference without it.
const FontRegistry& DozelType::fontRegistration() {
    static std::mutex mutex;
    static FontRegistry registry;
    static bool registered = false;
    const std::lock_guard lock(mutex);
    // The font database only takes application fonts once a QGuiApplication exists; a call
    // before that leaves the registration for the next call instead of dropping it for good.
    if (!registered && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        registry.registerFolder(fontDirectory());
        // Set whatever the folder yielded, so it is read once and not again for every font.
        registered = true;
    }
    return registry;
}

// Reduces nine weights to the few files there are: medium and lighter take Regular, semibold and
// bold take Bold. Heavy and black take ExtraBold in the display face but Bold in the mono face.
QString DozelType::faceName(DozelFace face, FontWeight weight) {
    const bool bold = weight == FontWeight::semibold || weight == FontWeight::bold;
    const bool heavy = weight == FontWeight::heavy || weight == FontWeight::black;
    if (face == DozelFace::display) {
        if (heavy)
            return QStringLiteral("MPLUS1p-ExtraBold");
        return bold ? QStringLiteral("MPLUS1p-Bold") : QStringLiteral("MPLUS1p-Regular");
    }
    return bold || heavy ? QStringLiteral("NotoSansMono-Bold")
                         : QStringLiteral("NotoSansMono-Regular");
}

// The names cross at the light end: ultraLight is the lightest weight here and thin comes next,
// while Qt puts Thin below ExtraLight.
QFont::Weight DozelType::systemWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight:
        return QFont::Thin;
    case FontWeight::thin:
        return QFont::ExtraLight;
    case FontWeight::light:
        return QFont::Light;
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    case FontWeight::heavy:
        return QFont::ExtraBold;
    case FontWeight::black:
        return QFont::Black;
    }
    return QFont::Normal;
}

std::optional<QString> DozelType::chineseCascadeFamily(AppLanguage language) {
    if (language == AppLanguage::simplifiedChinese)
        return QStringLiteral("Noto Sans CJK SC");
    if (language == AppLanguage::traditionalChinese)
        return QStringLiteral("Noto Sans CJK TC");
    return std::nullopt;
}

QString DozelType::chineseWeightName(FontWeight weight) {
    switch (weight) {
    case FontWeight::bold:
    case FontWeight::heavy:
    case FontWeight::black:
        return QStringLiteral("Semibold");
    case FontWeight::medium:
    case FontWeight::semibold:
        return QStringLiteral("Medium");
    default:
        return QStringLiteral("Regular");
    }
}

// Order matters, as Qt tries the families in turn for a character the main face lacks. Chinese,
// Japanese and Korean share code points but draw them differently, so the language's own family
// comes first; Korean gives "Noto Sans CJK KR", then "DejaVu Sans".
QStringList DozelType::fallbackFamilies(AppLanguage language) {
    QStringList families;
    if (const auto chinese = chineseCascadeFamily(language)) {
        families.append(*chinese);
    } else {
        // The Hangul, kana and kanji forms of the language; its Latin and Cyrillic are drawn
        // in the same plain sans as the Chinese cascade, which suits both faces.
        families.append(language == AppLanguage::korean ? QStringLiteral("Noto Sans CJK KR")
                                                        : QStringLiteral("Noto Sans CJK JP"));
    }
    families.append(QStringLiteral("DejaVu Sans"));
    return families;
}

// Undoes Qt's conversion from points to pixels, so `size` means logical pixels at any DPI: 10
// becomes 7.5 points at 96 DPI and 6 points at 120, both 10 pixels high. The DPI is read now, so a
// font already made does not follow a later change.
void DozelType::setSize(QFont& font, double size) {
    const double points = size * 72.0 / logicalDpi();
    // Qt requires a point size above zero; zero, negative and NaN sizes all fail this test and
    // become 1.
    font.setPointSizeF(points > 0 ? points : 1);
}

QFont DozelType::font(double size, FontWeight weight, bool monospacedDigits, DozelFace face) {
    return font(size, weight, monospacedDigits, face, L10n::language());
}

QFont DozelType::font(double size, FontWeight weight, bool monospacedDigits, DozelFace face,
                      AppLanguage language) {
    return font(fontRegistration(), size, weight, monospacedDigits, face, language);
}

QFont DozelType::font(const FontRegistry& registry, double size, FontWeight weight,
                      bool monospacedDigits, DozelFace face, AppLanguage language) {
    const std::optional<RegisteredFace> registered = registry.face(faceName(face, weight));
    if (!registered)
        return systemFallback(size, weight, monospacedDigits);
    QFont chosen;
    // The shipped family leads, so the fallbacks serve only the characters it does not have.
    chosen.setFamilies(QStringList{registered->family} + fallbackFamilies(language));
    // The weight recorded for the registered face, not the one asked for: a medium mono text is
    // served by NotoSansMono-Regular, and the request has to match that face.
    chosen.setWeight(QFont::Weight(registered->weight));
    chosen.setStyleHint(QFont::SansSerif);
    setSize(chosen, size);
    return chosen;
}
