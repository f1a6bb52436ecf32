// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's pictures, drawn with QPainter. Coordinates are pixel edges: the
// pixel in column c and row r covers [c, c + 1) x [r, r + 1).
#include "ui/pictures/draw.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tarvoline::pictures {
namespace {

constexpr double pi = 3.14159265358979323846;

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A transparent canvas for a picture of width x height pixels of the window's
// design, drawn with `ratio` device pixels per pixel.
QImage blank(QSize size, int ratio)
{
    return blank(size.width() * ratio, size.height() * ratio);
}

// Draws in the pixels of the window's design whatever the ratio. At ratio 1
// the painter is left untouched, so those pictures stay exactly as they were.
void designUnits(QPainter& painter, int ratio)
{
    if (ratio != 1) {
        painter.scale(ratio, ratio);
    }
}

QImage finished(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto channel = [t](int x, int y) {
        return static_cast<int>(std::lround(x + (y - x) * t));
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// A gradient of `count` flat bands from `first` to `last`, running from
// `from` to `to`; the bands lie across that direction.
QLinearGradient bands(QPointF from, QPointF to, const QColor& first, const QColor& last, int count)
{
    QLinearGradient gradient(from, to);
    for (int i = 0; i < count; ++i) {
        const QColor colour = mix(first, last, count == 1 ? 0.0 : double(i) / (count - 1));
        gradient.setColorAt(double(i) / count, colour);
        gradient.setColorAt((i + 1.0) / count - (i + 1 < count ? 1e-4 : 0.0), colour);
    }
    return gradient;
}

// ---------------------------------------------------------------- text ----

// The outline of one line of Arabic text, shaped and laid out right to left.
QPainterPath textPath(const QString& text)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Naskh Arabic"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(100);
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);

    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000.0);
    layout.endLayout();

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
        }
    }
    return path;
}

struct TextLine {
    QString text;
    double firstRow; // the rows the ink of the line should cover
    double lastRow;
    double maxWidth; // room across the bubble at those rows
};

// Draws lines of bold black text in one common size, as large as lets every
// line fit its rows and width, each centred on column `centre` and its rows.
void drawTextLines(QPainter& painter, const std::vector<TextLine>& lines, double centre)
{
    std::vector<QPainterPath> paths;
    double scale = 1e9;
    for (const TextLine& line : lines) {
        paths.push_back(textPath(line.text));
        const QRectF ink = paths.back().boundingRect();
        if (ink.isEmpty()) {
            continue;
        }
        scale = std::min(scale, (line.lastRow + 1.0 - line.firstRow) / ink.height());
        scale = std::min(scale, line.maxWidth / ink.width());
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRectF ink = paths[i].boundingRect();
        if (ink.isEmpty()) {
            continue;
        }
        const double middle = (lines[i].firstRow + lines[i].lastRow + 1.0) / 2.0;
        QTransform place;
        place.translate(centre, middle);
        place.scale(scale, scale);
        place.translate(-ink.center().x(), -ink.center().y());
        painter.drawPath(place.map(paths[i]));
    }
}

// ------------------------------------------------------------ background ----

QImage drawBackground(int ratio)
{
    const int width = 960 * ratio;
    const int height = 720 * ratio;
    QImage image(width, height, QImage::Format_ARGB32);

    // Shades from the deep olive of the lower left to the light gold of the fold.
    struct Stop {
        double at;
        QColor colour;
    };
    const std::array<Stop, 6> ramp{{{0.00, rgb(0x7E6428)},
                                    {0.18, rgb(0x937532)},
                                    {0.45, rgb(0xBC9129)},
                                    {0.68, rgb(0xD7B25C)},
                                    {0.86, rgb(0xEDD08A)},
                                    {1.00, rgb(0xF9E2AB)}}};
    const auto shade = [&ramp](double v, double channel[3]) {
        v = std::clamp(v, 0.0, 1.0);
        std::size_t k = 1;
        while (k + 1 < ramp.size() && v > ramp[k].at) {
            ++k;
        }
        const Stop& a = ramp[k - 1];
        const Stop& b = ramp[k];
        const double t = (v - a.at) / (b.at - a.at);
        channel[0] = a.colour.red() + (b.colour.red() - a.colour.red()) * t;
        channel[1] = a.colour.green() + (b.colour.green() - a.colour.green()) * t;
        channel[2] = a.colour.blue() + (b.colour.blue() - a.colour.blue()) * t;
    };

    // The fold runs from the left edge a third of the way down to the bottom
    // edge right of the centre. s: distance across it (positive above and
    // right of it), t: distance along it.
    const double ax = 0.0;
    const double ay = 240.0;
    const double dx = 560.0;
    const double dy = 480.0;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;

    // A 4 x 4 ordered dither keeps the smooth shading free of steps.
    static constexpr std::array<int, 16> bayer{0, 8,  2, 10, 12, 4, 14, 6,
                                               3, 11, 1, 9,  15, 7, 13, 5};

    // The shading is a function of the design's pixel coordinates (lx, ly):
    // at ratio 2 it is sampled at the centres of the four device pixels of
    // each design pixel; the dither works on device pixels.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double ly = (y + 0.5) / ratio - 0.5;
        for (int x = 0; x < width; ++x) {
            const double lx = (x + 0.5) / ratio - 0.5;
            const double px = lx + 0.5 - ax;
            const double py = ly + 0.5 - ay;
            const double t = px * ux + py * uy;
            const double s = px * uy - py * ux;

            // Soft satin ripples, roughly along the fold, bending slowly.
            const double bend = 26.0 * std::sin(t / 210.0) + 14.0 * std::sin((lx - ly) / 330.0);
            double v = 0.47 + 0.045 * std::sin((s + bend) / 41.0) +
                       0.05 * std::sin((s - 0.6 * bend) / 93.0 + 1.3);
            // Two lesser folds catch the light above and right of the main one.
            v += 0.17 * std::exp(-std::pow((s - 300.0 + 1.4 * bend) / 75.0, 2.0));
            v += 0.10 * std::exp(-std::pow((s - 560.0 - bend) / 90.0, 2.0));
            v -= 0.06 * std::exp(-std::pow((s - 180.0 - 0.8 * bend) / 60.0, 2.0));

            // The broad light fold with its bright crest.
            const double fold = std::exp(-std::pow((s - 10.0) / 80.0, 2.0));
            const double crest =
                std::exp(-std::pow((s - 20.0 - 8.0 * std::sin(t / 90.0)) / 24.0, 2.0));
            v += 0.36 * fold + 0.14 * crest;

            // Below and left of the fold the satin lies in olive shadow, with
            // soft creases of its own.
            const double shadow = smoothstep(-40.0, -150.0, s + 0.5 * bend);
            const double deep =
                0.19 + 0.05 * std::sin((s + bend) / 55.0) + 0.035 * std::sin(t / 110.0 + s / 180.0);
            v = v + (deep - v) * shadow;

            double channel[3];
            shade(v, channel);
            const double dither = (bayer[(y % 4) * 4 + (x % 4)] + 0.5) / 16.0 - 0.5;
            const auto quantise = [dither](double c) {
                return std::clamp(static_cast<int>(std::floor(c + 0.5 + dither)), 0, 255);
            };
            line[x] = qRgb(quantise(channel[0]), quantise(channel[1]), quantise(channel[2]));
        }
    }
    return image;
}

// ------------------------------------------------------------------- box ----

QImage drawBox(int ratio)
{
    QImage image = blank(QSize(148, 70), ratio);
    QPainter painter(&image);
    designUnits(painter, ratio);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Seen obliquely: the depth runs 38 pixels right and 38 up.
    const QPolygonF top{{39, 5}, {147, 5}, {109, 43}, {1, 43}};
    const QPolygonF side{{109, 43}, {147, 5}, {147, 31}, {109, 69}};
    const QPolygonF outline{{39, 5}, {147, 5}, {147, 31}, {109, 69}, {1, 69}, {1, 43}};

    painter.setBrush(rgb(0xADD632));
    painter.drawPolygon(top);
    painter.setBrush(rgb(0x7BA400));
    painter.drawPolygon(side);

    // The front in seven bands, olive-brown above to red-brown below; the
    // outline covers the top two and the bottom three and a half rows.
    static constexpr std::array<QRgb, 7> front{0x876D00, 0x866400, 0x845700, 0x824500,
                                               0x813300, 0x812000, 0x801000};
    static constexpr std::array<int, 8> edges{43, 48, 51, 54, 57, 60, 63, 69};
    for (std::size_t i = 0; i < front.size(); ++i) {
        painter.fillRect(QRect(1, edges[i], 108, edges[i + 1] - edges[i]), rgb(front[i]));
    }

    QPainterPath silhouette;
    silhouette.addPolygon(outline);
    silhouette.closeSubpath();
    painter.setClipPath(silhouette);
    QPen pen(rgb(0x0066FF), 7.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.strokePath(silhouette, pen); // half of it falls inside: 3.5 pixels
    pen.setWidthF(3.5);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(1, 43), QPointF(109, 43));
    painter.drawLine(QPointF(109, 43), QPointF(147, 5));
    painter.drawLine(QPointF(109, 43), QPointF(109, 69));
    painter.end();
    return finished(image);
}

// ----------------------------------------------------------------- scale ----

// Where the pan plates of one scale picture lie: the first and last rows of
// each plate's top face, and how far the base stands lower than when level.
struct ScalePose {
    double leftFirst;
    double leftLast;
    double rightFirst;
    double rightLast;
    double baseDrop;
};

constexpr ScalePose levelPose{27, 70, 27, 70, 0};
constexpr ScalePose leftDownPose{47, 89, 1, 44, 4};
constexpr ScalePose rightDownPose{2, 45, 55, 98, 4};

// The balance's colours: light tops, banded fronts, darker right ends.
struct ScaleStyle {
    QColor top = rgb(0xFFD684);
    QColor end = rgb(0xCDA452);
    QColor frontTop = rgb(0xEDAE52);
    QColor frontBottom = rgb(0xCC6601);
    QPen outline{Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
};

// The balance in oblique view: a point at column x and row y of the front
// plane, `depth` pixels back, is drawn `depth` pixels right and up.
QPointF oblique(double x, double y, double depth)
{
    return {x + depth, y - depth};
}

void drawFace(QPainter& painter, const QPolygonF& face, const QBrush& brush, const QPen& pen)
{
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawPolygon(face);
}

// A block whose front face is the quadrilateral tl, tr, br, bl (at depth 0 of
// the block) and whose top and right end recede by `depth`.
void drawBlock(QPainter& painter, const ScaleStyle& style, QPointF tl, QPointF tr, QPointF br,
               QPointF bl, double depth, int frontBands)
{
    const QPointF back(depth, -depth);
    drawFace(painter, QPolygonF{tl, tr, tr + back, tl + back}, style.top, style.outline);
    drawFace(painter, QPolygonF{tr, tr + back, br + back, br}, style.end, style.outline);
    // Bands lie along the block, so they follow the beam when it turns.
    const QPointF along = tr - tl;
    const double len = std::hypot(along.x(), along.y());
    const QPointF down(-along.y() / len, along.x() / len);
    const QPointF across = bl - tl;
    const double thickness = across.x() * down.x() + across.y() * down.y();
    drawFace(painter, QPolygonF{tl, tr, br, bl},
             bands(tl, tl + down * thickness, style.frontTop, style.frontBottom, frontBands),
             style.outline);
}

QImage drawScale(const ScalePose& pose, int ratio)
{
    QImage image = blank(QSize(639, 214), ratio);
    QPainter painter(&image);
    designUnits(painter, ratio);
    painter.setRenderHint(QPainter::Antialiasing);
    const ScaleStyle style;

    // The pan plates: fronts 115 wide and 15 deep, tops as deep as their rows.
    constexpr double plateWidth = 115.0;
    constexpr double plateThickness = 15.0;
    constexpr double leftPlateX = 3.0;
    constexpr double rightPlateX = 478.0;
    const double leftEdge = pose.leftLast + 1.0; // front edge of the top face
    const double rightEdge = pose.rightLast + 1.0;
    const double leftDepth = leftEdge - pose.leftFirst;
    const double rightDepth = rightEdge - pose.rightFirst;

    // Each plate rests on a foot 28 pixels tall standing on the beam under
    // the middle of the plate; the beam turns about its middle to meet both.
    constexpr double footHeight = 28.0;
    const double leftFootX = leftPlateX + plateWidth / 2.0;
    const double rightFootX = rightPlateX + plateWidth / 2.0;
    const double leftBeamTop = leftEdge + plateThickness + footHeight;
    const double rightBeamTop = rightEdge + plateThickness + footHeight;
    const double angle = std::atan2(rightBeamTop - leftBeamTop, rightFootX - leftFootX);
    const QPointF middle((leftFootX + rightFootX) / 2.0, (leftBeamTop + rightBeamTop) / 2.0);
    const QPointF along(std::cos(angle), std::sin(angle));
    const QPointF down(-std::sin(angle), std::cos(angle));
    constexpr double beamHalf = 262.0;
    constexpr double beamThickness = 21.0;
    constexpr double beamDepth = 24.0;
    constexpr double beamFront = 10.0;

    // Base: a slab along the bottom, 30 deep, its front 38 tall.
    const double baseTop = 171.0 + pose.baseDrop;
    drawBlock(painter, style, {28, baseTop}, {570, baseTop}, {570, baseTop + 38},
              {28, baseTop + 38}, 30.0, 6);

    // Beam's front face: it lies 10 pixels back from the plates' fronts.
    const QPointF shift(beamFront, -beamFront);
    const QPointF beamTl = middle - along * beamHalf + shift;
    const QPointF beamTr = middle + along * beamHalf + shift;
    const QPointF beamBl = beamTl + down * beamThickness;
    const QPointF beamBr = beamTr + down * beamThickness;

    // Pivot: a pyramid on the middle of the base, its apex touching the
    // underside of the beam's middle.
    {
        const double px = middle.x();
        const QPointF fl = oblique(px - 32, baseTop, 8);
        const QPointF fr = oblique(px + 32, baseTop, 8);
        const QPointF br = oblique(px + 32, baseTop, 36);
        const double apexX = oblique(px, baseTop, 22).x();
        const double apexY = beamBl.y() + (apexX - beamBl.x()) * (beamBr.y() - beamBl.y()) /
                                              (beamBr.x() - beamBl.x());
        const QPointF apex(apexX, apexY);
        drawFace(painter, QPolygonF{fr, br, apex}, style.end, style.outline);
        drawFace(
            painter, QPolygonF{fl, fr, apex},
            bands(QPointF(0, apex.y()), QPointF(0, fl.y()), style.frontTop, style.frontBottom, 4),
            style.outline);
    }

    drawBlock(painter, style, beamTl, beamTr, beamBr, beamBl, beamDepth, 4);

    // Feet: short round posts from the beam up under each plate.
    const auto drawFoot = [&](double footX, double plateEdge, double plateDepth) {
        const double depth = plateDepth / 2.0;
        const double beamTop = middle.y() + (footX - middle.x()) * std::tan(angle);
        const QPointF bottom = oblique(footX, beamTop, depth);
        const double top = plateEdge + plateThickness - depth;
        constexpr double radius = 15.0;
        constexpr double cap = 6.0;
        QPainterPath post;
        post.addRect(QRectF(bottom.x() - radius, top, 2 * radius, bottom.y() - top));
        QPainterPath foot;
        foot.addEllipse(bottom, radius, cap);
        post = post.united(foot);
        QLinearGradient shading(bottom.x() - radius, 0, bottom.x() + radius, 0);
        shading.setColorAt(0.0, style.frontTop);
        shading.setColorAt(0.35, style.top);
        shading.setColorAt(1.0, style.frontBottom);
        painter.setPen(style.outline);
        painter.setBrush(shading);
        painter.drawPath(post);
    };
    drawFoot(leftFootX, leftEdge, leftDepth);
    drawFoot(rightFootX, rightEdge, rightDepth);

    // Plates.
    const auto drawPlate = [&](double x, double edge, double depth) {
        drawBlock(painter, style, {x, edge}, {x + plateWidth, edge},
                  {x + plateWidth, edge + plateThickness}, {x, edge + plateThickness}, depth, 3);
    };
    drawPlate(leftPlateX, leftEdge, leftDepth);
    drawPlate(rightPlateX, rightEdge, rightDepth);
    painter.end();
    return finished(image);
}

// --------------------------------------------------------------- bubbles ----

// Fills `shape` with blue shading, nearly white in the middle of the ellipse
// (centre, rx, ry) and deep blue at its rim, and rims it in blue.
void fillBubble(QPainter& painter, const QPainterPath& shape, QPointF centre, double rx, double ry,
                const QColor& rim, const QColor& edge, const QColor& middle)
{
    QRadialGradient gradient(QPointF(0, 0), 1.0);
    gradient.setColorAt(0.0, middle);
    gradient.setColorAt(0.50, mix(middle, edge, 0.06));
    gradient.setColorAt(0.74, mix(middle, edge, 0.35));
    gradient.setColorAt(0.90, mix(middle, edge, 0.75));
    gradient.setColorAt(1.0, edge);
    QBrush brush(gradient);
    brush.setTransform(QTransform::fromTranslate(centre.x(), centre.y()).scale(rx, ry));
    painter.setPen(QPen(rim, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(brush);
    painter.drawPath(shape);
}

QImage drawFailureBubble(int ratio)
{
    QImage image = blank(QSize(389, 190), ratio);
    QPainter painter(&image);
    designUnits(painter, ratio);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(230.5, 67.5);
    const double rx = 152.0;
    const double ry = 62.0;
    QPainterPath oval;
    oval.addEllipse(centre, rx, ry);

    // The pointed tail leaves the lower left of the oval and ends near (8, 182).
    const auto onOval = [&](double degrees) {
        const double a = degrees * pi / 180.0;
        return QPointF(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
    };
    const QPointF tip(8.5, 182.0);
    const QPointF from = onOval(118.0);
    const QPointF to = onOval(148.0);
    QPainterPath tail;
    tail.moveTo(centre);
    tail.lineTo(from);
    tail.quadTo(QPointF(95.0, 162.0), tip);
    tail.quadTo(QPointF(72.0, 128.0), to);
    tail.closeSubpath();

    fillBubble(painter, oval.united(tail), centre, rx, ry, rgb(0x106BFF), rgb(0x2163FF),
               rgb(0xF7F7FF));
    drawTextLines(painter,
                  {{QStringLiteral("لقد وضعت العلبة"), 31, 53, 250},
                   {QStringLiteral("المطلوبة في المهملات"), 63, 86, 270},
                   {QStringLiteral("حاول مرة أخرى"), 97, 116, 200}},
                  centre.x());
    painter.end();
    return finished(image);
}

QImage drawSuccessBubble(int ratio)
{
    QImage image = blank(QSize(199, 128), ratio);
    QPainter painter(&image);
    designUnits(painter, ratio);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor rim = rgb(0x2973F7);
    const QColor middle = rgb(0xFFF7FF);

    // The cloud: an oval body with twelve round puffs along its edge.
    const QPointF centre(99.0, 46.0);
    QPainterPath cloud;
    cloud.addEllipse(centre, 76.0, 30.0);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0 * pi / 180.0;
        const double r = 19.5 + 3.0 * std::abs(std::cos(a));
        const QPointF puff(centre.x() + 74.0 * std::cos(a), centre.y() + 26.0 * std::sin(a));
        QPainterPath circle;
        circle.addEllipse(puff, r, r);
        cloud = cloud.united(circle);
    }
    fillBubble(painter, cloud, centre, 96.0, 46.0, rim, rim, middle);

    // Three small bubbles trailing down to the bottom edge.
    const std::array<std::pair<QPointF, double>, 3> trail{
        {{{102.5, 101.5}, 7.0}, {{86.0, 114.0}, 5.5}, {{71.0, 122.5}, 4.0}}};
    for (const auto& [at, r] : trail) {
        QPainterPath bubble;
        bubble.addEllipse(at, r, r);
        QRadialGradient gradient(at - QPointF(r * 0.3, r * 0.3), r * 1.3);
        gradient.setColorAt(0.0, middle);
        gradient.setColorAt(1.0, rim);
        painter.setPen(QPen(rim, 1.5));
        painter.setBrush(gradient);
        painter.drawPath(bubble);
    }

    drawTextLines(painter,
                  {{QStringLiteral("أحسنت"), 26, 40, 60}, {QStringLiteral("ممتاز"), 61, 80, 60}},
                  93.5);
    painter.end();
    return finished(image);
}

// ------------------------------------------------------------------ icon ----

// One icon image: a disc with a black rim and a question mark on it, designed
// on 32 x 32 pixels and drawn on size x size. With hard edges (the window
// icon, whose images carry a one-bit mask) only whole pixels belong to the
// disc, and at 32 x 32 the 212 outside it stay transparent; with smooth edges
// (the desktop's icons) the rim's outer and inner circles are anti-aliased.
QImage drawIconImage(int size, const QColor& disc, const QColor& mark, bool twoColours,
                     bool smoothEdges)
{
    const double scale = size / 32.0; // device pixels per design pixel
    QImage image = blank(size, size);
    {
        QPainter painter(&image);
        if (size != 32) {
            painter.scale(scale, scale);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath inner;
        inner.addEllipse(QPointF(16, 16), 14.2, 14.2);
        painter.fillPath(inner, disc);
        painter.setClipPath(inner);

        QPainterPath hook;
        hook.moveTo(10.4, 12.0);
        hook.arcTo(QRectF(10.2, 5.6, 11.6, 11.2), 172.0, -232.0);
        hook.quadTo(QPointF(16.0, 15.5), QPointF(16.0, 19.2));
        hook.lineTo(16.0, 20.2);
        painter.setPen(QPen(mark, 3.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        painter.drawEllipse(QPointF(16.0, 24.6), 2.1, 2.1);
    }

    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5) / scale - 16.0;
            const double dy = (y + 0.5) / scale - 16.0;
            const double d2 = dx * dx + dy * dy;
            if (smoothEdges) {
                // How much of the pixel lies inside the outer circle, and how
                // much of that on the rim.
                const double d = std::sqrt(d2);
                const double inside = std::clamp((16.0 - d) * scale + 0.5, 0.0, 1.0);
                const double rim = std::clamp((d - 14.0) * scale + 0.5, 0.0, 1.0);
                QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                c = mix(Qt::black, c, c.alphaF());
                c = mix(c, Qt::black, rim);
                const int alpha = static_cast<int>(std::lround(inside * 255.0));
                line[x] = qPremultiply(qRgba(c.red(), c.green(), c.blue(), alpha));
            } else if (d2 > 256.0) {
                line[x] = 0;
            } else if (d2 > 14.0 * 14.0) {
                line[x] = qRgb(0, 0, 0);
            } else {
                QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                // Blend what the anti-aliased edge of the disc left over the rim.
                c = mix(Qt::black, c, c.alphaF());
                if (twoColours) {
                    c = qGray(c.rgb()) < 128 ? QColor(Qt::black) : QColor(Qt::white);
                }
                line[x] = qRgb(c.red(), c.green(), c.blue());
            }
        }
    }
    return finished(image);
}

void putLe16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void putLe32(QByteArray& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

QList<Asset> allAssets()
{
    return {Asset::Background,     Asset::Icon,          Asset::Box,
            Asset::Zone,           Asset::ScaleLevel,    Asset::ScaleLeftDown,
            Asset::ScaleRightDown, Asset::FailureBubble, Asset::SuccessBubble};
}

QSize pictureSize(Asset asset)
{
    switch (asset) {
    case Asset::None: return {};
    case Asset::Background: return {960, 720};
    case Asset::Icon: return {32, 32};
    case Asset::Box: return {148, 70};
    case Asset::Zone: return {452, 394};
    case Asset::ScaleLevel:
    case Asset::ScaleLeftDown:
    case Asset::ScaleRightDown: return {639, 214};
    case Asset::FailureBubble: return {389, 190};
    case Asset::SuccessBubble: return {199, 128};
    }
    return {};
}

QString fileName(Asset asset)
{
    switch (asset) {
    case Asset::None: return {};
    case Asset::Background: return QStringLiteral("background.png");
    case Asset::Icon: return QStringLiteral("icon.ico");
    case Asset::Box: return QStringLiteral("box.png");
    case Asset::Zone: return QStringLiteral("zone.png");
    case Asset::ScaleLevel: return QStringLiteral("scale-level.png");
    case Asset::ScaleLeftDown: return QStringLiteral("scale-left-down.png");
    case Asset::ScaleRightDown: return QStringLiteral("scale-right-down.png");
    case Asset::FailureBubble: return QStringLiteral("bubble-failure.png");
    case Asset::SuccessBubble: return QStringLiteral("bubble-success.png");
    }
    return {};
}

QString fileName(Asset asset, int ratio)
{
    const QString name = fileName(asset);
    if (ratio == 1 || name.isEmpty()) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(ratio) + name.mid(dot);
}

QImage draw(Asset asset)
{
    return draw(asset, 1);
}

QImage draw(Asset asset, int ratio)
{
    if (ratio < 1) {
        return {};
    }
    switch (asset) {
    case Asset::None: return {};
    case Asset::Background: return drawBackground(ratio);
    case Asset::Icon:
        return ratio == 1
                   ? drawIconImages().front()
                   : finished(drawIconImage(32 * ratio, Qt::white, rgb(0xFF0000), false, false));
    case Asset::Box: return drawBox(ratio);
    case Asset::Zone: return finished(blank(pictureSize(Asset::Zone), ratio));
    case Asset::ScaleLevel: return drawScale(levelPose, ratio);
    case Asset::ScaleLeftDown: return drawScale(leftDownPose, ratio);
    case Asset::ScaleRightDown: return drawScale(rightDownPose, ratio);
    case Asset::FailureBubble: return drawFailureBubble(ratio);
    case Asset::SuccessBubble: return drawSuccessBubble(ratio);
    }
    return {};
}

QList<QImage> drawIconImages()
{
    return {drawIconImage(32, Qt::white, rgb(0xFF0000), false, false),
            drawIconImage(32, Qt::white, Qt::black, true, false),
            drawIconImage(32, rgb(0x008000), Qt::white, false, false)};
}

QImage drawIcon(int size)
{
    if (size < 1) {
        return {};
    }
    return finished(drawIconImage(size, Qt::white, rgb(0xFF0000), false, true));
}

QList<int> desktopIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QList<Asset> doubleDensityAssets()
{
    return {Asset::Background, Asset::SuccessBubble};
}

QByteArray encodeIcon(const QList<QImage>& images)
{
    // ICONDIR, one ICONDIRENTRY per image, then each image as a bitmap: a
    // BITMAPINFOHEADER of double height, 32-bit BGRA rows bottom-up and the
    // 1-bit AND mask (1 = transparent), rows bottom-up and 4-byte aligned.
    constexpr int headerSize = 40;
    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, static_cast<int>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    QList<QByteArray> payloads;
    for (const QImage& source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width();
        const int h = image.height();
        const int maskStride = ((w + 31) / 32) * 4;
        QByteArray bitmap;
        putLe32(bitmap, headerSize);
        putLe32(bitmap, static_cast<std::uint32_t>(w));
        putLe32(bitmap, static_cast<std::uint32_t>(2 * h));
        putLe16(bitmap, 1);  // planes
        putLe16(bitmap, 32); // bits per pixel
        putLe32(bitmap, 0);  // no compression
        putLe32(bitmap, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
        for (int i = 0; i < 4; ++i) {
            putLe32(bitmap, 0); // resolution and palette: unused
        }
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                bitmap.append(static_cast<char>(qBlue(line[x])));
                bitmap.append(static_cast<char>(qGreen(line[x])));
                bitmap.append(static_cast<char>(qRed(line[x])));
                bitmap.append(static_cast<char>(qAlpha(line[x])));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < w; ++x) {
                if (qAlpha(line[x]) == 0) {
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
            }
            bitmap.append(row);
        }

        out.append(static_cast<char>(w < 256 ? w : 0));
        out.append(static_cast<char>(h < 256 ? h : 0));
        out.append('\0'); // no palette
        out.append('\0');
        putLe16(out, 1);
        putLe16(out, 32);
        putLe32(out, static_cast<std::uint32_t>(bitmap.size()));
        putLe32(out, offset);
        offset += static_cast<std::uint32_t>(bitmap.size());
        payloads.append(bitmap);
    }
    for (const QByteArray& payload : payloads) {
        out.append(payload);
    }
    return out;
}

} // namespace tarvoline::pictures
