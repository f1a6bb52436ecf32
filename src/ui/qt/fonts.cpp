// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tarvoline::view {

namespace {

// Where Arial is missing (or has no Arabic letters) the Arabic text takes a
// compact naskh face; the window's own font a sans face.
constexpr QLatin1StringView kLabelArabicFace("Noto Naskh Arabic UI");
constexpr QLatin1StringView kWindowArabicFace("Noto Sans Arabic UI");
constexpr int kWindowFontPixels = 12; // 9 points

// Where neither is installed: the first of these that is, else any face
// that has Arabic letters. A face is asked for by a name that is installed,
// never by one that is not: for a name it does not know, fontconfig answers
// with whatever its rules (or, without rules, its first face) give, which may
// have no Arabic letters at all; Qt then measures and spaces the lines with
// that face and draws the letters with another.
constexpr std::array<QLatin1StringView, 5> kArabicFaces{{
    QLatin1StringView("Noto Naskh Arabic"),
    QLatin1StringView("Noto Sans Arabic UI"),
    QLatin1StringView("Noto Sans Arabic"),
    QLatin1StringView("DejaVu Sans"),
    QLatin1StringView("FreeSerif"),
}};

// A family some foundry also makes is listed as "Name [Foundry]".
QStringView familyName(const QString& listed)
{
    return QStringView(listed).left(listed.indexOf(QLatin1String(" [")));
}

std::optional<QString> findInstalled(const QStringList& families, QStringView family)
{
    const auto it = std::ranges::find_if(families, [family](const QString& f) {
        return familyName(f).compare(family, Qt::CaseInsensitive) == 0;
    });
    return it == families.end() ? std::nullopt : std::optional<QString>(*it);
}

// An installed face with Arabic letters: a known one, else the first
// proportional one, else any. Empty if none has them.
QString installedArabicFace()
{
    const QStringList arabic = QFontDatabase::families(QFontDatabase::Arabic);
    for (QLatin1StringView known : kArabicFaces) {
        if (auto found = findInstalled(arabic, QString(known))) {
            return *found;
        }
    }
    const auto proportional = std::ranges::find_if(
        arabic, [](const QString& f) { return !QFontDatabase::isFixedPitch(f); });
    if (proportional != arabic.end()) {
        return *proportional;
    }
    return arabic.isEmpty() ? QString() : arabic.front();
}

// Lines each label's caption takes in the design, which sets them in Arial
// bold at their nominal sizes: the instructions fill three lines of their
// box, each other caption is a single line (the title's label is tall enough
// for two, but the title is one line). Kept as data, not measured: the face
// of the design is not the face found here.
struct DesignLines {
    layout::LabelName name;
    std::int16_t index;
    int lines;
};
constexpr std::array<DesignLines, 1> kDesignLines{{{layout::LabelName::Label5, 0, 3}}};

// As QPainter::drawText lays out a word-wrapped, top-aligned text, which is
// how a plain-text label draws its caption: the lines as wide as the label,
// each line set on a whole pixel below the previous one and the font's
// leading. Without the ink, which costs a second pass over the glyphs.
WrappedText wrapLines(const QFont& font, const QString& text, int width, qreal& length)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QTextLayout layout(text, font);
    layout.setTextOption(option);

    const qreal leading = QFontMetricsF(font).leading();
    WrappedText result;
    qreal height = -leading;
    qreal widest = 0;
    qreal firstBaseline = 0;
    qreal lastBaseline = 0;
    length = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        if (result.lines == 0) {
            firstBaseline = height + line.ascent();
        }
        lastBaseline = height + line.ascent();
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        length += line.naturalTextWidth();
        ++result.lines;
    }
    layout.endLayout();
    result.box = QRectF(0, 0, widest, std::max<qreal>(height, 0));
    // Until the ink is measured: the baselines, in the ink's rows.
    result.ink = QRectF(QPointF(0, firstBaseline), QPointF(widest, lastBaseline));
    return result;
}

// Down: the tight outline of the whole text, around the first and the last
// baseline. Across: the widest line, and for a single line also the width of
// its glyphs' outline.
void addInk(WrappedText& t, const QFont& font, const QString& text)
{
    if (t.lines == 0) {
        t.ink = QRectF();
        return;
    }
    const QRectF tight = QFontMetricsF(font).tightBoundingRect(text);
    const qreal across = t.lines == 1 ? std::max(t.box.width(), tight.width()) : t.box.width();
    t.ink = QRectF(QPointF(0, t.ink.top() + tight.top()),
                   QPointF(across, t.ink.bottom() + tight.bottom()));
}

// Room kept around the measured ink, in pixels: glyphs are drawn hinted
// and antialiased on whole pixels, and their grey fringe may reach a pixel
// or so past the outline measured (a hamza above an alef does, in DejaVu
// Sans without the system's rendering rules).
constexpr qreal kFringe = 2;

// How far a caption must start below the label's top for the marks that
// reach above its first line to show.
int topOffset(const WrappedText& t)
{
    return t.ink.top() < kFringe ? static_cast<int>(std::ceil(kFringe - t.ink.top())) : 0;
}

// Whether a caption, laid out at a size, keeps the design's lines and shows
// all of its ink inside the label.
bool fitsLabel(const WrappedText& t, int lines, const QSizeF& area)
{
    return t.lines <= lines && t.box.width() <= area.width() &&
           t.ink.right() + kFringe <= area.width() &&
           t.ink.bottom() + topOffset(t) + kFringe <= area.height();
}

// The size most shown labels are set at. Its faces are loaded in any case,
// so a caption set larger is measured there first: every size tried costs
// the loading of its faces (a fontconfig match and a FreeType face for each
// kind of letter), dearer than laying the text out.
int referencePixels()
{
    int best = 0;
    int bestCount = 0;
    for (const auto& candidate : layout::kLabels) {
        const int size = fontPixels(candidate.fontPoints);
        const auto count = std::ranges::count_if(layout::kLabels, [size](const auto& l) {
            return l.visible && l.fontPoints > 0 && fontPixels(l.fontPoints) == size;
        });
        if (candidate.visible && candidate.fontPoints > 0 && count > bestCount) {
            best = size;
            bestCount = static_cast<int>(count);
        }
    }
    return best;
}

// A caption as it would lie at `factor` times the size it was measured at:
// the same line breaks, every length in step with the size.
WrappedText scaled(const WrappedText& t, qreal factor)
{
    const auto scale = [factor](const QRectF& r) {
        return QRectF(r.topLeft() * factor, r.size() * factor);
    };
    return {t.lines, scale(t.box), scale(t.ink)};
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
// those round trips. Where the naskh face is missing too, an installed face
// with Arabic letters stands in for it.
QStringList labelFamilies()
{
    const QString arial = QStringLiteral("Arial");
    const QStringList families = QFontDatabase::families();
    const bool hasArial = findInstalled(families, arial).has_value();
    if (findInstalled(families, QString(kLabelArabicFace))) {
        return hasArial ? QStringList{arial, QString(kLabelArabicFace)}
                        : QStringList{QString(kLabelArabicFace)};
    }
    const QString fallback = installedArabicFace();
    if (fallback.isEmpty()) {
        // No face shows Arabic letters: nothing better to ask for.
        return {arial, QString(kLabelArabicFace)};
    }
    return hasArial ? QStringList{arial, fallback} : QStringList{fallback};
}

WrappedText wrapText(const QFont& font, const QString& text, int width)
{
    qreal length = 0;
    WrappedText t = wrapLines(font, text, width, length);
    addInk(t, font, text);
    return t;
}

int designLines(const layout::LabelLayout& l)
{
    for (const DesignLines& d : kDesignLines) {
        if (d.name == l.name && d.index == l.index) {
            return d.lines;
        }
    }
    return 1;
}

// Arial bold at the label's size. A substitute face may run wider or taller
// than Arial: then the size goes down as far as it must for the caption to
// keep the design's lines and for all its ink to lie inside the label; where
// the face's marks reach above its first line, the text starts lower. The
// size is found from a few measurements: the nominal size, or the size most
// labels are set at where the nominal size is larger; if that does not fit,
// a size estimated from how far it overflows; then steps that double until a
// fitting size is found, and halving between the two.
LabelFont labelFont(const layout::LabelLayout& l, const QStringList& families)
{
    QFont font(families.front());
    font.setFamilies(families);
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const int nominal = fontPixels(l.fontPoints);
    font.setPixelSize(nominal);
    if (nominal <= 1) {
        return {font, 0};
    }
    const int width = l.width / layout::kTwipsPerPixel;
    const QSizeF area(width, l.height / layout::kTwipsPerPixel);
    const int lines = designLines(l);
    const QString text =
        QString::fromUtf8(l.caption.data(), static_cast<qsizetype>(l.caption.size()));
    // The lines first; the ink only where they keep the design's lines
    // and width, since a second pass over the glyphs is the dearer part.
    qreal length = 0;
    auto measure = [&](int size) {
        font.setPixelSize(size);
        WrappedText t = wrapLines(font, text, width, length);
        if (t.lines <= lines && t.box.width() <= area.width()) {
            addInk(t, font, text);
        }
        return t;
    };

    // Larger than the reference size: measured there first. Where it fits,
    // the sizes above are foretold from it (the same breaks, in step with
    // the size: a larger size cannot fit more words on a line) and only the
    // largest foretold to fit is measured, down to the reference.
    const int reference = referencePixels();
    const int start = reference > 0 && nominal > reference ? reference : nominal;
    const WrappedText first = measure(start);
    if (fitsLabel(first, lines, area)) {
        for (int size = nominal; size > start; --size) {
            if (!fitsLabel(scaled(first, qreal(size) / start), lines, area)) {
                continue;
            }
            const WrappedText t = measure(size);
            if (fitsLabel(t, lines, area)) {
                return {font, topOffset(t)};
            }
        }
        font.setPixelSize(start);
        return {font, topOffset(first)};
    }
    // The estimate: the text's length on the design's lines, the widest
    // line in the label's width and, where measured, the ink's height in the
    // label's; each shrinks in step with the size.
    qreal scale = std::min<qreal>(1, lines * area.width() / std::max<qreal>(length, 1));
    scale = std::min(scale, area.width() / std::max<qreal>(first.box.width(), 1));
    if (first.lines <= lines && first.box.width() <= area.width()) {
        const qreal ink = std::max(first.ink.bottom(), first.ink.height()) + 2 * kFringe;
        scale = std::min(scale, area.height() / ink);
    }

    int fits = 0;       // the largest size known to fit; 0 while none is
    int tooBig = start; // the smallest size known not to fit
    int top = 0;
    if (start <= 1) {
        return {font, 0};
    }
    int next = std::clamp(static_cast<int>(start * scale), 1, start - 1);
    int step = 1;
    while (tooBig - fits > 1) {
        const WrappedText t = measure(next);
        if (fitsLabel(t, lines, area)) {
            fits = next;
            top = topOffset(t);
        } else {
            tooBig = next;
        }
        if (fits == 0) {
            next = std::max(1, tooBig - step);
            step *= 2;
        } else {
            next = fits + (tooBig - fits) / 2;
        }
    }
    // Nothing fits even at one pixel: the smallest size shows the most.
    font.setPixelSize(std::max(fits, 1));
    return {font, top};
}

QFont windowFont(const QFont& platformDefault)
{
    QFont font = platformDefault;
    QString arabic(kWindowArabicFace);
    if (!findInstalled(QFontDatabase::families(), arabic)) {
        const QString fallback = installedArabicFace();
        if (!fallback.isEmpty()) {
            arabic = fallback;
        }
    }
    font.setFamilies({platformDefault.family(), arabic});
    font.setPixelSize(kWindowFontPixels);
    return font;
}

} // namespace tarvoline::view
