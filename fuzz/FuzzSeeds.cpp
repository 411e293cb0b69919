// Writes the fuzz targets' starting corpora: `dozel-fuzz-seeds <folder>` fills one subfolder per
// target with records written by the project's own writers from the committed packs (their
// frames made small, so each input runs quickly). tests/fixtures adds hand-made inputs besides.

#include "assets/io/ImageCodec.h"
#include "assets/pack/AnimationArchive.h"
#include "assets/selection/AnimalSelection.h"
#include "core/acceptance/AcceptanceRun.h"
#include "core/session/SessionSettings.h"
#include "support/HeicEncoder.h"
#include "support/ZipWriter.h"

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
#include <vector>

namespace {

// Set once in main before the first write(), which builds each path from it.
QString outputRoot;

// Ends the process with status 1 and never returns. The helpers below rely on that: they use a
// result right after the check that calls fail, with no return of their own.
void fail(const QString& what) {
    std::fprintf(stderr, "dozel-fuzz-seeds: %s\n", qPrintable(what));
    std::exit(1);
}

// Makes the target's folder, parents included, when it is first needed. A file of the same name is
// replaced, so a second run refreshes its seeds, but files under other names stay in the folder.
// Writing fewer bytes than given counts as a failure.
void write(const QString& target, const QString& name, const QByteArray& bytes) {
    const QString folder = outputRoot + u'/' + target;
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + file.fileName());
}

// A file that cannot be opened ends the run, so callers use the bytes without a check.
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

// Encodes in memory: the writer fills the buffer, which stores into bytes. The image becomes
// RGB888 first because JPEG has no alpha channel, so a cutout's transparency is lost here.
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

// The writer's own error text becomes the message when the entries cannot be packed.
QByteArray zipArchive(const std::vector<ZipWriter::Entry>& entries) {
    auto archive = ZipWriter::write(entries);
    if (!archive)
        fail(archive.error());
    return *archive;
}

// A committed pack with every frame scaled down to `side` pixels on its long side.
AnimationArchive smallPack(const QString& folder, int side) {
    auto manifest =
        AnimationManifest::fromJson(readFile(folder + QStringLiteral("/animation.json")));
    if (!manifest)
        fail(QStringLiteral("the committed pack %1 does not read").arg(folder));
    // Starts with the manifest and no frames; the loops below add them under the names the clips
    // use.
    AnimationArchive archive{*manifest, {}};
    for (const QStringList& frames : manifest->clips) {
        for (const QString& name : frames) {
            // Clips may share a frame and a clip may repeat one, so a name already stored is not
            // read and scaled again.
            if (archive.frames.contains(name))
                continue;
            // Scaling keeps the proportions: with side 8, a 512 by 256 frame becomes 8 by 4. A
            // frame smaller than side would be enlarged in the same way.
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
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. With "offscreen" the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes the options it knows out of argc and argv, so the count checked next covers only
    // what is left: the program name and the folder.
    QGuiApplication application(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: dozel-fuzz-seeds <output folder>"));
    outputRoot = QString::fromLocal8Bit(argv[1]);
    // The source folder is compiled in, so the packs are found whatever the current directory is.
    const QString packs = QStringLiteral(DOZEL_SOURCE_DIR "/assets/animations");

    int packNumber = 0;
    // QDir sorts by name unless told otherwise, so the same set of packs gets the same numbers in
    // each run. A new pack that sorts earlier shifts the tags of those after it.
    for (const QString& packName : QDir(packs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = packs + u'/' + packName;
        const QString tag = QString::number(++packNumber);
        // At 8 pixels on the long side, this copy feeds the archives and the small frame seeds.
        // The photos below are read from the committed files again, since 8 pixels would be too
        // coarse for them.
        const AnimationArchive pack = smallPack(folder, 8);

        // The manifest as committed, and as a catalog cat carries it.
        write(QStringLiteral("pack_manifest"), tag + QStringLiteral("-committed.json"),
              readFile(folder + QStringLiteral("/animation.json")));
        // Changed as a copy, so pack.manifest keeps its committed values for the names below.
        AnimationManifest catalogManifest = pack.manifest;
        catalogManifest.id = QStringLiteral("fuzz-cat");
        catalogManifest.contentVersion = 1;
        catalogManifest.minAppVersion = QStringLiteral("0.1");
        catalogManifest.names =
            QMap<QString, QString>{{QStringLiteral("en"), pack.manifest.name},
                                   {QStringLiteral("zh-Hans"), QStringLiteral("猫")}};
        write(QStringLiteral("pack_manifest"), tag + QStringLiteral("-catalog.json"),
              catalogManifest.toJson());

        // Archives as the catalog serves them: the pack at the top level, or in one folder and
        // not compressed.
        std::vector<ZipWriter::Entry> flat{{"animation.json", catalogManifest.toJson()}};
        // The folder has an entry of its own, placed before the files inside it, and the files are
        // stored uncompressed, unlike in the flat archive.
        std::vector<ZipWriter::Entry> nested{
            {.name = "cat/", .mode = S_IFDIR | 0755, .folder = true},
            {.name = "cat/animation.json", .data = catalogManifest.toJson(), .stored = true}};
        // Both archives get the same frames and differ only in path and storage: "a.png" in flat
        // is "cat/a.png" in nested.
        for (auto it = pack.frames.begin(); it != pack.frames.end(); ++it) {
            flat.push_back({it.key().toUtf8(), it.value()});
            nested.push_back(
                {.name = "cat/" + it.key().toUtf8(), .data = it.value(), .stored = true});
        }
        write(QStringLiteral("catalog_archive"), tag + QStringLiteral("-flat.zip"),
              zipArchive(flat));
        write(QStringLiteral("catalog_archive"), tag + QStringLiteral("-folder-stored.zip"),
              zipArchive(nested));

        // Frames as the pack holds them (small), and one at the largest size a frame may have.
        int frameNumber = 0;
        // The limit is tested before the number goes up inside the call, so a pack gives at most
        // four seeds, -frame-1 to -frame-4.
        for (auto it = pack.frames.begin(); it != pack.frames.end() && frameNumber < 4; ++it)
            write(QStringLiteral("pack_frames"),
                  tag + QStringLiteral("-frame-%1.png").arg(++frameNumber), it.value());

        // Photos from the pack's first sleep frame.
        const QImage sleep =
            QImage::fromData(readFile(folder + u'/' +
                                      pack.manifest.clips.value(QStringLiteral("sleep")).front()),
                             "png")
                .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The PNG keeps the frame's transparency; the JPEG made from the same picture cannot.
        write(QStringLiteral("photo_import"), tag + QStringLiteral("-cutout.png"), png(sleep));
        write(QStringLiteral("photo_import"), tag + QStringLiteral("-photo.jpg"), jpeg(sleep));
        // Enlarged from the 48 pixel picture, not from the committed frame. The fast
        // transformation repeats pixels instead of blending them, which leaves flat blocks that
        // PNG compresses well.
        write(QStringLiteral("pack_frames"), tag + QStringLiteral("-frame-largest.png"),
              png(sleep.scaled(512, 512, Qt::KeepAspectRatio, Qt::FastTransformation)));
        // Without alpha and at a low quality, so the seed stays small.
        if (const QByteArray bytes =
                HeicEncoder::encode(sleep.convertToFormat(QImage::Format_RGB888), 50);
            !bytes.isEmpty())
            write(QStringLiteral("photo_import"), tag + QStringLiteral("-photo.heic"), bytes);

        // Selection files: a photo with its cutout, and the imported pack.
        AnimalSelection withPhoto;
        // RGB32 has no alpha, so this is the opaque photo and the next line its transparent
        // cutout. Both come from the same picture and so have the same size, which
        // SelectionFileFuzzer requires of a restored pair.
        withPhoto.png = png(sleep.convertToFormat(QImage::Format_RGB32));
        withPhoto.cutoutPNG = png(sleep);
        withPhoto.useCutout = true;
        // Lies within the 0.65 to 1.1 that SelectionFileFuzzer expects after repair.
        withPhoto.scale = 0.8;
        withPhoto.rainbowOutline = true;
        write(QStringLiteral("selection_file"), tag + QStringLiteral("-photo.json"),
              withPhoto.toJson());
        AnimalSelection withPack;
        // Scaled to 4 pixels instead of 8 because the record carries the whole pack, and a shorter
        // record runs faster.
        withPack.animation = smallPack(folder, 4);
        withPack.useAnimation = true;
        write(QStringLiteral("selection_file"), tag + QStringLiteral("-pack.json"),
              withPack.toJson());
        // Holds identifiers only and no picture data. Both identifiers are set, so reading a
        // record that names two cats at once is covered too.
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
    // Leaves out minAppVersion, names, bytes, author and rights, which the full entry has, and
    // writes the URL scheme in capitals.
    QJsonObject minimal{
        {"id", "a"}, {"version", 1}, {"zipURL", "HTTPS://x.invalid/a.zip"}, {"sha256", "0"}};
    // Differs from the full entry in several ways at once: an identifier that is also a built-in
    // cat's, a higher minimum version and a plain http address.
    QJsonObject refused{{"id", "drawn"},
                        {"version", 1},
                        {"minAppVersion", "9.0"},
                        {"zipURL", "http://x.invalid/a.zip"},
                        {"sha256", ""}};
    // The minimal entry appears twice, so the document also holds a repeated identifier, with
    // another entry between the two.
    write(QStringLiteral("catalog_document"), QStringLiteral("catalog.json"),
          compact({{"version", 1}, {"cats", QJsonArray{full, minimal, refused, minimal}}}));
    write(QStringLiteral("catalog_document"), QStringLiteral("empty.json"),
          compact({{"version", 1}, {"cats", QJsonArray{}}}));

    // Settings as the model stores them.
    write(QStringLiteral("settings_record"), QStringLiteral("default.json"),
          SessionSettings{1500, 300, false, false, true}.toJson());
    // The first length is under a second and the other far over a day (86400 seconds), so the seed
    // reaches both ends of the clamping that SettingsRecordFuzzer checks.
    write(QStringLiteral("settings_record"), QStringLiteral("unclamped.json"),
          SessionSettings{0.25, 1e9, true, true, false}.toJson());

    // Acceptance records: fresh, and a run in progress.
    write(QStringLiteral("acceptance_record"), QStringLiteral("fresh.json"),
          compact(AcceptanceRun().toJson()));
    AcceptanceRun run;
    // A fixed start value rather than the clock, so each run of the tool starts the record from
    // the same moment.
    run.start(1'760'000'000);
    run.appeared();
    // One check that holds and one that does not, so the record carries both outcomes with their
    // notes.
    run.observe(AcceptanceCheck::petting, true, QStringLiteral("purred"));
    run.observe(AcceptanceCheck::catClick, false, QStringLiteral("missed"));
    run.interruptTyping();
    write(QStringLiteral("acceptance_record"), QStringLiteral("started.json"),
          compact(run.toJson()));
    return 0;
}
