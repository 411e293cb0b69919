/*
 * Tests the two steps that take a downloaded ZIP to files on disk. checkZIPBudget reads the
 * central directory and judges the announced sizes and the number of entries, so its tests build
 * bare directories byte by byte with no file data. expand writes the entries below a destination
 * and checks names, types, CRCs and the bytes really produced. Its tests use archives from
 * CatalogTestZip and from the bsdtar and zip programs, and list the whole sandbox afterwards to
 * see where files landed.
 */
#include "CatalogTestPrinters.h"
#include "CatalogTestZip.h"
#include "assets/catalog/CatArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Writes the lowest byte first, as ZIP stores its numbers: little(65, 2) gives the bytes 0x41 and
// 0x00. With size at most 4 the shift stays within the 32 bits of the value.
QByteArray little(quint32 value, int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// Builds a ZIP end record of 22 bytes: signature, six zero bytes for the disk fields and the count
// on this disk, total count, directory size, directory offset and comment length. The directory
// size is left at 0, so a reader has to go by the count and the offset.
QByteArray endRecord(int count, quint32 directoryOffset) {
    return QByteArray("PK\x05\x06", 4) + QByteArray(6, '\0') + little(quint32(count), 2) +
           little(0, 4) + little(directoryOffset, 4) + little(0, 2);
}

// A central-directory header that announces `size` uncompressed bytes and a name of
// `nameLength` bytes, followed by `nameBytes` of it.
QByteArray directoryHeader(quint32 size, int nameLength, int nameBytes) {
    // The fixed part is 46 bytes, with the uncompressed size at offset 24 and the name length at
    // 28. The extra and comment lengths are 0, so the next header starts right after the name.
    // Passing a nameLength greater than nameBytes makes a header that promises more than it holds.
    return QByteArray("PK\x01\x02", 4) + QByteArray(20, '\0') + little(size, 4) +
           little(quint32(nameLength), 2) + little(0, 2) + little(0, 2) + QByteArray(12, '\0') +
           QByteArray(nameBytes, 'n');
}

// The headers come first, so the directory offset is 0; each takes 47 bytes with its one-letter
// name.
QByteArray directoryOf(const std::vector<quint32>& sizes) {
    QByteArray headers;
    for (quint32 size : sizes)
        headers += directoryHeader(size, 1, 1);
    return headers + endRecord(int(sizes.size()), 0);
}

// Turns the result around so that cases can be compared directly: nullopt means the archive
// passed.
std::optional<CatCatalogError> budgetFailure(const QByteArray& zip) {
    auto checked = CatArchive::checkZIPBudget(zip);
    return checked ? std::nullopt : std::optional(checked.error());
}

TEST(CatalogArchiveBudget, WalksOnlyTheDirectory) {
    const auto truncated = CatCatalogError::invalidEntry("ZIP is truncated");
    const auto notFound = CatCatalogError::invalidEntry("ZIP central directory not found");
    const auto malformed = CatCatalogError::invalidEntry("ZIP central directory is malformed");
    const auto tooLarge = CatCatalogError::tooLarge();
    // Two entries of this size reach the limit together, and one more byte in either goes over it.
    const quint32 half = quint32(CatArchive::sizeLimit / 2);
    struct Case {
        const char* what;
        QByteArray zip;
        std::optional<CatCatalogError> failure;
    };
    // The lengths sit on the boundaries. An end record needs 22 bytes, so 21 are truncated. It is
    // looked for in the last 66,000 bytes: 22 + 65,978 just fits, and one byte more puts it out of
    // reach. An offset of 4000 points past a 122-byte archive. The overlong name would end at 46 +
    // 40 = 86 in an archive of 69 bytes. In the last case the walk meets the end record at offset
    // 47, where a second header should start.
    const Case cases[] = {
        {"21 bytes", QByteArray(21, 'x'), truncated},
        {"only an end record", endRecord(0, 0), tooLarge},
        {"end record and 24 bytes", endRecord(0, 0) + QByteArray(24, '\0'), std::nullopt},
        {"end record at the window's edge", endRecord(0, 0) + QByteArray(65'978, '\0'),
         std::nullopt},
        {"end record before the window", endRecord(0, 0) + QByteArray(65'979, '\0'), notFound},
        {"no end record", QByteArray(100, 'x'), notFound},
        {"exactly the size limit", directoryOf({half, half}), std::nullopt},
        {"one byte over", directoryOf({half, half + 1}), tooLarge},
        {"64 entries", directoryOf(std::vector<quint32>(64, 1)), std::nullopt},
        {"65 entries", directoryOf(std::vector<quint32>(65, 1)), tooLarge},
        {"directory outside the archive", endRecord(1, 4000) + QByteArray(100, '\0'), tooLarge},
        {"a name past the end", directoryHeader(1, 40, 1) + endRecord(1, 0), malformed},
        {"a bad header signature",
         QByteArray("PK\x01\x03", 4) + directoryHeader(1, 1, 1).mid(4) + endRecord(1, 0),
         malformed},
        {"a second header missing", directoryHeader(1, 1, 1) + endRecord(2, 0), malformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(budgetFailure(c.zip), c.failure) << c.what;
}

TEST(CatalogArchiveBudget, CountsFoldersAsEntries) {
    CatalogTestZip within;
    within.folder("cat/");
    // The folder and 63 files make exactly 64 entries; the file added below is the 65th.
    for (int i = 0; i < 63; ++i)
        within.file("cat/" + QByteArray::number(i), "x");
    EXPECT_EQ(budgetFailure(within.bytes()), std::nullopt);
    within.file("cat/one-more", "x");
    EXPECT_EQ(budgetFailure(within.bytes()), CatCatalogError::tooLarge());
}

// Expands into a folder two levels below the sandbox. A name that climbs out of the destination by
// one or two levels still lands inside the sandbox, where everything() can find it, and not
// elsewhere on the machine.
class CatalogArchiveExpansion : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(destination())); }

    QString destination() const { return sandbox.filePath("work/expanded"); }

    std::expected<void, CatCatalogFailure> expand(const QByteArray& zip,
                                                  qint64 limit = CatArchive::sizeLimit) {
        return CatArchive::expand(zip, destination(), limit);
    }

    // Every path below the sandbox, relative to it, so escapes show up.
    QStringList everything() const {
        QStringList paths;
        // Hidden and System are needed so that dot files, broken links, FIFOs and devices show up
        // too; without them a wrongly created one would go unnoticed.
        QDirIterator it(sandbox.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << QDir(sandbox.path()).relativeFilePath(it.next());
        // The iterator promises no order, so the paths are sorted to compare with a fixed list.
        paths.sort();
        return paths;
    }

    QByteArray contents(const QString& relative) const {
        QFile file(QDir(destination()).filePath(relative));
        // The marker tells a file that cannot be opened from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir sandbox;
};

// Asks which alternative the failure holds before calling std::get, which would throw on a failure
// of another type.
bool isUnzipFailure(const std::expected<void, CatCatalogFailure>& result) {
    return !result && std::holds_alternative<CatCatalogError>(result.error()) &&
           std::get<CatCatalogError>(result.error()).kind() == CatCatalogError::Case::unzipFailed;
}

TEST_F(CatalogArchiveExpansion, WritesFilesAndFoldersWithFreshPermissions) {
    const QByteArray zip =
        CatalogTestZip()
            .file("animation.json", "{}")
            .folder("frames/")
            .file("frames/a.png", QByteArray(5000, 'a'), {.mode = S_IFREG | S_ISUID | 0777})
            .file("deep/er/b.png", "b", {.mode = 0}) // no type recorded
            .file("__MACOSX/._animation.json", "resource fork")
            .file("._animation.json", "resource fork")
            .bytes();
    ASSERT_TRUE(expand(zip).has_value()) << describe(expand(zip).error()).toStdString();
    // The __MACOSX folder and the "._" file leave no trace, while deep/er is created although no
    // entry names it.
    EXPECT_EQ(everything(), QStringList({"work", "work/expanded", "work/expanded/animation.json",
                                         "work/expanded/deep", "work/expanded/deep/er",
                                         "work/expanded/deep/er/b.png", "work/expanded/frames",
                                         "work/expanded/frames/a.png"}));
    EXPECT_EQ(contents("frames/a.png"), QByteArray(5000, 'a'));
    EXPECT_EQ(contents("deep/er/b.png"), "b");
    const QFileInfo frame(QDir(destination()).filePath("frames/a.png"));
    // The entry recorded mode 0777 with the set-user-ID bit, so any of these bits here would have
    // come from the archive.
    EXPECT_FALSE(frame.permissions() & (QFile::ExeUser | QFile::WriteOther | QFile::ExeOther));
    struct stat info;
    // Qt's permission flags have no set-user-ID bit, so the mode is read with stat.
    ASSERT_EQ(::stat(QFile::encodeName(frame.filePath()).constData(), &info), 0);
    EXPECT_FALSE(info.st_mode & S_ISUID);
}

TEST_F(CatalogArchiveExpansion, RefusesHostileEntriesAndWritesNothingOutside) {
    // The replacement must have the same length, since the headers store name lengths and offsets
    // that would otherwise no longer match. Both copies of the name change together.
    const auto patched = [](QByteArray zip, const QByteArray& from, const QByteArray& to) {
        return zip.replace(from, to); // same length, in the local and the central header
    };
    struct Case {
        const char* what;
        QByteArray zip;
    };
    // The names aim at different places: the parent cases and the file behind the link would land
    // at work/evil, the absolute one at evil directly in the sandbox. The checks in the loop look
    // for both.
    const Case cases[] = {
        {"parent folder", CatalogTestZip().file("../evil", "x").bytes()},
        {"parent inside", CatalogTestZip().file("cat/../../evil", "x").bytes()},
        {"absolute",
         CatalogTestZip().file(QFile::encodeName(sandbox.filePath("evil")), "x").bytes()},
        {"backslash", CatalogTestZip().file("..\\evil", "x").bytes()},
        {"NUL byte",
         patched(CatalogTestZip().file("evil_x", "x").bytes(), "evil_x", QByteArray("evil\0x", 6))},
        {"link", CatalogTestZip().link("animation.json", "/etc/passwd").bytes()},
        {"link to a folder", CatalogTestZip().link("up", "..").file("up/evil", "x").bytes()},
        {"device", CatalogTestZip().file("tty", "", {.mode = S_IFCHR | 0644}).bytes()},
        {"fifo", CatalogTestZip().file("pipe", "", {.mode = S_IFIFO | 0644}).bytes()},
        {"encrypted", CatalogTestZip().file("a.png", "secret", {.encrypted = true}).bytes()},
        {"a file named only by dots", CatalogTestZip().file("./.", "x").bytes()},
    };
    for (const Case& c : cases) {
        const auto result = expand(c.zip);
        EXPECT_TRUE(isUnzipFailure(result)) << c.what;
        const QStringList found = everything();
        EXPECT_TRUE(std::all_of(found.begin(), found.end(),
                                [](const QString& p) { return p.startsWith("work"); }))
            << c.what << ": " << found.join(", ").toStdString();
        EXPECT_FALSE(found.contains("work/evil")) << c.what;
        // A refused link must not have been created either, even though it would lie inside the
        // destination.
        EXPECT_FALSE(QFileInfo(destination() + "/animation.json").isSymLink()) << c.what;
        // Starts each case with an empty destination, so leftovers of one are not blamed on the
        // next.
        QDir(destination()).removeRecursively();
        QDir().mkpath(destination());
    }
}

TEST_F(CatalogArchiveExpansion, ShowsControlBytesOfARefusedNameEscaped) {
    const QByteArray zip =
        CatalogTestZip().file("evil_x", "x").bytes().replace("evil_x", QByteArray("evil\0x", 6));
    const auto result = expand(zip);
    ASSERT_FALSE(result);
    // The name is shown up to its real end: the NUL appears as \x00, and the x after it is the
    // name's own last letter, not part of the escape.
    EXPECT_EQ(describe(result.error()).toStdString(),
              "Could not expand the pack: zip: the entry “evil\\x00x” has an unsafe name");
}

// What bsdtar writes (always streaming) and what Info-ZIP writes to a pipe: each entry's local
// header has CRC and sizes 0, with a data descriptor after the data; handed ".", bsdtar puts
// "./" before every name.
class CommonArchivers : public CatalogArchiveExpansion {
protected:
    void SetUp() override {
        // The base class creates the destination; the source tree made here lies beside it under
        // the same sandbox.
        CatalogArchiveExpansion::SetUp();
        ASSERT_TRUE(QDir().mkpath(source() + "/cat/frames"));
        frame.resize(3000);
        // 750 values of four bytes fill the 3000 bytes, and the fixed seed gives the same frame on
        // each run.
        QRandomGenerator(23).fillRange(reinterpret_cast<quint32*>(frame.data()), 750);
        write("cat/animation.json", "{\"version\": 1}");
        write("cat/frames/a.png", frame);
    }

    QString source() const { return sandbox.filePath("source"); }
    void write(const QString& relative, const QByteArray& bytes) {
        QFile file(source() + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The archive an archiver run in `folder` below the source writes to `output`, or to its
    // standard output (a pipe) when there is none.
    QByteArray archive(const QString& program, const QStringList& arguments, const QString& folder,
                       const QString& output = {}) {
        // Returns an empty array after recording a failure if the program is missing, takes over a
        // minute or exits with an error. Since standard output is a pipe, an archiver cannot go
        // back to fill in sizes in a header it has already written.
        QProcess process;
        process.setWorkingDirectory(source() + u'/' + folder);
        process.start(program, arguments);
        if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString() << " failed (scripts/bootstrap installs it): "
                          << process.readAllStandardError().toStdString();
            return {};
        }
        if (output.isEmpty())
            return process.readAllStandardOutput();
        QFile file(output);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray bsdtar(const QString& what, const QString& folder) {
        const QString output = sandbox.filePath("bsdtar.zip");
        // Removes the archive of an earlier call, so that what is read afterwards comes from this
        // run.
        QFile::remove(output);
        // With -a, bsdtar picks the format from the .zip ending of the output name.
        return archive("bsdtar", {"-a", "-cf", output, what}, folder, output);
    }

    // Whether some entry's local header announces a data descriptor (general purpose flag 3).
    static bool usesDataDescriptors(const QByteArray& zip) {
        // The flags are two bytes at offset 6 of a local header, and bit 3 has the value 8. The
        // bound at + 8 keeps both bytes inside the array, and the search resumes after the
        // signature just found.
        for (qsizetype at = zip.indexOf("PK\x03\x04"); at >= 0 && at + 8 <= zip.size();
             at = zip.indexOf("PK\x03\x04", at + 4))
            if (zip[at + 6] & 8)
                return true;
        return false;
    }

    // Kept as a member so the tests can compare the expanded file with it and find its bytes in an
    // archive.
    QByteArray frame;
};

TEST_F(CommonArchivers, ExpandTheirArchives) {
    const struct {
        const char* what;
        QByteArray zip;
        QString top; // the folder the files land in below the destination
    } cases[] = {
        {"bsdtar of the folder", bsdtar("cat", "."), "cat/"},
        {"bsdtar of \".\"", bsdtar(".", "cat"), ""},
        {"Info-ZIP to a pipe", archive("zip", {"-q", "-r", "-", "."}, "cat"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure the archives have the trait this test is about; with sizes in the local
        // headers it would pass without showing anything new.
        EXPECT_TRUE(usesDataDescriptors(c.zip));
        const auto result = expand(c.zip);
        ASSERT_TRUE(result.has_value()) << describe(result.error()).toStdString();
        EXPECT_EQ(contents(c.top + "animation.json"), "{\"version\": 1}");
        EXPECT_EQ(contents(c.top + "frames/a.png"), frame);
        QDir(destination()).removeRecursively();
        QDir().mkpath(destination());
    }
}

TEST_F(CommonArchivers, StillCheckTheDataAgainstItsCRC) {
    // The -0 option stores files uncompressed, so the frame's bytes can be found in the archive as
    // they are.
    QByteArray zip = archive("zip", {"-q", "-0", "-r", "-", "."}, "cat"); // stored as it is
    ASSERT_TRUE(usesDataDescriptors(zip));
    const qsizetype at = zip.indexOf(frame.left(64));
    ASSERT_GT(at, 0);
    // XOR with a nonzero value always changes the byte, whatever it was. Offset 100 lies well
    // inside the 3000 bytes of the frame, so headers and sizes stay intact and the CRC is what
    // gives the damage away.
    zip[at + 100] = char(zip[at + 100] ^ 0x55);
    EXPECT_TRUE(isUnzipFailure(expand(zip)));
}

TEST_F(CatalogArchiveExpansion, CountsTheBytesActuallyWritten) {
    const QByteArray zip = CatalogTestZip()
                               .file("a.png", QByteArray(600, 'a'))
                               .file("b.png", QByteArray(600, 'b'))
                               .bytes();
    // The limit covers the entries together and is inclusive: 600 + 600 bytes pass at 1200 and
    // fail at 1199. Such repetitive data can compress to far less, so it is the expanded size that
    // counts.
    EXPECT_TRUE(expand(zip, 1200).has_value());
    QDir(destination()).removeRecursively();
    QDir().mkpath(destination());
    const auto result = expand(zip, 1199);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), CatCatalogFailure{CatCatalogError::tooLarge()});
}

TEST_F(CatalogArchiveExpansion, VerifiesTheCRC) {
    const QByteArray data = "frame data that will be damaged";
    // Stored uncompressed so the text can be found and altered in place. Changing f to F keeps the
    // length, which leaves the CRC to notice it.
    QByteArray zip = CatalogTestZip().file("a.png", data, {.stored = true}).bytes();
    const qsizetype at = zip.indexOf(data);
    ASSERT_GT(at, 0);
    zip[at] = 'F';
    EXPECT_TRUE(isUnzipFailure(expand(zip)));
}

} // namespace
