// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Tarvoline: the game's one window. No files, no settings; the command line
// only answers --help and --version and passes Qt's own options on.
#include "ui/pictures/pictures.h"
#include "ui/qt/command_line.h"
#include "ui/qt/form_window.h"
#include "ui/qt/start_failure.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using tarvoline::view::StartMessage;

bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// What Qt says while QApplication opens the window system. A message handler
// is a plain function, so this one list lives here; it is emptied as soon as
// the window system is open.
std::vector<StartMessage>& startMessages()
{
    static std::vector<StartMessage> heard;
    return heard;
}

// A fatal message from the toolkit would abort the process. The only one a
// player can meet is the window system refusing us: say so in one line and
// leave cleanly.
[[noreturn]] void fatal(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    std::_Exit(1);
}

// While the window system is being opened its plugins explain a failure at
// length, over several messages; they are kept, and either become the one line
// of a failure or, once the window system is open, are shown (apart from the
// platform plugins' own chatter).
void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        fatal(tarvoline::view::startFailureLine(startMessages(), message));
    }
    startMessages().push_back(
        {type, context.category != nullptr ? QByteArray(context.category) : QByteArray(),
         qFormatLogMessage(type, context, message)});
}

void runningMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        fatal(QStringLiteral("tarvoline: ") + message.section(QLatin1Char('\n'), 0, 0));
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void started()
{
    qInstallMessageHandler(runningMessages);
    for (const StartMessage& message : startMessages()) {
        if (!message.category.startsWith("qt.qpa")) {
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
        }
    }
    startMessages().clear();
    startMessages().shrink_to_fit();
}

} // namespace

int main(int argc, char** argv)
{
    using tarvoline::view::CommandLine;
    const CommandLine commandLine = tarvoline::view::readCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandLine::Action::Help: std::fputs(tarvoline::view::usage().c_str(), stdout); return 0;
    case CommandLine::Action::Version: std::puts("tarvoline " TARVOLINE_VERSION); return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return tarvoline::view::kWrongArgumentStatus;
    case CommandLine::Action::Play: break;
    }

    qInstallMessageHandler(startingMessages);
    if (!commandLine.choosesDisplay && !isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") &&
        !isSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "%s\n", tarvoline::view::kNoDisplay);
        return 1;
    }

    QApplication app(argc, argv);
    started();
    QGuiApplication::setDesktopFileName(QStringLiteral(TARVOLINE_APP_ID));

    tarvoline::view::FormWindow window;
    if (!window.picturesLoaded()) {
        std::fputs("tarvoline: the game's pictures are missing from the program\n", stderr);
        return 1;
    }
    window.show();
    return QApplication::exec();
}
