#include "assets/io/HeifLayout.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace HeifLayout {
namespace {

using FourCC = std::uint32_t;

constexpr FourCC fourcc(const char (&name)[5]) {
    return FourCC(uchar(name[0])) << 24 | FourCC(uchar(name[1])) << 16 |
           FourCC(uchar(name[2])) << 8 | FourCC(uchar(name[3]));
}

// Big-endian fields read from a bounded range; reading past its end sets `failed` and yields 0,
// so a parser checks once at the end instead of at every field.
class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : bytes(bytes) {}

    bool failed = false;

    qsizetype position() const { return at; }
    qsizetype remaining() const { return bytes.size() - at; }
    bool atEnd() const { return at >= bytes.size(); }

    std::uint64_t read(int byteCount) {
        if (byteCount < 0 || remaining() < byteCount) {
            failed = true;
            at = bytes.size();
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < byteCount; ++i)
            value = value << 8 | uchar(bytes[at++]);
        return value;
    }
    std::uint32_t u8() { return std::uint32_t(read(1)); }
    std::uint32_t u16() { return std::uint32_t(read(2)); }
    std::uint32_t u32() { return std::uint32_t(read(4)); }

    QByteArrayView take(qsizetype count) {
        if (count < 0 || remaining() < count) {
            failed = true;
            at = bytes.size();
            return {};
        }
        const QByteArrayView part = bytes.sliced(at, count);
        at += count;
        return part;
    }
    QByteArrayView rest() { return take(remaining()); }

private:
    QByteArrayView bytes;
    qsizetype at = 0;
};

struct Box {
    FourCC type = 0;
    QByteArrayView body; // after the header
};

// The boxes that follow one another in `bytes`; none when one of them runs past the end.
std::optional<std::vector<Box>> boxesIn(QByteArrayView bytes) {
    std::vector<Box> boxes;
    Reader reader(bytes);
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        std::uint64_t size = reader.u32();
        const FourCC type = reader.u32();
        if (size == 1)
            size = reader.read(8);
        else if (size == 0)
            size = std::uint64_t(bytes.size() - start);
        const qsizetype header = reader.position() - start;
        if (reader.failed || size < std::uint64_t(header) ||
            size - std::uint64_t(header) > std::uint64_t(reader.remaining()))
            return std::nullopt;
        boxes.push_back({type, reader.take(qsizetype(size) - header)});
    }
    return boxes;
}

// libheif looks up each kind of child box by its first occurrence.
const Box* firstOf(const std::vector<Box>& boxes, FourCC type) {
    const auto found = std::ranges::find(boxes, type, &Box::type);
    return found == boxes.end() ? nullptr : &*found;
}

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
struct Location {
    int constructionMethod = 0; // 0: in the file, 1: in the meta box's idat
    std::uint64_t baseOffset = 0;
    std::vector<Extent> extents;
};
struct Reference {
    FourCC type = 0;
    std::uint32_t from = 0;
    std::vector<std::uint32_t> to;
};

// The parts of a HEIF meta box that say which images decoding builds.
struct Items {
    QByteArrayView file;
    QByteArrayView idat;
    std::uint32_t primary = 0;
    std::map<std::uint32_t, FourCC> types;
    std::vector<std::pair<std::uint32_t, Location>> locations;
    std::vector<Reference> references;
    std::vector<Box> properties;
    std::vector<std::pair<std::uint32_t, std::vector<int>>> associations; // 1-based indexes

    std::vector<std::uint32_t> referencesFrom(std::uint32_t from, FourCC type) const {
        for (const Reference& reference : references)
            if (reference.from == from && reference.type == type)
                return reference.to;
        return {};
    }

    // libheif reads an item's properties from its first association entry.
    std::vector<const Box*> propertiesOf(std::uint32_t item, FourCC type) const {
        std::vector<const Box*> found;
        const auto entry = std::ranges::find(associations, item,
                                             &std::pair<std::uint32_t, std::vector<int>>::first);
        if (entry == associations.end())
            return found;
        for (int index : entry->second)
            if (index >= 1 && size_t(index) <= properties.size() &&
                properties[size_t(index) - 1].type == type)
                found.push_back(&properties[size_t(index) - 1]);
        return found;
    }
    const Box* property(std::uint32_t item, FourCC type) const {
        const auto found = propertiesOf(item, type);
        return found.empty() ? nullptr : found.front();
    }

    // Whether the item is an alpha image, which libheif decodes with the image it belongs to
    // (other auxiliary images, depth maps among them, it leaves alone).
    bool isAlpha(std::uint32_t item) const {
        for (const Box* auxiliary : propertiesOf(item, fourcc("auxC"))) {
            // A full box: version and flags, then the type as a NUL-terminated text.
            const QByteArrayView body =
                auxiliary->body.sliced(std::min<qsizetype>(4, auxiliary->body.size()));
            const qsizetype end = body.indexOf('\0');
            const QByteArrayView type = end < 0 ? body : body.first(end);
            if (type == "urn:mpeg:avc:2015:auxid:1" || type == "urn:mpeg:hevc:2015:auxid:1" ||
                type == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha")
                return true;
        }
        return false;
    }

    std::optional<QByteArray> data(std::uint32_t item) const {
        const auto found =
            std::ranges::find(locations, item, &std::pair<std::uint32_t, Location>::first);
        if (found == locations.end())
            return std::nullopt;
        const Location& location = found->second;
        const QByteArrayView source = location.constructionMethod == 0 ? file : idat;
        if (location.constructionMethod > 1)
            return std::nullopt;
        QByteArray bytes;
        for (const Extent& extent : location.extents) {
            const std::uint64_t start = location.baseOffset + extent.offset;
            if (start < location.baseOffset || start > std::uint64_t(source.size()) ||
                extent.length > std::uint64_t(source.size()) - start)
                return std::nullopt;
            bytes.append(source.sliced(qsizetype(start), qsizetype(extent.length)));
        }
        return bytes;
    }
};

bool readItemInfo(QByteArrayView body, Items& items) {
    Reader reader(body);
    const std::uint32_t version = reader.u8();
    reader.read(3);
    reader.read(version == 0 ? 2 : 4);
    const auto children = boxesIn(reader.rest());
    if (reader.failed || !children)
        return false;
    for (const Box& entry : *children) {
        if (entry.type != fourcc("infe"))
            continue;
        Reader info(entry.body);
        const std::uint32_t infoVersion = info.u8();
        info.read(3);
        if (infoVersion < 2)
            continue; // no item type: not an image
        const std::uint32_t id = infoVersion == 2 ? info.u16() : info.u32();
        info.u16();
        const FourCC type = info.u32();
        if (info.failed)
            return false;
        items.types[id] = type; // a later entry for the same item replaces an earlier one
    }
    return true;
}

bool readLocations(QByteArrayView body, Items& items) {
    Reader reader(body);
    const std::uint32_t version = reader.u8();
    reader.read(3);
    const std::uint32_t sizes = reader.u8();
    const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15);
    const std::uint32_t moreSizes = reader.u8();
    const int baseOffsetSize = int(moreSizes >> 4);
    const int indexSize = version == 1 || version == 2 ? int(moreSizes & 15) : 0;
    const std::uint32_t count = version < 2 ? reader.u16() : reader.u32();
    for (std::uint32_t i = 0; i < count && !reader.failed; ++i) {
        const std::uint32_t id = version < 2 ? reader.u16() : reader.u32();
        Location location;
        if (version == 1 || version == 2)
            location.constructionMethod = int(reader.u16() & 15);
        reader.u16(); // data reference index
        location.baseOffset = reader.read(baseOffsetSize);
        const std::uint32_t extentCount = reader.u16();
        for (std::uint32_t e = 0; e < extentCount && !reader.failed; ++e) {
            reader.read(indexSize);
            Extent extent;
            extent.offset = reader.read(offsetSize);
            extent.length = reader.read(lengthSize);
            location.extents.push_back(extent);
        }
        items.locations.emplace_back(id, std::move(location));
    }
    return !reader.failed;
}

bool readReferences(QByteArrayView body, Items& items) {
    Reader reader(body);
    const std::uint32_t version = reader.u8();
    reader.read(3);
    const int idSize = version == 0 ? 2 : 4;
    const auto children = boxesIn(reader.rest());
    if (reader.failed || !children)
        return false;
    for (const Box& box : *children) {
        Reader refs(box.body);
        Reference reference{box.type, std::uint32_t(refs.read(idSize)), {}};
        const std::uint32_t count = refs.u16();
        for (std::uint32_t i = 0; i < count && !refs.failed; ++i)
            reference.to.push_back(std::uint32_t(refs.read(idSize)));
        if (refs.failed)
            return false;
        items.references.push_back(std::move(reference));
    }
    return true;
}

bool readProperties(QByteArrayView body, Items& items) {
    const auto children = boxesIn(body);
    if (!children)
        return false;
    if (const Box* container = firstOf(*children, fourcc("ipco"))) {
        auto properties = boxesIn(container->body);
        if (!properties)
            return false;
        items.properties = std::move(*properties);
    }
    const Box* associations = firstOf(*children, fourcc("ipma"));
    if (!associations)
        return true;
    Reader reader(associations->body);
    const std::uint32_t version = reader.u8();
    const std::uint32_t flags = std::uint32_t(reader.read(3));
    const std::uint32_t count = reader.u32();
    for (std::uint32_t i = 0; i < count && !reader.failed; ++i) {
        const std::uint32_t id = version < 1 ? reader.u16() : reader.u32();
        const std::uint32_t n = reader.u8();
        std::vector<int> indexes;
        for (std::uint32_t a = 0; a < n && !reader.failed; ++a)
            indexes.push_back((flags & 1) ? int(reader.u16() & 0x7fff) : int(reader.u8() & 0x7f));
        items.associations.emplace_back(id, std::move(indexes));
    }
    return !reader.failed;
}

std::optional<Items> itemsOf(const QByteArray& bytes) {
    Items items;
    items.file = bytes;
    const auto top = boxesIn(bytes);
    if (!top)
        return std::nullopt;
    const Box* meta = firstOf(*top, fourcc("meta"));
    if (!meta || meta->body.size() < 4)
        return std::nullopt;
    const auto children = boxesIn(meta->body.sliced(4));
    if (!children)
        return std::nullopt;
    const Box* primary = firstOf(*children, fourcc("pitm"));
    const Box* info = firstOf(*children, fourcc("iinf"));
    const Box* locations = firstOf(*children, fourcc("iloc"));
    const Box* properties = firstOf(*children, fourcc("iprp"));
    if (!primary || !info || !locations || !properties)
        return std::nullopt;
    Reader pitm(primary->body);
    items.primary = pitm.u8() == 0 ? (pitm.read(3), pitm.u16()) : (pitm.read(3), pitm.u32());
    if (pitm.failed)
        return std::nullopt;
    if (const Box* idat = firstOf(*children, fourcc("idat")))
        items.idat = idat->body;
    const Box* references = firstOf(*children, fourcc("iref"));
    if (!readItemInfo(info->body, items) || !readLocations(locations->body, items) ||
        !readProperties(properties->body, items) ||
        (references && !readReferences(references->body, items)))
        return std::nullopt;
    return items;
}

// --- HEVC: the picture size of a sequence parameter set

// The payload of a NAL unit with its emulation-prevention bytes (00 00 03) removed.
QByteArray rbspOf(QByteArrayView nal) {
    QByteArray rbsp;
    rbsp.reserve(nal.size());
    int zeros = 0;
    for (char byte : nal) {
        if (zeros >= 2 && uchar(byte) == 3) {
            zeros = 0;
            continue;
        }
        zeros = byte == 0 ? zeros + 1 : 0;
        rbsp.append(byte);
    }
    return rbsp;
}

class BitReader {
public:
    explicit BitReader(const QByteArray& bytes)
        : bytes(bytes) {}
    bool failed = false;

    std::uint64_t bits(int count) {
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (at >= bytes.size() * 8) {
                failed = true;
                return 0;
            }
            value = value << 1 | ((uchar(bytes[at / 8]) >> (7 - at % 8)) & 1);
            ++at;
        }
        return value;
    }
    std::uint64_t unsignedGolomb() {
        int zeros = 0;
        while (bits(1) == 0 && !failed)
            if (++zeros > 32) {
                failed = true;
                return 0;
            }
        return (std::uint64_t(1) << zeros) - 1 + bits(zeros);
    }

private:
    const QByteArray& bytes;
    qsizetype at = 0;
};

constexpr int spsNalType = 33;

// The picture size in luma samples of an HEVC sequence parameter set NAL unit (its two header
// bytes included); none for any other NAL unit or a truncated one.
std::optional<double> spsPixels(QByteArrayView nal) {
    if (nal.size() < 2 || ((uchar(nal[0]) >> 1) & 0x3f) != spsNalType)
        return std::nullopt;
    const QByteArray rbsp = rbspOf(nal.sliced(2));
    BitReader reader(rbsp);
    reader.bits(4); // video parameter set id
    const int subLayers = int(reader.bits(3));
    reader.bits(1);
    reader.bits(96); // general profile, tier and level
    std::vector<std::pair<bool, bool>> present;
    for (int i = 0; i < subLayers; ++i) {
        const bool profile = reader.bits(1) != 0;
        const bool level = reader.bits(1) != 0;
        present.emplace_back(profile, level);
    }
    if (subLayers > 0)
        reader.bits(2 * (8 - subLayers));
    for (const auto& [profile, level] : present) {
        reader.bits(profile ? 88 : 0);
        reader.bits(level ? 8 : 0);
    }
    reader.unsignedGolomb(); // sequence parameter set id
    if (reader.unsignedGolomb() == 3)
        reader.bits(1); // separate colour planes
    const std::uint64_t width = reader.unsignedGolomb();
    const std::uint64_t height = reader.unsignedGolomb();
    if (reader.failed)
        return std::nullopt;
    return double(width) * double(height);
}

// The largest picture any sequence parameter set of a coded image names, looking both in its
// configuration (hvcC) and in its data, which libheif hands to the decoder together.
std::optional<double> codedPixels(const Items& items, std::uint32_t id) {
    const Box* configuration = items.property(id, fourcc("hvcC"));
    const auto data = items.data(id);
    if (!configuration || !data)
        return std::nullopt;
    std::optional<double> largest;
    auto consider = [&](QByteArrayView nal) {
        if (const auto pixels = spsPixels(nal))
            largest = std::max(largest.value_or(0), *pixels);
    };
    Reader config(configuration->body);
    config.read(22);
    const std::uint32_t arrays = config.u8();
    for (std::uint32_t a = 0; a < arrays && !config.failed; ++a) {
        config.u8();
        const std::uint32_t nals = config.u16();
        for (std::uint32_t n = 0; n < nals && !config.failed; ++n)
            consider(config.take(config.u16()));
    }
    if (config.failed)
        return std::nullopt;
    // libheif's decoder reads the data as NAL units behind four-byte lengths, whatever the
    // configuration says, and stops at the first one that runs past the end.
    Reader units{QByteArrayView(*data)};
    while (units.remaining() >= 4) {
        const std::uint32_t length = units.u32();
        if (length > std::uint64_t(units.remaining()))
            break;
        consider(units.take(length));
    }
    return largest;
}

// --- derived images: the canvas size in a grid's or an overlay's payload

std::optional<double> canvasPixels(const QByteArray& payload, qsizetype sizeAt) {
    Reader reader{QByteArrayView(payload)};
    reader.u8();
    const std::uint32_t flags = reader.u8();
    reader.read(int(sizeAt) - 2);
    const int fieldSize = (flags & 1) ? 4 : 2;
    const std::uint64_t width = reader.read(fieldSize);
    const std::uint64_t height = reader.read(fieldSize);
    if (reader.failed)
        return std::nullopt;
    return double(width) * double(height);
}

Cost operator+(Cost a, Cost b) {
    return {std::max(a.largestImage, b.largestImage), a.totalPixels + b.totalPixels};
}

// Each image's cost with what it is made of, worked out once however often it is used (a grid
// may name the same tile many times). An image that takes part in its own making is a loop,
// which libheif would follow until its stack runs out: refused.
struct Walk {
    const Items& items;
    std::map<std::uint32_t, std::optional<Cost>> known;

    std::optional<Cost> image(std::uint32_t id) {
        if (const auto found = known.find(id); found != known.end())
            return found->second; // none while it is still being worked out
        known[id] = std::nullopt;
        std::optional<Cost> cost = ownImage(id);
        // An alpha image is decoded beside the image it belongs to.
        for (const Reference& reference : items.references) {
            if (!cost || reference.type != fourcc("auxl") ||
                std::ranges::find(reference.to, id) == reference.to.end() ||
                !items.isAlpha(reference.from))
                continue;
            const auto alpha = image(reference.from);
            cost = alpha ? std::optional(*cost + *alpha) : std::nullopt;
        }
        known[id] = cost;
        return cost;
    }

    std::optional<Cost> sum(Cost canvas, const std::vector<std::uint32_t>& sources) {
        for (std::uint32_t source : sources) {
            const auto part = image(source);
            if (!part)
                return std::nullopt;
            canvas = canvas + *part;
        }
        return canvas;
    }

    std::optional<Cost> ownImage(std::uint32_t id) {
        const auto type = items.types.find(id);
        if (type == items.types.end())
            return std::nullopt;
        const std::vector<std::uint32_t> sources = items.referencesFrom(id, fourcc("dimg"));
        if (type->second == fourcc("hvc1")) {
            const auto pixels = codedPixels(items, id);
            return pixels ? std::optional(Cost{*pixels, *pixels}) : std::nullopt;
        }
        if (type->second == fourcc("grid")) {
            const auto payload = items.data(id);
            const auto pixels = payload ? canvasPixels(*payload, 4) : std::nullopt;
            if (!pixels)
                return std::nullopt;
            const size_t tiles =
                size_t(uchar(payload->at(2)) + 1) * size_t(uchar(payload->at(3)) + 1);
            if (sources.size() != tiles)
                return std::nullopt;
            return sum({*pixels, *pixels}, sources);
        }
        if (type->second == fourcc("iovl")) {
            const auto payload = items.data(id);
            const auto pixels = payload ? canvasPixels(*payload, 10) : std::nullopt;
            return pixels ? sum({*pixels, *pixels}, sources) : std::nullopt;
        }
        if (type->second == fourcc("iden") && sources.size() == 1)
            return image(sources.front());
        return std::nullopt; // AV1 and other codings we don't decode
    }
};

} // namespace

std::optional<Cost> primaryCost(const QByteArray& bytes) {
    const auto items = itemsOf(bytes);
    if (!items)
        return std::nullopt;
    return Walk{*items, {}}.image(items->primary);
}

Verdict check(const QByteArray& bytes, double pixelBudget) {
    const auto cost = primaryCost(bytes);
    if (!cost)
        return Verdict::unreadable;
    if (cost->largestImage > pixelBudget || cost->totalPixels > 4 * pixelBudget)
        return Verdict::tooLarge;
    return Verdict::fits;
}

} // namespace HeifLayout
