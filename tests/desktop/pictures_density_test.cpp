// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The pictures made for the desktop: the icon drawn at every size of an icon
// theme from the window icon's design, and the pictures drawn for screens of
// twice the density, embedded next to the others.
#include "ui/layout.h"
#include "ui/pictures/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using tarvoline::Asset;
namespace layout = tarvoline::layout;
namespace pictures = tarvoline::pictures;

QRgb premultiplied(const QImage& image, int x, int y)
{
    return qPremultiply(image.pixel(x, y));
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// Mean difference per channel of two images of one size, premultiplied.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = premultiplied(a, x, y);
            const QRgb q = premultiplied(b, x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

// Each 2 x 2 block of device pixels averaged into one pixel.
QImage halved(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage half(source.width() / 2, source.height() / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            int c[4] = {0, 0, 0, 0};
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                const QRgb p = source.pixel(2 * x + dx, 2 * y + dy);
                c[0] += qRed(p);
                c[1] += qGreen(p);
                c[2] += qBlue(p);
                c[3] += qAlpha(p);
            }
            half.setPixel(x, y,
                          qRgba((c[0] + 2) / 4, (c[1] + 2) / 4, (c[2] + 2) / 4, (c[3] + 2) / 4));
        }
    }
    return half.convertToFormat(QImage::Format_ARGB32);
}

// ---- The desktop icons -------------------------------------------------------

class DesktopIcon : public testing::TestWithParam<int> {};

// At every size: the disc's white, the question mark's red dot and the black
// rim where the 32 x 32 design puts them, transparent corners, smooth edges.
TEST_P(DesktopIcon, DrawsTheWindowIconsDesignAtItsSize)
{
    const int size = GetParam();
    const QImage icon = pictures::drawIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(icon.format(), QImage::Format_ARGB32);
    const double s = size / 32.0;
    const auto at = [&](double x, double y) {
        return icon.pixel(static_cast<int>(x * s), static_cast<int>(y * s));
    };

    for (const auto& [x, y] :
         {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << "corner " << x << "," << y;
    }
    const QRgb disc = at(6.5, 16.5);
    EXPECT_EQ(disc, 0xFFFFFFFFU) << "the white disc, left of the mark";
    const QRgb dot = at(16.0, 24.6);
    EXPECT_EQ(qAlpha(dot), 255);
    EXPECT_GT(qRed(dot), 200) << "the mark's dot is red";
    EXPECT_LT(qGreen(dot), 130);
    const QRgb rim = at(16.0, 1.0);
    EXPECT_GT(qAlpha(rim), 240) << "the black rim at the top";
    EXPECT_EQ(rim & 0xFFFFFFU, 0U) << "the black rim at the top";

    // The outline of the disc is smoothed: partly covered pixels on the edge.
    int partial = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, size) << "the disc's edge is not smoothed";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, testing::ValuesIn(pictures::desktopIconSizes()));

TEST(DesktopIcon, TheSizesOfAnIconTheme)
{
    EXPECT_EQ(pictures::desktopIconSizes(), (QList<int>{16, 22, 24, 32, 48, 64, 128, 256}));
}

// At 32 x 32 the desktop icon is the window icon's first image but for the
// smoothing of the disc's outline and the rim's inner edge: no pixel inside
// the rim differs, and every outside corner pixel is transparent in both.
TEST(DesktopIcon, AtTheWindowIconsSizeDiffersOnlyOnTheRimsEdges)
{
    const QImage smooth = pictures::drawIcon(32);
    const QImage window = pictures::drawIconImages().front();
    int edgeDifferences = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
            const bool differs =
                channelDistance(premultiplied(smooth, x, y), premultiplied(window, x, y)) > 2;
            if (d < 13.4 || d > 16.6) {
                EXPECT_FALSE(differs) << x << "," << y;
            } else {
                edgeDifferences += differs ? 1 : 0;
            }
        }
    }
    EXPECT_GT(edgeDifferences, 0) << "the desktop icon's edges are not smoothed";
}

// A larger icon reduced to 32 x 32 is the window icon but for smoothing.
TEST(DesktopIcon, LargeSizesReduceToTheWindowIcon)
{
    const QImage window = pictures::drawIconImages().front();
    for (const int size : {64, 128, 256}) {
        const QImage reduced = pictures::drawIcon(size).scaled(32, 32, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(reduced.convertToFormat(QImage::Format_ARGB32), window), 6.0)
            << size;
    }
}

// ---- Pictures for twice the density --------------------------------------------

// The controls that show each asset, in pixels at 1:1, from the layout tables;
// the window's background shows unscaled.
std::set<Asset> assetsShownLargerThanHalf()
{
    std::set<Asset> larger{Asset::Background};
    const auto check = [&larger](const layout::ImageLayout& l) {
        const int border = l.border ? 2 : 0;
        const QSize shown(l.width / layout::kTwipsPerPixel - border,
                          l.height / layout::kTwipsPerPixel - border);
        const QSize picture = pictures::pictureSize(l.picture);
        if (l.picture != Asset::Zone &&
            (2 * shown.width() > picture.width() || 2 * shown.height() > picture.height())) {
            larger.insert(l.picture);
        }
    };
    for (const auto& l : layout::kImages) {
        check(l);
    }
    for (const auto& l : layout::kSlots) {
        check(l);
    }
    return larger;
}

// Exactly the pictures the window would blow up at 2:1 come drawn for it;
// the zone picture draws nothing and needs none.
TEST(DoubleDensity, EveryPictureShownLargerThanHalfHasAVariant)
{
    const std::set<Asset> larger = assetsShownLargerThanHalf();
    const QList<Asset> variants = pictures::doubleDensityAssets();
    EXPECT_EQ(std::set<Asset>(variants.begin(), variants.end()), larger);
    for (const Asset asset : pictures::allAssets()) {
        EXPECT_EQ(pictures::resourcePath(asset, 2).isEmpty(), !larger.contains(asset))
            << pictures::fileName(asset).toStdString();
    }
    EXPECT_EQ(pictures::resourcePath(Asset::Box, 1), pictures::resourcePath(Asset::Box));
    EXPECT_EQ(pictures::fileName(Asset::Background, 2), QStringLiteral("background@2x.png"));
    EXPECT_TRUE(pictures::draw(Asset::Box, 0).isNull());
}

class DoubleDensity : public testing::TestWithParam<Asset> {};

// The embedded variant is what the drawing code draws at 2:1 (within the
// anti-aliasing of the installed Arabic font's outlines), and reduced back to
// 1:1 it is the ordinary picture: the same design, with finer edges.
TEST_P(DoubleDensity, EmbeddedVariantIsTheDrawingAtTwiceTheDensity)
{
    const Asset asset = GetParam();
    const QImage embedded =
        QImage(pictures::resourcePath(asset, 2)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(embedded.isNull());
    ASSERT_EQ(embedded.size(), pictures::pictureSize(asset) * 2);

    const QImage drawn = pictures::draw(asset, 2);
    ASSERT_EQ(drawn.size(), embedded.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            differing +=
                channelDistance(premultiplied(drawn, x, y), premultiplied(embedded, x, y)) > 2 ? 1
                                                                                               : 0;
        }
    }
    const bool hasText = asset == Asset::SuccessBubble;
    EXPECT_LE(differing, hasText ? drawn.width() * drawn.height() / 100 : 0);

    EXPECT_LT(meanDifference(halved(drawn), pictures::draw(asset)), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DoubleDensity,
                         testing::ValuesIn(pictures::doubleDensityAssets()),
                         [](const testing::TestParamInfo<Asset>& info) {
                             std::string name = pictures::fileName(info.param).toStdString();
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
