/*
 * Reaches the X11 display and window beneath an SDL window through SDL_GetWindowWMInfo, and
 * answers the SDL backend's questions about the X connection, window manager, compositor,
 * resources, shapes, stacking and placement. Loss of the connection is tracked in shared state:
 * QvX11WatchConnection stores the callback, Xlib's exit handler ConnectionBroke sets LostOnce and
 * runs the callback once, and QvX11Alive forces a round trip so a break is noticed.
 * QvX11WatchCompositor must run before QvX11CompositorEvent can match anything, since it stores
 * the XFixes event base and the selection atom. Without the X11 driver each function does nothing
 * and returns null, 0, -1, false or an empty string, except QvX11Alive, which returns true.
 */
#include "platform/backends/sdl/uQvSdlX11.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#endif

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The display and window of one SDL window; both stay null or 0 when the window is not on X11, so
// callers test Dpy before any X call.
struct TNative {
    Display* Dpy = nullptr;
    Window Win = 0;
};

// SDL_GetWindowWMInfo needs Info.version filled by SDL_VERSION first. A null window, a failed
// query or another subsystem all give the empty TNative.
TNative NativeOf(SDL_Window* W) {
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (W == nullptr || !SDL_GetWindowWMInfo(W, &Info) || Info.subsystem != SDL_SYSWM_X11) return {};
    return TNative{Info.info.x11.display, Info.info.x11.window};
}

// The compositor's selection and the first XFixes event number, once watched.
Atom CompositorSelection = 0;
// Stays -1 until XFixes is found; QvX11CompositorEvent rejects every event while it is negative.
int FixesEventBase = -1;

// The selection name carries the screen number (screen 0 gives _NET_WM_CM_S0). Interning with
// False creates the atom if absent, so a lookup works even before any compositor ran.
Atom CompositorAtom(Display* Dpy) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "_NET_WM_CM_S%d", DefaultScreen(Dpy));
    return XInternAtom(Dpy, Name, False);
}

// LostHandler is set by QvX11WatchConnection. Once LostOnce is set it is never cleared, so
// QvX11Alive answers false from then on for any display.
void (*LostHandler)() = nullptr;
bool LostOnce = false;

// Run by Xlib as the display's exit handler on an I/O error; the LostOnce guard keeps later
// failing calls from running the callback again.
void ConnectionBroke(Display*, void*) {
    if (LostOnce) return;
    LostOnce = true;
    if (LostHandler) LostHandler();
}

// Xlib calls this and then the exit handler it read from the display beforehand; returning
// from both leaves the connection marked broken instead of ending the process. Only a
// connection whose exit handler was set when it was watched survives so: SDL's second
// connection is therefore never closed while the display may be gone.
int QuietIOError(Display*) { return 0; }

}  // namespace

void* QvX11DisplayOf(SDL_Window* W) { return NativeOf(W).Dpy; }

unsigned long QvX11WindowOf(SDL_Window* W) { return NativeOf(W).Win; }

// The descriptor a loop can poll to wait for X events; -1 for a null display.
int QvX11ConnectionFd(void* D) { return D ? ConnectionNumber(static_cast<Display*>(D)) : -1; }

// XSetIOErrorHandler is process-wide, while the exit handler is set only for D, so only that
// connection reports its loss through ConnectionBroke.
void QvX11WatchConnection(void* D, void (*Lost)()) {
    if (D == nullptr) return;
    LostHandler = Lost;
    XSetIOErrorHandler(QuietIOError);
    XSetIOErrorExitHandler(static_cast<Display*>(D), ConnectionBroke, nullptr);
}

void QvX11Flush(void* D) {
    if (D) XFlush(static_cast<Display*>(D));
}

// XSync makes a round trip; if the connection broke, Xlib's error path runs ConnectionBroke inside
// the call, so the test after it sees LostOnce. A null display is never contacted and just reports
// the flag.
bool QvX11Alive(void* D) {
    if (D == nullptr || LostOnce) return !LostOnce;
    XSync(static_cast<Display*>(D), False);
    return !LostOnce;
}

// Reads one 32-bit window id from the root's check property; a wrong type, count or format leaves
// Found false.
bool QvX11HasWindowManager(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    if (Dpy == nullptr) return false;
    const Atom Check = XInternAtom(Dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    bool Found = false;
    if (XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), Check, 0, 1, False, XA_WINDOW, &Type, &Format, &Count, &After,
                           &Data) == Success &&
        Data != nullptr && Count == 1 && Format == 32) {
        const Window Wm = *reinterpret_cast<Window*>(Data);
        XWindowAttributes A;
        // A window manager that went away leaves the property naming a dead window; reading
        // its attributes then fails with an error the default handler would end us for.
        int (*Old)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        Found = XGetWindowAttributes(Dpy, Wm, &A) != 0;
        // The sync makes the server's error for a dead window arrive while the quiet handler is
        // still installed, before the old one is restored.
        XSync(Dpy, False);
        XSetErrorHandler(Old);
    }
    // Data is freed whenever Xlib returned it, even when the format or count checks failed.
    if (Data) XFree(Data);
    return Found;
}

bool QvX11HasCompositor(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    if (Dpy == nullptr) return false;
    // Any nonzero owner window means some client holds the compositor selection.
    return XGetSelectionOwner(Dpy, CompositorAtom(Dpy)) != 0;
}

// Stores the event base and the selection atom that QvX11CompositorEvent compares against. The
// flush sends the request at once, since nothing else may flush before the loop waits.
bool QvX11WatchCompositor(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    int Error = 0;
    if (Dpy == nullptr || !XFixesQueryExtension(Dpy, &FixesEventBase, &Error)) return false;
    CompositorSelection = CompositorAtom(Dpy);
    // A new owner, and the owner's window or connection going away (a compositor that
    // crashed never gives the selection up itself).
    XFixesSelectSelectionInput(Dpy, DefaultRootWindow(Dpy), CompositorSelection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(Dpy);
    return true;
}

bool QvX11CompositorEvent(const SDL_SysWMmsg* M) {
    if (M == nullptr || M->subsystem != SDL_SYSWM_X11 || FixesEventBase < 0) return false;
    const XEvent& E = M->msg.x11.event;
    // XFixes numbers its events from the base: with base B, all three selection notifications
    // arrive as type B + XFixesSelectionNotify, so one test covers them.
    if (E.type != FixesEventBase + XFixesSelectionNotify) return false;
    return reinterpret_cast<const XFixesSelectionNotifyEvent&>(E).selection == CompositorSelection;
}

unsigned long QvX11ArgbVisual(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    if (Dpy == nullptr) return 0;
    XVisualInfo Info;
    // Asks for a TrueColor visual of depth 32 on the default screen; the visual id, or 0, is what
    // callers get.
    if (!XMatchVisualInfo(Dpy, DefaultScreen(Dpy), 32, TrueColor, &Info)) return 0;
    return Info.visualid;
}

std::string QvX11Resources(void* D) {
    auto* Dpy = static_cast<Display*>(D);
    if (Dpy == nullptr) return std::string();
    // Read anew each time: Xlib keeps the text it found at connection time.
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    std::string R;
    // Reads up to 1 << 20 longs of text; Count then holds bytes, since the format is 8. Anything
    // beyond that length is not read.
    if (XGetWindowProperty(Dpy, DefaultRootWindow(Dpy), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &Type,
                           &Format, &Count, &After, &Data) == Success &&
        Data != nullptr && Format == 8)
        R.assign(reinterpret_cast<const char*>(Data), Count);
    if (Data) XFree(Data);
    return R;
}

void QvX11SetOwner(SDL_Window* W, SDL_Window* Owner) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return;
    const TNative O = NativeOf(Owner);
    // A null or non-X11 Owner gives O.Win 0, which removes the transient-for hint instead of
    // setting it.
    if (O.Win != 0)
        XSetTransientForHint(N.Dpy, N.Win, O.Win);
    else
        XDeleteProperty(N.Dpy, N.Win, XA_WM_TRANSIENT_FOR);
}

void QvX11NoFocusOnMap(SDL_Window* W, bool NoFocus) {
    const TNative N = NativeOf(W);
    if (N.Dpy == nullptr) return;
    const Atom UserTime = XInternAtom(N.Dpy, "_NET_WM_USER_TIME", False);
    if (NoFocus) {
        // Format 32 property data is passed as long on the client side, hence a long zero.
        const long Zero = 0;
        XChangeProperty(N.Dpy, N.Win, UserTime, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&Zero), 1);
    } else {
        XDeleteProperty(N.Dpy, N.Win, UserTime);
    }
}

// The rectangles are passed as YXBanded, so they must come sorted and banded that way. An empty
// Visible list makes the bounding shape empty, so nothing shows. A mask of 0 resets a shape to the
// whole window.
void QvX11SetShape(SDL_Window* W, const std::vector<TRect>* Visible, bool ClickThrough) {
    const TNative N = NativeOf(W);
    int Event = 0, Error = 0;
    if (N.Dpy == nullptr || !XShapeQueryExtension(N.Dpy, &Event, &Error)) return;
    if (Visible == nullptr) {
        XShapeCombineMask(N.Dpy, N.Win, ShapeBounding, 0, 0, 0, ShapeSet);
    } else {
        std::vector<XRectangle> R;
        R.reserve(Visible->size());
        for (const TRect& V : *Visible)
            R.push_back(XRectangle{static_cast<short>(V.Left), static_cast<short>(V.Top),
                                   static_cast<unsigned short>(V.Width()), static_cast<unsigned short>(V.Height())});
        XShapeCombineRectangles(N.Dpy, N.Win, ShapeBounding, 0, 0, R.data(), static_cast<int>(R.size()), ShapeSet,
                                YXBanded);
    }
    if (ClickThrough)
        XShapeCombineRectangles(N.Dpy, N.Win, ShapeInput, 0, 0, nullptr, 0, ShapeSet, YXBanded);
    else
        XShapeCombineMask(N.Dpy, N.Win, ShapeInput, 0, 0, 0, ShapeSet);
}

// An empty Input makes the whole window click-through; the bounding shape is not touched.
void QvX11SetInputShape(SDL_Window* W, const std::vector<TRect>& Input) {
    const TNative N = NativeOf(W);
    int Event = 0, Error = 0;
    if (N.Dpy == nullptr || !XShapeQueryExtension(N.Dpy, &Event, &Error)) return;
    std::vector<XRectangle> R;
    R.reserve(Input.size());
    for (const TRect& V : Input)
        R.push_back(XRectangle{static_cast<short>(V.Left), static_cast<short>(V.Top),
                               static_cast<unsigned short>(V.Width()), static_cast<unsigned short>(V.Height())});
    XShapeCombineRectangles(N.Dpy, N.Win, ShapeInput, 0, 0, R.data(), static_cast<int>(R.size()), ShapeSet,
                            YXBanded);
}

// XGetGeometry gives the size, but its position is relative to the parent, such as a window
// manager's frame. Translating the window's origin to the root gives the real place: a window at
// 5,20 inside a frame at 100,100 yields 105,120.
bool QvX11Placement(SDL_Window* Win, TRect& Root) {
    const TNative N = NativeOf(Win);
    if (N.Dpy == nullptr) return false;
    Window RootWin = 0, Child = 0;
    int X = 0, Y = 0;
    unsigned Wd = 0, Ht = 0, Border = 0, Depth = 0;
    if (!XGetGeometry(N.Dpy, N.Win, &RootWin, &X, &Y, &Wd, &Ht, &Border, &Depth)) return false;
    if (!XTranslateCoordinates(N.Dpy, N.Win, RootWin, 0, 0, &X, &Y, &Child)) return false;
    Root = Bounds(X, Y, static_cast<int>(Wd), static_cast<int>(Ht));
    return true;
}

// Raising from the back leaves the first entry on top: for {A, B, C}, C, then B, then A are
// raised. Windows not on X11 are skipped. Only the last display seen is flushed.
void QvX11Restack(const std::vector<SDL_Window*>& TopFirst) {
    Display* Dpy = nullptr;
    for (auto It = TopFirst.rbegin(); It != TopFirst.rend(); ++It) {
        const TNative N = NativeOf(*It);
        if (N.Dpy == nullptr) continue;
        XRaiseWindow(N.Dpy, N.Win);
        Dpy = N.Dpy;
    }
    if (Dpy) XFlush(Dpy);
}

#else

void* QvX11DisplayOf(SDL_Window*) { return nullptr; }
unsigned long QvX11WindowOf(SDL_Window*) { return 0; }
int QvX11ConnectionFd(void*) { return -1; }
void QvX11WatchConnection(void*, void (*)()) {}
void QvX11Flush(void*) {}
bool QvX11Alive(void*) { return true; }
bool QvX11HasWindowManager(void*) { return false; }
bool QvX11HasCompositor(void*) { return false; }
bool QvX11WatchCompositor(void*) { return false; }
bool QvX11CompositorEvent(const SDL_SysWMmsg*) { return false; }
unsigned long QvX11ArgbVisual(void*) { return 0; }
std::string QvX11Resources(void*) { return std::string(); }
void QvX11SetOwner(SDL_Window*, SDL_Window*) {}
void QvX11NoFocusOnMap(SDL_Window*, bool) {}
void QvX11SetShape(SDL_Window*, const std::vector<TRect>*, bool) {}
void QvX11SetInputShape(SDL_Window*, const std::vector<TRect>&) {}
bool QvX11Placement(SDL_Window*, TRect&) { return false; }
void QvX11Restack(const std::vector<SDL_Window*>&) {}

#endif
