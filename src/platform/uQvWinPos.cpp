/*
 * Emulates the Win32 calls for window placement, show state, activation and coordinate mapping
 * over an in-process tree of TQvWnd records. Z-order is kept in front-first sibling vectors: a
 * parent's children, an owner's owned windows, or the unowned Roots list. QvZOrder flattens the
 * top-level windows into a cached list that puts owned windows ahead of their owner and topmost
 * windows ahead of the rest. SetWindowPos is the hub that ShowWindow, ChangeState, MoveWindow,
 * deferred batches and activation all end in, and it wraps each geometry update in
 * WM_WINDOWPOSCHANGING, WM_NCCALCSIZE and WM_WINDOWPOSCHANGED. Any sent message may destroy the
 * window, so the handle is looked up again through QvWnd after each send before the record is
 * touched.
 */
#include "platform/uQvWinPos.h"

#include <algorithm>
#include <map>

#include "platform/uQvInput.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvWinInternal.h"
#include "platform/uQvWinState.h"
#include "platform/uQvWindows.h"

namespace {

// Process-wide positioning state, reached only through S().
struct TState {
    std::vector<TQvWnd*> Roots;  // unowned top-level windows, topmost first
    // Flattened z-order built by QvZOrder. It is valid only while ZDirty is false, so every edit
    // to a sibling list or to a WS_EX_TOPMOST bit must set ZDirty.
    std::vector<TQvWnd*> ZCache;
    bool ZDirty = true;
    // Handle of the active top-level window, or null while the application is inactive.
    HWND Active = nullptr;
    std::vector<TQvPosChange> Changes;  // position changes in progress, innermost last
    // Pending DeferWindowPos batches, keyed by the value that is handed out as the HDWP.
    std::map<uintptr_t, std::vector<WINDOWPOS>> Deferred;
    // Pre-incremented before use, so the first key is 1 and no live batch has a null HDWP.
    uintptr_t DeferSerial = 0;
};

TState& S() { return QvWinState<TState>(); }

// Hides a window without moving, resizing, reordering or activating it.
constexpr UINT HideFlags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT RaiseFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
// Fixed off-screen 160x28 rectangle at (-32000,-32000) that minimized windows occupy.
// GetWindowPlacement reports its corner as the minimized position.
constexpr RECT MinimizedRect{-32000, -32000, -32000 + 160, -32000 + 28};

// Parent takes precedence over Owner: a child is ordered among its parent's children, an owned
// top-level window among its owner's Owned list, and anything else in Roots.
std::vector<TQvWnd*>& Siblings(TQvWnd* W) {
    if (W->Parent) return W->Parent->Children;
    if (W->Owner) return W->Owner->Owned;
    return S().Roots;
}

bool Linked(TQvWnd* W) {
    auto& L = Siblings(W);
    return std::find(L.begin(), L.end(), W) != L.end();
}

// Erases every occurrence of W and does nothing when W is absent.
void Remove(std::vector<TQvWnd*>& L, TQvWnd* W) { L.erase(std::remove(L.begin(), L.end(), W), L.end()); }

// Post-order walk that emits owned windows before their owner, so an owner sorts behind everything
// it owns. Example: Roots [A], A owns [B, C], B owns [D] gives D, B, C, A.
void Flatten(TQvWnd* W, std::vector<TQvWnd*>& Out) {
    for (TQvWnd* O : W->Owned) Flatten(O, Out);
    Out.push_back(W);
}

// Applied to the whole owned subtree, so owned windows land in the same topmost band as their
// owner in QvZOrder's partition.
void SetTopmost(TQvWnd* W, bool On) {
    if (On)
        W->ExStyle |= WS_EX_TOPMOST;
    else
        W->ExStyle &= ~DWORD{WS_EX_TOPMOST};
    for (TQvWnd* O : W->Owned) SetTopmost(O, On);
}

// Returns whether the order changed, so ZPlace reports only owners that actually moved.
bool MoveToFront(TQvWnd* W) {
    auto& L = Siblings(W);
    if (!L.empty() && L.front() == W) return false;
    Remove(L, W);
    L.insert(L.begin(), W);
    return true;
}

// True when raising W to the top would change nothing.
bool AtTop(TQvWnd* W) {
    // After the first level, the climb follows Owner only for top-level windows. A child therefore
    // checks just its own level, while an owned window also needs each owner up the chain to lead
    // its list.
    for (; W != nullptr; W = W->Parent ? nullptr : W->Owner) {
        auto& L = Siblings(W);
        if (L.empty() || L.front() != W) return false;
    }
    return true;
}

// Reorders W; owners raised along with it are added to Reordered.
void ZPlace(TQvWnd* W, HWND After, std::vector<HWND>& Reordered) {
    // Message-only and unlinked windows have no z-position to change.
    if (W->MessageOnly || !Linked(W)) return;
    S().ZDirty = true;
    auto& L = Siblings(W);
    const bool TopLevel = W->Parent == nullptr;
    const bool OwnerTopmost = W->Owner && (W->Owner->ExStyle & WS_EX_TOPMOST);
    // HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST all move W to the front of its list. For a
    // top-level window, its owners are raised too, so it is not left behind another tree.
    if (After == HWND_TOPMOST || After == HWND_TOP || After == HWND_NOTOPMOST) {
        if (After == HWND_TOPMOST && TopLevel) SetTopmost(W, true);
        if (After == HWND_NOTOPMOST) {
            // NOTOPMOST does nothing for children, for windows that are not topmost, or for
            // windows whose owner is topmost, since they must stay in the owner's band.
            if (!TopLevel || !(W->ExStyle & WS_EX_TOPMOST) || OwnerTopmost) return;
            SetTopmost(W, false);
        }
        MoveToFront(W);
        if (TopLevel)
            for (TQvWnd* O = W->Owner; O != nullptr; O = O->Owner)
                if (MoveToFront(O)) Reordered.push_back(O->Handle);
        return;
    }
    // The bottom of the list. A top-level window also leaves the topmost band unless its owner is
    // topmost.
    if (After == HWND_BOTTOM) {
        Remove(L, W);
        L.push_back(W);
        if (TopLevel && !OwnerTopmost) SetTopmost(W, false);
        return;
    }
    // Otherwise After names a window, and W is placed directly behind it.
    TQvWnd* A = QvWnd(After);
    if (A == nullptr || A == W) return;
    TQvWnd* Sib = A;
    while (Sib != nullptr && &Siblings(Sib) != &L) Sib = (Sib->Parent || !TopLevel) ? nullptr : Sib->Owner;
    if (Sib == nullptr) {
        // Different owner trees: only an unowned window can go behind the other tree.
        if (!TopLevel || W->Owner || A->Parent) return;
        Sib = A;
        while (Sib->Owner) Sib = Sib->Owner;
    }
    // W is removed before the search, so Sib must differ from W or the find below would return
    // end.
    if (Sib == W) return;
    Remove(L, W);
    // The list is front-first, so the slot after Sib is directly behind it.
    L.insert(std::find(L.begin(), L.end(), Sib) + 1, W);
}

// Only visible, enabled, top-level, non-message-only windows without WS_EX_NOACTIVATE can be
// active.
bool CanActivate(const TQvWnd* W) {
    return W != nullptr && W->Parent == nullptr && !W->MessageOnly && W->Visible() && W->Enabled() &&
           !(W->ExStyle & WS_EX_NOACTIVATE);
}

// Owners that ZPlace raised get their own CHANGING/CHANGED pair carrying their current rectangle.
// The struct is rebuilt after CHANGING because the handler may have moved or destroyed the window,
// and edits the handler makes to Wp are not applied.
void SendRaised(const std::vector<HWND>& Reordered) {
    for (HWND H : Reordered) {
        TQvWnd* W = QvWnd(H);
        if (W == nullptr) continue;
        WINDOWPOS Wp{H, HWND_TOP, W->Window.Left, W->Window.Top, W->Window.Width(), W->Window.Height(), RaiseFlags};
        QvSend(H, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Wp));
        if ((W = QvWnd(H)) == nullptr) continue;
        Wp = WINDOWPOS{H, HWND_TOP, W->Window.Left, W->Window.Top, W->Window.Width(), W->Window.Height(), RaiseFlags};
        QvSend(H, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Wp));
    }
}

}  // namespace

void QvCheckDpi(HWND H) {
    TQvWnd* W = QvWnd(H);
    // Only top-level, non-minimized windows are tracked, because a minimized window sits
    // off-screen at MinimizedRect.
    if (W == nullptr || W->Parent || W->MessageOnly || (W->Style & WS_MINIMIZE)) return;
    const UINT New = QvDpiAt(W->Window);
    const UINT Old = W->Dpi;
    if (New == Old) return;
    W->Dpi = New;
    // The size is scaled by New/Old while the top-left corner is kept. Example: 800x600 moving
    // from 96 to 144 DPI suggests 1200x900. Whether to apply it is left to the WM_DPICHANGED
    // handler.
    RECT Suggested = Bounds(W->Window.Left, W->Window.Top, MulDiv(W->Window.Width(), static_cast<int>(New), static_cast<int>(Old)),
                            MulDiv(W->Window.Height(), static_cast<int>(New), static_cast<int>(Old)));
    QvSend(H, WM_DPICHANGED, MAKEWPARAM(static_cast<int>(New), static_cast<int>(New)), reinterpret_cast<LPARAM>(&Suggested));
}

namespace {

// Hides an owner's whole owned subtree when it is minimized, and on restore re-shows only the
// windows marked HiddenWithOwner.
void ShowOwned(TQvWnd* W, bool Show) {
    std::vector<HWND> List;
    std::vector<TQvWnd*> Flat;
    for (TQvWnd* O : W->Owned) Flatten(O, Flat);
    for (TQvWnd* O : Flat)
        if (Show ? O->HiddenWithOwner : O->Visible()) List.push_back(O->Handle);
    // Bottom first on the way back, so the windows keep their order.
    if (Show) std::reverse(List.begin(), List.end());
    for (HWND H : List) {
        // Earlier sends in this loop may have destroyed later windows.
        TQvWnd* O = QvWnd(H);
        if (O == nullptr) continue;
        QvSend(H, WM_SHOWWINDOW, Show, Show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        SetWindowPos(H, nullptr, 0, 0, 0, 0, Show ? (SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) : HideFlags);
        // Set after SetWindowPos, which clears HiddenWithOwner on any show or hide, so windows
        // hidden here stay marked as waiting for their owner.
        if ((O = QvWnd(H)) != nullptr) O->HiddenWithOwner = !Show;
    }
}

enum TStateCmd { scMinimize, scMaximize, scRestore };

// Where a window whose restored rectangle is Normal lies maximized.
RECT MaximizedRect(const RECT& Normal, const MINMAXINFO& Mm) {
    MONITORINFO Mi;
    GetMonitorInfo(MonitorFromRect(&Normal, MONITOR_DEFAULTTONEAREST), &Mi);
    // The width and height are ptMaxSize capped by ptMaxTrackSize, with a negative track treated
    // as 0. ptMaxPosition is relative to the monitor origin. Example: monitor at (1920,0),
    // position (0,0), size 1920x1040 gives (1920,0)-(3840,1040).
    const int Cx = std::min(Mm.ptMaxSize.X, std::max(Mm.ptMaxTrackSize.X, 0));
    const int Cy = std::min(Mm.ptMaxSize.Y, std::max(Mm.ptMaxTrackSize.Y, 0));
    return QvSaneBounds(int64_t{Mi.rcMonitor.Left} + Mm.ptMaxPosition.X, int64_t{Mi.rcMonitor.Top} + Mm.ptMaxPosition.Y,
                        Cx, Cy);
}

void ChangeState(HWND H, TStateCmd Cmd, bool Activate) {
    TQvWnd* W = QvWnd(H);
    if (W == nullptr) return;
    // WM_GETMINMAXINFO is sent first because its handler may destroy the window.
    const MINMAXINFO Mm = QvGetMinMaxInfo(H);
    if ((W = QvWnd(H)) == nullptr) return;
    const bool WasMin = (W->Style & WS_MINIMIZE) != 0;
    const bool WasMax = (W->Style & WS_MAXIMIZE) != 0;
    const bool WasVisible = W->Visible();
    // Restoring a minimized window that was maximized before it was minimized returns it to
    // maximized.
    if (Cmd == scRestore && WasMin && W->RestoreToMaximized) Cmd = scMaximize;
    // When the window is already in the requested state, it is only shown or activated.
    if ((Cmd == scMinimize && WasMin) || (Cmd == scMaximize && WasMax) || (Cmd == scRestore && !WasMin && !WasMax)) {
        if (!WasVisible) ShowWindow(H, Activate ? SW_SHOW : SW_SHOWNA);
        else if (Activate) SetActiveWindow(H);
        return;
    }
    // The normal rectangle is saved only when leaving the normal state, so min, then max, then
    // restore still returns to the original rectangle.
    if (!WasMin && !WasMax) W->NormalRect = W->Window;
    RECT New;
    UINT Flags;
    if (Cmd == scMinimize) {
        W->RestoreToMaximized = WasMax;
        // Owned windows are hidden before the owner is minimized.
        ShowOwned(W, false);
        if ((W = QvWnd(H)) == nullptr) return;
        W->Style = (W->Style | WS_MINIMIZE) & ~DWORD{WS_MAXIMIZE};
        New = MinimizedRect;
        // The minimize path never activates; activation moves elsewhere at the end instead.
        Flags = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS | SWP_STATECHANGED;
    } else {
        if (Cmd == scMaximize) {
            New = MaximizedRect(W->NormalRect, Mm);
            W->Style = (W->Style | WS_MAXIMIZE) & ~DWORD{WS_MINIMIZE};
        } else {
            New = W->NormalRect;
            W->Style &= ~DWORD{WS_MINIMIZE | WS_MAXIMIZE};
        }
        W->RestoreToMaximized = false;
        Flags = SWP_FRAMECHANGED | SWP_STATECHANGED | (WasVisible ? 0 : SWP_SHOWWINDOW) | (Activate ? 0 : SWP_NOACTIVATE);
    }
    // WM_SHOWWINDOW goes out before SetWindowPos makes the window visible, as in the ShowWindow
    // path.
    if (!WasVisible) {
        QvSend(H, WM_SHOWWINDOW, TRUE, 0);
        if (QvWnd(H) == nullptr) return;
    }
    // HWND_TOP without SWP_NOZORDER also raises the window.
    SetWindowPos(H, HWND_TOP, New.Left, New.Top, New.Width(), New.Height(), Flags);
    if (QvWnd(H) == nullptr) return;
    if (WasMin) ShowOwned(QvWnd(H), true);
    // A minimized window gives up activation to the next candidate.
    if (Cmd == scMinimize && S().Active == H) QvActivateOther(H);
}

}  // namespace

// ---- Internal --------------------------------------------------------------------------

void QvZLink(TQvWnd* W) {
    // New windows enter at the front of their sibling list.
    if (W->MessageOnly) return;
    auto& L = Siblings(W);
    L.insert(L.begin(), W);
    S().ZDirty = true;
}

// Removes W from its level but leaves its owned windows and the active window alone, unlike
// QvZUnlink.
void QvZDetach(TQvWnd* W) {
    if (W->MessageOnly) return;
    Remove(Siblings(W), W);
    S().ZDirty = true;
}

void QvZUnlink(TQvWnd* W) {
    if (W->MessageOnly) return;
    Remove(Siblings(W), W);
    // Windows it owned become unowned and stay where they were, on top.
    for (auto It = W->Owned.rbegin(); It != W->Owned.rend(); ++It) {
        (*It)->Owner = nullptr;
        // Iterating in reverse while inserting at the front keeps the Owned order. Example: Owned
        // [B, C] makes Roots start [B, C, ...].
        S().Roots.insert(S().Roots.begin(), *It);
    }
    W->Owned.clear();
    if (S().Active == W->Handle) S().Active = nullptr;
    S().ZDirty = true;
}

// Returns a reference to the cache, which the next rebuild overwrites. Callers that send messages
// while iterating therefore copy it first.
const std::vector<TQvWnd*>& QvZOrder() {
    if (S().ZDirty) {
        auto& Z = S().ZCache;
        Z.clear();
        for (TQvWnd* R : S().Roots) Flatten(R, Z);
        // stable_partition moves topmost windows to the front and keeps the relative order inside
        // both bands.
        std::stable_partition(Z.begin(), Z.end(), [](TQvWnd* W) { return (W->ExStyle & WS_EX_TOPMOST) != 0; });
        S().ZDirty = false;
    }
    return S().ZCache;
}

// Finds the entry SetWindowPos pushed for this exact WINDOWPOS, searching innermost first. It is
// non-null only while that WM_WINDOWPOSCHANGED is being sent.
const TQvPosChange* QvCurrentPosChange(const WINDOWPOS* Pos) {
    for (auto It = S().Changes.rbegin(); It != S().Changes.rend(); ++It)
        if (It->Pos == Pos) return &*It;
    return nullptr;
}

void QvRefitMaximized(HWND Handle) {
    TQvWnd* W = QvWnd(Handle);
    // Only windows that are maximized and not minimized are refitted, since a minimized window
    // keeps its maximized bit only for restoring.
    if (W == nullptr || W->Parent != nullptr || (W->Style & (WS_MAXIMIZE | WS_MINIMIZE)) != WS_MAXIMIZE) return;
    const MINMAXINFO Mm = QvGetMinMaxInfo(Handle);
    // The handler may have destroyed the window or cleared its maximized state.
    if ((W = QvWnd(Handle)) == nullptr || !(W->Style & WS_MAXIMIZE)) return;
    const RECT New = MaximizedRect(W->NormalRect, Mm);
    if (New != W->Window)
        SetWindowPos(Handle, nullptr, New.Left, New.Top, New.Width(), New.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

MINMAXINFO QvGetMinMaxInfo(HWND Handle) {
    MINMAXINFO Mm;
    TQvWnd* W = QvWnd(Handle);
    if (W == nullptr) return Mm;
    MONITORINFO Mi;
    // A minimized window lies at MinimizedRect, so its normal rectangle picks the monitor instead.
    const RECT& Ref = (W->Style & WS_MINIMIZE) ? W->NormalRect : W->Window;
    GetMonitorInfo(MonitorFromRect(&Ref, MONITOR_DEFAULTTONEAREST), &Mi);
    // The defaults fill the monitor's work area. ptMaxPosition is the work area's offset inside
    // the monitor, which MaximizedRect adds back. Example: a 1920x1080 monitor with a 40-pixel bar
    // at the bottom gives 1920x1040 at (0,0).
    Mm.ptMaxSize = POINT{Mi.rcWork.Width(), Mi.rcWork.Height()};
    Mm.ptMaxPosition = POINT{Mi.rcWork.Left - Mi.rcMonitor.Left, Mi.rcWork.Top - Mi.rcMonitor.Top};
    Mm.ptMinTrackSize = POINT{136, 39};
    Mm.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    QvSend(Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Mm));
    return Mm;
}

void QvActivateOther(HWND Leaving) {
    // Only the active window hands activation on.
    if (S().Active != Leaving) return;
    TQvWnd* L = QvWnd(Leaving);
    TQvWnd* To = nullptr;
    // The choice prefers the owner, then the first activatable window below Leaving in z-order,
    // then the frontmost window. If none qualifies, the application becomes inactive.
    if (L && L->Owner && CanActivate(L->Owner)) To = L->Owner;
    if (To == nullptr) {
        // auto deduces a non-reference type, so this copies the cached order.
        const auto Z = QvZOrder();
        auto It = std::find(Z.begin(), Z.end(), L);
        if (It != Z.end())
            for (++It; It != Z.end() && To == nullptr; ++It)
                if (CanActivate(*It)) To = *It;
        if (To == nullptr && !Z.empty() && Z.front() != L && CanActivate(Z.front())) To = Z.front();
    }
    QvActivate(To ? To->Handle : nullptr, WA_ACTIVE, true);
}

bool QvActivate(HWND Handle, int How, bool MoveFocus) {
    const HWND Old = S().Active;
    // Re-activating the current window sends nothing and reports success.
    if (Handle == Old) return true;
    if (Handle != nullptr) {
        TQvWnd* W = QvWnd(Handle);
        if (!CanActivate(W)) return false;
        // Activation raises the window first, unless it and its owner chain already lead their
        // lists.
        if (!AtTop(W)) SetWindowPos(Handle, HWND_TOP, 0, 0, 0, 0, RaiseFlags);
        if (QvWnd(Handle) == nullptr) return false;
    }
    if (QvWnd(Old) != nullptr) {
        QvSend(Old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(Handle));
        // The high word of wParam tells the handler whether the window is minimized.
        QvSend(Old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(Old) ? 1 : 0), reinterpret_cast<LPARAM>(Handle));
    }
    // The deactivation handlers may have destroyed the target, in which case the application ends
    // up inactive.
    if (Handle != nullptr && QvWnd(Handle) == nullptr) Handle = nullptr;
    S().Active = Handle;
    // WM_ACTIVATEAPP goes to every top-level window only when the application as a whole switches
    // between active and inactive. The handles are copied because the sends may change z-order.
    if ((Old == nullptr) != (Handle == nullptr)) {
        std::vector<HWND> Tops;
        for (TQvWnd* T : QvZOrder()) Tops.push_back(T->Handle);
        for (HWND T : Tops) QvSend(T, WM_ACTIVATEAPP, Handle != nullptr, 0);
    }
    if (Handle != nullptr && QvWnd(Handle) != nullptr) {
        QvSend(Handle, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(Old));
        QvSend(Handle, WM_ACTIVATE, MAKEWPARAM(How, IsIconic(Handle) ? 1 : 0), reinterpret_cast<LPARAM>(Old));
    }
    // A handler may have changed activation during the sends; focus is then left to whoever did
    // so.
    if (!MoveFocus || S().Active != Handle) return true;
    if (Handle == nullptr) {
        SetFocus(nullptr);
    } else if (TQvWnd* W = QvWnd(Handle)) {
        TQvWnd* F = QvWnd(GetFocus());
        // Focus stays put if it is already inside the new window. A minimized window takes no
        // focus.
        if (F == nullptr || QvTopLevel(F) != W) SetFocus((W->Style & WS_MINIMIZE) ? nullptr : Handle);
    }
    return true;
}


static bool Holds(const TQvWnd* W, POINT Pt) { return QvWindowHolds(W, Pt); }

// Children are searched only when Pt is in W's client area. Every matching child subtree is added
// before W, so deeper windows come first.
static void Collect(TQvWnd* W, POINT Pt, std::vector<TQvWnd*>& Out) {
    const POINT O = QvClientOrigin(W);
    if (PtInRect(Bounds(O.X, O.Y, W->Client.Width(), W->Client.Height()), Pt))
        for (TQvWnd* K : W->Children)
            if (K->Visible() && K->Enabled() && Holds(K, Pt)) Collect(K, Pt, Out);
    Out.push_back(W);
}

std::vector<TQvWnd*> QvHitCandidates(POINT Pt, bool SkipDisabledTops) {
    std::vector<TQvWnd*> Out;
    // The walk is front to back. A disabled top-level window ends the search as the last candidate
    // unless SkipDisabledTops passes over it.
    for (TQvWnd* T : QvZOrder()) {
        if (!T->Visible() || !Holds(T, Pt)) continue;
        if (!T->Enabled()) {
            if (SkipDisabledTops) continue;
            Out.push_back(T);
            break;
        }
        Collect(T, Pt, Out);
    }
    return Out;
}

// ---- Geometry --------------------------------------------------------------------------

BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int Cx, int Cy, UINT Flags) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr) return FALSE;
    WINDOWPOS Wp{Wnd, InsertAfter, X, Y, Cx, Cy, Flags};
    // Current values replace ignored fields so the CHANGING handler sees real geometry.
    if (Flags & SWP_NOMOVE) {
        Wp.x = W->Window.Left;
        Wp.y = W->Window.Top;
    }
    if (Flags & SWP_NOSIZE) {
        Wp.cx = W->Window.Width();
        Wp.cy = W->Window.Height();
    }
    if (!(Flags & SWP_NOSENDCHANGING)) {
        QvSend(Wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Wp));
        if ((W = QvWnd(Wnd)) == nullptr) return FALSE;
    }
    // The handler may rewrite the flags and rectangle, and those edits are what get applied.
    Flags = Wp.flags;
    const RECT OldWin = W->Window;
    const RECT OldClient = W->Client;
    const bool WasVisible = QvIsVisible(W);
    // The NOMOVE and NOSIZE flags are checked again here because the handler may have added them.
    const RECT NewWin = QvSaneBounds((Flags & SWP_NOMOVE) ? OldWin.Left : Wp.x, (Flags & SWP_NOMOVE) ? OldWin.Top : Wp.y,
                                     (Flags & SWP_NOSIZE) ? OldWin.Width() : Wp.cx,
                                     (Flags & SWP_NOSIZE) ? OldWin.Height() : Wp.cy);
    RECT NewClient = OldClient;
    // On a plain move, the client rectangle shifts by the same offset as the window.
    OffsetRect(NewClient, NewWin.Left - OldWin.Left, NewWin.Top - OldWin.Top);
    // WM_NCCALCSIZE is sent only for a size or frame change. On return, rgrc[0] holds the new
    // client rectangle.
    if (NewWin.Width() != OldWin.Width() || NewWin.Height() != OldWin.Height() || (Flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS P;
        P.rgrc[0] = NewWin;
        P.rgrc[1] = OldWin;
        P.rgrc[2] = OldClient;
        P.lppos = &Wp;
        QvSend(Wnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&P));
        if ((W = QvWnd(Wnd)) == nullptr) return FALSE;
        NewClient = QvSaneRect(P.rgrc[0]);
    }
    // A minimized window has no client area.
    if (W->Style & WS_MINIMIZE) NewClient = Rect(NewWin.Left, NewWin.Top, NewWin.Left, NewWin.Top);
    W->Window = NewWin;
    W->Client = NewClient;
    std::vector<HWND> Raised;
    // Reordering happens after the new geometry is stored.
    if (!(Flags & SWP_NOZORDER)) ZPlace(W, Wp.hwndInsertAfter, Raised);
    bool Hidden = false;
    // Shown or hidden on purpose: no longer waiting for its owner's restore.
    if (Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) W->HiddenWithOwner = false;
    if ((Flags & SWP_SHOWWINDOW) && !W->Visible()) {
        W->Style |= WS_VISIBLE;
    } else if ((Flags & SWP_HIDEWINDOW) && W->Visible()) {
        W->Style &= ~DWORD{WS_VISIBLE};
        Hidden = true;
    }
    // Repainting for the old and new areas runs before WM_WINDOWPOSCHANGED.
    QvPaintPosChanged(Wnd, OldWin, OldClient, WasVisible, Flags);
    if ((W = QvWnd(Wnd)) == nullptr) return FALSE;
    // The CHANGED message reports the final geometry and flags, not the requested values.
    Wp.x = NewWin.Left;
    Wp.y = NewWin.Top;
    Wp.cx = NewWin.Width();
    Wp.cy = NewWin.Height();
    Wp.flags = Flags;
    // Records whether the client area moved or resized, so CHANGED handlers can ask
    // QvCurrentPosChange.
    S().Changes.push_back(TQvPosChange{&Wp, NewClient.TopLeft() != OldClient.TopLeft(),
                                       NewClient.Width() != OldClient.Width() || NewClient.Height() != OldClient.Height()});
    {
        // Pops the entry even if the send throws, keeping Changes balanced.
        const TQvScopeExit OnExit([&] { S().Changes.pop_back(); });
        QvSend(Wnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Wp));
    }
    // Owners are notified after W's own notification.
    SendRaised(Raised);
    QvCheckDpi(Wnd);
    // TRUE here because the move itself took place before the window was destroyed.
    if ((W = QvWnd(Wnd)) == nullptr) return TRUE;
    if (Hidden) {
        // A top-level window takes the focus along when the activation moves away.
        if (HWND F = GetFocus(); W->Parent != nullptr && F != nullptr && QvIsSelfOrDescendant(W, QvWnd(F)))
            SetFocus(W->Parent->Handle);
        // Hiding the active window passes activation on.
        if (S().Active == Wnd) QvActivateOther(Wnd);
    } else if (!(Flags & SWP_NOACTIVATE) && CanActivate(W)) {
        QvActivate(Wnd, WA_ACTIVE, true);
    }
    return TRUE;
}

BOOL MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, BOOL Repaint) {
    // Never reorders or activates. Repaint FALSE maps to SWP_NOREDRAW.
    return SetWindowPos(Wnd, nullptr, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0 : SWP_NOREDRAW));
}

// Omitting SWP_NOACTIVATE means an activatable window is also activated.
BOOL BringWindowToTop(HWND Wnd) { return SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

HDWP BeginDeferWindowPos(int NumWindows) {
    // A negative count yields a null HDWP.
    if (NumWindows < 0) return nullptr;
    const uintptr_t Key = ++S().DeferSerial;
    S().Deferred[Key].reserve(static_cast<size_t>(NumWindows));
    return reinterpret_cast<HDWP>(Key);
}

HDWP DeferWindowPos(HDWP Info, HWND Wnd, HWND InsertAfter, int X, int Y, int Cx, int Cy, UINT Flags) {
    auto It = S().Deferred.find(reinterpret_cast<uintptr_t>(Info));
    // Unknown or finished handles return null.
    if (It == S().Deferred.end()) return nullptr;
    // An invalid window discards the whole batch, so a later EndDeferWindowPos returns FALSE.
    if (!IsWindow(Wnd)) {
        S().Deferred.erase(It);
        return nullptr;
    }
    It->second.push_back(WINDOWPOS{Wnd, InsertAfter, X, Y, Cx, Cy, Flags});
    return Info;
}

BOOL EndDeferWindowPos(HDWP Info) {
    auto It = S().Deferred.find(reinterpret_cast<uintptr_t>(Info));
    if (It == S().Deferred.end()) return FALSE;
    // The batch is moved out and erased before it is applied, so handlers that open or end batches
    // cannot affect this list. Entries run in the order they were added.
    const std::vector<WINDOWPOS> List = std::move(It->second);
    S().Deferred.erase(It);
    for (const WINDOWPOS& P : List) SetWindowPos(P.hwnd, P.hwndInsertAfter, P.x, P.y, P.cx, P.cy, P.flags);
    return TRUE;
}

// ---- Showing and state -----------------------------------------------------------------

BOOL ShowWindow(HWND Wnd, int Cmd) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || W->MessageOnly) return FALSE;
    // The return value is the visibility before the call, as in Win32.
    const BOOL WasVisible = W->Visible();
    const bool Child = W->Parent != nullptr;
    const bool Special = (W->Style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    // Only a top-level window that is shown with activation is raised and activated; children
    // never are.
    auto Show = [&](bool Activate) {
        if (!WasVisible) {
            QvSend(Wnd, WM_SHOWWINDOW, TRUE, 0);
            if (QvWnd(Wnd) == nullptr) return;
        }
        const UINT Flags = (Activate && !Child) ? (SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE)
                                                : (SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, Flags);
    };
    switch (Cmd) {
        case SW_HIDE:
            // Hiding an already hidden window only drops the waiting-for-owner mark.
            if (!WasVisible) {
                W->HiddenWithOwner = false;  // hidden on purpose now
                return FALSE;
            }
            QvSend(Wnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, HideFlags);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            // Children cannot be minimized or maximized, so the command only reports visibility.
            if (Child) return WasVisible;
            ChangeState(Wnd, scMinimize, false);
            break;
        case SW_SHOWMAXIMIZED:
            if (Child) return WasVisible;
            ChangeState(Wnd, scMaximize, true);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            // A minimized or maximized top-level window is restored through ChangeState; a normal
            // one is just shown.
            if (Special && !Child)
                ChangeState(Wnd, scRestore, Cmd != SW_SHOWNOACTIVATE);
            else
                Show(Cmd != SW_SHOWNOACTIVATE);
            break;
        case SW_SHOW: Show(true); break;
        case SW_SHOWNA: Show(false); break;
        // Unhandled commands change nothing.
        default: return WasVisible;
    }
    return WasVisible;
}

BOOL IsIconic(HWND Wnd) {
    TQvWnd* W = QvWnd(Wnd);
    return W != nullptr && (W->Style & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND Wnd) {
    TQvWnd* W = QvWnd(Wnd);
    return W != nullptr && (W->Style & WS_MAXIMIZE) != 0;
}

BOOL GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT* P) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || P == nullptr) return FALSE;
    const bool Min = (W->Style & WS_MINIMIZE) != 0;
    const bool Max = (W->Style & WS_MAXIMIZE) != 0;
    // WPF_RESTORETOMAXIMIZED is reported only while the window is minimized.
    P->flags = (Min && W->RestoreToMaximized) ? WPF_RESTORETOMAXIMIZED : 0;
    P->showCmd = Min ? SW_SHOWMINIMIZED : Max ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    P->ptMinPosition = POINT{MinimizedRect.Left, MinimizedRect.Top};
    P->ptMaxPosition = POINT{-1, -1};
    // For a minimized or maximized window this is the saved normal rectangle.
    P->rcNormalPosition = (Min || Max) ? W->NormalRect : W->Window;
    return TRUE;
}

BOOL SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT* P) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || P == nullptr) return FALSE;
    // The normal rectangle is stored even while minimized or maximized, so a later restore uses
    // it.
    W->NormalRect = P->rcNormalPosition;
    W->RestoreToMaximized = (P->flags & WPF_RESTORETOMAXIMIZED) != 0;
    // Geometry is applied at once only to a window in the normal state.
    if (!(W->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        const RECT& R = P->rcNormalPosition;
        SetWindowPos(Wnd, nullptr, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // An SW_HIDE for a window that is already hidden is skipped, so a window hidden with its owner
    // keeps that mark.
    if (QvWnd(Wnd) != nullptr && (P->showCmd != SW_HIDE || IsWindowVisible(Wnd))) ShowWindow(Wnd, static_cast<int>(P->showCmd));
    return TRUE;
}

// ---- Activation ------------------------------------------------------------------------

HWND SetActiveWindow(HWND Wnd) {
    const HWND Old = S().Active;
    TQvWnd* W = QvWnd(Wnd);
    // A child handle resolves to its top-level window.
    if (W != nullptr) W = QvTopLevel(W);
    if (!CanActivate(W)) return nullptr;
    QvActivate(W->Handle, WA_ACTIVE, true);
    // Returns the previous active handle, or null when the window cannot be activated.
    return Old;
}

HWND GetActiveWindow() { return S().Active; }

BOOL SetForegroundWindow(HWND Wnd) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || !CanActivate(QvTopLevel(W))) return FALSE;
    // Here the foreground window and the active window are the same thing.
    return QvActivate(QvTopLevel(W)->Handle, WA_ACTIVE, true);
}

HWND GetForegroundWindow() { return S().Active; }

// Clears activation, which sends WM_ACTIVATEAPP FALSE to every top-level window.
void QvApplicationDeactivated() { QvActivate(nullptr, WA_INACTIVE, true); }

// ---- Coordinates -----------------------------------------------------------------------

BOOL GetWindowRect(HWND Wnd, RECT* R) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || R == nullptr) return FALSE;
    *R = QvScreenRect(W);
    return TRUE;
}

BOOL GetClientRect(HWND Wnd, RECT* R) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || R == nullptr) return FALSE;
    *R = Rect(0, 0, W->Client.Width(), W->Client.Height());
    return TRUE;
}

BOOL ClientToScreen(HWND Wnd, POINT* P) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || P == nullptr) return FALSE;
    // Adds the client origin, from QvClientOrigin, to P.
    const POINT O = QvClientOrigin(W);
    P->X += O.X;
    P->Y += O.Y;
    return TRUE;
}

BOOL ScreenToClient(HWND Wnd, POINT* P) {
    TQvWnd* W = QvWnd(Wnd);
    if (W == nullptr || P == nullptr) return FALSE;
    // Subtracts the client origin, from QvClientOrigin, from P.
    const POINT O = QvClientOrigin(W);
    P->X -= O.X;
    P->Y -= O.Y;
    return TRUE;
}

int MapWindowPoints(HWND From, HWND To, POINT* Points, UINT Count) {
    // A null handle stands for screen coordinates, with origin (0,0).
    TQvWnd* F = From ? QvWnd(From) : nullptr;
    TQvWnd* T = To ? QvWnd(To) : nullptr;
    if ((From && !F) || (To && !T)) return 0;
    const POINT A = F ? QvClientOrigin(F) : POINT{};
    const POINT B = T ? QvClientOrigin(T) : POINT{};
    const int Dx = A.X - B.X;
    const int Dy = A.Y - B.Y;
    for (UINT I = 0; Points != nullptr && I < Count; ++I) {
        Points[I].X += Dx;
        Points[I].Y += Dy;
    }
    // The offset is packed with Dx in the low word and Dy in the high word. Example: From origin
    // (100,50) and To origin (30,20) shift each point by (70,30).
    return static_cast<int>(MAKELPARAM(Dx, Dy));
}

HWND WindowFromPoint(POINT Pt) {
    // Handles are copied because the hit-test sends may change z-order or destroy windows.
    std::vector<HWND> List;
    for (TQvWnd* W : QvHitCandidates(Pt, true)) List.push_back(W->Handle);
    for (HWND H : List) {
        if (QvWnd(H) == nullptr) continue;
        QvNoteHitTestProbe();
        // Candidates are asked deepest first, and the first that does not answer HTTRANSPARENT is
        // the result.
        if (QvSend(H, WM_NCHITTEST, 0, MAKELPARAM(Pt.X, Pt.Y)) != HTTRANSPARENT) return H;
    }
    return nullptr;
}
