/*
 * Turns a JSON object into indented text by recursion. The object and array writers call value for
 * each child one level deeper, and value hands nested containers back to them. They all append to
 * one shared buffer. A failure travels up through the open containers at once and leaves that
 * buffer cut off in mid-document, so write returns the error in its place.
 */
#include "cli/PrettyJson.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace PrettyJson {
namespace {

// The depth passed around is that of the container itself: its members are indented one level
// further, and its closing bracket lines up with the line that opened it. For {"a":[1]} the key
// gets 2 blanks, the 1 gets 4 and the closing ] gets 2.
class Writer {
public:
    // False when a value could not be written; the output is then incomplete.
    bool value(const QJsonValue& value, int depth) {
        switch (value.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            output += "null";
            return true;
        case QJsonValue::Bool:
            output += value.toBool() ? "true" : "false";
            return true;
        case QJsonValue::Double:
            return number(value);
        case QJsonValue::String:
            string(value.toString());
            return true;
        case QJsonValue::Array:
            return array(value.toArray(), depth);
        case QJsonValue::Object:
            return object(value.toObject(), depth);
        }
        return false;
    }

    bool object(const QJsonObject& members, int depth) {
        // An empty object stays on one line; the general path would put a line break between the
        // braces.
        if (members.isEmpty()) {
            output += "{}";
            return true;
        }
        output += "{\n";
        const QStringList keys = members.keys(); // sorted
        for (qsizetype index = 0; index < keys.size(); ++index) {
            indent(depth + 1);
            string(keys[index]);
            output += " : ";
            if (!value(members.value(keys[index]), depth + 1)) {
                return false;
            }
            // JSON allows no trailing comma, so the last member gets only the line break: with two
            // keys, index 0 writes a comma and index 1 does not.
            output += index + 1 < keys.size() ? ",\n" : "\n";
        }
        indent(depth);
        output += '}';
        return true;
    }

    QByteArray output;

private:
    bool array(const QJsonArray& elements, int depth) {
        if (elements.isEmpty()) {
            output += "[]";
            return true;
        }
        output += "[\n";
        for (qsizetype index = 0; index < elements.size(); ++index) {
            indent(depth + 1);
            if (!value(elements[index], depth + 1)) {
                return false;
            }
            output += index + 1 < elements.size() ? ",\n" : "\n";
        }
        indent(depth);
        output += ']';
        return true;
    }

    bool number(const QJsonValue& number) {
        // 32 characters are enough for both branches: a 64-bit integer needs at most 20 and the
        // shortest form of a double at most 24, so the conversion cannot run out of room.
        char digits[32];
        std::to_chars_result written;
        // Qt keeps whole numbers as 64-bit integers; going through double would round the
        // large ones.
        if (number.toVariant().typeId() == QMetaType::LongLong) {
            // For example, 9007199254740993 is written exactly here, while a double would turn it
            // into 9007199254740992.
            written = std::to_chars(std::begin(digits), std::end(digits), number.toInteger());
        } else {
            const double real = number.toDouble();
            if (!std::isfinite(real)) {
                return false;
            }
            written = std::to_chars(std::begin(digits), std::end(digits), real);
        }
        // std::to_chars writes no terminating zero, so the length has to come from the end
        // pointer.
        output.append(digits, written.ptr - digits);
        return true;
    }

    void string(const QString& text) {
        output += '"';
        for (const char byte : text.toUtf8()) {
            // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and
            // would pass the test below as control characters; the unsigned value keeps them at
            // 0x80 or above, so they are copied as they are.
            const auto code = static_cast<unsigned char>(byte);
            switch (byte) {
            case '"':
                output += "\\\"";
                break;
            case '\\':
                output += "\\\\";
                break;
            case '\n':
                output += "\\n";
                break;
            case '\r':
                output += "\\r";
                break;
            case '\t':
                output += "\\t";
                break;
            case '\b':
                output += "\\b";
                break;
            case '\f':
                output += "\\f";
                break;
            default:
                if (code < 0x20) {
                    output += "\\u00";
                    output += "0123456789abcdef"[code >> 4];
                    output += "0123456789abcdef"[code & 0xF];
                } else {
                    output += byte;
                }
            }
        }
        output += '"';
    }

    void indent(int depth) { output.append(2 * depth, ' '); }
};

} // namespace

std::expected<QByteArray, QString> write(const QJsonObject& object) {
    Writer writer;
    if (!writer.object(object, 0)) {
        return std::unexpected(QStringLiteral("Invalid number value (not finite) in JSON write"));
    }
    return writer.output;
}

} // namespace PrettyJson
