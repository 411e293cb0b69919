#pragma once

#include <QByteArray>
#include <QSize>
#include <QtEndian>

// HEIF containers for tests, built box by box around the coded tile of a single image from
// HeicEncoder, to state one size and build another.
namespace HeifFixture {

inline QByteArray be(quint64 value, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

inline QByteArray box(const char* type, const QByteArray& body) {
    return be(quint64(body.size()) + 8, 4) + type + body;
}
inline QByteArray fullBox(const char* type, int version, const QByteArray& body) {
    return box(type, be(quint64(version), 1) + be(0, 3) + body);
}

// The whole box of `type` (header included) found by its name; a test helper, not a parser.
inline QByteArray findBox(const QByteArray& file, const char* type) {
    const qsizetype at = file.indexOf(type);
    if (at < 4)
        return {};
    const quint32 size = qFromBigEndian<quint32>(file.constData() + at - 4);
    return file.mid(at - 4, size);
}

// The coded tile of a single-image HEIC from HeicEncoder::encode: its configuration box and its
// data.
struct Tile {
    QByteArray configuration; // the whole hvcC box
    QByteArray data;          // the mdat payload: the image's NAL units
    QSize size;
};

inline Tile tileOf(const QByteArray& heic, QSize size) {
    return {findBox(heic, "hvcC"), findBox(heic, "mdat").mid(8), size};
}

struct Grid {
    QSize stated; // the grid item's ispe
    QSize output; // the canvas size in the grid's payload
    int rows = 1;
    int columns = 1;
    bool referencesItself = false; // the grid names itself as its last tile
};

// A HEIF whose primary item is a grid of `rows` × `columns` uses of one coded tile.
inline QByteArray grid(const Tile& tile, const Grid& layout) {
    const QByteArray payload =
        be(0, 1) + be(0, 1) + be(quint64(layout.rows - 1), 1) + be(quint64(layout.columns - 1), 1) +
        be(quint64(layout.output.width()), 2) + be(quint64(layout.output.height()), 2);
    auto ispe = [](QSize size) {
        return fullBox("ispe", 0, be(quint64(size.width()), 4) + be(quint64(size.height()), 4));
    };
    auto infe = [](int id, const char* type) {
        return fullBox("infe", 2, be(quint64(id), 2) + be(0, 2) + type + QByteArray(1, '\0'));
    };
    QByteArray references;
    const int tiles = layout.rows * layout.columns;
    for (int i = 0; i < tiles; ++i)
        references += be(layout.referencesItself && i == tiles - 1 ? 1 : 2, 2);
    auto meta = [&](quint64 dataOffset) {
        const QByteArray iloc =
            fullBox("iloc", 1,
                    be(0x44, 1) + be(0, 1) + be(2, 2) + // two items
                        be(1, 2) + be(1, 2) + be(0, 2) + be(1, 2) + be(0, 4) +
                        be(quint64(payload.size()), 4) + be(2, 2) + be(0, 2) + be(0, 2) + be(1, 2) +
                        be(dataOffset, 4) + be(quint64(tile.data.size()), 4));
        const QByteArray ipma = fullBox("ipma", 0,
                                        be(2, 4) + be(1, 2) + be(1, 1) + be(3, 1) + // grid: ispe
                                            be(2, 2) + be(2, 1) + be(0x81, 1) + be(2, 1));
        return fullBox(
            "meta", 0,
            fullBox("hdlr", 0, be(0, 4) + "pict" + be(0, 12) + QByteArray(1, '\0')) +
                fullBox("pitm", 0, be(1, 2)) +
                fullBox("iinf", 0, be(2, 2) + infe(1, "grid") + infe(2, "hvc1")) +
                fullBox("iref", 0, box("dimg", be(1, 2) + be(quint64(tiles), 2) + references)) +
                box("iprp",
                    box("ipco", tile.configuration + ispe(tile.size) + ispe(layout.stated)) +
                        ipma) +
                box("idat", payload) + iloc);
    };
    const QByteArray ftyp = box("ftyp", QByteArray("heic") + be(0, 4) + "mif1heic");
    const quint64 dataOffset = quint64(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(dataOffset) + box("mdat", tile.data);
}

// `heic` with the stated size of its (single) image changed: the coded stream stays as it was.
inline QByteArray withStatedSize(QByteArray heic, QSize stated) {
    const qsizetype at = heic.indexOf("ispe");
    heic.replace(at + 8, 8, be(quint64(stated.width()), 4) + be(quint64(stated.height()), 4));
    return heic;
}

} // namespace HeifFixture
