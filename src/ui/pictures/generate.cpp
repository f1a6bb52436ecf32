// tarvoline-pictures: draws the game's pictures and writes them into a folder,
// as PNG files and the icon as an ICO file.
//
//   tarvoline-pictures <folder>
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fputs("usage: tarvoline-pictures <folder>\n", stderr);
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "tarvoline-pictures: cannot create %s\n",
                     qPrintable(QDir::toNativeSeparators(folder.path())));
        return 1;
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
        if (!ok) {
            std::fprintf(stderr, "tarvoline-pictures: cannot write %s\n",
                         qPrintable(QDir::toNativeSeparators(path)));
            return 1;
        }
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    }
    return 0;
}
