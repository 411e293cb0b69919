// What a window's animal preview costs while it is shown: it repaints only where its picture
// changed, and the pack's decoded frames live only while some view shows them.

#include "OverlayTestSupport.h"
#include "overlay/AnimalArtwork.h"
#include "overlay/FramePictures.h"
#include "overlay/MotionEnvironment.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QScreen>

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace ModelTest;

// The regions of the paint events a widget receives.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }

    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

bool covers(const QRegion& region, const QRect& rect) {
    return (QRegion(rect) - region).isEmpty();
}

TEST(AnimalArtwork, RepaintsOnlyWhereItsPictureChanged) {
    Harness h;
    ASSERT_TRUE(h.model->animationPack()) << "the default animal is a pack, still between breaks";
    const MotionEnvironment::Scope motion(false);
    AnimalArtworkFields fields;
    fields.animated = true;
    fields.closeUpAnimal = true;
    // On an opaque card, as in the windows: what the view repaints, the card repaints below it.
    QWidget card;
    card.setAutoFillBackground(true);
    card.setPalette(QPalette(QColor(240, 232, 214)));
    card.resize(284, 142);
    auto* preview = new AnimalArtwork(h.model.get(), fields, &card);
    preview->setClock(h.clock);
    preview->setGeometry(10, 10, 264, 122);
    card.show();
    PaintLog log(*preview);
    QApplication::processEvents();
    ASSERT_FALSE(log.regions.empty());
    EXPECT_TRUE(covers(log.regions.front(), preview->rect())) << "the first paint is whole";

    // The model publishes every tick and the schedule fires 30 times a second; at the same
    // instant the picture is the same.
    log.regions.clear();
    h.model->tick();
    TestWait::pause(150);
    EXPECT_TRUE(log.regions.empty()) << "nothing changed, nothing repainted";

    // The drawn cat breathes: only the parts that move are repainted.
    h.model->selectBuiltinCat(BuiltinCat::drawn);
    TestWait::pause(100);
    log.regions.clear();
    ASSERT_TRUE(TestWait::waitFor([&] {
        h.clock->advance(1.0 / 30);
        return log.regions.size() >= 3;
    })) << "the cat moved on";
    for (const QRegion& region : log.regions)
        EXPECT_FALSE(covers(region, preview->rect()));

    // What the window shows, painted in parts, is the picture of this instant painted whole.
    TestWait::pause(100);
    const QImage onScreen = card.screen()
                                ->grabWindow(card.winId())
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage whole = card.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(onScreen, whole);
}

TEST(FramePictures, AreKeptWhileAViewShowsTheAnimalAndDroppedWithTheLast) {
    Harness h;
    const auto pack = h.model->animationPack();
    ASSERT_TRUE(pack);
    const AnimationFrame& frame = pack->frame({AnimationClip::sleep, 0});

    // Nobody showing: decoded for the asking, nothing kept.
    const QImage alone = FramePictures::picture(frame);
    EXPECT_EQ(alone.size(), frame.size);
    EXPECT_EQ(FramePictures::keptCount(), 0u);

    {
        const FramePictures::Hold first;
        std::optional<FramePictures::Hold> second;
        second.emplace();
        const QImage once = FramePictures::picture(frame);
        EXPECT_EQ(FramePictures::picture(frame).cacheKey(), once.cacheKey()) << "decoded once";
        EXPECT_EQ(once, alone);
        EXPECT_EQ(FramePictures::keptCount(), 1u);
        second.reset();
        EXPECT_EQ(FramePictures::keptCount(), 1u) << "one view still shows it";
    }
    EXPECT_EQ(FramePictures::keptCount(), 0u);

    // A window's preview holds them while shown.
    const MotionEnvironment::Scope motion(false);
    AnimalArtwork preview(h.model.get());
    preview.resize(264, 122);
    preview.show();
    QApplication::processEvents();
    EXPECT_GT(FramePictures::keptCount(), 0u);
    preview.hide();
    EXPECT_EQ(FramePictures::keptCount(), 0u);
}

} // namespace
