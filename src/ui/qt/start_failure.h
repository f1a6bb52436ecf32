// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Why the window system could not be opened, in one line. While QApplication
// starts, Qt explains a failure at length, over several messages: which
// platform plugins it tried, whether each was missing or found but unable to
// connect, and then a fatal message. These are kept and turned into one line
// that names the platform and what would fix it.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace tarvoline::view {

// The line for the plain case: nothing names a display at all.
inline constexpr const char* kNoDisplay = "tarvoline: cannot open a display (is DISPLAY set?)";

struct StartMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

namespace detail {

// The Debian package that ships each platform plugin of Qt 6.
inline QString packageOfPlatform(const QString& platform)
{
    if (platform.startsWith(QLatin1String("wayland"))) {
        return QStringLiteral("qt6-wayland");
    }
    static constexpr std::pair<const char*, const char*> kPackages[] = {
        {"xcb", "libqt6gui6"},           {"offscreen", "libqt6gui6"},    {"minimal", "libqt6gui6"},
        {"linuxfb", "libqt6gui6"},       {"vkkhrdisplay", "libqt6gui6"}, {"eglfs", "libqt6opengl6"},
        {"minimalegl", "libqt6opengl6"}, {"vnc", "qt6-qpa-plugins"},
    };
    for (const auto& [name, package] : kPackages) {
        if (platform == QLatin1String(name)) {
            return QLatin1String(package);
        }
    }
    return {};
}

// Where the Wayland client library looks for the compositor.
inline QString waylandSocketProblem()
{
    QString socket = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (socket.isEmpty()) {
        socket = QStringLiteral("wayland-0");
    }
    if (!socket.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) {
            return QStringLiteral("no Wayland compositor is reachable: XDG_RUNTIME_DIR is not set");
        }
        socket = runtime + QLatin1Char('/') + socket;
    }
    return QStringLiteral("no Wayland compositor is reachable at \"%1\"").arg(socket);
}

inline QString missingPlatform(const QString& platform, const QString& available)
{
    const QString package = packageOfPlatform(platform);
    if (!package.isEmpty()) {
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed (install the "
                              "package %2)")
            .arg(platform, package);
    }
    if (available.isEmpty()) {
        return QStringLiteral("there is no Qt platform plugin \"%1\"").arg(platform);
    }
    return QStringLiteral("there is no Qt platform plugin \"%1\" (available: %2)")
        .arg(platform, available);
}

// A plugin that loaded but could not start: say what it could not reach, when
// the plugin said so.
inline QString failedPlatform(const QString& platform, const QString& detail)
{
    static const QRegularExpression xDisplay(QStringLiteral("could not connect to display ?(.*)$"));
    const auto x = xDisplay.match(detail);
    if (x.hasMatch()) {
        const QString display = x.captured(1).trimmed();
        if (display.isEmpty()) {
            return QStringLiteral("no X display is named: DISPLAY is not set (platform %1)")
                .arg(platform);
        }
        return QStringLiteral("no X server is reachable on display \"%1\" (platform %2)")
            .arg(display, platform);
    }
    if (detail.contains(QLatin1String("wl_display"))) {
        return waylandSocketProblem() + QStringLiteral(" (platform %1)").arg(platform);
    }
    return QStringLiteral("the Qt platform plugin \"%1\" is installed but could not start "
                          "(QT_DEBUG_PLUGINS=1 shows why)")
        .arg(platform);
}

} // namespace detail

// The one line (without the newline) for Qt's fatal message, given what Qt
// said before it while starting.
inline QString startFailureLine(const std::vector<StartMessage>& heard, const QString& fatal)
{
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\".*even though it was "
                       "found"));
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));

    const QString availableList = available.match(fatal).captured(1);
    QStringList reasons;
    QString detail; // what the plugin being tried said about its connection
    for (const StartMessage& message : heard) {
        if (const auto m = notFound.match(message.text); m.hasMatch()) {
            reasons << detail::missingPlatform(m.captured(1), availableList);
            detail.clear();
        } else if (const auto m = notLoaded.match(message.text); m.hasMatch()) {
            reasons << detail::failedPlatform(m.captured(1), detail);
            detail.clear();
        } else if (message.text.contains(QLatin1String("could not connect to display")) ||
                   message.text.contains(QLatin1String("wl_display"))) {
            detail = message.text.section(QLatin1Char('\n'), 0, 0);
        }
    }
    if (!reasons.isEmpty()) {
        return QStringLiteral("tarvoline: cannot open a window: ") +
               reasons.join(QStringLiteral("; "));
    }
    if (fatal.contains(QLatin1String("platform plugin")) ||
        fatal.contains(QLatin1String("display"), Qt::CaseInsensitive)) {
        return QLatin1String(kNoDisplay);
    }
    return QStringLiteral("tarvoline: ") + fatal.section(QLatin1Char('\n'), 0, 0);
}

} // namespace tarvoline::view
