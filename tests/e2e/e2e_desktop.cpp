// What the end-to-end test asks of the desktop beyond xdotool, in a few Xlib calls:
//   qv_e2e_desktop dock HEIGHT       a dock along the bottom edge that reserves HEIGHT
//                                    pixels (a strut) until it is ended
//   qv_e2e_desktop maximize|restore ID   asks the window manager, as a task bar would
//   qv_e2e_desktop state ID          prints "maximized" or "normal" (_NET_WM_STATE)
//   qv_e2e_desktop actions ID        prints the actions the window manager allows, one a line
//   qv_e2e_desktop icon ID           prints the sizes of the window's icons, one a line
//   qv_e2e_desktop cursor            prints the pointer's cursor as size, hot spot and a
//                                    checksum of its pixels (shapes have no names here)
// Status 1 with a message when the display cannot be opened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

volatile std::sig_atomic_t Stop = 0;

std::vector<unsigned long> Property(Display* D, Window W, const char* Name, Atom Type) {
    Atom Got = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    std::vector<unsigned long> Out;
    if (XGetWindowProperty(D, W, XInternAtom(D, Name, False), 0, 1 << 20, False, Type, &Got, &Format, &Count, &After,
                           &Data) == Success &&
        Data != nullptr && Format == 32) {
        const auto* L = reinterpret_cast<const unsigned long*>(Data);
        Out.assign(L, L + Count);
    }
    if (Data) XFree(Data);
    return Out;
}

int Dock(Display* D, int Height) {
    const int Screen = DefaultScreen(D);
    const int W = DisplayWidth(D, Screen), H = DisplayHeight(D, Screen);
    const Window Win = XCreateSimpleWindow(D, RootWindow(D, Screen), 0, H - Height, static_cast<unsigned>(W),
                                           static_cast<unsigned>(Height), 0, 0, 0x303030);
    const Atom Type = XInternAtom(D, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(D, Win, XInternAtom(D, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&Type), 1);
    // left, right, top, bottom, then the start and end of each along its edge.
    const long Strut[12] = {0, 0, 0, Height, 0, 0, 0, 0, 0, 0, 0, W - 1};
    XChangeProperty(D, Win, XInternAtom(D, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Strut), 12);
    XChangeProperty(D, Win, XInternAtom(D, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Strut), 4);
    XStoreName(D, Win, "e2e dock");
    XMapWindow(D, Win);
    XFlush(D);
    std::signal(SIGTERM, [](int) { Stop = 1; });
    while (!Stop) pause();
    XDestroyWindow(D, Win);
    XCloseDisplay(D);
    return 0;
}

int State(Display* D, Window W, bool Maximize) {
    XEvent E{};
    E.xclient.type = ClientMessage;
    E.xclient.window = W;
    E.xclient.message_type = XInternAtom(D, "_NET_WM_STATE", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = Maximize ? 1 : 0;
    E.xclient.data.l[1] = static_cast<long>(XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    E.xclient.data.l[2] = static_cast<long>(XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    E.xclient.data.l[3] = 2;  // a pager or task bar asks
    XSendEvent(D, DefaultRootWindow(D), False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
    XCloseDisplay(D);
    return 0;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2 || (Argc < 3 && std::strcmp(Argv[1], "cursor") != 0)) {
        std::fprintf(stderr, "usage: qv_e2e_desktop dock HEIGHT | maximize|restore|state|actions|icon ID | cursor\n");
        return 2;
    }
    Display* D = XOpenDisplay(nullptr);
    if (D == nullptr) {
        std::fprintf(stderr, "qv_e2e_desktop: cannot open the display\n");
        return 1;
    }
    const char* Cmd = Argv[1];
    if (std::strcmp(Cmd, "cursor") == 0) {
        int Event = 0, Error = 0;
        XFixesCursorImage* C = XFixesQueryExtension(D, &Event, &Error) ? XFixesGetCursorImage(D) : nullptr;
        if (C == nullptr) return 1;
        unsigned long Sum = 0;
        for (int I = 0; I < C->width * C->height; ++I) Sum = Sum * 31 + (C->pixels[I] & 0xFFFFFFFF);
        std::printf("%dx%d@%d,%d:%lx\n", C->width, C->height, C->xhot, C->yhot, Sum);
        XFree(C);
        XCloseDisplay(D);
        return 0;
    }
    if (std::strcmp(Cmd, "dock") == 0) return Dock(D, std::atoi(Argv[2]));
    const Window W = std::strtoul(Argv[2], nullptr, 0);
    if (std::strcmp(Cmd, "maximize") == 0 || std::strcmp(Cmd, "restore") == 0)
        return State(D, W, std::strcmp(Cmd, "maximize") == 0);
    if (std::strcmp(Cmd, "state") == 0) {
        const Atom V = XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        const Atom H = XInternAtom(D, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        int Found = 0;
        for (unsigned long A : Property(D, W, "_NET_WM_STATE", XA_ATOM)) Found |= (A == V ? 1 : 0) | (A == H ? 2 : 0);
        std::printf("%s\n", Found == 3 ? "maximized" : "normal");
    } else if (std::strcmp(Cmd, "actions") == 0) {
        for (unsigned long A : Property(D, W, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
            char* Name = XGetAtomName(D, A);
            std::printf("%s\n", Name ? Name : "?");
            if (Name) XFree(Name);
        }
    } else if (std::strcmp(Cmd, "icon") == 0) {
        const std::vector<unsigned long> P = Property(D, W, "_NET_WM_ICON", XA_CARDINAL);
        for (size_t I = 0; I + 1 < P.size(); I += 2 + P[I] * P[I + 1]) std::printf("%lux%lu\n", P[I], P[I + 1]);
    }
    XCloseDisplay(D);
    return 0;
}
