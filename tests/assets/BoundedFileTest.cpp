/*
 * Tests reading a file under a byte limit, either by path or by name inside an opened folder. The
 * fixture fills a temporary folder with one plain file of ten bytes and with a link, a folder and
 * a FIFO that a read has to refuse. Each failure is told apart by its error kind, and a system
 * failure also carries the errno code and the path.
 */
#include "assets/io/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using Kind = BoundedFile::Error::Kind;

class BoundedFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write("ten.bin", QByteArray(10, 'x'));
        ASSERT_TRUE(QFile::link(path("ten.bin"), path("link.bin")));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
        // Opening a FIFO for reading normally blocks until a writer appears. No test opens one for
        // writing, so a read that waited would hang here.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(BoundedFileTest, ReadsUpToTheLimitAndRefusesOneByteMore) {
    EXPECT_EQ(BoundedFile::read(path("ten.bin"), 10), QByteArray(10, 'x'));
    // The limit is inclusive: ten bytes pass a limit of 10, and a limit of 9 gives an error
    // instead of the first nine bytes.
    const auto over = BoundedFile::read(path("ten.bin"), 9);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, Kind::tooLarge);
}

TEST_F(BoundedFileTest, RefusesLinksFoldersAndFifosWithoutWaiting) {
    for (const char* name : {"link.bin", "folder", "fifo"}) {
        const auto direct = BoundedFile::read(path(name), 100);
        ASSERT_FALSE(direct) << name;
        EXPECT_EQ(direct.error().kind, Kind::notPlainFile) << name;
    }
    const auto missing = BoundedFile::read(path("missing"), 100);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              (BoundedFile::Error{Kind::system, FileError{ENOENT, path("missing")}}));

    // A file the user picked may be a link, but never a FIFO.
    EXPECT_EQ(BoundedFile::read(path("link.bin"), 100, BoundedFile::Links::follow),
              QByteArray(10, 'x'));
    EXPECT_FALSE(BoundedFile::read(path("fifo"), 100, BoundedFile::Links::follow));
}

TEST_F(BoundedFileTest, FolderEntriesAreReadInsideTheFolderOnly) {
    // The folder itself may be reached through a link.
    ASSERT_TRUE(QFile::link(dir.path(), path("via-link")));
    auto folder = BoundedFile::Folder::open(path("via-link"));
    ASSERT_TRUE(folder);
    // Entry names are resolved against the opened folder, so the link on the way to it does no
    // harm, while a link inside it is still refused below.
    EXPECT_EQ(folder->read("ten.bin", 10), QByteArray(10, 'x'));
    for (const char* name : {"link.bin", "folder", "fifo"})
        EXPECT_EQ(folder->read(name, 100).error().kind, Kind::notPlainFile) << name;
    EXPECT_EQ(folder->read("ten.bin", 9).error().kind, Kind::tooLarge);
    EXPECT_EQ(folder->read("missing", 9).error().file.code, ENOENT);
    // The explicit length 9 keeps the NUL and the x after it; without it the name would end at the
    // NUL and match the existing ten.bin.
    for (const QString& name :
         {QString("../ten.bin"), QString(".."), QString::fromLatin1("ten.bin\0x", 9)})
        EXPECT_FALSE(folder->read(name, 100)) << name.toStdString();
}

} // namespace
