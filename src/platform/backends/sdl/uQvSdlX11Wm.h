#pragma once
// What we tell a window manager of our windows, and what the desktop tells us back through
// the root window: frame and allowed actions (_MOTIF_WM_HINTS), size hints, the maximized
// state (_NET_WM_STATE), the icon (_NET_WM_ICON), and changes of the work area, of the
// window manager and of the X resources. Like uQvSdlX11.h, every call does nothing for a
// window SDL did not make on X11.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/uQvGeometry.h"

// Actions a window manager may offer for a window (the _MOTIF_WM_HINTS function bits).
enum : unsigned {
    wfResize = 0x2,
    wfMove = 0x4,
    wfMinimize = 0x8,
    wfMaximize = 0x10,
    wfClose = 0x20,
};

// No frame of the window manager's own, whether one runs now or starts later; only the
// actions Functions (wf*) offered.
void QvX11SetFrameHints(SDL_Window* Window, unsigned Functions);
// The sizes the window manager may give the window; an empty Max means no limit.
void QvX11SetSizeHints(SDL_Window* Window, TSize Min, TSize Max);
// Tells the maximized state: asks a running window manager, which then owns the property,
// else writes _NET_WM_STATE itself for docks and task bars.
void QvX11AnnounceMaximized(SDL_Window* Window, bool Maximized, bool WindowManager);
// Whether _NET_WM_STATE says maximized both ways; nothing when it cannot be read.
std::optional<bool> QvX11WmMaximized(SDL_Window* Window);
// The X window whose _NET_WM_STATE an event SDL passed on (SDL_SYSWMEVENT) tells changed,
// 0 for another event.
unsigned long QvX11StateChanged(const SDL_SysWMmsg* Message);
// _NET_WM_ICON: each picture is width, height, then its ARGB pixels row by row.
void QvX11SetIcon(SDL_Window* Window, const std::vector<uint32_t>& Pictures);

// What changed on the root window.
enum class TQvX11RootChange { Other, WorkArea, WindowManager, Resources };
// Asks to hear of the root window's property changes (on top of what SDL listens to).
void QvX11WatchRoot(void* Display);
// Which change an event SDL passed on (SDL_SYSWMEVENT) tells of.
TQvX11RootChange QvX11RootEvent(const SDL_SysWMmsg* Message);
