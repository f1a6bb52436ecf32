// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// tarvoline-pictures: draws the game's pictures and writes them into a folder,
// as PNG files and the icon as an ICO file, with the pictures drawn for twice
// the density ("background@2x.png") next to them.
//
//   tarvoline-pictures <folder>
//
// With --icons it writes the desktop icons instead, the icon's design drawn at
// every size an icon theme asks for: tarvoline-<size>.png, 16 to 256 pixels.
//
//   tarvoline-pictures --icons <folder>
#include "ui/pictures/draw.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool report(bool ok, const QString& path)
{
    if (!ok) {
        std::fprintf(stderr, "tarvoline-pictures: cannot write %s\n",
                     qPrintable(QDir::toNativeSeparators(path)));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

int writeIcons(const QDir& folder)
{
    namespace pictures = tarvoline::pictures;
    for (const int size : pictures::desktopIconSizes()) {
        const QString path = folder.filePath(QStringLiteral("tarvoline-%1.png").arg(size));
        if (!report(pictures::drawIcon(size).save(path, "PNG"), path)) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    const bool icons = args.size() == 3 && args.at(1) == QLatin1String("--icons");
    if (args.size() != 2 && !icons) {
        std::fputs("usage: tarvoline-pictures <folder>\n"
                   "       tarvoline-pictures --icons <folder>\n",
                   stderr);
        return 2;
    }
    const QDir folder(args.last());
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "tarvoline-pictures: cannot create %s\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return 1;
    }

    if (icons) {
        return writeIcons(folder);
    }

    QFont arabic(QStringLiteral("Noto Sans Arabic"));
    if (!QFontInfo(arabic).family().contains(QStringLiteral("Arabic"))) {
        std::fputs("tarvoline-pictures: warning: the font Noto Sans Arabic is missing, the bubbles'"
                   " text falls back to another font\n",
                   stderr);
    }

    using tarvoline::Asset;
    namespace pictures = tarvoline::pictures;
    for (const Asset asset : pictures::allAssets()) {
        const QString path = folder.filePath(pictures::fileName(asset));
        bool ok = false;
        if (asset == Asset::Icon) {
            ok = writeFile(path, pictures::encodeIcon(pictures::drawIconImages()));
        } else {
            ok = pictures::draw(asset).save(path, "PNG");
        }
        if (!report(ok, path)) {
            return 1;
        }
    }
    for (const Asset asset : pictures::doubleDensityAssets()) {
        const QString path = folder.filePath(pictures::fileName(asset, 2));
        if (!report(pictures::draw(asset, 2).save(path, "PNG"), path)) {
            return 1;
        }
    }
    return 0;
}
