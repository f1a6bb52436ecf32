// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// tarvoline-web-pictures: writes the web page's pictures into a folder, from
// the pictures the game carries: each control's picture stretched to the
// control as the window stretches it, and the part of the background the
// board shows, at one and at two device pixels per pixel. They are written
// losslessly as PNG, for the build to encode as WebP under the page's names.
// With a second folder it also draws the installed app's icons there, from
// the icon's design.
//
//   tarvoline-web-pictures <pictures folder> [<icons folder>]
#include "ui/pictures/draw.h"
#include "ui/pictures/pictures.h"
#include "ui/web/picture_files.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using tarvoline::Asset;
namespace pictures = tarvoline::pictures;
namespace web = tarvoline::web;

// The picture drawn for the density, or the nearest one below it that the
// game carries (only some pictures are drawn twice).
QImage source(Asset asset, int density)
{
    const QString dense = density > 1 ? pictures::resourcePath(asset, 2) : QString();
    return QImage(dense.isEmpty() ? pictures::resourcePath(asset) : dense);
}

QImage make(const web::PagePicture& p, int density)
{
    const QImage drawn = source(p.asset, density);
    if (drawn.isNull()) {
        return {};
    }
    const QSize size(p.size.width * density, p.size.height * density);
    if (p.asset == Asset::Background) {
        // Unscaled from the top-left corner; the rest is never seen.
        const int scale = drawn.width() / pictures::pictureSize(p.asset).width();
        QImage part =
            drawn.copy(QRect(QPoint(0, 0), QSize(p.size.width * scale, p.size.height * scale)));
        part = part.convertToFormat(QImage::Format_RGB32);
        return part.size() == size
                   ? part
                   : part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // As the window stretches it: premultiplied, smoothly.
    QImage image = drawn.convertToFormat(
        drawn.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// The icon's design on size x size pixels; a maskable icon has it in the
// middle share every launcher's mask keeps, on the surround's colour.
QImage appIcon(const web::AppIcon& icon)
{
    if (!icon.maskable) {
        return pictures::drawIcon(icon.size);
    }
    const int disc = static_cast<int>(icon.size * web::kMaskableSafeShare);
    QImage image(icon.size, icon.size, QImage::Format_RGB32);
    image.fill(QColor(web::kSurround.r, web::kSurround.g, web::kSurround.b));
    QPainter painter(&image);
    const int at = (icon.size - disc) / 2;
    painter.drawImage(QPoint(at, at), pictures::drawIcon(disc));
    painter.end();
    return image;
}

bool save(const QImage& image, const QString& path)
{
    // Quality 0: the smallest file, the same pixels.
    if (image.isNull() || !image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "tarvoline-web-pictures: cannot write %s\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool makeFolder(const QDir& folder)
{
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "tarvoline-web-pictures: cannot create %s\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fputs("usage: tarvoline-web-pictures <pictures folder> [<icons folder>]\n", stderr);
        return 2;
    }
    pictures::initResources();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!makeFolder(folder)) {
        return 1;
    }
    for (const web::PagePicture& p : web::pagePictures()) {
        for (const int density : web::kDensities) {
            const QString path = folder.filePath(
                QString::fromStdString(web::pictureFile(p.asset, p.size, density, ".png")));
            if (!save(make(p, density), path)) {
                return 1;
            }
        }
    }
    if (argc == 3) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        if (!makeFolder(icons)) {
            return 1;
        }
        for (const web::AppIcon& icon : web::kAppIcons) {
            const QString path = icons.filePath(
                QString::fromUtf8(icon.file.data(), static_cast<qsizetype>(icon.file.size())));
            if (!save(appIcon(icon), path)) {
                return 1;
            }
        }
    }
    return 0;
}
