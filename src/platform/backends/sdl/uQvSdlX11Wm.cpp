/*
 * Writes window manager hints on the X windows SDL made, and reads back what the desktop reports
 * through properties. The display and window come from QvX11DisplayOf and QvX11WindowOf, so every
 * call does nothing for a window that is not on X11. QvX11WatchRoot must run first: it interns the
 * atoms kept in the namespace variables and selects property changes on the root. Until then
 * QvX11RootEvent answers Other and QvX11StateChanged answers 0. Without the X11 driver, each
 * function does nothing and returns nullopt, 0 or Other.
 */
#include "platform/backends/sdl/uQvSdlX11Wm.h"

#include "platform/backends/sdl/uQvSdlX11.h"

#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct TNative {
    Display* Dpy = nullptr;
    Window Win = 0;
};

TNative NativeOf(SDL_Window* W) {
    return TNative{static_cast<Display*>(QvX11DisplayOf(W)), QvX11WindowOf(W)};
}

// Interned whether or not a window manager made them before: SDL asks for the frame hint
// only when the atom already exists, so a window shown before any window manager ran got
// none and a later one framed it.
Atom AtomOf(Display* Dpy, const char* Name) { return XInternAtom(Dpy, Name, False); }

// Flag bits saying that the functions and decorations fields of _MOTIF_WM_HINTS are valid;
// decorations are written as 0, so no frame is drawn.
constexpr long MwmHintsFunctions = 1, MwmHintsDecorations = 2;

// Zero until QvX11WatchRoot interns them; the event tests use zero to mean "not watched".
Atom WorkAreaAtom = 0, WmCheckAtom = 0, ResourcesAtom = 0, StateAtom = 0;

}  // namespace

void QvX11SetFrameHints(SDL_Window* W, unsigned Functions) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return;
    // Five longs: flags, functions, decorations, input mode and status. The property's type is the
    // _MOTIF_WM_HINTS atom itself.
    const long Hints[5] = {MwmHintsFunctions | MwmHintsDecorations, static_cast<long>(Functions), 0, 0, 0};
    const Atom Motif = AtomOf(N.Dpy, "_MOTIF_WM_HINTS");
    XChangeProperty(N.Dpy, N.Win, Motif, Motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Hints), 5);
    // SDL's fallback for a missing frame hint keeps the window above the root as a
    // transient: a normal window would lose its task bar entry to it.
    Window Owner = 0;
    // Only a transient-for hint that points at the root is removed, so an owner set through
    // QvX11SetOwner stays.
    if (XGetTransientForHint(N.Dpy, N.Win, &Owner) && Owner == DefaultRootWindow(N.Dpy))
        XDeleteProperty(N.Dpy, N.Win, XA_WM_TRANSIENT_FOR);
}

void QvX11SetSizeHints(SDL_Window* W, TSize Min, TSize Max) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return;
    XSizeHints* H = XAllocSizeHints();
    if (H == nullptr) return;
    long Supplied = 0;
    // The current hints are read first so other flags and fields already set on the window
    // survive; only the min and max sizes are replaced.
    XGetWMNormalHints(N.Dpy, N.Win, H, &Supplied);
    H->flags &= ~(PMinSize | PMaxSize);
    H->flags |= PMinSize;
    // Minimums are at least 1, and maximums never fall below them. For Min {200, 0} and Max {100,
    // 300}, the hints become min 200x1 and max 200x300. A Max with either side of 0 or less sets
    // no maximum.
    H->min_width = std::max(1, Min.cx);
    H->min_height = std::max(1, Min.cy);
    if (Max.cx > 0 && Max.cy > 0) {
        H->flags |= PMaxSize;
        H->max_width = std::max(H->min_width, Max.cx);
        H->max_height = std::max(H->min_height, Max.cy);
    }
    XSetWMNormalHints(N.Dpy, N.Win, H);
    XFree(H);
}

void QvX11AnnounceMaximized(SDL_Window* W, bool Maximized, bool WindowManager) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return;
    const Atom State = AtomOf(N.Dpy, "_NET_WM_STATE");
    const Atom Vert = AtomOf(N.Dpy, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom Horz = AtomOf(N.Dpy, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (WindowManager) {
        XEvent E{};
        E.xclient.type = ClientMessage;
        E.xclient.window = N.Win;
        E.xclient.message_type = State;
        E.xclient.format = 32;
        E.xclient.data.l[0] = Maximized ? 1 : 0;  // add or remove
        E.xclient.data.l[1] = static_cast<long>(Vert);
        E.xclient.data.l[2] = static_cast<long>(Horz);
        E.xclient.data.l[3] = 1;  // from a normal program
        XSendEvent(N.Dpy, DefaultRootWindow(N.Dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &E);
        return;
    }
    // Nobody else keeps the property: the other states in it are left as they are.
    std::vector<Atom> Keep;
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(N.Dpy, N.Win, State, 0, 64, False, XA_ATOM, &Type, &Format, &Count, &After, &Data) ==
            Success &&
        Data != nullptr && Format == 32) {
        const auto* A = reinterpret_cast<const Atom*>(Data);
        for (unsigned long I = 0; I < Count; ++I)
            if (A[I] != Vert && A[I] != Horz) Keep.push_back(A[I]);
    }
    if (Data) XFree(Data);
    if (Maximized) {
        Keep.push_back(Vert);
        Keep.push_back(Horz);
    }
    XChangeProperty(N.Dpy, N.Win, State, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(Keep.data()),
                    static_cast<int>(Keep.size()));
}

// Gives nullopt only for a non-X11 window or a failed read. A missing property yields false, and
// only both atoms together give true.
std::optional<bool> QvX11WmMaximized(SDL_Window* W) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return std::nullopt;
    const Atom Vert = AtomOf(N.Dpy, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom Horz = AtomOf(N.Dpy, "_NET_WM_STATE_MAXIMIZED_HORZ");
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (XGetWindowProperty(N.Dpy, N.Win, AtomOf(N.Dpy, "_NET_WM_STATE"), 0, 64, False, XA_ATOM, &Type, &Format, &Count,
                           &After, &Data) != Success)
        return std::nullopt;
    bool V = false, H = false;
    if (Data != nullptr && Format == 32) {
        const auto* A = reinterpret_cast<const Atom*>(Data);
        for (unsigned long I = 0; I < Count; ++I) {
            V = V || A[I] == Vert;
            H = H || A[I] == Horz;
        }
    }
    if (Data) XFree(Data);
    return V && H;
}

unsigned long QvX11StateChanged(const SDL_SysWMmsg* M) {
    if (M == nullptr || M->subsystem != SDL_SYSWM_X11 || StateAtom == 0) return 0;
    const XEvent& E = M->msg.x11.event;
    // The window id lets a caller match the event against QvX11WindowOf; a _NET_WM_STATE change on
    // any window qualifies.
    return E.type == PropertyNotify && E.xproperty.atom == StateAtom ? E.xproperty.window : 0;
}

void QvX11SetIcon(SDL_Window* W, const std::vector<uint32_t>& Pictures) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr || Pictures.empty()) return;
    // Format 32 properties travel as longs on the client side.
    const std::vector<long> Data(Pictures.begin(), Pictures.end());
    // The count is the number of 32-bit items, not bytes; an empty list leaves the property
    // unchanged.
    XChangeProperty(N.Dpy, N.Win, AtomOf(N.Dpy, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Data.data()), static_cast<int>(Data.size()));
}

void QvX11WatchRoot(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    if (Dpy == nullptr) return;
    WorkAreaAtom = AtomOf(Dpy, "_NET_WORKAREA");
    WmCheckAtom = AtomOf(Dpy, "_NET_SUPPORTING_WM_CHECK");
    ResourcesAtom = XA_RESOURCE_MANAGER;
    StateAtom = AtomOf(Dpy, "_NET_WM_STATE");
    const Window Root = DefaultRootWindow(Dpy);
    XWindowAttributes A;
    long Mask = PropertyChangeMask;
    // XSelectInput replaces this client's mask on the root, so the mask SDL already selected is
    // merged in. If the attributes cannot be read, only property changes are selected.
    if (XGetWindowAttributes(Dpy, Root, &A)) Mask |= A.your_event_mask;
    XSelectInput(Dpy, Root, Mask);
    XFlush(Dpy);
}

TQvX11RootChange QvX11RootEvent(const SDL_SysWMmsg* M) {
    if (M == nullptr || M->subsystem != SDL_SYSWM_X11 || WorkAreaAtom == 0) return TQvX11RootChange::Other;
    const XEvent& E = M->msg.x11.event;
    // Only property changes on the default root count; a change on any other window, or of any
    // other root property, is Other.
    if (E.type != PropertyNotify || E.xproperty.window != DefaultRootWindow(E.xproperty.display))
        return TQvX11RootChange::Other;
    const Atom P = E.xproperty.atom;
    if (P == WorkAreaAtom) return TQvX11RootChange::WorkArea;
    if (P == WmCheckAtom) return TQvX11RootChange::WindowManager;
    if (P == ResourcesAtom) return TQvX11RootChange::Resources;
    return TQvX11RootChange::Other;
}

#else

void QvX11SetFrameHints(SDL_Window*, unsigned) {}
void QvX11SetSizeHints(SDL_Window*, TSize, TSize) {}
void QvX11AnnounceMaximized(SDL_Window*, bool, bool) {}
std::optional<bool> QvX11WmMaximized(SDL_Window*) { return std::nullopt; }
unsigned long QvX11StateChanged(const SDL_SysWMmsg*) { return 0; }
void QvX11SetIcon(SDL_Window*, const std::vector<uint32_t>&) {}
void QvX11WatchRoot(void*) {}
TQvX11RootChange QvX11RootEvent(const SDL_SysWMmsg*) { return TQvX11RootChange::Other; }

#endif
