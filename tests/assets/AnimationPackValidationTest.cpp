/*
 * Checks the manifest rules that need no frame files, such as text lengths, frame rate, clip
 * names, durations and file names. A table of small changes is applied to a valid manifest, mostly
 * in pairs around a limit, and each result is compared with the reason it must report. On success
 * validate returns the distinct frame names, whose content and order have a test of their own.
 */
#include "assets/pack/AnimationPack.h"
#include "localization/L10n.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// The baseline must pass as it stands, or the refusals in the table would prove nothing. The
// version is left at its default, which must therefore be the accepted 1.
AnimationManifest validManifest() {
    AnimationManifest manifest;
    manifest.name = "Ginger";
    manifest.author = "Dozel";
    manifest.rights = "Ours to share";
    manifest.fps = 12;
    manifest.clips = {{"sleep", {"sleep-1.png", "sleep-2.png"}}};
    return manifest;
}

// Lengthens a clip without adding distinct names, so the entry count and duration limits can be
// reached without touching the limit of 32 different frames.
QStringList repeated(const QString& name, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(name);
    return list;
}

// Gives distinct names f0.png, f1.png and so on. Two calls with the same count return the same
// names, which the reuse row relies on.
QStringList numbered(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("f%1.png").arg(i));
    return list;
}

// These are L10n keys. The first covers version 1, name, author, rights, 6–30 fps and sleep frames
// under one shared reason; the second an invalid clip name or frame count; the third frame names
// that are not plain PNG file names inside the pack folder.
const char* const basics = "需要版本 1、名称、作者、授权说明、6–30 fps 和睡眠帧";
const char* const clipRule = "动作名或帧数无效";
const char* const nameRule = "帧名必须是素材包目录内的 PNG 文件名";

// One table row: a change to the valid manifest and the reason expected for it.
struct Mutation {
    const char* label;
    std::function<void(AnimationManifest&)> change;
    const char* reasonKey; // nullptr: the manifest stays valid
};

TEST(AnimationPackValidation, EachRuleHoldsAtItsBoundsAndReportsItsReason) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The letter e followed by a combining acute accent: two code points that a reader sees as one
    // character. Eighty of them must pass, so the limit counts visible characters, not
    // QString::size(), which is 160 here.
    const QString decomposedE = QStringLiteral("e\u0301");
    // A text of spaces or line breaks counts as empty, but surrounding spaces still count toward
    // the length: two spaces and 79 letters make 81 and are refused, although trimming would leave
    // 79.
    const std::vector<Mutation> table = {
        {"as given", [](auto&) {}, nullptr},
        {"version 2", [](auto& m) { m.version = 2; }, basics},
        {"version 0", [](auto& m) { m.version = 0; }, basics},
        {"name of 80 characters", [](auto& m) { m.name = QString(80, 'n'); }, nullptr},
        {"name of 81 characters", [](auto& m) { m.name = QString(81, 'n'); }, basics},
        {"name of 80 accented letters written as 160 code points",
         [&](auto& m) { m.name = decomposedE.repeated(80); }, nullptr},
        {"name of spaces", [](auto& m) { m.name = "   "; }, basics},
        {"79 letters after two spaces", [](auto& m) { m.name = "  " + QString(79, 'n'); }, basics},
        {"author of 120", [](auto& m) { m.author = QString(120, 'a'); }, nullptr},
        {"author of 121", [](auto& m) { m.author = QString(121, 'a'); }, basics},
        {"author of line breaks", [](auto& m) { m.author = "\n\t\n"; }, basics},
        {"rights of 1000", [](auto& m) { m.rights = QString(1000, 'r'); }, nullptr},
        {"rights of 1001", [](auto& m) { m.rights = QString(1001, 'r'); }, basics},
        {"fps 6", [](auto& m) { m.fps = 6; }, nullptr},
        {"fps 30", [](auto& m) { m.fps = 30; }, nullptr},
        {"fps 5.9", [](auto& m) { m.fps = 5.9; }, basics},
        {"fps 30.1", [](auto& m) { m.fps = 30.1; }, basics},
        {"fps not a number", [=](auto& m) { m.fps = nan; }, basics},
        {"fps infinite", [=](auto& m) { m.fps = inf; }, basics},
        {"only an entry clip",
         [](auto& m) {
             // Replaces the whole clip map, so the sleep clip is gone. The entry clip is valid in
             // itself, and the manifest still fails the basic rule.
             m.clips = {{"entry", {"a.png"}}};
         },
         basics},
        {"empty sleep list", [](auto& m) { m.clips["sleep"] = {}; }, basics},
        {"clip named Sleep", [](auto& m) { m.clips["Sleep"] = {"a.png"}; }, clipRule},
        {"clip named walk", [](auto& m) { m.clips["walk"] = {"a.png"}; }, clipRule},
        {"pet without entries", [](auto& m) { m.clips["pet"] = {}; }, clipRule},
        {"sleep of 121 entries", [](auto& m) { m.clips["sleep"] = repeated("a.png", 121); },
         clipRule},
        {"sleep of 120 entries at 6 fps",
         [](auto& m) {
             // At 6 fps these 120 entries last 20 seconds, so sleep is limited by its number of
             // entries and not by time.
             m.fps = 6;
             m.clips["sleep"] = repeated("a.png", 120);
         },
         nullptr},
        {"entry of 5 s at 6 fps",
         [](auto& m) {
             // 30 entries / 6 fps is exactly 5 seconds, and the limit itself is allowed.
             m.fps = 6;
             m.clips["entry"] = repeated("a.png", 30);
         },
         nullptr},
        {"entry of 31 entries at 6 fps",
         [](auto& m) {
             // 31 / 6 is about 5.17 seconds. The lowest frame rate reaches the time limit with few
             // entries, far below the 120 allowed for sleep.
             m.fps = 6;
             m.clips["entry"] = repeated("a.png", 31);
         },
         "入场最多 5 秒"},
        {"pet of 3 s at 30 fps",
         [](auto& m) {
             m.fps = 30;
             m.clips["pet"] = repeated("a.png", 90);
         },
         nullptr},
        {"pet of 91 entries at 30 fps",
         [](auto& m) {
             // 91 / 30 is about 3.03 seconds, one entry past the exact 3 seconds of the row above.
             m.fps = 30;
             m.clips["pet"] = repeated("a.png", 91);
         },
         "互动动作最多 3 秒"},
        {"click of 91 entries at 30 fps",
         [](auto& m) {
             // Click shares the limit and the message with pet, while leave has the same 3 seconds
             // but a message of its own.
             m.fps = 30;
             m.clips["click"] = repeated("a.png", 91);
         },
         "互动动作最多 3 秒"},
        {"leave of 3 s at 30 fps",
         [](auto& m) {
             m.fps = 30;
             m.clips["leave"] = repeated("a.png", 90);
         },
         nullptr},
        {"leave of 91 entries at 30 fps",
         [](auto& m) {
             m.fps = 30;
             m.clips["leave"] = repeated("a.png", 91);
         },
         "离场最多 3 秒"},
        {"upper-case extension", [](auto& m) { m.clips["sleep"] = {"a.PNG"}; }, nullptr},
        {"name with a space", [](auto& m) { m.clips["sleep"] = {"frame 01.png"}; }, nullptr},
        {"name of 120 characters", [](auto& m) { m.clips["sleep"] = {QString(116, 'x') + ".png"}; },
         nullptr},
        {"name of 121 characters", [](auto& m) { m.clips["sleep"] = {QString(117, 'x') + ".png"}; },
         nameRule},
        {"slash", [](auto& m) { m.clips["sleep"] = {"frames/a.png"}; }, nameRule},
        {"backslash", [](auto& m) { m.clips["sleep"] = {"frames\\a.png"}; }, nameRule},
        {"parent folder", [](auto& m) { m.clips["sleep"] = {"../a.png"}; }, nameRule},
        {"absolute path", [](auto& m) { m.clips["sleep"] = {"/etc/a.png"}; }, nameRule},
        {"dot-dot", [](auto& m) { m.clips["sleep"] = {".."}; }, nameRule},
        {"hidden file", [](auto& m) { m.clips["sleep"] = {".a.png"}; }, nameRule},
        {"NUL byte",
         [](auto& m) {
             // The zero character is added as a QChar because a C string would end there. The name
             // still ends in .png, so a check of the extension alone would let it through.
             m.clips["sleep"] = {QStringLiteral("a") + QChar(0) + QStringLiteral(".png")};
         },
         nameRule},
        {"space after the extension", [](auto& m) { m.clips["sleep"] = {"a.png "}; }, nameRule},
        {"just png", [](auto& m) { m.clips["sleep"] = {"png"}; }, nameRule},
        {"jpg", [](auto& m) { m.clips["sleep"] = {"a.jpg"}; }, nameRule},
        {"empty name", [](auto& m) { m.clips["sleep"] = {""}; }, nameRule},
        {"bad name in a later clip", [](auto& m) { m.clips["leave"] = {"a.gif"}; }, nameRule},
        {"32 distinct names, reused",
         [](auto& m) {
             // 64 entries but 32 distinct names: the limit counts different files over the whole
             // pack, not references to them.
             m.clips["sleep"] = numbered(32);
             m.clips["pet"] = numbered(32);
         },
         nullptr},
        {"33 distinct names across clips",
         [](auto& m) {
             // Neither clip exceeds 32 names by itself; the 33rd appears only when they are
             // counted together.
             m.clips["sleep"] = numbered(32);
             m.clips["pet"] = {"extra.png"};
         },
         "最多 32 张不同帧，可在动作中重复引用"},
    };

    for (const Mutation& mutation : table) {
        // A fresh manifest for each row keeps one change from leaking into the next.
        AnimationManifest manifest = validManifest();
        mutation.change(manifest);
        const auto result = AnimationPack::validate(manifest);
        if (!mutation.reasonKey) {
            EXPECT_TRUE(result.has_value())
                << mutation.label << ": " << result.error().reason.toStdString();
        } else if (result) {
            // There is no error to read when validation passes, so this case is reported before
            // the branch that calls error().
            ADD_FAILURE() << mutation.label << " passed";
        } else {
            EXPECT_EQ(result.error(), PackError::invalid(L10n::text(mutation.reasonKey)))
                << mutation.label;
        }
    }
}

TEST(AnimationPackValidation, GivesEachDistinctNameOnceInReadingOrder) {
    AnimationManifest manifest = validManifest();
    manifest.clips = {{"sleep", {"b.png", "a.png", "b.png"}}, {"pet", {"a.png", "B.png"}}};
    const auto names = AnimationPack::validate(manifest);
    ASSERT_TRUE(names);
    // The order follows character codes, not first appearance: B (66) comes before a (97) and b
    // (98), and names that differ only in case stay separate.
    EXPECT_EQ(*names, (QStringList{"B.png", "a.png", "b.png"}));
}

TEST(AnimationPackValidation, DescriptionCarriesTheReason) {
    // The reason is placed inside a localised sentence, so the raw text passed in must come
    // through unchanged.
    const PackError error = PackError::invalid("because");
    EXPECT_EQ(error.description(), L10n::text("动画素材包无效：{0}").replace("{0}", "because"));
}

} // namespace
