// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, on one line, the milliseconds from its start
// to its first top-level window being mapped on the X display and to the
// first drawing into that window (the first X damage inside it after the
// map: what the user sees), and its resident memory after it has been idle
// for a while; then ends it.
//   windowshown [--idle SECONDS] PROGRAM [ARGS...]
// Prints "shown_ms=<ms> painted_ms=<ms> rss_kib=<KiB> pss_kib=<KiB>". Needs
// an X display without a window manager (a bare Xvfb), where every top-level
// window is mapped as a child of the root window, and the DAMAGE extension.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long WindowPid(Display* display, Window window, Atom netWmPid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

long StatusKib(pid_t pid, const char* file, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

int XErrorsIgnored(Display*, XErrorEvent*) {
    return 0; // a window gone before its property was read
}

} // namespace

int main(int argc, char** argv) {
    double idleSeconds = 3.0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--idle") == 0) {
        idleSeconds = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: windowshown [--idle SECONDS] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "windowshown: no X display\n");
        return 2;
    }
    XSetErrorHandler(&XErrorsIgnored);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "windowshown: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Every drawing on the screen, as rectangles: without a compositor all
    // windows draw into the root window's contents.
    const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[first], argv + first);
        _exit(127);
    }

    const auto sinceStart = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    };
    double shownMs = -1;
    double paintedMs = -1;
    Window shown = None;
    int x = 0, y = 0, width = 0, height = 0; // where the window is on the screen
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (paintedMs < 0) {
        while (XPending(display) && paintedMs < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && shown == None && !event.xmap.override_redirect &&
                WindowPid(display, event.xmap.window, netWmPid) == child) {
                shownMs = sinceStart();
                shown = event.xmap.window;
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, shown, &attributes)) {
                    x = attributes.x;
                    y = attributes.y;
                    width = attributes.width;
                    height = attributes.height;
                }
            } else if (event.type == ConfigureNotify && event.xconfigure.window == shown) {
                x = event.xconfigure.x;
                y = event.xconfigure.y;
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            } else if (event.type == damageEvent + XDamageNotify && shown != None) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const XRectangle& area = notify.area;
                if (area.x < x + width && x < area.x + area.width && area.y < y + height &&
                    y < area.y + area.height)
                    paintedMs = sinceStart();
            }
        }
        if (paintedMs >= 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr,
                         shown == None
                             ? "windowshown: the program ended before showing a window\n"
                             : "windowshown: the program ended before drawing its window\n");
            return 1;
        }
        poll(&fd, 1, 100);
    }
    XDamageDestroy(display, damage);
    XSync(display, False);

    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const long rss = StatusKib(child, "status", "VmRSS:");
    const long pss = StatusKib(child, "smaps_rollup", "Pss:");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("shown_ms=%.1f painted_ms=%.1f rss_kib=%ld pss_kib=%ld\n", shownMs, paintedMs, rss,
                pss);
    return 0;
}
