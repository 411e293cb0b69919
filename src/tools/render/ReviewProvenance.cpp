#include "tools/render/ReviewProvenance.h"

#include "tools/common/ToolFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ReviewProvenance {

namespace {

QByteArray quoted(const QString& text) {
    // Qt's writer quotes and escapes the text; the slash escape is this format's own.
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    json = json.mid(1, json.size() - 2);
    return json.replace("/", "\\/");
}

} // namespace

QByteArray encode(const Entries& entries) {
    QByteArray json = "{";
    for (const auto& [key, value] : entries) {
        if (json.size() > 1)
            json += ',';
        json += quoted(key) + ':' + quoted(value);
    }
    return json + '}';
}

std::expected<void, DozelError> write(const QString& path, const Entries& entries) {
    return ToolFiles::write(path, encode(entries));
}

} // namespace ReviewProvenance
