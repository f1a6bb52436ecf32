// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// tarvoline-web-pictures: writes the web page's pictures into a folder, from
// the pictures the game carries: each control's picture stretched to the
// control as the window stretches it, and the part of the background the
// board shows, at one and at two device pixels per pixel.
//
//   tarvoline-web-pictures <folder>
#include "ui/pictures/pictures.h"
#include "ui/web/picture_files.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: tarvoline-web-pictures <folder>\n", stderr);
        return 2;
    }
    pictures::initResources();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "tarvoline-web-pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const web::PagePicture& p : web::pagePictures()) {
        for (const int density : web::kDensities) {
            const QString path =
                folder.filePath(QString::fromStdString(web::pictureFile(p.asset, p.size, density)));
            const QImage image = make(p, density);
            // Quality 0: the smallest file, the same pixels.
            if (image.isNull() || !image.save(path, "PNG", 0)) {
                std::fprintf(stderr, "tarvoline-web-pictures: cannot write %s\n",
                             qPrintable(QDir::toNativeSeparators(path)));
                return 1;
            }
        }
    }
    return 0;
}
