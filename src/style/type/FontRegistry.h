#pragma once

#include <QRawFont>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// A font file registered with the process's font database, as fonts are then asked for: by
// family and weight (the PostScript name says which file a face is, the family and the weight
// are how Qt's font matching finds it again).
struct RegisteredFace {
    QString family;
    int weight = 400; // the file's OS/2 weight class, which is what Qt matches against

    bool operator==(const RegisteredFace&) const = default;
};

// The application's font files registered for this process, by PostScript name.
class FontRegistry {
public:
    // Registers every file of the folder whose extension is "ttf" in any letter case, in name
    // order, hidden files included. An unreadable folder or a file that fails to register is
    // skipped silently: the fonts then fall back to system fonts.
    void registerFolder(const QString& folder);

    // The face registered under a PostScript name ("MPLUS1p-Bold"), if any.
    std::optional<RegisteredFace> face(const QString& postScriptName) const;

    // The files registered so far, in registration order.
    const QStringList& registeredFiles() const { return files_; }

private:
    std::map<QString, RegisteredFace> faces_;
    QStringList files_;
};

// The PostScript name (name ID 6) of a font, read from its "name" table; empty when absent.
QString postScriptName(const QRawFont& font);
