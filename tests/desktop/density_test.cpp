// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The window on a screen of any density (run at QT_SCALE_FACTOR 1 and 2):
// every control keeps its place in the window's own units, and every picture
// is held at the screen's resolution, the background drawn for it.
#include "ui/pictures/pictures.h"
#include "ui/qt/form_window.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace tarvoline;
using namespace tarvoline::view;
using layout::ControlRef;
using layout::ImageName;

namespace {

// Where the design puts a control, in the window's units (pixels at 1:1).
QRect designRect(const ControlRef& ref)
{
    const auto px = [](int l, int t, int w, int h) {
        return QRect(l / 15, t / 15, w / 15, h / 15);
    };
    for (const auto& l : layout::kSlots) {
        if (layout::image(l.name, l.index) == ref) {
            return px(l.left, l.top, l.width, l.height);
        }
    }
    for (const auto& l : layout::kImages) {
        if (layout::image(l.name, l.index) == ref) {
            return px(l.left, l.top, l.width, l.height);
        }
    }
    for (const auto& l : layout::kLabels) {
        if (layout::label(l.name, l.index) == ref) {
            return px(l.left, l.top, l.width, l.height);
        }
    }
    for (const auto& l : layout::kButtons) {
        if (layout::button(l.name) == ref) {
            return px(l.left, l.top, l.width, l.height);
        }
    }
    const auto& s = layout::kShape;
    return px(s.left, s.top, s.width, s.height);
}

// Mean difference per channel of two images of one size, premultiplied.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0.0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y);
            const QRgb q = pb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * pa.width() * pa.height());
}

} // namespace

class DensityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormWindow> w;
    qreal ratio = 1.0;

  private Q_SLOTS:
    void init()
    {
        w = std::make_unique<FormWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ratio = w->devicePixelRatioF();
        const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        QCOMPARE(ratio, asked);
    }
    void cleanup() { w.reset(); }

    // The window is ratio times larger in device pixels; in its own units
    // nothing moves.
    void controlsKeepTheirPlaces()
    {
        QCOMPARE(w->size(), QSize(792, 566));
        const QPixmap shot = w->grab();
        QCOMPARE(shot.size(), QSize(792, 566) * ratio);
        for (const ControlRef& ref : layout::kStacking) {
            QCOMPARE(w->control(ref)->geometry(), designRect(ref));
        }
    }

    // Each image control holds its picture scaled to its size in device
    // pixels, so nothing is stretched again when it is painted. (The zone
    // picture draws nothing and may be held as no picture at all.)
    void picturesAreHeldAtTheScreensResolution()
    {
        const auto check = [this](const layout::ImageLayout& l) {
            const ImageView* view = w->imageView(layout::image(l.name, l.index));
            const QPixmap& shown = view->shownPixmap();
            if (l.picture == Asset::Zone && shown.isNull()) {
                return true;
            }
            return shown.devicePixelRatio() == ratio &&
                   shown.size() == view->pictureRect().size() * ratio;
        };
        for (const auto& l : layout::kSlots) {
            QVERIFY(check(l));
        }
        for (const auto& l : layout::kImages) {
            QVERIFY2(
                check(l),
                qPrintable(
                    QStringLiteral("Image%1(%2)").arg(static_cast<int>(l.name) + 1).arg(l.index)));
        }
    }

    // The background shows the picture drawn for the density, one device
    // pixel to one picture pixel, where no control covers it.
    void backgroundIsDrawnForTheDensity()
    {
        const int variant = ratio > 1.0 ? 2 : 1;
        const QImage picture = QImage(pictures::resourcePath(Asset::Background, variant))
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect corner(0, 0, 40 * variant, 32 * variant); // before the trash frame
        QCOMPARE(shot.copy(corner), picture.copy(corner));
    }

    // The success bubble, shown larger than half its picture, is reduced from
    // the picture drawn for twice the density, never blown up from its own.
    void successBubbleIsNeverBlownUp()
    {
        if (ratio < 2.0) {
            QSKIP("only at twice the density");
        }
        ImageView* bubble = w->imageView(layout::image(ImageName::Image7, 1));
        const QImage shown = bubble->shownPixmap().toImage();
        const QSize device = shown.size();
        const auto scaledFrom = [device](const QString& path) {
            return QImage(path).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const double fromDense =
            meanDifference(shown, scaledFrom(pictures::resourcePath(Asset::SuccessBubble, 2)));
        const double blownUp =
            meanDifference(shown, scaledFrom(pictures::resourcePath(Asset::SuccessBubble)));
        QVERIFY2(fromDense < 0.5 && blownUp > 2.0 * fromDense + 0.5,
                 qPrintable(QStringLiteral("%1 against %2").arg(fromDense).arg(blownUp)));
    }
};

QTEST_MAIN(DensityTest)
#include "density_test.moc"
