// Writes the fuzz targets' starting corpora: `dozel-fuzz-seeds <folder>` fills one subfolder per
// target with records written by the project's own writers from the committed packs (their
// frames made small, so each input runs quickly). tests/fixtures adds hand-made inputs besides.

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationArchive.h"
#include "assets/selection/AnimalSelection.h"
#include "core/acceptance/AcceptanceRun.h"
#include "core/session/SessionSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libheif/heif.h>
#include <vector>
#include <zip.h>

namespace {

QString outputRoot;

void fail(const QString& what) {
    std::fprintf(stderr, "dozel-fuzz-seeds: %s\n", qPrintable(what));
    std::exit(1);
}

void write(const QString& target, const QString& name, const QByteArray& bytes) {
    const QString folder = outputRoot + u'/' + target;
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + file.fileName());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    return file.readAll();
}

QByteArray png(const QImage& image) {
    auto bytes = ImageCodec::encodePng(image);
    if (!bytes)
        fail(QStringLiteral("cannot encode a PNG"));
    return *bytes;
}

QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        fail(QStringLiteral("cannot encode a JPEG"));
    return bytes;
}

// A HEIC with libheif's own HEVC encoder; none when this system has no such encoder.
QByteArray heic(const QImage& source) {
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 50);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    QByteArray bytes;
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* target) {
                           static_cast<QByteArray*>(target)->append(static_cast<const char*>(data),
                                                                    qsizetype(size));
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    heif_context_write(context, &writer, &bytes);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool folder = false;
};

QByteArray zipArchive(const std::vector<ZipEntry>& entries, bool stored) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(output);
    zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    if (!archive)
        fail(QString::fromUtf8(zip_error_strerror(&error)));
    for (const ZipEntry& entry : entries) {
        const zip_int64_t index =
            entry.folder ? zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_RAW)
                         : zip_file_add(archive, entry.name.constData(),
                                        zip_source_buffer(archive, entry.data.constData(),
                                                          zip_uint64_t(entry.data.size()), 0),
                                        ZIP_FL_ENC_RAW);
        if (index < 0)
            fail(QString::fromUtf8(zip_strerror(archive)));
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         (entry.folder ? 040755u : 0100644u) << 16);
        if (!entry.folder && stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        fail(QString::fromUtf8(zip_strerror(archive)));
    zip_source_open(output);
    zip_source_seek(output, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(output);
    zip_source_seek(output, 0, SEEK_SET);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    zip_source_read(output, bytes.data(), zip_uint64_t(size));
    zip_source_close(output);
    zip_source_free(output);
    return bytes;
}

// A committed pack with every frame scaled down to `side` pixels on its long side.
AnimationArchive smallPack(const QString& folder, int side) {
    auto manifest =
        AnimationManifest::fromJson(readFile(folder + QStringLiteral("/animation.json")));
    if (!manifest)
        fail(QStringLiteral("the committed pack %1 does not read").arg(folder));
    AnimationArchive archive{*manifest, {}};
    for (const QStringList& frames : manifest->clips) {
        for (const QString& name : frames) {
            if (archive.frames.contains(name))
                continue;
            const QImage image = QImage::fromData(readFile(folder + u'/' + name), "png");
            archive.frames.insert(
                name, png(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    }
    return archive;
}

QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: dozel-fuzz-seeds <output folder>"));
    outputRoot = QString::fromLocal8Bit(argv[1]);
    const QString packs = QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations");

    int packNumber = 0;
    for (const QString& packName : QDir(packs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = packs + u'/' + packName;
        const QString tag = QString::number(++packNumber);
        const AnimationArchive pack = smallPack(folder, 8);

        // The manifest as committed, and as a catalog cat carries it.
        write(QStringLiteral("pack_manifest"), tag + QStringLiteral("-committed.json"),
              readFile(folder + QStringLiteral("/animation.json")));
        AnimationManifest catalogManifest = pack.manifest;
        catalogManifest.id = QStringLiteral("fuzz-cat");
        catalogManifest.contentVersion = 1;
        catalogManifest.minAppVersion = QStringLiteral("0.1");
        catalogManifest.names =
            QMap<QString, QString>{{QStringLiteral("en"), pack.manifest.name},
                                   {QStringLiteral("zh-Hans"), QStringLiteral("猫")}};
        write(QStringLiteral("pack_manifest"), tag + QStringLiteral("-catalog.json"),
              catalogManifest.toJson());

        // Archives as the catalog serves them: the pack at the top level or in one folder.
        std::vector<ZipEntry> flat{{"animation.json", catalogManifest.toJson()}};
        std::vector<ZipEntry> nested{{"cat/", {}, true},
                                     {"cat/animation.json", catalogManifest.toJson()}};
        for (auto it = pack.frames.begin(); it != pack.frames.end(); ++it) {
            flat.push_back({it.key().toUtf8(), it.value()});
            nested.push_back({"cat/" + it.key().toUtf8(), it.value()});
        }
        write(QStringLiteral("catalog_archive"), tag + QStringLiteral("-flat.zip"),
              zipArchive(flat, false));
        write(QStringLiteral("catalog_archive"), tag + QStringLiteral("-folder-stored.zip"),
              zipArchive(nested, true));

        // Frames as the pack holds them (small), and one at the largest size a frame may have.
        int frameNumber = 0;
        for (auto it = pack.frames.begin(); it != pack.frames.end() && frameNumber < 4; ++it)
            write(QStringLiteral("pack_frames"),
                  tag + QStringLiteral("-frame-%1.png").arg(++frameNumber), it.value());

        // Photos from the pack's first sleep frame.
        const QImage sleep =
            QImage::fromData(readFile(folder + u'/' +
                                      pack.manifest.clips.value(QStringLiteral("sleep")).front()),
                             "png")
                .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        write(QStringLiteral("photo_import"), tag + QStringLiteral("-cutout.png"), png(sleep));
        write(QStringLiteral("photo_import"), tag + QStringLiteral("-photo.jpg"), jpeg(sleep));
        write(QStringLiteral("pack_frames"), tag + QStringLiteral("-frame-largest.png"),
              png(sleep.scaled(512, 512, Qt::KeepAspectRatio, Qt::FastTransformation)));
        if (const QByteArray bytes = heic(sleep); !bytes.isEmpty())
            write(QStringLiteral("photo_import"), tag + QStringLiteral("-photo.heic"), bytes);

        // Selection files: a photo with its cutout, and the imported pack.
        AnimalSelection withPhoto;
        withPhoto.png = png(sleep.convertToFormat(QImage::Format_RGB32));
        withPhoto.cutoutPNG = png(sleep);
        withPhoto.useCutout = true;
        withPhoto.scale = 0.8;
        withPhoto.rainbowOutline = true;
        write(QStringLiteral("selection_file"), tag + QStringLiteral("-photo.json"),
              withPhoto.toJson());
        AnimalSelection withPack;
        withPack.animation = smallPack(folder, 4);
        withPack.useAnimation = true;
        write(QStringLiteral("selection_file"), tag + QStringLiteral("-pack.json"),
              withPack.toJson());
        AnimalSelection builtin;
        builtin.builtinCatID = packName;
        builtin.installedCatID = QStringLiteral("fuzz-cat");
        write(QStringLiteral("selection_file"), tag + QStringLiteral("-builtin.json"),
              builtin.toJson());
    }

    // The catalog document with the kinds of entry it may hold.
    QJsonObject full{{"id", "fuzz-cat"},
                     {"version", 3},
                     {"minAppVersion", "0.1"},
                     {"names", QJsonObject{{"en", "Fuzz"}, {"zh-Hans", "猫"}, {"pt", "Gato"}}},
                     {"zipURL", "https://example.invalid/cat.zip"},
                     {"sha256", QString(64, u'a')},
                     {"bytes", 1024},
                     {"author", "Dozel"},
                     {"rights", "CC0"}};
    QJsonObject minimal{
        {"id", "a"}, {"version", 1}, {"zipURL", "HTTPS://x.invalid/a.zip"}, {"sha256", "0"}};
    QJsonObject refused{{"id", "drawn"},
                        {"version", 1},
                        {"minAppVersion", "9.0"},
                        {"zipURL", "http://x.invalid/a.zip"},
                        {"sha256", ""}};
    write(QStringLiteral("catalog_document"), QStringLiteral("catalog.json"),
          compact({{"version", 1}, {"cats", QJsonArray{full, minimal, refused, minimal}}}));
    write(QStringLiteral("catalog_document"), QStringLiteral("empty.json"),
          compact({{"version", 1}, {"cats", QJsonArray{}}}));

    // Settings as the model stores them.
    write(QStringLiteral("settings_record"), QStringLiteral("default.json"),
          SessionSettings{1500, 300, false, false, true}.toJson());
    write(QStringLiteral("settings_record"), QStringLiteral("unclamped.json"),
          SessionSettings{0.25, 1e9, true, true, false}.toJson());

    // Acceptance records: fresh, and a run in progress.
    write(QStringLiteral("acceptance_record"), QStringLiteral("fresh.json"),
          compact(AcceptanceRun().toJson()));
    AcceptanceRun run;
    run.start(1'760'000'000);
    run.appeared();
    run.observe(AcceptanceCheck::petting, true, QStringLiteral("purred"));
    run.observe(AcceptanceCheck::catClick, false, QStringLiteral("missed"));
    run.interruptTyping();
    write(QStringLiteral("acceptance_record"), QStringLiteral("started.json"),
          compact(run.toJson()));
    return 0;
}
