/*
 * Runs one cutout from the command line, from an image file to a new PNG. run() stops at the first
 * failure: paths() checks the arguments, the photo is read, BackgroundRemoval::remove() cuts it
 * out and publish() puts the PNG under the output name. Each step's own error type is flattened
 * there into a Failure holding ready text. Existing files are guarded twice, by the comparison in
 * paths() before any work and by the link in publish(), which fails if the name has been taken
 * meanwhile.
 */
#include "assets/photo/CutoutCommand.h"

#include "assets/io/SyncedTemporaryFile.h"
#include "assets/photo/AnimalPhoto.h"
#include "assets/photo/BackgroundRemoval.h"
#include "localization/L10n.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace CutoutCommand {

namespace {

QString absolute(const QString& path) {
    // Joined, not cleaned: ".." after a link means the link's parent, which only the file
    // system knows.
    return QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
}

// realpath() needs every part of the path to exist, so nullopt is the ordinary answer for an
// output not yet written, as well as for a folder that may not be searched.
std::optional<QString> realPath(const QString& path) {
    char resolved[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), resolved) == nullptr) {
        return std::nullopt;
    }
    return QFile::decodeName(resolved);
}

// The path with every link resolved; for a file that does not exist yet, its folder resolved
// and its name appended.
std::optional<QString> resolved(const QString& path) {
    if (auto whole = realPath(path)) {
        return whole;
    }
    // With /tmp/link pointing to /data, a new /tmp/link/cat.png becomes /data/cat.png. If the
    // folder is missing too, there is no answer.
    const QFileInfo info(path);
    if (auto folder = realPath(info.path())) {
        return *folder + u'/' + info.fileName();
    }
    return std::nullopt;
}

bool sameFile(const QString& first, const QString& second) {
    const auto a = resolved(first);
    const auto b = resolved(second);
    // Both must have resolved: two empty optionals compare equal but say nothing about the files.
    if (a && b && *a == *b) {
        return true;
    }
    struct stat one {};
    struct stat other {};
    // Hard links differ in path but share an inode, and inode numbers are unique only within one
    // device, so both are compared. If either stat() fails, as for a new output, the files count
    // as different.
    return ::stat(QFile::encodeName(first).constData(), &one) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

std::expected<std::optional<Paths>, DozelError> paths(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0) {
        return std::optional<Paths>{};
    }
    // The size is tested first, so the indexing after it stays in range: with the option at index
    // 1 there must be at least four arguments.
    if (at + 2 >= arguments.size() || arguments[at + 1].startsWith(u"--") ||
        arguments[at + 2].startsWith(u"--")) {
        return std::unexpected(
            DozelError{errorDomain, usageCode,
                       L10n::text("用法：Dozel --remove-background 输入图片 新输出.png")});
    }
    Paths found{absolute(arguments[at + 1]), absolute(arguments[at + 2])};
    if (sameFile(found.input, found.output)) {
        return std::unexpected(
            DozelError{errorDomain, sameFileCode, L10n::text("输出不能覆盖原图。")});
    }
    return found;
}

std::expected<void, PublishFailure> publish(const QByteArray& png, const QString& output) {
    // Written beside the output because a hard link cannot cross file systems.
    auto temporary =
        SyncedTemporaryFile::write(output, QStringLiteral(".dozel-cutout-"), png, 0644);
    if (!temporary) {
        return std::unexpected(temporary.error());
    }
    // Zero means linked; any other value becomes the error's code, while the text is the same for
    // every cause.
    if (const int error = temporary->linkAs(output)) {
        return std::unexpected(
            DozelError{posixDomain, error, L10n::text("输出已存在或无法创建；未覆盖已有文件。")});
    }
    return {};
}

QString Failure::standardErrorText() const {
    QString text = L10n::text("抠图失败：{0}").replace(QStringLiteral("{0}"), description) + u'\n';
    if (engineDetail) {
        text += L10n::text("引擎详情：{0}").replace(QStringLiteral("{0}"), *engineDetail) + u'\n';
    }
    return text;
}

std::expected<QString, Failure> run(const QStringList& arguments) {
    const auto found = paths(arguments);
    if (!found) {
        return std::unexpected(Failure{found.error().message, std::nullopt});
    }
    // An absent option is no error to paths(), but this mode cannot run without its files, so it
    // gets the usage text too.
    if (!found->has_value()) {
        return std::unexpected(Failure{
            L10n::text("用法：Dozel --remove-background 输入图片 新输出.png"), std::nullopt});
    }
    const Paths& files = **found;
    const auto photo = AnimalPhoto::read(files.input);
    if (!photo) {
        return std::unexpected(Failure{describe(photo.error()), std::nullopt});
    }
    const auto cutout = BackgroundRemoval::remove(*photo);
    if (!cutout) {
        // Null for the other alternatives, such as PhotoError, which then go out without a detail.
        const auto* engine = std::get_if<BackgroundRemovalError>(&cutout.error());
        std::optional<QString> detail;
        if (engine && engine->kind == BackgroundRemovalError::Kind::engineFailure) {
            detail = engine->detail;
        }
        return std::unexpected(Failure{BackgroundRemoval::describe(cutout.error()), detail});
    }
    const auto published = publish(cutout->png, files.output);
    if (!published) {
        const QString text = std::visit(
            [](const auto& error) {
                // Chosen at compile time, because each branch uses a member that belongs to its
                // own error type.
                if constexpr (std::is_same_v<std::decay_t<decltype(error)>, FileError>) {
                    return error.description();
                } else {
                    return error.message;
                }
            },
            published.error());
        return std::unexpected(Failure{text, std::nullopt});
    }
    return L10n::text("已在本地生成抠图 PNG，原文件未更改。");
}

} // namespace CutoutCommand
