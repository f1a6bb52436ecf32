// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Tarvoline: the game's one window. No command line, no files, no settings.
#include "ui/pictures/pictures.h"
#include "ui/qt/form_window.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kNoDisplay = "tarvoline: cannot open a display (is DISPLAY set?)\n";

bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// A fatal message from the toolkit would abort the process. The only one a
// player can meet is the window system refusing us: say so in one line and
// leave cleanly.
[[noreturn]] void fatal(const QString& message)
{
    if (message.contains(QLatin1String("platform plugin")) ||
        message.contains(QLatin1String("display"), Qt::CaseInsensitive)) {
        std::fputs(kNoDisplay, stderr);
    } else {
        std::fprintf(stderr, "tarvoline: %s\n",
                     qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    }
    std::fflush(stderr);
    std::_Exit(1);
}

// While the window system is being opened its plugins explain a failure at
// length; only the one line of fatal() is shown.
void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        fatal(message);
    }
    if (context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0) {
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void runningMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        fatal(message);
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(startingMessages);
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }

    QApplication app(argc, argv);
    qInstallMessageHandler(runningMessages);
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLINE_APP_ID));

    tarvoline::view::FormWindow window;
    if (!window.picturesLoaded()) {
        std::fputs("tarvoline: the game's pictures are missing from the program\n", stderr);
        return 1;
    }
    window.show();
    return QApplication::exec();
}
