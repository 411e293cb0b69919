/*
 * Checks how a face, weight and language become a QFont, and that Qt then opens the intended file.
 * The font's own family name does not prove that, since Qt silently substitutes a font it cannot
 * match, so resolvedFace asks the raw font for its PostScript name. Some tests use the registry
 * shared by the whole process, through DozelType::fontRegistration(); those on folders and missing
 * faces build their own FontRegistry or work on temporary folders, filled from the source tree's
 * fonts.
 */
#include "style/type/DozelType.h"

#include "style/type/TextStyle.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

const QString sourceFonts = QStringLiteral(DOZEL_SOURCE_DIR "/resources/fonts");

// The PostScript name of the file Qt actually picked for a font.
QString resolvedFace(const QFont& font) {
    return postScriptName(QRawFont::fromFont(font));
}

// A failed ASSERT returns from the function it stands in, which must therefore be void: the test
// is marked as failed, but the caller goes on. QFile::copy does not overwrite, so a target that
// exists already is a failure too.
void copyFont(const QString& from, const QString& to) {
    ASSERT_TRUE(QFile::copy(QDir(sourceFonts).filePath(from), to)) << to.toStdString();
}

} // namespace

TEST(DozelType, FaceTableByWeight) {
    using W = FontWeight;
    struct Row {
        W weight;
        const char* display;
        const char* mono;
    };
    // Nine weights share three display files and two mono files. Medium still takes Regular and
    // semibold steps up to Bold; at heavy only display has a further file, so mono stays at Bold.
    const Row rows[] = {
        {W::ultraLight, "MPLUS1p-Regular", "NotoSansMono-Regular"},
        {W::thin, "MPLUS1p-Regular", "NotoSansMono-Regular"},
        {W::light, "MPLUS1p-Regular", "NotoSansMono-Regular"},
        {W::regular, "MPLUS1p-Regular", "NotoSansMono-Regular"},
        {W::medium, "MPLUS1p-Regular", "NotoSansMono-Regular"},
        {W::semibold, "MPLUS1p-Bold", "NotoSansMono-Bold"},
        {W::bold, "MPLUS1p-Bold", "NotoSansMono-Bold"},
        {W::heavy, "MPLUS1p-ExtraBold", "NotoSansMono-Bold"},
        {W::black, "MPLUS1p-ExtraBold", "NotoSansMono-Bold"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DozelType::faceName(DozelFace::display, row.weight), row.display);
        EXPECT_EQ(DozelType::faceName(DozelFace::mono, row.weight), row.mono);
        // And Qt's font matching really opens that file, at the size asked for in pixels.
        for (const DozelFace face : {DozelFace::display, DozelFace::mono}) {
            const QFont font = DozelType::font(13, row.weight, false, face, AppLanguage::english);
            // faceName has just been checked against the table, so a difference here lies in the
            // matching by Qt, not in the name.
            EXPECT_EQ(resolvedFace(font), DozelType::faceName(face, row.weight));
            EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
        }
    }
}

TEST(DozelType, RegistersTheFiveFacesOnceFromAnyThread) {
    // One slot for each thread, made beforehand: each thread writes its own element only, so no
    // lock is needed as long as the vector does not grow while they run.
    std::vector<const FontRegistry*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &DozelType::fontRegistration(); });
    // Joining comes before the slots are read: it makes the threads' writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    const FontRegistry& registry = DozelType::fontRegistration();
    // The same address from all eight threads means that they share one registry.
    for (const FontRegistry* each : seen)
        EXPECT_EQ(each, &registry);
    // Five files: the three display and two mono faces of the weight table.
    EXPECT_EQ(registry.registeredFiles().size(), 5);
    // A face is recorded as family and weight because the files differ in how they are named:
    // ExtraBold is a family of its own, while the mono Bold shares its family with Regular and is
    // told apart by 700.
    EXPECT_EQ(registry.face("MPLUS1p-ExtraBold"), (RegisteredFace{"M PLUS 1p ExtraBold", 800}));
    EXPECT_EQ(registry.face("NotoSansMono-Bold"), (RegisteredFace{"Noto Sans Mono", 700}));
    EXPECT_EQ(DozelType::fontDirectory(), QDir::cleanPath(sourceFonts));
}

TEST(DozelType, RegistersTrueTypeFilesOnlyWhateverTheirLetterCase) {
    // Registered fonts keep pointing at their files: the copies stay until the process ends.
    static QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    copyFont("NotoSansMono-Regular.ttf", folder.filePath("Shouting.TTF"));
    // The leading dot makes this a hidden file, which a QDir listing leaves out unless it is asked
    // for.
    copyFont("NotoSansMono-Bold.ttf", folder.filePath(".hidden.ttf"));
    // TrueType bytes behind other extensions: registering them would succeed, so only the
    // extension keeps them out.
    copyFont("NotoSansMono-Regular.ttf", folder.filePath("open.otf"));
    copyFont("NotoSansMono-Regular.ttf", folder.filePath("collection.ttc"));
    FontRegistry registry;
    registry.registerFolder(folder.path());
    // Lists compare in order, so this also fixes the sequence: .hidden.ttf before Shouting.TTF.
    EXPECT_EQ(registry.registeredFiles(),
              (QStringList{folder.filePath(".hidden.ttf"), folder.filePath("Shouting.TTF")}));

    FontRegistry missing;
    // A folder that does not exist leaves the registry empty and is no error.
    missing.registerFolder(folder.filePath("nowhere"));
    EXPECT_TRUE(missing.registeredFiles().isEmpty());
}

TEST(DozelType, FolderChoiceFallsBackToTheSourceTree) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString installed = root.filePath("share/dozel/Fonts");
    const QString source = root.filePath("resources/fonts");
    ASSERT_TRUE(QDir().mkpath(installed) && QDir().mkpath(source));
    // An installed folder without the probe file loses to the source tree's folder with it.
    copyFont("NotoSansMono-Regular.ttf", QDir(installed).filePath("NotoSansMono-Regular.ttf"));
    copyFont("MPLUS1p-Regular.ttf", QDir(source).filePath("MPLUS1p-Regular.ttf"));
    EXPECT_EQ(DozelType::chooseFontDirectory({installed, source}), source);
    // Now both folders hold the probe file, MPLUS1p-Regular.ttf, and the earlier candidate wins.
    // Before this copy the installed folder held only a mono font and was passed over.
    copyFont("MPLUS1p-Regular.ttf", QDir(installed).filePath("MPLUS1p-Regular.ttf"));
    EXPECT_EQ(DozelType::chooseFontDirectory({installed, source}), installed);
    // Neither holds it: the (missing) source-tree folder is used.
    EXPECT_EQ(DozelType::chooseFontDirectory({root.filePath("a"), root.filePath("b")}),
              root.filePath("b"));
    // The installed folder beside the executable comes first, the source tree last.
    const QStringList candidates = DozelType::fontDirectoryCandidates();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_TRUE(candidates.first().endsWith("/share/dozel/Fonts"));
    EXPECT_EQ(candidates.last(), QDir::cleanPath(sourceFonts));
}

TEST(DozelType, MissingFacesGiveSystemFontsOfTheMappedWeight) {
    // An empty registry handed in plays the part of missing fonts without disturbing the shared
    // one, whose faces are used again at the end of this test.
    const FontRegistry none;
    const QFont heavy = DozelType::font(none, 20, FontWeight::heavy, false, DozelFace::display,
                                        AppLanguage::english);
    EXPECT_EQ(heavy.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(heavy.weight(), QFont::ExtraBold);
    EXPECT_EQ(QFontInfo(heavy).pixelSize(), 20);
    const QFont digits =
        DozelType::font(none, 13, FontWeight::medium, true, DozelFace::mono, AppLanguage::english);
    EXPECT_EQ(digits.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    // With no file of its own to pick, medium stays Medium; with the faces present it would share
    // the Regular file.
    EXPECT_EQ(digits.weight(), QFont::Medium);
    // With the faces present the digits flag is not applied to them.
    EXPECT_EQ(resolvedFace(DozelType::font(13, FontWeight::regular, true, DozelFace::mono)),
              "NotoSansMono-Regular");
}

TEST(DozelType, ChineseCascadeByLanguageAndWeight) {
    EXPECT_EQ(DozelType::chineseCascadeFamily(AppLanguage::simplifiedChinese), "Noto Sans CJK SC");
    EXPECT_EQ(DozelType::chineseCascadeFamily(AppLanguage::traditionalChinese), "Noto Sans CJK TC");
    for (const AppLanguage language : allAppLanguages) {
        const QFont font =
            DozelType::font(13, FontWeight::medium, false, DozelFace::display, language);
        const QStringList families = font.families();
        // Stops the test here, since at(1) below needs a second entry.
        ASSERT_GE(families.size(), 2);
        EXPECT_EQ(families.first(), "M PLUS 1p");
        const auto chinese = DozelType::chineseCascadeFamily(language);
        // Qt tries families in order, so the Chinese one must come straight after the display face
        // to supply the characters that face lacks. For the other languages chineseCascadeFamily
        // returns no value, yet the list still holds at least two families.
        if (language == AppLanguage::simplifiedChinese ||
            language == AppLanguage::traditionalChinese)
            EXPECT_EQ(families.at(1), chinese);
        else
            EXPECT_FALSE(chinese.has_value()) << toRaw(language).toStdString();
        // No language leaves a missing glyph to a serif.
        EXPECT_FALSE(families.join(',').contains("Serif")) << toRaw(language).toStdString();
    }

    using W = FontWeight;
    // These steps fall elsewhere than in the face table: semibold is Medium here but a Bold file
    // there, and bold is Semibold.
    const std::pair<W, const char*> weights[] = {
        {W::ultraLight, "Regular"}, {W::thin, "Regular"},   {W::light, "Regular"},
        {W::regular, "Regular"},    {W::medium, "Medium"},  {W::semibold, "Medium"},
        {W::bold, "Semibold"},      {W::heavy, "Semibold"}, {W::black, "Semibold"},
    };
    for (const auto& [weight, name] : weights)
        EXPECT_EQ(DozelType::chineseWeightName(weight), name);
}

TEST(DozelType, TrackingByFace) {
    // Mono is spaced by 0.06 of the size, 11 × 0.06 = 0.66, and display by -0.02, 30 × -0.02 =
    // -0.6. The flag matters to mono only: without it the spacing is 0, while display keeps -0.02
    // either way.
    EXPECT_DOUBLE_EQ(dozelTracking(DozelFace::mono, true, 11), 0.66);
    EXPECT_DOUBLE_EQ(dozelTracking(DozelFace::display, false, 30), -0.6);
    // QFont keeps letter spacing in 1/64 pixel steps.
    constexpr double step = 1.0 / 64;
    // 0.66 × 64 is 42.24, kept as 42/64 = 0.65625, which lies within one step.
    EXPECT_NEAR(dozelLabel(11, FontWeight::bold).letterSpacing(), 0.66, step);
    EXPECT_NEAR(dozelDisplay(30, FontWeight::heavy).letterSpacing(), -0.6, step);
    EXPECT_DOUBLE_EQ(dozelType(13, FontWeight::regular).letterSpacing(), 0);
    // Absolute spacing counts in pixels; as a percentage, 0.66 would squeeze the letters together.
    EXPECT_EQ(dozelLabel(11, FontWeight::bold).letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(dozelTracking(DozelFace::display, true, 10), -0.2);
    EXPECT_DOUBLE_EQ(dozelTracking(DozelFace::mono, false, 10), 0);

    // Called without arguments, it gives the regular mono face at 13 pixels with no extra spacing.
    const QFont face = dozelTypeFace();
    EXPECT_EQ(resolvedFace(face), "NotoSansMono-Regular");
    EXPECT_EQ(QFontInfo(face).pixelSize(), 13);
    EXPECT_DOUBLE_EQ(face.letterSpacing(), 0);
}
