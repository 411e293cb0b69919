#pragma once

#include "localization/AppLanguage.h"
#include "style/type/DozelFace.h"
#include "style/type/FontRegistry.h"
#include "style/type/FontWeight.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

// The one way every view gets a font: the application's two faces from its own font files,
// registered once per process, with a Chinese cascade in the two Chinese interface languages.
// Sizes are in points, which are device-independent pixels here: a 13-point font is 13 pixels
// tall on a 96-dpi screen, whatever the desktop's font DPI.
namespace DozelType {

// The file by which the font folder is recognised.
inline constexpr char probeFile[] = "MPLUS1p-Regular.ttf";

// The folder of the font files, chosen once per process: the installed share/dozel/Fonts, else
// the source tree's resources/fonts (also when neither holds the probe file).
QString fontDirectory();
QStringList fontDirectoryCandidates();
QString chooseFontDirectory(const QStringList& candidates);

// Registers the font folder's TrueType files the first time it is used with an application
// object present (the font database needs one), from any thread; later uses only return the
// registry.
const FontRegistry& fontRegistration();

// The font for a size in points, a weight and a face, in the current interface language. The
// monospaced-digit flag only reaches the system font used when the face's file is missing.
QFont font(double size, FontWeight weight, bool monospacedDigits, DozelFace face);
QFont font(double size, FontWeight weight, bool monospacedDigits, DozelFace face,
           AppLanguage language);
// The same, from a given registry: what `font` does once registration has run.
QFont font(const FontRegistry& registry, double size, FontWeight weight, bool monospacedDigits,
           DozelFace face, AppLanguage language);

// The PostScript name of the face's file for a weight ("MPLUS1p-ExtraBold" for heavy display).
QString faceName(DozelFace face, FontWeight weight);

// The weight of the system font used in place of a missing face.
QFont::Weight systemWeight(FontWeight weight);

// The Chinese cascade font of the two Chinese interface languages: Noto Sans CJK SC or TC
// (this desktop's counterpart of the system's Chinese interface font), none in any other
// language. Its weight name for a face weight is `chineseWeightName`; a font has one weight
// for all its families here, so the cascade font follows the face's weight to the nearest of
// its own.
std::optional<QString> chineseCascadeFamily(AppLanguage language);
QString chineseWeightName(FontWeight weight);

// The families a font of the face asks for after its own, in order: the Chinese cascade, then
// the sans fonts that fill in the scripts the faces lack (Hangul, Cyrillic in the display face,
// the kanji outside the display face's set), so that a missing glyph never falls back to a
// serif or a box.
QStringList fallbackFamilies(AppLanguage language);

// Sets a size in points (device-independent pixels) through the screen's logical DPI.
void setSize(QFont& font, double size);

} // namespace DozelType
