#include "assets/photo/CutoutEngine.h"

#include "assets/SyntheticPhoto.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using SyntheticPhoto::animalOnGrass;

#ifdef DOZEL_HAVE_CUTOUT_ENGINE

namespace {

double intersectionOverUnion(const std::vector<float>& mask, int width, int height) {
    return SyntheticPhoto::intersectionOverUnion(
        width, height, [&](int x, int y) { return mask[size_t(y) * width + x] > 0.5f; });
}

bool isNoForeground(const std::expected<std::vector<float>, CutoutEngine::Failure>& result) {
    return !result &&
           result.error() == CutoutEngine::Failure(BackgroundRemovalError::noForeground());
}

QString evaluationPath(const QString& name, const char* suffix) {
    return QStringLiteral(DOZEL_SOURCE_DIR "/bench/data/cutout/%1.%2").arg(name, suffix);
}

// The subject traced by hand beside an evaluation photo, one byte per pixel (non-zero inside).
QImage tracedSubject(const QString& name, QSize size) {
    QFile file(evaluationPath(name, "json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    QPainterPath subject;
    subject.setFillRule(Qt::WindingFill);
    const auto polygons = QJsonDocument::fromJson(file.readAll()).object()["polygons"].toArray();
    for (const auto& polygon : polygons) {
        QPolygonF points;
        for (const auto& point : polygon.toArray()) {
            points << QPointF(point.toArray()[0].toDouble(), point.toArray()[1].toDouble());
        }
        subject.addPolygon(points);
        subject.closeSubpath();
    }
    QImage traced(size, QImage::Format_Grayscale8);
    traced.fill(0);
    QPainter painter(&traced);
    painter.fillPath(subject, Qt::white);
    return traced;
}

} // namespace

// The ways a cutout of a real pet photo goes wrong, each on the photos where it threatens: a
// close-up loses the face or keeps only the eyes, a whole animal keeps its head and loses its
// body, or the ground stays with the animal. Shares are of pixels: of the face's box, of the
// traced subject and of the rest of the photo.
struct PetPhotoCase {
    const char* photo; // in bench/data/cutout, with its traced subject
    QRect face;        // eyes and nose, to be kept whole; empty when not checked
    double subjectKept;
    double backgroundDropped; // 0 when the ground may stay
};

void PrintTo(const PetPhotoCase& pet, std::ostream* out) {
    *out << pet.photo;
}

class PetPhotoCutout : public testing::TestWithParam<PetPhotoCase> {};

TEST_P(PetPhotoCutout, KeepsWhatIsAnimalAndDropsWhatIsNot) {
    const PetPhotoCase& pet = GetParam();
    const QImage photo =
        QImage(evaluationPath(pet.photo, "jpg")).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(photo.isNull()) << pet.photo;
    const auto mask = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(mask.has_value()) << pet.photo;
    const QImage traced = tracedSubject(pet.photo, photo.size());
    const auto kept = [&](int x, int y) { return (*mask)[size_t(y) * photo.width() + x] > 0.5f; };
    long faceKept = 0, subject = 0, subjectKept = 0, background = 0, backgroundDropped = 0;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            faceKept += pet.face.contains(x, y) && kept(x, y);
            if (traced.constScanLine(y)[x] != 0) {
                ++subject;
                subjectKept += kept(x, y);
            } else {
                ++background;
                backgroundDropped += !kept(x, y);
            }
        }
    }
    if (!pet.face.isEmpty()) {
        EXPECT_GE(double(faceKept) / double(pet.face.width() * pet.face.height()), 0.95)
            << pet.photo << ": the face";
    }
    EXPECT_GE(double(subjectKept) / double(subject), pet.subjectKept)
        << pet.photo << ": the animal";
    if (pet.backgroundDropped > 0.0) {
        EXPECT_GE(double(backgroundDropped) / double(background), pet.backgroundDropped)
            << pet.photo << ": the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PetPhotoCutout,
    testing::Values(
        // Close-ups: the face filling the frame, its fur reaching the edges; where a towel or a
        // post reaches the frame beside it (the spaniel), or the sofa or the grass reaches one of
        // its sides (the dogs' faces), that goes. The retriever's chest in deep shade at the
        // bottom goes with the grass above its back.
        PetPhotoCase{"chelsea", QRect(115, 70, 195, 165), 0.9, 0.0},
        PetPhotoCase{"grey-tabby", QRect(100, 65, 200, 140), 0.9, 0.0},
        PetPhotoCase{"dog-face", QRect(110, 100, 190, 150), 0.9, 0.6},
        PetPhotoCase{"ginger-kitten-face", QRect(120, 200, 180, 130), 0.9, 0.0},
        PetPhotoCase{"patched-cat-face", QRect(200, 160, 100, 90), 0.9, 0.9},
        PetPhotoCase{"shepherd-head", QRect(175, 145, 85, 105), 0.9, 0.9},
        PetPhotoCase{"spaniel-face", QRect(110, 100, 150, 190), 0.9, 0.85},
        PetPhotoCase{"golden-retriever-face", QRect(130, 75, 115, 85), 0.8, 0.9},
        // Whole animals on the ground: the body kept with the head, the ground dropped.
        PetPhotoCase{"shepherd", QRect(310, 40, 30, 40), 0.9, 0.8},
        PetPhotoCase{"ginger-kitten", QRect(165, 100, 70, 50), 0.9, 0.9},
        PetPhotoCase{"golden-retriever", QRect(165, 40, 55, 55), 0.9, 0.95},
        PetPhotoCase{"patched-cat", QRect(110, 90, 50, 30), 0.9, 0.9},
        PetPhotoCase{"black-dog-woods", QRect(168, 95, 22, 20), 0.8, 0.95},
        PetPhotoCase{"black-dog-floor", QRect(170, 130, 75, 95), 0.9, 0.9},
        PetPhotoCase{"rabbit", QRect(130, 60, 90, 70), 0.9, 0.9},
        // Two dogs: both kept; seen close, the siding and most of the boards around them go, but
        // in the tall frame the engine still keeps much of the cabin with them.
        PetPhotoCase{"spaniels", QRect(98, 108, 30, 35), 0.9, 0.0},
        PetPhotoCase{"spaniels-close", QRect(55, 55, 50, 65), 0.9, 0.6}),
    [](const testing::TestParamInfo<PetPhotoCase>& tested) {
        std::string name = tested.param.photo;
        std::ranges::replace(name, '-', '_');
        return name;
    });

// The colour models start from a random clustering, and no photo may lose its animal to one
// unlucky start or to the size it arrives at: these starts once kept only the sofa dog's face,
// and only the middle of the grey tabby's face enlarged to 1024 pixels.
TEST(CutoutEngine, KeepsTheAnimalWhateverTheClusteringStart) {
    struct Tried {
        const char* photo;
        int longSide; // 0: the photo's own size
        std::uint64_t chance;
    };
    for (const Tried& tried :
         {Tried{"dog", 0, 12}, Tried{"dog", 0, 21}, Tried{"grey-tabby", 1024, 12}}) {
        QImage photo = QImage(evaluationPath(tried.photo, "jpg"))
                           .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        ASSERT_FALSE(photo.isNull()) << tried.photo;
        QImage traced = tracedSubject(tried.photo, photo.size());
        if (tried.longSide > 0) {
            const QSize size =
                photo.size().scaled(tried.longSide, tried.longSide, Qt::KeepAspectRatio);
            photo = photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            traced = traced.scaled(size);
        }
        const auto mask = CutoutEngine::foregroundMask(photo, {}, tried.chance);
        ASSERT_TRUE(mask.has_value()) << tried.photo;
        long both = 0;
        long either = 0;
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x) {
                const bool kept = (*mask)[size_t(y) * photo.width() + x] > 0.5f;
                const bool animal = traced.constScanLine(y)[x] != 0;
                both += kept && animal;
                either += kept || animal;
            }
        }
        EXPECT_GE(double(both) / double(either), 0.8)
            << tried.photo << " at " << photo.width() << " pixels, start " << tried.chance;
    }
}

TEST(CutoutEngine, RefusesWhenOnlyDetailsAwayFromTheMiddleStandOut) {
    // Grey fur with two green eyes either side of the middle and nothing else that stands out:
    // a cutout of the eyes alone would drop the animal around them.
    QImage photo(160, 120, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> grain(110, 150);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const int v = grain(random);
            const bool eye = std::hypot(x - 45, y - 60) <= 9 || std::hypot(x - 115, y - 60) <= 9;
            photo.setPixel(x, y, eye ? qRgba(90, 200, 60, 255) : qRgba(v, v - 4, v - 8, 255));
        }
    }
    EXPECT_TRUE(isNoForeground(CutoutEngine::foregroundMask(photo)));
}

TEST(CutoutEngine, FindsTheAnimalOnAContrastingGround) {
    const QImage photo = animalOnGrass(240, 180);
    const auto mask = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(mask.has_value());
    ASSERT_EQ(mask->size(), size_t(240 * 180));
    EXPECT_GE(intersectionOverUnion(*mask, 240, 180), 0.9);
    EXPECT_TRUE(std::ranges::all_of(*mask, [](float v) { return v >= 0.0f && v <= 1.0f; }));
}

TEST(CutoutEngine, WorksOnAReducedCopyOfALargePhotoAndReturnsFullSize) {
    const QImage photo = animalOnGrass(700, 500);
    const auto mask = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(mask.has_value());
    ASSERT_EQ(mask->size(), size_t(700 * 500));
    EXPECT_GE(intersectionOverUnion(*mask, 700, 500), 0.9);
}

TEST(CutoutEngine, FindsTheAnimalInAGreyPhoto) {
    const QImage photo = animalOnGrass(240, 180)
                             .convertToFormat(QImage::Format_Grayscale8)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const auto mask = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(mask.has_value());
    EXPECT_GE(intersectionOverUnion(*mask, 240, 180), 0.85);
}

// Real photos, each probed at points that must fall on the animal or on what is around it.
TEST(CutoutEngine, KeepsTheWholeAnimalOfRealPhotos) {
    struct Probe {
        int x;
        int y;
        bool animal;
        const char* what;
    };
    struct Photo {
        const char* file;
        bool alsoInGrey;
        std::vector<Probe> probes;
    };
    const Photo photos[] = {
        // A real close-up: the kitten's head touches the top of the frame, its paws rest on a
        // wooden floor that fills the bottom corners.
        {"kitten.jpg",
         true,
         {{200, 4, true, "the top of the head"},
          {200, 150, true, "the nose"},
          {165, 370, true, "a front paw"},
          {20, 390, false, "the floor"},
          {390, 150, false, "the wall"}}},
        // A baboon's face seen so close that its fur reaches every side of the frame: the fur is
        // as sharp as the face, so it is the rest of the animal rather than a ground to cut away.
        {"baboon.jpg",
         false,
         {{200, 250, true, "the nose"},
          {130, 48, true, "an eye"},
          {200, 6, true, "the fur at the top of the frame"},
          {8, 120, true, "the fur at the left of the frame"},
          {200, 394, true, "the beard at the bottom of the frame"}}},
        // A dog lying on a sofa fills most of the photo; its pink tongue is the part that stands
        // out most, but the subject is the whole dog.
        {"dog.jpg",
         false,
         {{175, 210, true, "the tongue"},
          {180, 90, true, "the forehead"},
          {200, 320, true, "the chest"},
          {40, 250, true, "the body lying to the left"},
          {385, 200, false, "the sofa"},
          {30, 30, false, "the seat behind"}}},
    };
    for (const Photo& photo : photos) {
        const QImage colour(QStringLiteral(DOZEL_SOURCE_DIR "/bench/data/cutout/") +
                            QLatin1String(photo.file));
        ASSERT_FALSE(colour.isNull()) << photo.file;
        std::vector<QImage> versions{colour};
        if (photo.alsoInGrey)
            versions.push_back(colour.convertToFormat(QImage::Format_Grayscale8));
        for (const QImage& version : versions) {
            SCOPED_TRACE(std::string(photo.file) + (version.isGrayscale() ? " in grey" : ""));
            const auto mask =
                CutoutEngine::foregroundMask(version.convertToFormat(QImage::Format_RGBA8888));
            ASSERT_TRUE(mask.has_value());
            for (const Probe& probe : photo.probes) {
                const float alpha = (*mask)[size_t(probe.y) * version.width() + probe.x];
                if (probe.animal)
                    EXPECT_GT(alpha, 0.5f) << probe.what;
                else
                    EXPECT_LT(alpha, 0.5f) << probe.what;
            }
        }
    }
}

TEST(CutoutEngine, SameInputGivesTheSameMask) {
    const QImage photo = animalOnGrass(160, 120);
    const auto first = CutoutEngine::foregroundMask(photo);
    const auto second = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

TEST(CutoutEngine, PlainOrEvenlyTexturedImagesHaveNoSubject) {
    QImage plain(120, 90, QImage::Format_RGBA8888_Premultiplied);
    plain.fill(QColor(180, 170, 160));
    EXPECT_TRUE(isNoForeground(CutoutEngine::foregroundMask(plain)));

    QImage textured(120, 90, QImage::Format_RGBA8888_Premultiplied);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> grain(90, 170);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            const int v = grain(random);
            textured.setPixel(x, y, qRgba(v, v, v, 255));
        }
    }
    EXPECT_TRUE(isNoForeground(CutoutEngine::foregroundMask(textured)));

    QImage tiny(3, 3, QImage::Format_RGBA8888_Premultiplied);
    tiny.fill(Qt::white);
    tiny.setPixel(1, 1, qRgba(0, 0, 0, 255));
    EXPECT_TRUE(isNoForeground(CutoutEngine::foregroundMask(tiny)));
}

TEST(CutoutEngine, TransparentPartsCountAsBackgroundWithoutTeachingItBlack) {
    // A black disc on a white ground whose left third is already transparent (and black under
    // premultiplied alpha): the disc must survive.
    QImage photo(150, 100, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 150; ++x) {
            const double dx = x - 95, dy = y - 50;
            const bool disc = dx * dx + dy * dy <= 25 * 25;
            photo.setPixel(x, y,
                           x < 50 ? qRgba(0, 0, 0, 0)
                           : disc ? qRgba(20 + (x % 3), 20, 20, 255)
                                  : qRgba(235, 235 - (y % 4), 230, 255));
        }
    }
    const auto mask = CutoutEngine::foregroundMask(photo);
    ASSERT_TRUE(mask.has_value());
    EXPECT_GT((*mask)[50 * 150 + 95], 0.9f);  // the disc's centre
    EXPECT_LT((*mask)[50 * 150 + 135], 0.1f); // the white ground
}

TEST(CutoutEngine, StopsWhenAsked) {
    std::stop_source stop;
    stop.request_stop();
    const auto mask = CutoutEngine::foregroundMask(animalOnGrass(160, 120), stop.get_token());
    ASSERT_FALSE(mask.has_value());
    EXPECT_TRUE(std::holds_alternative<CutoutCancelled>(mask.error()));
}

#else

TEST(CutoutEngine, ABuildWithoutTheEngineRefusesAtOnce) {
    EXPECT_FALSE(CutoutEngine::isAvailable());
    const auto mask = CutoutEngine::foregroundMask(animalOnGrass(16, 16));
    ASSERT_FALSE(mask.has_value());
    EXPECT_EQ(mask.error(), CutoutEngine::Failure(BackgroundRemovalError::unsupportedSystem()));
}

#endif
