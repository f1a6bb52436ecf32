// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/caption_fit.h"

#include "ui/layout.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace tarvoline::web {

std::unique_ptr<CaptionFace> CaptionFace::open(const QString& file, std::string& error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = "cannot read the labels' face " + file.toStdString() + ": " +
                in.errorString().toStdString();
        return nullptr;
    }
    const QByteArray data = in.readAll();
    const QRawFont raw(data, 16, QFont::PreferNoHinting);
    const int id = raw.isValid() ? QFontDatabase::addApplicationFontFromData(data) : -1;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        error = "the labels' face " + file.toStdString() + " is not a face Qt can read";
        return nullptr;
    }
    QFont font(families.first());
    font.setWeight(static_cast<QFont::Weight>(raw.weight()));
    font.setStyle(raw.style());
    // The face's own advances, as a browser lays text out: no hinting (it
    // would round them to whole pixels), full shaping and kerning; at one
    // pixel to the face's unit, every advance and kerning a whole number.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    const int unitsPerEm = static_cast<int>(raw.unitsPerEm());
    font.setPixelSize(unitsPerEm);
    // A copy of the face installed on the system, of another version, would
    // be of other widths: Qt must lay text out in this one, at the size
    // asked for.
    const QRawFont used = QRawFont::fromFont(font);
    if (used.fontTable("head") != raw.fontTable("head") || used.pixelSize() != unitsPerEm) {
        error = "Qt lays text out in a face other than " + file.toStdString() + " (" +
                used.familyName().toStdString() + " " + used.styleName().toStdString() + ", " +
                std::to_string(used.pixelSize()) + " px for " + std::to_string(unitsPerEm) + ")";
        return nullptr;
    }
    return std::unique_ptr<CaptionFace>(new CaptionFace(font, unitsPerEm));
}

std::optional<char32_t> CaptionFace::missing(const QString& text) const
{
    const QRawFont raw = QRawFont::fromFont(font_);
    for (const char32_t c : text.toUcs4()) {
        if (c != '\n' && !raw.supportsCharacter(c)) {
            return c;
        }
    }
    return std::nullopt;
}

double CaptionFace::width(const QString& text, double size) const
{
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        // Its advance: a glyph drawn past it (a letter's tail) takes no
        // room in the line, as in a browser.
        width = line.horizontalAdvance();
    }
    layout.endLayout();
    return width * size / unitsPerEm_;
}

std::vector<double> CaptionFace::lines(const QString& caption, double size, double width) const
{
    std::vector<double> widths;
    // A line from `from` to `to`, without the spaces that end it: they take
    // no room at the end of a line.
    const auto measure = [&](const QString& paragraph, qsizetype from, qsizetype to) {
        while (to > from && paragraph[to - 1] == u' ') {
            --to;
        }
        return to > from ? this->width(paragraph.sliced(from, to - from), size) : 0.0;
    };
    for (const QString& paragraph : caption.split(u'\n')) {
        // Where a line may break: after spaces, before the next word.
        std::vector<qsizetype> breaks;
        for (qsizetype i = 1; i < paragraph.size(); ++i) {
            if (paragraph[i - 1] == u' ' && paragraph[i] != u' ') {
                breaks.push_back(i);
            }
        }
        breaks.push_back(paragraph.size());
        qsizetype from = 0;
        std::size_t next = 0;
        do {
            // Its first word whatever its width, then every word that fits.
            qsizetype to = breaks[next++];
            double used = measure(paragraph, from, to);
            while (next < breaks.size()) {
                const double longer = measure(paragraph, from, breaks[next]);
                if (longer > width) {
                    break;
                }
                to = breaks[next++];
                used = longer;
            }
            widths.push_back(used);
            from = to;
        } while (from < paragraph.size());
    }
    return widths;
}

long long fittedSize(const CaptionFace& face, const QString& caption, long long ownSize, int width,
                     int height)
{
    constexpr long long twips = layout::kTwipsPerPixel;
    const double lineWidth = static_cast<double>(width) / twips;
    // Its lines, 1.2 times its size each, no taller than the label and a
    // pixel more: lines * 6/5 * size / kSizeUnitsPerPixel <= (height + twips) / twips.
    const auto fits = [&](long long size) {
        const auto count = static_cast<long long>(
            face.lines(caption, static_cast<double>(size) / kSizeUnitsPerPixel, lineWidth).size());
        return count * 6 * size * twips <= 5 * kSizeUnitsPerPixel * (height + twips);
    };
    if (fits(ownSize)) {
        return ownSize;
    }
    // Half a pixel smaller at a time, to the first size of 8 px or less.
    constexpr long long half = kSizeUnitsPerPixel / 2;
    constexpr long long least = 8 * kSizeUnitsPerPixel;
    long long size = ownSize - half;
    while (size > least && !fits(size)) {
        size -= half;
    }
    return size;
}

} // namespace tarvoline::web
