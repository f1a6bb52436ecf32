// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The game's command line, read before any window system is touched: --help
// and --version answer without a display, Qt's own options pass through to
// QApplication, and anything else is refused before a window opens.
#pragma once

#include "ui/names.h"

#include <cstring>
#include <string>
#include <string_view>

namespace tarvoline::view {

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // Set when the arguments choose the window system themselves
    // (-platform or -display), so that no environment variable is needed.
    bool choosesDisplay = false;
    // For Refuse: the one line to print on stderr.
    std::string error;
};

// Exit status for an argument the game does not take.
inline constexpr int kWrongArgumentStatus = 2;

namespace detail {

// The --help text up to the line of the drop zones' order, and after it.
inline constexpr std::string_view kUsageHead =
    "Usage: tarvoline [QT-OPTION]...\n"
    "Find the lighter matchbox with a balance scale that works only twice.\n"
    "\n"
    "  -h, --help      show this help and exit\n"
    "  -v, --version   show the version and exit\n"
    "\n"
    "Qt's own options work as in every Qt program, for example\n"
    "  -platform wayland   -display :1   -style Fusion   -reverse\n"
    "  -qwindowgeometry +100+100\n"
    "The game opens no files. Any other argument is refused with one line on\n"
    "stderr and exit status 2, before a window opens.\n"
    "Exit status: 0 after playing and for --help and --version; 1 when no\n"
    "window can be opened (the line on stderr says why); 2 for a wrong argument.\n"
    "\n"
    "Keys: the game plays without a mouse too.\n"
    "  Tab, Shift+Tab    go round the buttons and the board (the board comes\n"
    "                    after Exit, one Shift+Tab before the first button)\n"
    "  arrows            on the board, move the ring from box to box: up and\n"
    "                    down in a pile, left and right to the next pile\n"
    "  Home, End         the first box (top of the right pile), the last one\n"
    "  Space, Enter      lift the box in the ring; once lifted, drop it there\n"
    "  Down, Tab         with a box lifted: on to the left pan, the right pan,\n"
    "                    the answer slot, the trash and back to its place\n"
    "  Up, Shift+Tab     the same stops backwards (left, right: the next zone\n"
    "                    on that side)\n"
    "  Escape            put the lifted box back\n"
    "A screen reader says each step in Arabic.\n"
    "\n"
    "الاستعمال: tarvoline [خيارات Qt]\n"
    "اعثر على علبة الكبريت الأخف بميزان لا يعمل إلا مرتين.\n"
    "\n"
    "  -h, --help      اعرض هذه المساعدة واخرج\n"
    "  -v, --version   اعرض رقم الإصدار واخرج\n"
    "\n"
    "تعمل خيارات Qt المعتادة كما في كل برامج Qt.\n"
    "لا تفتح اللعبة أي ملف. أي معامل آخر يُرفض بسطر واحد\n"
    "وحالة خروج 2 قبل أن تُفتح النافذة.\n"
    "\n"
    "المفاتيح: تُلعب اللعبة بلا فأرة أيضا.\n"
    "  Tab و Shift+Tab   تنقل بين الأزرار واللوحة (اللوحة بعد زر الخروج)\n"
    "  الأسهم             تنقل الإطار بين العلب: أعلى وأسفل في الكومة،\n"
    "                    ويمين ويسار إلى الكومة التالية\n"
    "  Home و End        أول علبة (أعلى الكومة اليمنى) وآخر علبة\n"
    "  Space أو Enter    ترفع العلبة التي في الإطار، ثم تضعها حيث الإطار\n";
inline constexpr std::string_view kUsageZonesKey = "  السهم الأسفل أو Tab  مع علبة مرفوعة: إلى";
inline constexpr std::string_view kUsageTail =
    "  السهم الأعلى أو Shift+Tab  الأماكن نفسها بالعكس\n"
    "  Escape            تعيد العلبة المرفوعة إلى مكانها\n"
    "يقول قارئ الشاشة كل خطوة بالعربية.\n";

// The help's lines are at most this many characters; a longer one goes on
// under the keys' descriptions.
inline constexpr std::size_t kUsageWidth = 72;
inline constexpr std::string_view kUsageIndent = "                    ";

inline std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// A line of the help: its start, then the words, wrapped.
inline std::string usageLine(std::string_view start, std::string_view words)
{
    std::string out(start);
    std::size_t width = characters(out);
    while (!words.empty()) {
        const std::size_t end = words.find(' ');
        const std::string_view word = words.substr(0, end);
        words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
        if (width + 1 + characters(word) > kUsageWidth) {
            out += "\n";
            out += kUsageIndent;
            width = characters(kUsageIndent);
        } else {
            out += ' ';
            width += 1;
        }
        out += word;
        width += characters(word);
    }
    return out + "\n";
}

} // namespace detail

// The --help text, in English and in Arabic; the Arabic keys name the drop
// zones in the order, and with the words, the game says them.
inline std::string usage()
{
    return std::string(detail::kUsageHead) +
           detail::usageLine(detail::kUsageZonesKey,
                             names::dropZonesInOrder() + " ثم مكانها الأول") +
           std::string(detail::kUsageTail);
}

namespace detail {

// Qt's options that take the next argument as their value (QGuiApplication,
// QApplication and the X11 platform), spelled with one dash; Qt also accepts
// them with two.
inline constexpr const char* kQtOptionsWithValue[] = {
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-qwindowtitle",
    "-qwindowicon",
    "-geometry",
    "-title",
    "-icon",
    "-session",
    "-style",
    "-stylesheet",
    "-display",
    "-name",
    "-visual",
};
inline constexpr const char* kQtFlags[] = {
    "-reverse", "-widgetcount", "-testability", "-nograb", "-dograb",
};
// Options Qt takes in the form -option=value.
inline constexpr const char* kQtOptionsWithEquals[] = {
    "-style=",
    "-stylesheet=",
    "-qmljsdebugger=",
};

template <std::size_t N> bool isOneOf(std::string_view option, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (option == name) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool startsWithOneOf(std::string_view option, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes) {
        if (option.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

inline CommandLine refuse(std::string what)
{
    CommandLine result;
    result.action = CommandLine::Action::Refuse;
    result.error = "tarvoline: " + what + " (see tarvoline --help)";
    return result;
}

} // namespace detail

// Reads the arguments from left to right; the first that decides (help,
// version or a refusal) wins.
inline CommandLine readCommandLine(int argc, const char* const* argv)
{
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (argument == "-h" || argument == "--help") {
            result.action = CommandLine::Action::Help;
            return result;
        }
        if (argument == "-v" || argument == "--version") {
            result.action = CommandLine::Action::Version;
            return result;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            return detail::refuse("unexpected argument '" + std::string(argument) +
                                  "': the game opens no files");
        }
        // Qt reads "--option" as "-option".
        const std::string_view option = argument.starts_with("--") ? argument.substr(1) : argument;
        if (detail::isOneOf(option, detail::kQtOptionsWithValue)) {
            if (i + 1 >= argc) {
                return detail::refuse("option '" + std::string(argument) + "' needs a value");
            }
            ++i;
            if (option == "-platform" || option == "-display") {
                result.choosesDisplay = true;
            }
            continue;
        }
        if (detail::isOneOf(option, detail::kQtFlags) ||
            detail::startsWithOneOf(option, detail::kQtOptionsWithEquals)) {
            continue;
        }
        return detail::refuse("unknown option '" + std::string(argument) + "'");
    }
    return result;
}

} // namespace tarvoline::view
