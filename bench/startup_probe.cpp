// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Starts a windowed program on the X server of $DISPLAY and watches it from
// outside, as a player's desktop would see it:
//
//  - start-up: from the moment the process is started until its window is
//    mapped (MapNotify on the root window) and painted: the last drawing into
//    the window (DAMAGE reports every one) before it stays unchanged for the
//    settling time, when its pixels, read back, show more than the black root;
//  - memory: the process's peak resident memory (VmHWM) just before closing;
//  - idle (optional): over a quiet period with no input, the wake-ups of every
//    thread (voluntary context switches: each is one return from a blocking
//    wait) and the CPU time used (schedstat, in nanoseconds);
//  - then it closes the window as a window manager would (WM_DELETE_WINDOW)
//    and waits for the process to end.
//
// It prints one line of key=value pairs. The program under test needs no
// switch of its own: it is found by the _NET_WM_PID of the window it maps.
//
//   tarvoline-startup-probe [--settle-ms N] [--timeout-ms N] [--idle-s N] -- program [args]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - t0).count();
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "startup-probe: %s\n", message.c_str());
    std::exit(2);
}

struct Options {
    int settleMs = 400;
    int timeoutMs = 10000;
    int idleS = 0;
    std::vector<char*> command;
};

Options parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            fail("missing value after " + a);
        }
        const int v = std::atoi(argv[++i]);
        if (a == "--settle-ms") {
            o.settleMs = v;
        } else if (a == "--timeout-ms") {
            o.timeoutMs = v;
        } else if (a == "--idle-s") {
            o.idleS = v;
        } else {
            fail("unknown option " + a);
        }
    }
    for (; i < argc; ++i) {
        o.command.push_back(argv[i]);
    }
    if (o.command.empty()) {
        fail("usage: tarvoline-startup-probe [--settle-ms N] [--timeout-ms N] [--idle-s N] -- "
             "program [args]");
    }
    o.command.push_back(nullptr);
    return o;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> owned(T* p)
{
    return Reply<T>(p, &std::free);
}

class X {
  public:
    X()
    {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_) != 0) {
            fail("cannot open the display named by DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    }
    ~X() { xcb_disconnect(conn_); }
    X(const X&) = delete;
    X& operator=(const X&) = delete;

    xcb_connection_t* conn() const { return conn_; }
    xcb_window_t root() const { return root_; }

    xcb_atom_t atom(const char* name)
    {
        auto r = owned(xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    std::optional<std::uint32_t> cardinal(xcb_window_t w, xcb_atom_t property)
    {
        auto r = owned(xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, w, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) < 4) {
            return std::nullopt;
        }
        return *static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
    }

    void sync()
    {
        std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    }

  private:
    xcb_connection_t* conn_;
    xcb_window_t root_;
};

struct Frame {
    bool ok = false;
    // Anything but black: the window shows more than the root behind it.
    bool shown = false;
};

Frame grab(X& x, xcb_window_t w, std::uint16_t width, std::uint16_t height)
{
    // Colour bits only: the padding byte of each 32-bit pixel is no content.
    auto r = owned(xcb_get_image_reply(
        x.conn(),
        xcb_get_image(x.conn(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, 0xffffff),
        nullptr));
    Frame f;
    if (!r) {
        return f;
    }
    f.ok = true;
    const std::uint8_t* data = xcb_get_image_data(r.get());
    const auto n = static_cast<std::size_t>(xcb_get_image_data_length(r.get()));
    f.shown = std::any_of(data, data + n, [](std::uint8_t b) { return b != 0; });
    return f;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long statusKib(pid_t pid, const char* key)
{
    std::istringstream in(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::atol(line.c_str() + prefix.size());
        }
    }
    return -1;
}

// What one thread has done so far.
struct ThreadCounters {
    std::string name;
    long voluntary = 0;
    long involuntary = 0;
    long long cpuNs = 0;
};

std::map<long, ThreadCounters> threadCounters(pid_t pid)
{
    std::map<long, ThreadCounters> out;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
        ThreadCounters c;
        const std::string dir = entry.path().string();
        c.name = readFile(dir + "/comm");
        while (!c.name.empty() && (c.name.back() == '\n' || c.name.back() == ' ')) {
            c.name.pop_back();
        }
        for (char& ch : c.name) {
            if (ch == ' ' || ch == ',' || ch == '=') {
                ch = '_';
            }
        }
        std::istringstream status(readFile(dir + "/status"));
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                c.voluntary = std::atol(line.c_str() + 24);
            } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                c.involuntary = std::atol(line.c_str() + 27);
            }
        }
        std::istringstream sched(readFile(dir + "/schedstat"));
        sched >> c.cpuNs;
        out[std::atol(entry.path().filename().c_str())] = c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const Options opt = parse(argc, argv);
    X x;

    // Every top-level window created or mapped from now on is reported to us.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.conn(), x.root(), XCB_CW_EVENT_MASK, &mask);
    // The pointer off the window: no hover effects in the figures.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.conn())).data;
    xcb_warp_pointer(x.conn(), XCB_NONE, x.root(), 0, 0, 0, 0,
                     static_cast<std::int16_t>(screen->width_in_pixels - 1),
                     static_cast<std::int16_t>(screen->height_in_pixels - 1));
    const xcb_atom_t netWmPid = x.atom("_NET_WM_PID");
    const xcb_atom_t wmProtocols = x.atom("WM_PROTOCOLS");
    const xcb_atom_t wmDelete = x.atom("WM_DELETE_WINDOW");
    x.sync();

    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    if (posix_spawn(&pid, opt.command[0], nullptr, nullptr, opt.command.data(), environ) != 0) {
        fail(std::string("cannot start ") + opt.command[0]);
    }

    auto exitedEarly = [&] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fail(std::string(opt.command[0]) + " ended before its window was painted");
        }
    };
    auto giveUp = [&](const char* what) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fail(std::string(opt.command[0]) + ": " + what);
    };

    // 1. Wait for the program's window to be mapped.
    xcb_window_t window = XCB_NONE;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    Clock::time_point mapped;
    pollfd pfd{xcb_get_file_descriptor(x.conn()), POLLIN, 0};
    while (window == XCB_NONE) {
        if (msSince(t0, Clock::now()) > opt.timeoutMs) {
            giveUp("no window mapped in time");
        }
        exitedEarly();
        xcb_generic_event_t* ev = xcb_poll_for_event(x.conn());
        if (ev == nullptr) {
            if (xcb_connection_has_error(x.conn()) != 0) {
                giveUp("lost the display");
            }
            poll(&pfd, 1, 5);
            continue;
        }
        const Clock::time_point seen = Clock::now();
        if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (map->event == x.root() && map->override_redirect == 0 &&
                x.cardinal(map->window, netWmPid) == static_cast<std::uint32_t>(pid)) {
                auto geo = owned(xcb_get_geometry_reply(
                    x.conn(), xcb_get_geometry(x.conn(), map->window), nullptr));
                if (geo) {
                    window = map->window;
                    width = geo->width;
                    height = geo->height;
                    mapped = seen;
                }
            }
        }
        std::free(ev);
    }

    // 2. The server reports every drawing into the window (DAMAGE). The window
    // is painted at the last drawing before it stays quiet for the settling
    // time, provided it then shows more than the bare black root.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x.conn(), &xcb_damage_id);
    if (ext == nullptr || ext->present == 0) {
        giveUp("the X server has no DAMAGE extension");
    }
    std::free(xcb_damage_query_version_reply(
        x.conn(),
        xcb_damage_query_version(x.conn(), XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_damage_damage_t damage = xcb_generate_id(x.conn());
    xcb_damage_create(x.conn(), damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    x.sync();
    // Whatever was drawn before we watched shows in the window now.
    Clock::time_point painted = Clock::now();
    Clock::time_point quietSince = painted;
    bool shown = grab(x, window, width, height).shown;
    int draws = 0;
    while (true) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(x.conn())) {
            if ((ev->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
                ++draws;
                painted = quietSince = Clock::now();
            }
            std::free(ev);
        }
        const Clock::time_point now = Clock::now();
        if (msSince(quietSince, now) >= opt.settleMs) {
            const Frame f = grab(x, window, width, height);
            if (!f.ok) {
                giveUp("its window vanished");
            }
            shown = f.shown;
            if (shown) {
                break;
            }
            quietSince = now;
        }
        if (msSince(t0, now) > opt.timeoutMs) {
            giveUp(shown ? "its window never settled" : "its window was never painted");
        }
        exitedEarly();
        if (xcb_connection_has_error(x.conn()) != 0) {
            giveUp("lost the display");
        }
        poll(&pfd, 1, 5);
    }
    xcb_damage_destroy(x.conn(), damage);
    xcb_flush(x.conn());
    const double mapMs = msSince(t0, mapped);
    const double paintedMs = msSince(t0, painted);
    std::printf("map_ms=%.1f painted_ms=%.1f draws=%d size=%ux%u", mapMs, paintedMs, draws, width,
                height);

    // 3. Idle: no input at all; count what the process does on its own.
    if (opt.idleS > 0) {
        const auto before = threadCounters(pid);
        std::this_thread::sleep_for(std::chrono::seconds(opt.idleS));
        const auto after = threadCounters(pid);
        long wakeups = 0;
        long preempted = 0;
        long long cpuNs = 0;
        std::string perThread;
        // The main thread first: its id is the process's.
        std::vector<std::pair<long, ThreadCounters>> ordered(after.begin(), after.end());
        std::stable_partition(ordered.begin(), ordered.end(),
                              [pid](const auto& t) { return t.first == pid; });
        for (const auto& [tid, a] : ordered) {
            const auto it = before.find(tid);
            const ThreadCounters b = it != before.end() ? it->second : ThreadCounters{};
            const long w = a.voluntary - b.voluntary;
            const long p = a.involuntary - b.involuntary;
            const long long ns = a.cpuNs - b.cpuNs;
            wakeups += w;
            preempted += p;
            cpuNs += ns;
            perThread += (perThread.empty() ? "" : ",") + a.name + ":" + std::to_string(w) + "/" +
                         std::to_string(ns / 1000) + "us";
        }
        // A thread that ended meanwhile woke up at least once, to end.
        for (const auto& [tid, b] : before) {
            if (after.find(tid) == after.end()) {
                ++wakeups;
                perThread += (perThread.empty() ? "" : ",") + b.name + ":ended";
            }
        }
        std::printf(" idle_s=%d wakeups=%ld preempted=%ld idle_cpu_ms=%.3f threads=%s", opt.idleS,
                    wakeups, preempted, static_cast<double>(cpuNs) / 1e6, perThread.c_str());
    }

    // 4. Memory at its peak so far, then close the window as a window
    // manager would.
    std::printf(" hwm_kib=%ld rss_kib=%ld", statusKib(pid, "VmHWM"), statusKib(pid, "VmRSS"));
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = wmProtocols;
    close.data.data32[0] = wmDelete;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.conn(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&close));
    xcb_flush(x.conn());

    int status = 0;
    rusage usage{};
    const Clock::time_point closing = Clock::now();
    bool ended = false;
    while (msSince(closing, Clock::now()) < 5000) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }
    std::printf(" maxrss_kib=%ld closed=%s exit=%d\n", usage.ru_maxrss, ended ? "yes" : "no",
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
