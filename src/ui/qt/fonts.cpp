// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace tarvoline::view {

namespace {

// Where Arial is missing (or has no Arabic letters) the Arabic text takes a
// compact naskh face; the window's own font a sans face.
constexpr QLatin1StringView kLabelArabicFace("Noto Naskh Arabic UI");
constexpr QLatin1StringView kWindowArabicFace("Noto Sans Arabic UI");
constexpr int kWindowFontPixels = 12; // 9 points

bool installed(const QStringList& families, QStringView family)
{
    // A family some foundry also makes is listed as "Name [Foundry]".
    return std::ranges::any_of(families, [family](const QString& f) {
        return QStringView(f)
                   .left(f.indexOf(QLatin1String(" [")))
                   .compare(family, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

int fontPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// The labels' faces: Arial, then the naskh face for the letters Arial lacks.
// Where no face is called Arial, Qt would ask fontconfig for Arial's
// substitutes for each kind of letter and then take the naskh face for all
// of them: the naskh face is named alone, which shows the same and saves
// those round trips.
QStringList labelFamilies()
{
    const QString arial = QStringLiteral("Arial");
    const QStringList families = QFontDatabase::families();
    if (!installed(families, arial) && installed(families, QString(kLabelArabicFace))) {
        return {QString(kLabelArabicFace)};
    }
    return {arial, QString(kLabelArabicFace)};
}

// Arial bold at the label's size. A substitute face may run wider than Arial:
// then the size steps down, by at most a fifth, until the wrapped text fits
// the label, so that no part of a text is cut off.
QFont labelFont(const layout::LabelLayout& l, const QStringList& families)
{
    QFont font(families.front());
    font.setFamilies(families);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const int nominal = fontPixels(l.fontPoints);
    const QRect area(0, 0, l.width / layout::kTwipsPerPixel, l.height / layout::kTwipsPerPixel);
    const QString text =
        QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size()));
    for (int size = nominal; size >= nominal * 4 / 5; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const QRect needed =
            metrics.boundingRect(area, Qt::AlignTop | Qt::AlignRight | Qt::TextWordWrap, text);
        // The last line may lose a sliver of its leading below the label.
        const int slack = metrics.height() / 6;
        if (needed.height() <= area.height() + slack && needed.width() <= area.width()) {
            break;
        }
    }
    return font;
}

QFont windowFont(const QFont& platformDefault)
{
    QFont font = platformDefault;
    font.setFamilies({platformDefault.family(), QString(kWindowArabicFace)});
    font.setPixelSize(kWindowFontPixels);
    return font;
}

} // namespace tarvoline::view
