// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// tarvoline-prepare-pictures OUTPUT: writes the window's pictures as the
// window shows them into one file, embedded in the game when it is built.
#include "ui/qt/prepared_pictures.h"

#include "ui/pictures/pictures.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

using namespace tarvoline;
using namespace tarvoline::view;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: tarvoline-prepare-pictures OUTPUT\n", stderr);
        return 2;
    }
    // Pictures are made as the window makes them, with the application's
    // image plugins; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's remarks about the build machine's session (no runtime
    // directory and the like) are no concern of the pictures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg) {
            std::fprintf(stderr, "tarvoline-prepare-pictures: %s\n", qPrintable(message));
        }
    });
    QGuiApplication app(argc, argv);
    pictures::initResources();
    std::vector<std::pair<prepared::Picture, QImage>> images;
    for (const prepared::Picture& p : prepared::pictures()) {
        QImage image = prepared::make(p);
        if (image.isNull() || image.size() != p.size || image.depth() != 32) {
            std::fprintf(stderr, "tarvoline-prepare-pictures: cannot make %s at %dx%d\n",
                         qPrintable(pictures::resourcePath(p.asset)), p.size.width(),
                         p.size.height());
            return 1;
        }
        images.emplace_back(p, std::move(image));
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(prepared::encode(images)) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "tarvoline-prepare-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
