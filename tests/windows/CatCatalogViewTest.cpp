/*
 * Checks the lines of a catalog row as plain text functions, then drives whole catalog windows
 * against a local test server. A window test puts cats on disk and on the server first, opens the
 * window, waits for its refresh to end, and then clicks row buttons and reads back each row's
 * action, picture and enabled state. Refreshes and downloads finish through the event loop, so
 * their results are awaited, while the effects of a click or of a break are read at once. Store
 * and model are shared by the windows of one test.
 */
#include "CatalogWindowFixture.h"
#include "WindowTestSupport.h"
#include "assets/PackFixture.h"
#include "localization/L10n.h"
#include "style/buttons/PaperButton.h"
#include "windows/catalog/CatalogTexts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

namespace {

using Action = CatCatalogController::Action;

// An entry with just an id falls back to it for the name and to "Dozel" for the source. An unset
// size gives an empty line, unlike a size of zero, which is shown as 0.0 MB. A megabyte here is
// 1,048,576 bytes: 1,572,864 gives exactly 1.5, and 100,000 gives 0.095, rounded to 0.1.
TEST(CatalogTexts, RowLinesFollowTheEntry) {
    CatCatalogEntry entry;
    entry.id = QStringLiteral("tabby");
    EXPECT_EQ(CatalogTexts::name(entry), "tabby");
    EXPECT_EQ(CatalogTexts::source(entry), "Source: Dozel");
    EXPECT_EQ(CatalogTexts::rights(entry), "");
    EXPECT_EQ(CatalogTexts::size(entry), "");
    for (const auto& [bytes, shown] : std::vector<std::pair<qint64, const char*>>{
             {1'572'864, "Size 1.5 MB"}, {100'000, "Size 0.1 MB"}, {0, "Size 0.0 MB"}}) {
        entry.bytes = bytes;
        EXPECT_EQ(CatalogTexts::size(entry), shown) << bytes;
    }
    // With several names present, the one in the current language, here English, wins over the id.
    entry.names = CatNames{{"en", "Tabby"}, {"de", "Getigerte"}};
    entry.author = QStringLiteral("Ana");
    EXPECT_EQ(CatalogTexts::name(entry), "Tabby");
    EXPECT_EQ(CatalogTexts::source(entry), "Source: Ana");
}

// The fixture is a plain class that sets up in its constructor, so mixing in testing::Test is
// enough for TEST_F and no SetUp is needed.
class CatalogWindow : public CatalogWindowFixture, public testing::Test {};

TEST_F(CatalogWindow, TheReservedDefaultAddressShowsTheNetworkErrorLineNotAHang) {
    const auto url = CatCatalogLocation::url(QString(), QString());
    ASSERT_TRUE(url);
    // Names under .invalid are reserved and do not resolve, so the refresh ends in a lookup
    // failure without reaching a real server.
    ASSERT_TRUE(url->host().endsWith(QLatin1String(".invalid")));
    CatCatalogView& window = open(url);
    ASSERT_TRUE(refreshed());
    ASSERT_FALSE(window.errorLine()->isHidden());
    // Comparing just the first five characters of the localized line leaves the failure's own
    // wording free to vary.
    EXPECT_TRUE(window.errorLine()->text().startsWith(L10n::text("操作失败：{0}").left(5)))
        << window.errorLine()->text().toStdString();
    EXPECT_FALSE(window.emptyNote()->isHidden());
    keep(*view, QStringLiteral("catalog-unreachable-en"));
}

TEST_F(CatalogWindow, ABreakDisablesDownloadUpdateAndRemoveButNotRefresh) {
    // Version 1 on disk against version 2 in the catalog makes tabby an update; calico is not on
    // disk, so it is a download.
    install(QStringLiteral("tabby"), 1);
    serveCatalog({serveCat(QStringLiteral("tabby"), 2), serveCat(QStringLiteral("calico"), 1)});
    CatCatalogView& window = open();
    ASSERT_TRUE(refreshed());
    ASSERT_NE(window.row("tabby"), nullptr);
    EXPECT_EQ(window.row("tabby")->shownAction(), Action::update);
    EXPECT_EQ(window.row("calico")->shownAction(), Action::download);
    model->callCat();
    for (const QString& id : {QStringLiteral("tabby"), QStringLiteral("calico")}) {
        EXPECT_FALSE(window.row(id)->actionButton()->isEnabled());
        EXPECT_FALSE(window.row(id)->actionButton()->toolTip().isEmpty());
    }
    EXPECT_TRUE(window.refreshButton()->isEnabled());
}

// The error line is as tall as the failure it shows now: a one-line failure after a longer one
// leaves no blank line above the list.
TEST_F(CatalogWindow, TheErrorLineFitsEachFailureInTurn) {
    // Held by shared pointer so that copies of the client take from one queue. It holds exactly
    // two failures: a third fetch would call front() on an empty vector.
    auto failures = std::make_shared<std::vector<CatCatalogFailure>>(
        std::vector<CatCatalogFailure>{CatCatalogError::invalidEntry(QStringLiteral(
                                           "manifest content version does not match the catalog")),
                                       CatCatalogError::badResponse()});
    CatCatalogClient failing{[failures](const QUrl&, qint64) -> CatCatalogClient::Bytes {
        const CatCatalogFailure next = failures->front();
        failures->erase(failures->begin());
        return std::unexpected(next);
    }};
    // Built by hand because open() uses the live client, which would fetch from the server instead
    // of failing as scripted.
    view = std::make_unique<CatCatalogView>(
        *model, store, CatCatalogView::Source{failing, server->url("/catalog.json")});
    view->show();
    QLabel* line = view->errorLine();
    for (const int lines : {2, 1}) {
        ASSERT_TRUE(refreshed());
        // Lets the layout settle, since the label's height is compared below.
        QApplication::processEvents();
        SCOPED_TRACE(line->text().toStdString());
        // Measures the text wrapped at the label's present width; 1000 is just a height with room
        // to spare.
        const QRect text = line->fontMetrics().boundingRect(
            QRect(0, 0, line->width(), 1000), Qt::AlignLeft | Qt::TextWordWrap, line->text());
        EXPECT_EQ(text.height() / line->fontMetrics().lineSpacing(), lines);
        EXPECT_EQ(line->height(), text.height());
        // The click starts the second refresh, which takes the one-line failure. Clicking in the
        // last pass too would ask the emptied queue for more.
        if (lines == 2)
            view->refreshButton()->click();
    }
}

// A row shows the picture of the version installed now: after an update, the new one.
TEST_F(CatalogWindow, ARowsPictureFollowsAnUpdate) {
    install(QStringLiteral("tabby"), 1);
    // Made by hand, as serveCat builds its own pack and has no way to swap the frames.
    CatalogTestPack blue = CatalogTestPack::make(QStringLiteral("tabby"), 2);
    QImage frame(200, 100, QImage::Format_RGBA8888);
    frame.fill(Qt::transparent);
    // The painter is a temporary, so it has finished with the image by the end of this statement,
    // before the frame is encoded.
    QPainter(&frame).fillRect(80, 30, 40, 20, QColor(40, 90, 230));
    for (QByteArray& png : blue.frames)
        png = PackFixture::encode(frame);
    // Zipped after the frames are replaced; the checksum below is taken from these same bytes and
    // must match what is served.
    const QByteArray zip = blue.zip();
    server->serve(QStringLiteral("/cats/tabby-2.zip"), {200, zip});
    serveCatalog({QJsonObject{{"id", "tabby"},
                              {"version", 2},
                              {"zipURL", server->url("/cats/tabby-2.zip").toString()},
                              {"sha256", CatChecksum::hex(zip)}}});
    CatCatalogView& window = open();
    ASSERT_TRUE(refreshed());
    // Looks the row up afresh on each call. A missing picture gives an invalid colour whose
    // channels are 0, so the checks fail instead of reading a pixel of a null image.
    const auto centre = [&] {
        const QImage picture = window.row("tabby")->thumbnailImage();
        return picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center());
    };
    // The new picture has red 40 and blue 230, so red above 200 shows that the old version is
    // still on display before the click.
    EXPECT_GT(centre().red(), 200);
    window.row("tabby")->actionButton()->click();
    ASSERT_TRUE(waitFor([&] { return window.row("tabby")->shownAction() == Action::installed; }));
    EXPECT_GT(centre().blue(), 200);
}

// Reopening the window while an install runs gives a new controller: it sees the older one's
// install through the store and starts no change of its own until that one is done.
TEST_F(CatalogWindow, AWindowOpenedAgainMidInstallWaitsForTheOlderInstall) {
    // The stall keeps calico's install running while the second window opens.
    serveCatalog({serveCat(QStringLiteral("calico"), 1, {}, {.stall = true}),
                  serveCat(QStringLiteral("tabby"), 1)});
    // Kept outside the fixture's view, which open() resets; otherwise opening the second window
    // would destroy this one.
    auto first = std::make_unique<CatCatalogView>(
        *model, store, CatCatalogView::Source{client(), server->url("/catalog.json")});
    first->show();
    ASSERT_TRUE(waitFor([&] { return !first->controller().refreshing(); }));
    first->row("calico")->actionButton()->click();
    ASSERT_EQ(first->controller().busyID(), "calico");

    CatCatalogView& second = open();
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(second.row("calico")->shownAction(), Action::busy);
    EXPECT_FALSE(second.row("tabby")->actionButton()->isEnabled());
    // Calls the controller directly, past the disabled button, to check that the controller itself
    // refuses. Entry 1 is tabby, the second one served.
    second.controller().install(second.controller().entries()[1]);
    EXPECT_FALSE(second.controller().busyID());

    // The stalled download fails; then the new window may install.
    first.reset();
    // The store has to report no change under way before the second window's buttons can come
    // back.
    ASSERT_TRUE(waitFor([&] { return !store->changingID(); }));
    ASSERT_TRUE(waitFor([&] { return second.row("tabby")->actionButton()->isEnabled(); }));
    second.row("tabby")->actionButton()->click();
    ASSERT_TRUE(waitFor([&] { return second.row("tabby")->shownAction() == Action::installed; }));
}

// Every state the review set looks at, in four languages; kept with DOZEL_REVIEW_DIR.
class CatalogWindowReview : public CatalogWindow,
                            public testing::WithParamInterface<AppLanguage> {};

// The language is chosen before the window opens, so the first layout already uses it.
TEST_P(CatalogWindowReview, EntriesInstalledBusyAndErrorStates) {
    model->selectLanguage(GetParam());
    const QString tag = toRaw(GetParam());
    install(QStringLiteral("tabby"), 1);
    // Installed but absent from the catalog: it still gets a row, named from its pack, which makes
    // four rows from three entries.
    install(QStringLiteral("retired"), 3);
    serveCatalog(
        {serveCat(QStringLiteral("tabby"), 2,
                  {{"names", QJsonObject{{"en", "Tabby in a hat"},
                                         {"de", "Getigerte mit Hut"},
                                         {"ru", "Полосатая в шляпе"},
                                         {"ja", "帽子のトラ猫"}}},
                   {"author", "Ana Lima"},
                   {"rights", "CC BY 4.0, drawn for the catalog; long rights texts stay on one "
                              "line"},
                   {"bytes", 1'572'864}}),
         serveCat(QStringLiteral("calico"), 1, {{"bytes", 100'000}}, {.stall = true}),
         serveCat(QStringLiteral("ginger"), 1, {{"author", "Dozel"}})});
    CatCatalogView& window = open();
    ASSERT_TRUE(refreshed());
    ASSERT_EQ(window.rows().size(), 4u);
    EXPECT_EQ(window.row("tabby")->shownAction(), Action::update);
    EXPECT_EQ(window.row("retired")->nameText(), "Test cat retired");
    const auto* refresh = qobject_cast<const PaperButton*>(window.refreshButton());
    EXPECT_EQ(refresh->leadingSymbol(), DozelSymbol::arrowClockwise);
    // Translated labels differ in length, so each button is checked for cut-off text in every
    // language.
    for (const PaperButton* button : view->findChildren<PaperButton*>()) {
        EXPECT_TRUE(button->showsWholeLabel()) << button->text().toStdString();
    }
    keep(*view, QStringLiteral("catalog-entries-%1").arg(tag));

    // Ginger is installed before calico starts, because a running install disables the other rows'
    // downloads. It also provides an installed row whose Remove button can be checked during the
    // stall.
    window.row("ginger")->actionButton()->click();
    ASSERT_TRUE(waitFor([&] { return window.row("ginger")->shownAction() == Action::installed; }));
    keep(*view, QStringLiteral("catalog-installed-%1").arg(tag));

    window.row("calico")->actionButton()->click();
    ASSERT_EQ(window.row("calico")->shownAction(), Action::busy);
    EXPECT_FALSE(window.refreshButton()->isEnabled());
    EXPECT_FALSE(window.row("tabby")->actionButton()->isEnabled());
    EXPECT_TRUE(window.row("ginger")->removeButton()->isEnabled());
    keep(*view, QStringLiteral("catalog-busy-%1").arg(tag));
    // The stalled download ends in the error line; the entries stay.
    ASSERT_TRUE(waitFor([&] { return !window.controller().busyID(); }));
    // The client's three-second idle timeout ends the stalled download.
    EXPECT_FALSE(window.errorLine()->isHidden());
    EXPECT_EQ(window.rows().size(), 4u);
    keep(*view, QStringLiteral("catalog-error-%1").arg(tag));
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogWindowReview,
                         testing::Values(AppLanguage::english, AppLanguage::german,
                                         AppLanguage::russian, AppLanguage::japanese),
                         [](const testing::TestParamInfo<AppLanguage>& language) {
                             // Test names may hold only letters, digits and underscores, so
                             // hyphens in a language code are replaced.
                             return toRaw(language.param).replace('-', '_').toStdString();
                         });

} // namespace
