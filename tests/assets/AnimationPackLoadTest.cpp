/*
 * Exercises both ways into a pack: load, which reads a manifest and its frames from a folder, and
 * decode, which takes the same data already in memory. The fixture writes a valid folder before
 * each test, and the tests then damage one part of it and compare the exact error. Failures from
 * load are a variant of file, JSON and pack errors, while decode reports pack errors alone. Size
 * limits are tested at the last accepted byte and at the first refused one.
 */
#include "PackFixture.h"
#include "assets/pack/AnimationPack.h"
#include "core/animation/AnimationTimeline.h"
#include "localization/L10n.h"

#include <QColorSpace>
#include <QFile>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace PackFixture;

// Builds the expected error through the same L10n lookup as the user-facing text, so the
// comparisons do not depend on the wording that a key resolves to.
PackError invalid(const char* key) {
    return PackError::invalid(L10n::text(key));
}

// These are lookup keys for L10n::text, not just messages. In order they say: each frame must be a
// PNG within 512 × 512 and 2 MB; pack files cannot be links or directories; the file exceeds its
// size limit.
const char* const frameRule = "每帧必须是 512 × 512 以内、2 MB 以内的 PNG";
const char* const linkRule = "素材文件不能是链接或目录";
const char* const sizeRule = "文件超出大小限制";

// Entry 6, sleep 4 over two frames, pet 2, no click, no leave; "blank.png" is fully transparent.
class PackLoadTest : public testing::Test {
protected:
    void SetUp() override {
        // sleep-a.png serves both sleep and pet, and walk.png fills five entry slots, so the frame
        // counts per clip differ from the five distinct files that the pack stores.
        folder.writeManifest(manifest({
            {"entry", {"blank.png", "walk.png", "walk.png", "walk.png", "walk.png", "walk.png"}},
            {"sleep", {"sleep-a.png", "sleep-b.png", "sleep-a.png", "sleep-b.png"}},
            {"pet", {"sleep-a.png", "purr.png"}},
        }));
        folder.write("blank.png", png(size, QRect(0, 0, 40, 20), 24));
        folder.write("walk.png", png(size, QRect(0, 0, 10, 10)));
        folder.write("sleep-a.png", png(size, QRect(50, 40, 20, 10)));
        // Sits 2 pixels right of and 2 above sleep-a.png, so the sleep bounds must be a union: x
        // from 50 to 70 and y from 38 to 50, which is QRect(50, 38, 20, 12).
        folder.write("sleep-b.png", png(size, QRect(52, 38, 10, 5), 25));
        // Together with sleep-a.png this spans x from 50 to 75 and y from 40 to 65, hence the 25
        // by 25 bounds expected for pet.
        folder.write("purr.png", png(size, QRect(70, 60, 5, 5)));
        // A file the manifest does not name must not stop the load or show up among the frames.
        folder.write("unlisted.txt", "ignored");
    }

    std::expected<AnimationPack, PackLoadError> load() const {
        return AnimationPack::load(folder.path());
    }
    // Loads the folder in its present state, so call it after each change on disk. The ASSERT
    // leaves this helper only; the calling test carries on with its next step.
    void expectRefused(const PackLoadError& expected, const char* label) const {
        const auto pack = load();
        ASSERT_FALSE(pack) << label;
        EXPECT_EQ(pack.error(), expected) << label << ": " << describe(pack.error()).toStdString();
    }

    const QSize size{120, 80};
    Folder folder;
};

TEST_F(PackLoadTest, LoadsFramesCountsBoundsAndDurations) {
    const auto pack = load();
    ASSERT_TRUE(pack) << describe(pack.error()).toStdString();
    EXPECT_EQ(pack->frames().keys(),
              (QStringList{"blank.png", "purr.png", "sleep-a.png", "sleep-b.png", "walk.png"}));
    EXPECT_EQ(pack->archive().frames.keys(), pack->frames().keys());
    EXPECT_EQ(pack->counts(), (AnimationFrameCounts{{AnimationClip::entry, 6},
                                                    {AnimationClip::sleep, 4},
                                                    {AnimationClip::pet, 2},
                                                    {AnimationClip::click, 0},
                                                    {AnimationClip::leave, 0}}));
    // Six entry frames in half a second means 12 frames a second. The missing leave clip lasts 0.
    EXPECT_DOUBLE_EQ(pack->entryDuration(), 0.5);
    EXPECT_EQ(pack->leaveDuration(), 0);
    EXPECT_EQ(pack->canvasSize(), QSizeF(120, 80));

    // Alpha 24 is invisible and 25 visible; a frame shared by two clips counts for both.
    EXPECT_EQ(pack->clipBounds(),
              (std::map<AnimationClip, QRect>{{AnimationClip::entry, QRect(0, 0, 10, 10)},
                                              {AnimationClip::sleep, QRect(50, 38, 20, 12)},
                                              {AnimationClip::pet, QRect(50, 40, 25, 25)}}));

    // A clip the pack lacks plays from sleep; an index past the end holds the last frame.
    const auto& frames = pack->frames();
    // Addresses are compared, so frame must return a reference into the stored map, not a copy.
    // Click is missing, so index 1 resolves to the second sleep entry, sleep-b.png.
    EXPECT_EQ(&pack->frame({AnimationClip::click, 1}), &frames.find("sleep-b.png").value());
    EXPECT_EQ(&pack->frame({AnimationClip::entry, 99}), &frames.find("walk.png").value());
    // A negative index is held at the first frame of the clip.
    EXPECT_EQ(&pack->frame({AnimationClip::pet, -1}), &frames.find("sleep-a.png").value());

    const AnimationFrame& frame = frames.find("purr.png").value();
    EXPECT_EQ(frame.size, size);
    EXPECT_EQ(frame.decodedImage().size(), size);
    // The mask has one entry per pixel, row by row: pixel (x, y) is at y * width + x. The top-left
    // pixel of the purr square, (70, 60), is therefore entry 60 * 120 + 70 = 7270.
    EXPECT_EQ(frame.visible.size(), size_t(120 * 80));
    EXPECT_TRUE(frame.visible[60 * 120 + 70]);
    EXPECT_FALSE(frame.visible[0]);
}

TEST_F(PackLoadTest, NormalisedFramesDecodeToThemselves) {
    const auto first = load();
    ASSERT_TRUE(first);
    // The archive of a loaded pack holds normalised frames, so decoding it again must change no
    // byte. Otherwise a pack would drift each time it was stored and read back.
    const auto again = AnimationPack::decode(first->archive());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->archive(), first->archive());
    EXPECT_EQ(again->clipBounds(), first->clipBounds());
    // Loading the same folder twice gives the same pack.
    EXPECT_EQ(load()->archive(), first->archive());

    // Nothing but pixels survives normalising: no text or colour profile of the source file.
    QImage annotated = frameImage(QSize(8, 8));
    annotated.setText("Comment", "made by someone");
    annotated.setColorSpace(QColorSpace::SRgb);
    const QByteArray source = encode(annotated);
    // Confirms that the source really carries both chunks; without this the check for their
    // absence below could pass without proving anything.
    ASSERT_TRUE(source.contains("tEXt") && source.contains("iCCP"));
    const auto normalised =
        AnimationPack::decode({manifest({{"sleep", {"a.png"}}}), {{"a.png", source}}});
    ASSERT_TRUE(normalised);
    const QByteArray bytes = normalised->archive().frames.value("a.png");
    EXPECT_FALSE(bytes.contains("tEXt") || bytes.contains("iCCP") || bytes.contains("sRGB"));
}

// The ban on links covers the files inside a pack, not the path that leads to the folder.
TEST_F(PackLoadTest, LoadsThroughALinkedFolder) {
    QTemporaryDir links;
    const QString linked = links.filePath("pack");
    ASSERT_TRUE(QFile::link(folder.path(), linked));
    EXPECT_TRUE(AnimationPack::load(linked));
}

TEST_F(PackLoadTest, RefusesLinksFoldersAndFifosAsFrames) {
    ASSERT_TRUE(QFile::remove(folder.pathOf("purr.png")));
    ASSERT_TRUE(QFile::link(folder.pathOf("walk.png"), folder.pathOf("purr.png")));
    expectRefused(invalid(linkRule), "linked frame");

    ASSERT_TRUE(QFile::remove(folder.pathOf("purr.png")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("purr.png"));
    expectRefused(invalid(linkRule), "folder as frame");

    ASSERT_TRUE(QDir(folder.path()).rmdir("purr.png"));
    // Opening a FIFO for reading normally blocks until a writer appears, so the file type has to
    // be checked without waiting on such an open, or the load would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.pathOf("purr.png")).constData(), 0600), 0);
    expectRefused(invalid(linkRule), "FIFO as frame");

    ASSERT_TRUE(QFile::remove(folder.pathOf("purr.png")));
    // An absent file is reported as a FileError with errno and path, unlike the wrong file types
    // above, which break a pack rule.
    expectRefused(FileError{ENOENT, folder.pathOf("purr.png")}, "missing frame");

    // purr.png is still missing here, yet the link error is expected, so the manifest must be
    // refused before the frames are read.
    ASSERT_TRUE(QFile::rename(folder.pathOf("animation.json"), folder.pathOf("real.json")));
    ASSERT_TRUE(QFile::link(folder.pathOf("real.json"), folder.pathOf("animation.json")));
    expectRefused(invalid(linkRule), "linked manifest");
}

TEST_F(PackLoadTest, ManifestAndFramesAreReadUpToTheirLimits) {
    QByteArray json = manifest({{"sleep", {"sleep-a.png"}}}).toJson();
    // JSON allows trailing whitespace, so padding with spaces brings the file to exactly the limit
    // without changing its content.
    json.append(QByteArray(AnimationPack::manifestByteLimit - json.size(), ' '));
    folder.write("animation.json", json);
    EXPECT_TRUE(load());
    folder.write("animation.json", json + ' ');
    expectRefused(invalid(sizeRule), "manifest one byte over");

    folder.writeManifest(manifest({{"sleep", {"sleep-a.png", "big.png"}}}));
    folder.write("big.png", paddedPng(AnimationPack::frameByteLimit, size));
    EXPECT_TRUE(load());
    folder.write("big.png", paddedPng(AnimationPack::frameByteLimit + 1, size));
    expectRefused(invalid(sizeRule), "frame one byte over");

    folder.write("animation.json", "{\"version\": 1");
    EXPECT_TRUE(std::holds_alternative<JsonError>(load().error()));
}

TEST_F(PackLoadTest, AllFramesTogetherAreReadUpToTheirLimit) {
    // Ten frames of 2 MB minus one small frame's share make exactly 20 MB; one more byte fails.
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("big-%1.png").arg(i));
    folder.writeManifest(manifest({{"sleep", names + QStringList{"small.png"}}}));
    const qsizetype small = 200;
    // Only big-0.png gives up 200 bytes, which small.png fills again. Every file stays within the
    // limit for one frame, so the extra byte below can break nothing but the total.
    for (int i = 0; i < 10; ++i)
        folder.write(names[i], paddedPng(AnimationPack::frameByteLimit - (i == 0 ? small : 0)));
    folder.write("small.png", paddedPng(small));
    EXPECT_TRUE(load());
    folder.write("small.png", paddedPng(small + 1));
    expectRefused(invalid("所有帧合计不能超过 20 MB"), "frames one byte over together");
}

// One row of the decode table: an archive that breaks a rule and the exact error it must give.
struct ArchiveCase {
    const char* label;
    QMap<QString, QStringList> clips;
    QMap<QString, QByteArray> frames;
    PackError expected;
};

TEST(AnimationPackDecode, RefusesArchivesThatBreakAFrameRule) {
    const QByteArray good = png(QSize(40, 30));
    QByteArray truncated = good;
    truncated.chop(20); // the header survives, the pixels do not
    // The same excess byte gives the size error from load, which limits the file as it reads, but
    // the frame rule from decode, which gets the bytes directly.
    const QByteArray oneByteOver = paddedPng(AnimationPack::frameByteLimit + 1);
    // The 300 × 200 and 200 × 300 frames have equal pixel counts, so width and height must each be
    // compared. The JPEG row shows that the format is judged by content, not by file name.
    const std::vector<ArchiveCase> table = {
        {"JPEG named .png",
         {{"sleep", {"a.png"}}},
         {{"a.png", encode(frameImage(QSize(40, 30)), "jpeg")}},
         invalid(frameRule)},
        {"513 pixels wide",
         {{"sleep", {"a.png"}}},
         {{"a.png", png(QSize(513, 4))}},
         invalid(frameRule)},
        {"frame one byte over",
         {{"sleep", {"a.png"}}},
         {{"a.png", oneByteOver}},
         invalid(frameRule)},
        {"undecodable pixels",
         {{"sleep", {"a.png"}}},
         {{"a.png", truncated}},
         PackError::invalid(L10n::text("无法解码帧 {0}").replace("{0}", "a.png"))},
        {"different canvas sizes",
         {{"sleep", {"a.png", "b.png"}}},
         {{"a.png", png(QSize(300, 200))}, {"b.png", png(QSize(200, 300))}},
         invalid("所有帧画布尺寸必须相同")},
        {"extra file",
         {{"sleep", {"a.png"}}},
         {{"a.png", good}, {"b.png", good}},
         invalid("帧列表与文件不一致")},
        {"missing file",
         {{"sleep", {"a.png", "b.png"}}},
         {{"a.png", good}},
         invalid("帧列表与文件不一致")},
        {"invisible sleep frame",
         {{"sleep", {"a.png", "faint.png"}}},
         {{"a.png", good}, {"faint.png", png(QSize(40, 30), std::nullopt, 24)}},
         invalid("睡眠循环不能包含完全透明的帧")},
    };
    for (const ArchiveCase& row : table) {
        const auto pack = AnimationPack::decode({manifest(row.clips), row.frames});
        ASSERT_FALSE(pack) << row.label;
        EXPECT_EQ(pack.error(), row.expected)
            << row.label << ": " << pack.error().reason.toStdString();
    }

    // More than 20 MB of archive data is refused before anything is decoded.
    QMap<QString, QByteArray> heavy;
    QStringList names;
    // Eleven frames of 2 MB make 22 MB, though each one alone is within its limit. The bytes are
    // not PNG data, so any earlier look at a frame would give a different error than the total.
    for (int i = 0; i < 11; ++i) {
        names.append(QStringLiteral("f%1.png").arg(i));
        heavy.insert(names.last(), QByteArray(AnimationPack::frameByteLimit, 'x'));
    }
    EXPECT_EQ(AnimationPack::decode({manifest({{"sleep", names}}), heavy}).error(),
              invalid("素材数据超过 20 MB"));
}

// A clip whose frames are all invisible is allowed outside sleep, but it gets no entry in
// clipBounds, so callers cannot assume one for each clip present.
TEST(AnimationPackDecode, AcceptsTinyFramesAndInvisibleFramesOutsideSleep) {
    const auto pack = AnimationPack::decode(
        {manifest({{"entry", {"faint.png"}}, {"sleep", {"dot.png"}}}),
         {{"dot.png", png(QSize(1, 1))}, {"faint.png", png(QSize(1, 1), std::nullopt, 24)}}});
    ASSERT_TRUE(pack) << pack.error().reason.toStdString();
    EXPECT_FALSE(pack->clipBounds().contains(AnimationClip::entry));
    EXPECT_EQ(pack->clipBounds().at(AnimationClip::sleep), QRect(0, 0, 1, 1));
}

} // namespace
