// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The labels' texts fitted to their labels under whatever faces fontconfig
// offers (run under the machine's set-up and under DejaVu only, with and
// without the system's rules): the fitting measures a caption as Qt draws
// it, and each label of the window, drawn with room around it, keeps its
// ink inside its own rectangle on the design's lines.
#include "ui/qt/fonts.h"
#include "ui/qt/form_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace tarvoline;
using namespace tarvoline::view;

namespace {

QString captionOf(const layout::LabelLayout& l)
{
    return QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size()));
}

QString nameOf(const layout::LabelLayout& l)
{
    return QStringLiteral("Label%1(%2)").arg(static_cast<int>(l.name) + 1).arg(l.index);
}

// The rows and columns a label's text inks, drawn by a copy of the label
// with `room` pixels around its own rectangle: ink there would be cut off
// in the window. Relative to the label's top-left corner; null if no ink.
QRect inkOf(const QLabel* label, int room)
{
    QWidget host;
    host.resize(label->width() + 2 * room, label->height() + 2 * room);
    QLabel copy(&host);
    copy.setTextFormat(Qt::PlainText);
    copy.setWordWrap(label->wordWrap());
    copy.setMargin(0);
    copy.setIndent(0);
    copy.setFont(label->font());
    copy.setAlignment(label->alignment());
    copy.setLayoutDirection(label->layoutDirection());
    const QMargins m = label->contentsMargins();
    // No margin below: a text drawn past its rectangle is clipped to it.
    copy.setContentsMargins(m.left() + room, m.top() + room, m.right() + room, 0);
    copy.setGeometry(host.rect());
    copy.setText(label->text());
    QPalette palette = copy.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    copy.setPalette(palette);
    QImage image(host.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                ink |= QRect(x - room, y - room, 1, 1);
            }
        }
    }
    return ink;
}

} // namespace

class LabelFitTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void facesHaveArabicLetters()
    {
        const QStringList families = labelFamilies();
        QVERIFY(!families.isEmpty());
        if (QFontDatabase::families(QFontDatabase::Arabic).isEmpty()) {
            QSKIP("no installed face has Arabic letters");
        }
        // The face asked for last stands in for every letter the others
        // lack: it is installed and has the Arabic letters.
        const QString arabic = families.back();
        QVERIFY2(QFontDatabase::families().contains(arabic), qPrintable(arabic));
        QVERIFY2(QFontDatabase::writingSystems(arabic).contains(QFontDatabase::Arabic),
                 qPrintable(arabic));
    }

    // The measure follows Qt's own layout of a word-wrapped text, at the
    // nominal size and a range below it.
    void measureAgreesWithQt()
    {
        const QStringList families = labelFamilies();
        for (const auto& l : layout::kLabels) {
            if (!l.visible) {
                continue;
            }
            const int width = l.width / layout::kTwipsPerPixel;
            for (int size = fontPixels(l.fontPoints); size >= 8; size -= 3) {
                QFont font(families.front());
                font.setFamilies(families);
                font.setBold(true);
                font.setPixelSize(size);
                const WrappedText t = wrapText(font, captionOf(l), width);
                const QRect qt = QFontMetrics(font).boundingRect(
                    QRect(0, 0, width, 10000),
                    Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap | Qt::TextForceRightToLeft,
                    captionOf(l));
                const QString what = nameOf(l) + QStringLiteral(" at %1 px").arg(size);
                QVERIFY2(qAbs(qt.height() - t.box.height()) <= 1, qPrintable(what));
                QVERIFY2(qAbs(qt.width() - t.box.width()) <= 1, qPrintable(what));
                QVERIFY2(t.ink.top() < t.box.height() && t.ink.bottom() > 0, qPrintable(what));
            }
        }
    }

    void labelsKeepTheirInkInside()
    {
        auto w = std::make_unique<FormWindow>();
        for (const auto& l : layout::kLabels) {
            if (!l.visible) {
                continue;
            }
            const QLabel* v = w->labelView(layout::label(l.name, l.index));
            const QString name = nameOf(l);
            const QRect ink = inkOf(v, 20);
            QVERIFY2(!ink.isNull(), qPrintable(name));
            QVERIFY2(QRect(QPoint(0, 0), v->size()).contains(ink),
                     qPrintable(name + QStringLiteral(": ink %1,%2 %3x%4 in %5x%6")
                                           .arg(ink.x())
                                           .arg(ink.y())
                                           .arg(ink.width())
                                           .arg(ink.height())
                                           .arg(v->width())
                                           .arg(v->height())));
            // The design's lines, and no sliver: at least half the nominal
            // size tall.
            const QMargins m = v->contentsMargins();
            QVERIFY2(wrapText(v->font(), v->text(), v->width() - m.left() - m.right()).lines <=
                         designLines(l),
                     qPrintable(name));
            QVERIFY2(ink.height() * 2 >= fontPixels(l.fontPoints), qPrintable(name));
        }
    }
};

QTEST_MAIN(LabelFitTest)
#include "label_fit_test.moc"
