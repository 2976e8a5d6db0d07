// SPDX-License-Identifier: GPL-3.0-or-later
// One round of bench/gui.sh for one desktop program, on the X display of $DISPLAY (a private one, where
// nothing else starts windows): starts the program, times it to its first viewable window, reads its
// resident memory two seconds after, types an expression into it and times the last key to the result.
//
// The window is found by the server's own events (a top-level of the program created, then viewable),
// not by polling, so the time to it carries no polling step. The keys go in through XTEST; after the last
// one the window is read back through shared memory as fast as the server hands it out (some 40 µs a
// read), and every picture that differs from the one before is kept with the time its read began. The
// result is there from the first picture that shows, in the result's region of the window, what the
// last picture shows there; pixels that still change once the program has settled (a blinking cursor)
// are left out.
//
// Usage: gui_probe [--type TEXT] [--enter] [--region L,T,R,B] [--shot FILE.ppm] [--verbose] -- PROGRAM [ARG...]
//   --type: the keys to type (digits, letters, + - * / ( ) . ^); the last of them is the last key, or
//   Return after them with --enter. --region: where the result shows, as fractions of the window's width
//   and height (default: all of it). --shot: the last picture; with --verbose every picture beside it.
// Prints "window_ms=… rss_kib=… key_ms=…", "-" for a figure not measured; exits with 1 when no window
// came within 20 s.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int errorsSeen = 0; // a window may be gone before it is asked about
int IgnoreError(Display*, XErrorEvent*) {
    ++errorsSeen;
    return 0;
}

// The process a window says it belongs to, -1 when it does not say.
long WindowPid(Display* d, Window w) {
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && items == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

bool Viewable(Display* d, Window w, bool& overrideRedirect) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return false;
    overrideRedirect = a.override_redirect;
    return a.map_state == IsViewable;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Presses and releases the key of one character (or of a keysym), with Shift where the keymap needs it.
void Key(Display* d, KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return;
    const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
    const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
    XFlush(d);
}

KeySym SymOf(char c) {
    switch (c) {
    case '*':
        return XK_asterisk;
    case '+':
        return XK_plus;
    case '-':
        return XK_minus;
    case '/':
        return XK_slash;
    case '(':
        return XK_parenleft;
    case ')':
        return XK_parenright;
    case '.':
        return XK_period;
    case '^':
        return XK_asciicircum;
    default:
        return static_cast<KeySym>(static_cast<unsigned char>(c)); // digits and letters are their own keysyms
    }
}

// The window's pixels through one shared-memory image.
class Grabber {
public:
    Grabber(Display* d, Window w, int width, int height) : d_(d), w_(w) {
        const int screen = DefaultScreen(d);
        image_ = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                                 nullptr, &shm_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_) return;
        bytes_ = static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height);
        shm_.shmid = shmget(IPC_PRIVATE, bytes_, IPC_CREAT | 0600);
        if (shm_.shmid < 0) return;
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr); // gone once both sides detach
    }
    ~Grabber() {
        if (attached_) XShmDetach(d_, &shm_);
        if (image_) XDestroyImage(image_); // frees the structure only: the data is the segment
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
    }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    bool ok() const { return attached_; }
    bool Grab() { return XShmGetImage(d_, w_, image_, 0, 0, AllPlanes); }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(image_->data); }
    std::size_t size() const { return bytes_; }
    int width() const { return image_->width; }
    int height() const { return image_->height; }
    int stride() const { return image_->bytes_per_line; }

private:
    Display* d_;
    Window w_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    std::size_t bytes_ = 0;
    bool attached_ = false;
};

struct Picture {
    double ms; // since the last key, when its read began
    std::vector<unsigned char> pixels;
};

void WritePpm(const std::string& file, const Grabber& g, const std::vector<unsigned char>& pixels) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", g.width(), g.height());
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const unsigned char* p = &pixels[static_cast<std::size_t>(y * g.stride() + x * 4)];
            const unsigned char rgb[3] = {p[2], p[1], p[0]};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

constexpr double kReadMs = 4000, kSettledMs = 2000;

// From the pictures after the last key (the first is the one before it), the time of the first that
// shows what the last shows, apart from the pixels that still change once the program has settled.
// -1 when the key changed nothing.
double ResultTime(const std::vector<Picture>& pictures, double settledMs, const Grabber& g, const double region[4]) {
    const std::vector<unsigned char>& last = pictures.back().pixels;
    std::vector<bool> moving(last.size() / 4, true);
    // Only the pixels of the region are looked at: the others are counted as moving.
    const int left = static_cast<int>(region[0] * g.width()), right = static_cast<int>(region[2] * g.width());
    const int top = static_cast<int>(region[1] * g.height()), bottom = static_cast<int>(region[3] * g.height());
    for (int y = std::max(top, 0); y < std::min(bottom, g.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, g.width()); ++x)
            moving[static_cast<std::size_t>(y * g.stride() / 4 + x)] = false;
    // The picture on screen when the program had settled, and every one after.
    std::size_t first = 0;
    while (first + 1 < pictures.size() && pictures[first + 1].ms <= settledMs) ++first;
    for (std::size_t k = first; k < pictures.size(); ++k)
        for (std::size_t i = 0; i < moving.size(); ++i)
            if (std::memcmp(&pictures[k].pixels[i * 4], &last[i * 4], 3) != 0) moving[i] = true;
    auto same = [&](const std::vector<unsigned char>& a) {
        for (std::size_t i = 0; i < moving.size(); ++i)
            if (!moving[i] && std::memcmp(&a[i * 4], &last[i * 4], 3) != 0) return false;
        return true;
    };
    if (same(pictures.front().pixels)) return -1;
    for (std::size_t k = 1; k < pictures.size(); ++k)
        if (same(pictures[k].pixels)) return pictures[k].ms;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    std::string text, shot;
    bool enter = false, verbose = false;
    double region[4] = {0, 0, 1, 1};
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--type" && i + 1 < argc)
            text = argv[++i];
        else if (a == "--enter")
            enter = true;
        else if (a == "--region" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lf,%lf,%lf,%lf", &region[0], &region[1], &region[2], &region[3]) != 4)
                return 2;
        } else if (a == "--verbose")
            verbose = true;
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--") {
            ++i;
            break;
        } else {
            std::fprintf(stderr, "usage: gui_probe [--type TEXT] [--enter] [--region L,T,R,B] [--shot FILE.ppm] "
                                 "[--verbose] -- PROGRAM [ARG...]\n");
            return 2;
        }
    }
    if (i >= argc) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "gui_probe: no display\n");
        return 2;
    }
    int event, error, major, minor;
    Bool pixmaps;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor) || !XShmQueryVersion(d, &major, &minor, &pixmaps)) {
        std::fprintf(stderr, "gui_probe: the display has no XTEST or MIT-SHM\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    // The pointer out of the way of every window, so that no tooltip opens over one.
    XTestFakeMotionEvent(d, DefaultScreen(d), DisplayWidth(d, DefaultScreen(d)) - 1,
                         DisplayHeight(d, DefaultScreen(d)) - 1, CurrentTime);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }
    if (pid < 0) return 2;

    // Every top-level the program creates is watched for its own mapping; the frame the window manager
    // puts around it is mapped right after, and only then is it viewable.
    std::set<Window> watched;
    bool ended = false;
    Window window = 0;
    double windowMs = -1;
    while (!window && MsSince(start) < 20000) {
        if (int status; waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (!XPending(d)) {
            // Woken by the next event; every few milliseconds at most, so that an ended program is seen.
            pollfd connection{ConnectionNumber(d), POLLIN, 0};
            poll(&connection, 1, 5);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == root && !e.xcreatewindow.override_redirect) {
            XSelectInput(d, e.xcreatewindow.window, StructureNotifyMask);
            watched.insert(e.xcreatewindow.window);
        }
        for (Window w : watched) {
            bool overrideRedirect = false;
            if (!Viewable(d, w, overrideRedirect) || overrideRedirect) continue;
            if (WindowPid(d, w) != pid) continue; // the window manager's frames are top-levels too
            window = w;
            windowMs = MsSince(start);
            break;
        }
    }
    if (!window) {
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::printf("window_ms=- rss_kib=- key_ms=-\n");
        return 1;
    }

    std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<long>(windowMs) + 2000));
    const long rss = ResidentKiB(pid);

    double keyMs = -1;
    if (!text.empty()) {
        XRaiseWindow(d, window);
        XSetInputFocus(d, window, RevertToParent, CurrentTime);
        XSync(d, False);
        Sleep(300);
        // Every key but the last, then time for the program to show what they make.
        std::vector<KeySym> keys;
        for (char c : text) keys.push_back(SymOf(c));
        if (enter) keys.push_back(XK_Return);
        for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
            Key(d, keys[k]);
            Sleep(40);
        }
        XSync(d, False);
        Sleep(800);
        XWindowAttributes a;
        XGetWindowAttributes(d, window, &a);
        Grabber grabber(d, window, a.width, a.height);
        if (grabber.ok() && grabber.Grab()) {
            std::vector<Picture> pictures;
            pictures.push_back({0, std::vector<unsigned char>(grabber.data(), grabber.data() + grabber.size())});
            int reads = 0;
            const Clock::time_point keyAt = Clock::now();
            Key(d, keys.back());
            // Read for 4 s, as fast as the server answers for the first 300 ms and every 2 ms after: the
            // last 2 s show which pixels change on their own (a cursor blinks once a second or so).
            for (;;) {
                const double ms = MsSince(keyAt);
                if (ms > kReadMs) break;
                if (ms > 300) Sleep(2);
                if (!grabber.Grab()) break;
                ++reads;
                if (std::memcmp(grabber.data(), pictures.back().pixels.data(), grabber.size()) != 0)
                    pictures.push_back(
                        {ms, std::vector<unsigned char>(grabber.data(), grabber.data() + grabber.size())});
            }
            keyMs = ResultTime(pictures, kSettledMs, grabber, region);
            if (verbose) {
                std::fprintf(stderr, "%d reads; pictures at", reads);
                for (const Picture& p : pictures) std::fprintf(stderr, " %.3f", p.ms);
                std::fprintf(stderr, " ms\n");
            }
            if (!shot.empty()) WritePpm(shot, grabber, pictures.back().pixels);
            // With --verbose, every picture beside it: FILE-0.ppm (before the key), FILE-1.ppm, ...
            if (!shot.empty() && verbose)
                for (std::size_t k = 0; k < pictures.size(); ++k)
                    WritePpm(shot + "-" + std::to_string(k) + ".ppm", grabber, pictures[k].pixels);
        }
    }

    kill(pid, SIGTERM);
    for (int k = 0; k < 200; ++k) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        Sleep(10);
        if (k == 199) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    XCloseDisplay(d);
    auto figure = [](double v, const char* format) {
        char b[32];
        if (v < 0) return std::string("-");
        std::snprintf(b, sizeof b, format, v);
        return std::string(b);
    };
    std::printf("window_ms=%s rss_kib=%s key_ms=%s\n", figure(windowMs, "%.2f").c_str(),
                rss < 0 ? "-" : std::to_string(rss).c_str(), figure(keyMs, "%.3f").c_str());
    return 0;
}
