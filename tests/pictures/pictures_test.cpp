// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The embedded pictures: that they are what the drawing code draws, and that
// their sizes, transparency, colours and placements fit the window.
#include "ui/pictures/pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>

namespace tarvoline {
// Test names and messages show an asset by its file name.
void PrintTo(Asset asset, std::ostream* os)
{
    *os << pictures::fileName(asset).toStdString();
}
} // namespace tarvoline

namespace {

using tarvoline::Asset;
namespace pictures = tarvoline::pictures;

std::string nameOf(Asset asset)
{
    return pictures::fileName(asset).toStdString();
}

QImage loadEmbedded(Asset asset)
{
    return QImage(pictures::resourcePath(asset)).convertToFormat(QImage::Format_ARGB32);
}

QList<QImage> loadEmbeddedIcon()
{
    QImageReader reader(pictures::resourcePath(Asset::Icon), "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) {
            break;
        }
        images.append(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

// Pixels whose premultiplied channels differ by more than `slack`.
int differingPixels(const QImage& a, const QImage& b, int slack)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int count = 0;
    for (int y = 0; y < pa.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < pa.width(); ++x) {
            if (std::abs(qRed(la[x]) - qRed(lb[x])) > slack ||
                std::abs(qGreen(la[x]) - qGreen(lb[x])) > slack ||
                std::abs(qBlue(la[x]) - qBlue(lb[x])) > slack ||
                std::abs(qAlpha(la[x]) - qAlpha(lb[x])) > slack) {
                ++count;
            }
        }
    }
    return count;
}

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

bool opaque(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 255;
}
bool clear(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// The pixels of a scale picture's pan plates: the top face, or the bands of
// the front face from #EDAE52 down to #CC6601.
bool plateColoured(QRgb pixel)
{
    if (qAlpha(pixel) != 255) {
        return false;
    }
    if (distance(pixel, 0xFFD684) <= 4) {
        return true;
    }
    // On the line from #EDAE52 to #CC6601, within a few steps.
    const double t = std::clamp((0xED - qRed(pixel)) / double(0xED - 0xCC), 0.0, 1.0);
    const QRgb onLine =
        qRgb(0xED - int(std::lround(t * (0xED - 0xCC))), 0xAE - int(std::lround(t * (0xAE - 0x66))),
             0x52 - int(std::lround(t * (0x52 - 0x01))));
    return distance(pixel, onLine) <= 6;
}

// ------------------------------------------------------------------------

// The pictures embedded in the program must be what the drawing code draws
// today; if this fails, run the regenerate-pictures target and commit.
//
// Shapes are drawn from the program's own coordinates, so they must match to
// the last bit but for rounding (2 levels of 255). The bubbles' text outlines
// come from the installed Arabic font: another build of the font package can
// move glyph edges by a fraction of a pixel, which changes the anti-aliased
// edge pixels of the letters, so up to 1% of a bubble's pixels may differ.
// A real change of a picture changes far more than that.
class EmbeddedPicture : public testing::TestWithParam<Asset> {};

TEST_P(EmbeddedPicture, MatchesTheDrawingAndHasItsSize)
{
    const Asset asset = GetParam();
    const QImage embedded = loadEmbedded(asset);
    ASSERT_FALSE(embedded.isNull()) << "missing resource " << nameOf(asset);
    EXPECT_EQ(embedded.size(), pictures::pictureSize(asset));

    const QImage drawn = pictures::draw(asset);
    ASSERT_EQ(drawn.size(), pictures::pictureSize(asset));
    EXPECT_EQ(drawn.format(), QImage::Format_ARGB32);
    const bool hasText = asset == Asset::FailureBubble || asset == Asset::SuccessBubble;
    const int allowed = hasText ? drawn.width() * drawn.height() / 100 : 0;
    EXPECT_LE(differingPixels(embedded, drawn, 2), allowed) << nameOf(asset);

    // Drawn the same way every time: no clock, no unseeded randomness.
    EXPECT_EQ(differingPixels(drawn, pictures::draw(asset), 0), 0) << nameOf(asset);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmbeddedPicture,
                         testing::Values(Asset::Background, Asset::Box, Asset::Zone,
                                         Asset::ScaleLevel, Asset::ScaleLeftDown,
                                         Asset::ScaleRightDown, Asset::FailureBubble,
                                         Asset::SuccessBubble),
                         [](const testing::TestParamInfo<Asset>& info) {
                             std::string name = nameOf(info.param);
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(ResourcePath, NamesOneEmbeddedFilePerAsset)
{
    EXPECT_TRUE(pictures::resourcePath(Asset::None).isEmpty());
    EXPECT_EQ(pictures::resourcePath(Asset::Box), QStringLiteral(":/pictures/box.png"));
    pictures::initResources(); // a second registration changes nothing
    QStringList seen;
    for (const Asset asset : pictures::allAssets()) {
        const QString path = pictures::resourcePath(asset);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        EXPECT_FALSE(seen.contains(path)) << path.toStdString();
        seen.append(path);
    }
    EXPECT_EQ(seen.size(), 9);
}

TEST(Transparency, BackgroundIsOpaqueAndZoneIsEmpty)
{
    const QImage background = loadEmbedded(Asset::Background);
    const QImage zone = loadEmbedded(Asset::Zone);
    int seeThrough = 0;
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x) {
            seeThrough += opaque(background, x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(seeThrough, 0);
    int drawn = 0;
    for (int y = 0; y < zone.height(); ++y) {
        for (int x = 0; x < zone.width(); ++x) {
            drawn += clear(zone, x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(drawn, 0);
}

TEST(Background, GoldSatinWithALightFoldAndAnOliveLowerLeft)
{
    const QImage image = loadEmbedded(Asset::Background);
    // Light gold on the fold (left edge a third down to the bottom right of
    // the centre), darker olive-gold below and left of it, ochre above.
    const QRgb fold = image.pixel(200, 410);
    const QRgb olive = image.pixel(60, 620);
    const QRgb ochre = image.pixel(600, 200);
    EXPECT_LE(distance(fold, 0xF9E2AB), 40) << std::hex << fold;
    EXPECT_LE(distance(olive, 0x937532), 40) << std::hex << olive;
    EXPECT_LT(qGray(olive), qGray(ochre));
    EXPECT_LT(qGray(ochre), qGray(fold));
    // Smooth: no two neighbours in the seen part differ by a visible step.
    int steps = 0;
    for (int y = 0; y < 566; ++y) {
        for (int x = 1; x < 792; ++x) {
            steps += distance(image.pixel(x, y), image.pixel(x - 1, y)) > 8 ? 1 : 0;
        }
    }
    EXPECT_EQ(steps, 0);
}

TEST(Box, FacesOutlineAndTransparentCorners)
{
    const QImage box = loadEmbedded(Asset::Box);
    ASSERT_EQ(box.size(), QSize(148, 70));

    // Rows 0-4 and 69, and the outer columns, are empty.
    for (int x = 0; x < 148; ++x) {
        for (const int y : {0, 1, 2, 3, 4, 69}) {
            EXPECT_TRUE(clear(box, x, y)) << x << "," << y;
        }
    }
    for (int y = 0; y < 70; ++y) {
        EXPECT_TRUE(clear(box, 0, y)) << y;
        EXPECT_TRUE(clear(box, 147, y)) << y;
    }
    // The corners cut off by the oblique view: upper left and lower right.
    for (const QPoint p : {QPoint(1, 5), QPoint(15, 15), QPoint(10, 30), QPoint(2, 40),
                           QPoint(146, 68), QPoint(140, 60), QPoint(120, 66)}) {
        EXPECT_TRUE(clear(box, p.x(), p.y())) << p.x() << "," << p.y();
    }

    // Face colours at the faces' middles.
    EXPECT_EQ(box.pixel(74, 24), 0xFFADD632U);
    EXPECT_EQ(box.pixel(128, 37), 0xFF7BA400U);
    const QRgb bands[] = {0xFF876D00, 0xFF866400, 0xFF845700, 0xFF824500,
                          0xFF813300, 0xFF812000, 0xFF801000};
    const int rows[] = {46, 49, 52, 55, 58, 61, 64};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(box.pixel(55, rows[i]), bands[i]) << "band " << i;
    }
    // The blue outline, 3 to 4 pixels wide, around the box and between faces.
    for (const QPoint p :
         {QPoint(2, 50), QPoint(3, 50), QPoint(55, 66), QPoint(55, 68), QPoint(80, 6),
          QPoint(80, 7), QPoint(55, 43), QPoint(109, 55), QPoint(145, 20), QPoint(128, 24)}) {
        EXPECT_EQ(box.pixel(p), 0xFF0066FFU) << p.x() << "," << p.y();
    }
    EXPECT_NE(box.pixel(6, 50), 0xFF0066FFU);
    EXPECT_NE(box.pixel(55, 64), 0xFF0066FFU);
}

struct ScaleCase {
    Asset asset;
    int leftFirst, leftLast, rightFirst, rightLast; // plate top-face rows
    int baseTop;                                    // first row of the base's top face
    int leftBoxBottom, rightBoxBottom;              // where the lowest box of each pan ends
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    tarvoline::PrintTo(c.asset, os);
}

class ScalePicture : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScalePicture, PlatesLieOnTheirRows)
{
    const ScaleCase c = GetParam();
    const QImage image = loadEmbedded(c.asset);
    ASSERT_EQ(image.size(), QSize(639, 214));

    // Between the oblique sides of a plate, its top face spans whole rows.
    const auto checkPlate = [&](int column, int first, int last) {
        for (int y = first + 1; y < last; ++y) {
            EXPECT_EQ(image.pixel(column, y), 0xFFFFD684U) << column << "," << y;
        }
        if (first >= 2) {
            EXPECT_NE(image.pixel(column, first - 2), 0xFFFFD684U) << column;
        }
        EXPECT_NE(image.pixel(column, last + 2), 0xFFFFD684U) << column;
        EXPECT_TRUE(plateColoured(image.pixel(column, last + 8))) << column; // front face
    };
    checkPlate(83, c.leftFirst, c.leftLast);
    checkPlate(555, c.rightFirst, c.rightLast);

    // The plates span about columns 3-165 and 478-639; nothing further out.
    const int leftMiddleRow = (c.leftFirst + c.leftLast) / 2;
    const int rightMiddleRow = (c.rightFirst + c.rightLast) / 2;
    EXPECT_TRUE(opaque(image, 4 + (c.leftLast - leftMiddleRow), leftMiddleRow + 1));
    EXPECT_TRUE(clear(image, 0, c.leftLast));
    EXPECT_TRUE(opaque(image, 160, c.leftFirst + 3));
    EXPECT_TRUE(clear(image, 167, c.leftFirst + 3));
    EXPECT_TRUE(opaque(image, 480 + (c.rightLast - rightMiddleRow), rightMiddleRow + 1));
    EXPECT_TRUE(opaque(image, 634, c.rightFirst + 3));
    EXPECT_TRUE(clear(image, 638, c.rightLast));

    // The base: top face rows baseTop to baseTop + 29, front face below it.
    for (int y = c.baseTop + 1; y < c.baseTop + 29; ++y) {
        EXPECT_EQ(image.pixel(200, y), 0xFFFFD684U) << y;
    }
    for (int y = c.baseTop + 32; y < c.baseTop + 67; ++y) {
        EXPECT_TRUE(plateColoured(image.pixel(200, y))) << y;
    }
    EXPECT_TRUE(clear(image, 200, c.baseTop + 70));
    EXPECT_TRUE(clear(image, 10, 200));
    EXPECT_TRUE(clear(image, 630, 200));
}

// The lowest box of a pan, stretched over columns 19-148 (left) or 490-620
// (right), ends on row 67 at rest, 92 shifted down and 42 shifted up: the
// pixels it stands on must be plate.
TEST_P(ScalePicture, LowestBoxesStandOnThePlates)
{
    const ScaleCase c = GetParam();
    const QImage image = loadEmbedded(c.asset);
    const auto standsOnPlate = [&](int firstColumn, int lastColumn, int bottom) {
        const int middle = (firstColumn + lastColumn) / 2;
        for (const int y : {bottom - 1, bottom}) {
            EXPECT_TRUE(plateColoured(image.pixel(middle, y))) << middle << "," << y;
        }
        // The box's front face spans columns 1-108 of its 148: all of its
        // bottom edge lies on the plate.
        const double scale = (lastColumn + 1 - firstColumn) / 148.0;
        const int from = firstColumn + int(std::ceil(1 * scale));
        const int to = firstColumn + int(109 * scale) - 1;
        for (int x = from; x <= to; ++x) {
            EXPECT_TRUE(opaque(image, x, bottom)) << x << "," << bottom;
        }
    };
    standsOnPlate(19, 148, c.leftBoxBottom);
    standsOnPlate(490, 620, c.rightBoxBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScalePicture,
    testing::Values(ScaleCase{Asset::ScaleLevel, 27, 70, 27, 70, 141, 67, 67},
                    ScaleCase{Asset::ScaleLeftDown, 47, 89, 1, 44, 145, 92, 42},
                    ScaleCase{Asset::ScaleRightDown, 2, 45, 55, 98, 145, 42, 92}),
    [](const testing::TestParamInfo<ScaleCase>& info) {
        std::string name = nameOf(info.param.asset);
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

TEST(ScalePicture, LevelBeamRows)
{
    const QImage image = loadEmbedded(Asset::ScaleLevel);
    for (int y = 81; y < 103; ++y) {
        EXPECT_EQ(image.pixel(200, y), 0xFFFFD684U) << y;
    }
    for (int y = 106; y < 123; ++y) {
        EXPECT_TRUE(plateColoured(image.pixel(200, y))) << y;
    }
    EXPECT_TRUE(clear(image, 200, 130));
}

// Rows holding near-black text pixels, and the middle column of that ink.
struct Ink {
    QList<int> rows;
    double middle = 0;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    long long columns = 0;
    long long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60) {
                any = true;
                columns += x;
                ++count;
            }
        }
        if (any) {
            ink.rows.append(y);
        }
    }
    ink.middle = count ? double(columns) / double(count) : -1;
    return ink;
}

bool anyRowIn(const QList<int>& rows, int first, int last)
{
    return std::any_of(rows.begin(), rows.end(), [&](int r) { return r >= first && r <= last; });
}

TEST(Bubbles, FailureBubbleShapeShadingAndThreeLines)
{
    const QImage image = loadEmbedded(Asset::FailureBubble);
    ASSERT_EQ(image.size(), QSize(389, 190));
    for (const QPoint p : {QPoint(0, 0), QPoint(388, 0), QPoint(388, 189), QPoint(0, 60),
                           QPoint(76, 20), QPoint(230, 2), QPoint(230, 133), QPoint(300, 160)}) {
        EXPECT_TRUE(clear(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
    // The tail reaches down to its tip near (8, 182).
    EXPECT_TRUE(opaque(image, 14, 178));
    EXPECT_TRUE(opaque(image, 60, 150));
    // Nearly white in the middle, deep blue at the rim.
    EXPECT_LE(distance(image.pixel(230, 58), 0xF7F7FF), 12);
    for (const QPoint p : {QPoint(80, 67), QPoint(381, 67), QPoint(230, 6), QPoint(230, 128)}) {
        const QRgb rim = image.pixel(p);
        EXPECT_TRUE(opaque(image, p.x(), p.y()));
        EXPECT_LE(distance(rim, 0x2163FF), 40) << p.x() << "," << p.y() << " " << std::hex << rim;
    }

    const Ink ink = inkOf(image);
    EXPECT_TRUE(anyRowIn(ink.rows, 31, 53));
    EXPECT_TRUE(anyRowIn(ink.rows, 63, 86));
    EXPECT_TRUE(anyRowIn(ink.rows, 97, 116));
    EXPECT_FALSE(anyRowIn(ink.rows, 0, 29));
    EXPECT_FALSE(anyRowIn(ink.rows, 55, 61));
    EXPECT_FALSE(anyRowIn(ink.rows, 88, 95));
    EXPECT_FALSE(anyRowIn(ink.rows, 118, 189));
    EXPECT_NEAR(ink.middle, 230, 6);
}

TEST(Bubbles, SuccessBubbleCloudTrailAndTwoLines)
{
    const QImage image = loadEmbedded(Asset::SuccessBubble);
    ASSERT_EQ(image.size(), QSize(199, 128));
    for (const QPoint p : {QPoint(0, 0), QPoint(198, 0), QPoint(198, 127), QPoint(0, 127),
                           QPoint(0, 46), QPoint(197, 46), QPoint(150, 110), QPoint(40, 110)}) {
        EXPECT_TRUE(clear(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(opaque(image, 5, 46));
    EXPECT_TRUE(opaque(image, 193, 46));
    EXPECT_TRUE(opaque(image, 99, 2));
    EXPECT_TRUE(opaque(image, 99, 90));
    // Three small bubbles trail down to the bottom row around columns 63-110.
    for (const QPoint p : {QPoint(102, 101), QPoint(86, 114), QPoint(71, 122), QPoint(71, 126)}) {
        EXPECT_TRUE(opaque(image, p.x(), p.y())) << p.x() << "," << p.y();
    }
    EXPECT_TRUE(clear(image, 94, 108));
    EXPECT_TRUE(clear(image, 78, 119));
    EXPECT_LE(distance(image.pixel(99, 52), 0xFFF7FF), 12);
    EXPECT_LE(distance(image.pixel(5, 46), 0x2973F7), 40);

    const Ink ink = inkOf(image);
    EXPECT_TRUE(anyRowIn(ink.rows, 26, 40));
    EXPECT_TRUE(anyRowIn(ink.rows, 61, 80));
    EXPECT_FALSE(anyRowIn(ink.rows, 0, 23));
    EXPECT_FALSE(anyRowIn(ink.rows, 43, 58));
    EXPECT_FALSE(anyRowIn(ink.rows, 83, 127));
    EXPECT_NEAR(ink.middle, 93, 5);
}

// The icon: three 32 x 32 images, each a disc with a black rim whose 212
// corner pixels outside it are transparent.
TEST(Icon, ThreeDiscImagesWithTransparentCorners)
{
    const QList<QImage> images = loadEmbeddedIcon();
    ASSERT_EQ(images.size(), 3);
    const QList<QImage> drawn = pictures::drawIconImages();
    ASSERT_EQ(drawn.size(), 3);
    const QRgb discs[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF008000};
    const QRgb marks[] = {0xFFFF0000, 0xFF000000, 0xFFFFFFFF};
    for (int i = 0; i < 3; ++i) {
        const QImage& image = images[i];
        ASSERT_EQ(image.size(), QSize(32, 32)) << i;
        EXPECT_EQ(differingPixels(image, drawn[i], 2), 0) << i;
        int transparent = 0;
        int markPixels = 0;
        int other = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const double dx = x + 0.5 - 16;
                const double dy = y + 0.5 - 16;
                const bool outside = dx * dx + dy * dy > 16.0 * 16.0;
                EXPECT_EQ(clear(image, x, y), outside) << i << ": " << x << "," << y;
                EXPECT_TRUE(outside || opaque(image, x, y)) << i << ": " << x << "," << y;
                transparent += outside ? 1 : 0;
                const QRgb p = image.pixel(x, y);
                markPixels += !outside && p == marks[i] ? 1 : 0;
                other += !outside && p != marks[i] && p != discs[i] && p != 0xFF000000 ? 1 : 0;
            }
        }
        EXPECT_EQ(transparent, 212) << i;
        EXPECT_GT(markPixels, 40) << i;
        EXPECT_EQ(image.pixel(6, 16), discs[i]) << i;    // the disc left of the mark
        EXPECT_EQ(image.pixel(16, 0), 0xFF000000U) << i; // the rim
        EXPECT_EQ(image.pixel(0, 16), 0xFF000000U) << i;
        if (i == 1) {
            EXPECT_EQ(other, 0) << "the second image has only two colours";
        }
    }
}

} // namespace
