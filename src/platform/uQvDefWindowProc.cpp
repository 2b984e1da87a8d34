/*
 * Supplies the default handling for messages sent to the framework's windows, with DefWindowProc
 * dispatching each message to a small helper. Frame geometry, hit testing and frame painting come
 * from the frame helpers, based on the style and the DPI of the top-level window. Title text,
 * font, the redraw flag and a pressed-close flag are stored on the TQvWnd. Border clicks become
 * WM_SYSCOMMAND, which runs the move/size loop or ShowWindow. Context menu, wheel, mouse-activate
 * and set-cursor messages go to the parent first. Where code still needs the window after a send,
 * it looks the window up again by handle, because the handler may have destroyed it.
 */
#include "platform/uQvDefWindowProc.h"

#include <algorithm>

#include "platform/uQvFramePaint.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvGdiPrimitives.h"
#include "platform/uQvImm.h"
#include "platform/uQvInput.h"
#include "platform/uQvMessages.h"
#include "platform/uQvMoveSize.h"
#include "platform/uQvWinFrame.h"
#include "platform/uQvWinInternal.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// Message-only windows have no frame and get zero-initialised metrics. Other windows size their
// frame by style and by the DPI of their top-level window.
TQvFrameMetrics MetricsOf(const TQvWnd* W) {
    if (W->MessageOnly) return TQvFrameMetrics{};
    return QvFrameMetrics(W->Style, QvTopLevel(const_cast<TQvWnd*>(W))->Dpi);
}

// Sizing edges and corners get the matching two-headed arrow. Every other hit code, including the
// caption, gets the plain arrow.
HCURSOR CursorForHit(int Hit) {
    switch (Hit) {
        case HTLEFT:
        case HTRIGHT: return LoadCursor(nullptr, IDC_SIZEWE);
        case HTTOP:
        case HTBOTTOM: return LoadCursor(nullptr, IDC_SIZENS);
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: return LoadCursor(nullptr, IDC_SIZENESW);
        default: return LoadCursor(nullptr, IDC_ARROW);
    }
}

// WM_PRINT: the frame, background, client area and children into Dc (origin at the
// window's top-left), as the flags ask.
void Print(HWND H, HDC Dc, LPARAM Flags) {
    TQvWnd* W = QvWnd(H);
    if (W == nullptr || W->MessageOnly || Dc == nullptr) return;
    if ((Flags & PRF_CHECKVISIBLE) && !QvIsVisible(W)) return;
    // The frame is drawn as active only when this window's top-level window is the active window.
    if (Flags & PRF_NONCLIENT) QvPaintPlainFrameDC(H, Dc, GetActiveWindow() == QvTopLevel(W)->Handle);
    if ((W = QvWnd(H)) == nullptr) return;
    // This is the client area's offset inside the window rectangle, used as the client origin in
    // Dc.
    const POINT C{W->Client.Left - W->Window.Left, W->Client.Top - W->Window.Top};
    const RECT Client = Bounds(C.X, C.Y, W->Client.Width(), W->Client.Height());
    if (Flags & (PRF_ERASEBKGND | PRF_CLIENT)) {
        // Saving and restoring the DC keeps the clip and origin changes from reaching the caller's
        // DC or the children drawn next.
        const int Saved = SaveDC(Dc);
        IntersectClipRect(Dc, Client.Left, Client.Top, Client.Right, Client.Bottom);
        OffsetViewportOrgEx(Dc, C.X, C.Y, nullptr);
        if (Flags & PRF_ERASEBKGND) QvSend(H, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dc), 0);
        if (Flags & PRF_CLIENT) QvSend(H, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Dc), Flags);
        RestoreDC(Dc, Saved);
    }
    if (!(Flags & PRF_CHILDREN) || (W = QvWnd(H)) == nullptr) return;
    // The lowest child first, so the upper ones paint over it.
    std::vector<HWND> Kids;
    // The handles are copied before any child is sent a message, so the loop does not walk the
    // live list. Each child is looked up again before use.
    for (auto It = W->Children.rbegin(); It != W->Children.rend(); ++It) Kids.push_back((*It)->Handle);
    for (HWND K : Kids) {
        const TQvWnd* Kw = QvWnd(K);
        if (Kw == nullptr || !Kw->Visible()) continue;
        const int Saved = SaveDC(Dc);
        IntersectClipRect(Dc, Client.Left, Client.Top, Client.Right, Client.Bottom);
        // The child's origin is its window position counted from this window's client origin. Its
        // clip is this window's client area cut down to the child's own rectangle, and it receives
        // the same flags.
        OffsetViewportOrgEx(Dc, C.X + Kw->Window.Left, C.Y + Kw->Window.Top, nullptr);
        IntersectClipRect(Dc, 0, 0, Kw->Window.Width(), Kw->Window.Height());
        QvSend(K, WM_PRINT, reinterpret_cast<WPARAM>(Dc), Flags);
        RestoreDC(Dc, Saved);
    }
}

// Uses the position-change record when one is current for Wp, and otherwise the SWP_NOMOVE and
// SWP_NOSIZE flags. SWP_STATECHANGED forces WM_SIZE, so a minimise or maximise is reported even
// without a size change. WM_MOVE carries the client's top-left corner; WM_SIZE carries the client
// size and a type taken from the style bits.
void SizeMessages(HWND H, const WINDOWPOS* Wp) {
    TQvWnd* W = QvWnd(H);
    if (W == nullptr) return;
    const TQvPosChange* C = QvCurrentPosChange(Wp);
    const bool Moved = C ? C->Moved : !(Wp->flags & SWP_NOMOVE);
    const bool Sized = (C ? C->Sized : !(Wp->flags & SWP_NOSIZE)) || (Wp->flags & SWP_STATECHANGED);
    if (Moved) {
        QvSend(H, WM_MOVE, 0, MAKELPARAM(W->Client.Left, W->Client.Top));
        if ((W = QvWnd(H)) == nullptr) return;
    }
    if (Sized) {
        const WPARAM Type = (W->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : (W->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        QvSend(H, WM_SIZE, Type, MAKELPARAM(W->Client.Width(), W->Client.Height()));
    }
}

// ClosePressed is reset on every button-down and set only when the hit is the close button.
// WM_NCLBUTTONUP sends SC_CLOSE only if the button is also released there.
void NCButtonDown(TQvWnd* W, int Hit, LPARAM LParam) {
    const HWND H = W->Handle;
    W->ClosePressed = Hit == HTCLOSE;
    if (Hit == HTCAPTION) {
        // A caption click activates a parentless window, unless it has WS_EX_NOACTIVATE, before
        // starting the move loop.
        if (W->Parent == nullptr && GetActiveWindow() != H && !(W->ExStyle & WS_EX_NOACTIVATE)) SetActiveWindow(H);
        QvSend(H, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, LParam);
    } else if (Hit >= HTLEFT && Hit <= HTBOTTOMRIGHT) {
        // Converts the border hit code into the WMSZ edge carried in the low bits of SC_SIZE:
        // HTLEFT (10) becomes WMSZ_LEFT (1) and HTBOTTOMRIGHT (17) becomes WMSZ_BOTTOMRIGHT (8).
        QvSend(H, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(Hit - (HTLEFT - WMSZ_LEFT)), LParam);
    }
}

void SysCommand(HWND H, WPARAM WParam) {
    // The low four bits carry extra data, such as the hit code in SC_MOVE | HTCAPTION, so they are
    // masked off before the switch.
    switch (WParam & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE: QvMoveSizeLoop(H, WParam); break;
        case SC_MINIMIZE: ShowWindow(H, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(H, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(H, SW_RESTORE); break;
        case SC_CLOSE: QvSend(H, WM_CLOSE, 0, 0); break;
        default: break;  // no system menu exists, so SC_KEYMENU does nothing
    }
}

// Returns the number of characters copied, not counting the terminator. A null buffer or zero
// capacity copies nothing. Five characters into a capacity of 4 copy 3 plus the terminator.
LRESULT GetText(const String& Text, LPWSTR Buffer, WPARAM Capacity) {
    if (Buffer == nullptr || Capacity == 0) return 0;
    size_t N = std::min<size_t>(Text.size(), Capacity - 1);
    // A cut never leaves half of a surrogate pair behind.
    if (N > 0 && N < Text.size() && Text[N - 1] >= 0xD800 && Text[N - 1] <= 0xDBFF) --N;
    std::copy_n(Text.data(), N, Buffer);
    Buffer[N] = 0;
    return static_cast<LRESULT>(N);
}

// A sizable top-level window keeps within its tracking sizes.
void KeepTrackSize(const TQvWnd* W, WINDOWPOS* Wp) {
    if (Wp == nullptr || (Wp->flags & SWP_NOSIZE) || W->Parent != nullptr || W->MessageOnly ||
        !(W->Style & WS_THICKFRAME) || (W->Style & WS_MINIMIZE))
        return;
    // The max keeps the upper bound from falling below the minimum, so std::clamp gets a valid
    // range and the minimum wins.
    const MINMAXINFO Mm = QvGetMinMaxInfo(W->Handle);
    Wp->cx = std::clamp(Wp->cx, Mm.ptMinTrackSize.X, std::max(Mm.ptMinTrackSize.X, Mm.ptMaxTrackSize.X));
    Wp->cy = std::clamp(Wp->cy, Mm.ptMinTrackSize.Y, std::max(Mm.ptMinTrackSize.Y, Mm.ptMaxTrackSize.Y));
}

LRESULT SetCursorMessage(HWND H, HWND Parent, WPARAM WParam, LPARAM LParam) {
    // The parent gets the first say, and a nonzero answer from it ends the handling.
    if (Parent != nullptr && QvSend(Parent, WM_SETCURSOR, WParam, LParam)) return TRUE;
    // The hit code is the signed low word, so the negative HTERROR survives the cast.
    const int Hit = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(LParam)));
    if (Hit == HTERROR) return FALSE;
    if (Hit == HTCLIENT) {
        // A parent asked for a child's client area leaves it to the child's class.
        if (reinterpret_cast<HWND>(WParam) != H) return FALSE;
        TQvWnd* Now = QvWnd(H);
        // Without a class cursor the message returns FALSE and the cursor is left as it is.
        if (Now == nullptr || Now->Class->Cursor == nullptr) return FALSE;
        SetCursor(Now->Class->Cursor);
        return TRUE;
    }
    SetCursor(CursorForHit(Hit));
    return TRUE;
}

LRESULT EraseBackground(const TQvWnd* W, HDC Dc) {
    // Class brushes below 32 are system colour indexes plus one.
    const auto Brush = reinterpret_cast<uintptr_t>(W->Class->Background);
    // A class with no brush erases nothing and returns 0, reporting that the background has not
    // been erased.
    if (Brush == 0 || Dc == nullptr) return 0;
    const RECT R = Rect(0, 0, W->Client.Width(), W->Client.Height());
    // For example, a brush value of 6 fills with system colour index 5.
    if (Brush <= 31)
        QvFillSysColor(Dc, R, static_cast<int>(Brush) - 1);
    else
        FillRect(Dc, &R, W->Class->Background);
    return 1;
}

// Alt+F4 closes the top-level window; Shift+F10 and the menu key ask for the context menu
// at no particular point.
void KeyMessage(const TQvWnd* W, UINT Msg, WPARAM WParam, LPARAM LParam) {
    const HWND H = W->Handle;
    // KF_ALTDOWN_BIT in the key flags marks Alt as held.
    if (Msg == WM_SYSKEYDOWN && WParam == VK_F4 && (LParam & KF_ALTDOWN_BIT)) {
        QvSend(QvTopLevel(const_cast<TQvWnd*>(W))->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    // The menu key acts when it is released. F10 acts when it is pressed while Shift is down,
    // which GetKeyState reports as a negative value.
    const bool Menu = Msg == WM_KEYUP ? WParam == VK_APPS : WParam == VK_F10 && GetKeyState(VK_SHIFT) < 0;
    if (Menu) QvSend(H, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(H), -1);
}

}  // namespace

// Unknown handles and messages not listed here return 0.
LRESULT DefWindowProc(HWND H, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TQvWnd* W = QvWnd(H);
    if (W == nullptr) return 0;
    const HWND Parent = W->Parent ? W->Parent->Handle : nullptr;
    switch (Msg) {
        case WM_NCCREATE: {
            const auto* Cs = reinterpret_cast<const CREATESTRUCT*>(LParam);
            // Stores the creation title as the window text; returning TRUE lets creation continue.
            if (Cs != nullptr && Cs->lpszName != nullptr) W->Text = Cs->lpszName;
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            // When WParam is set, LParam is an NCCALCSIZE_PARAMS and its first rectangle is
            // replaced by the client area. Otherwise LParam is a plain RECT.
            RECT* R = WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam)->rgrc[0] : reinterpret_cast<RECT*>(LParam);
            if (R != nullptr) *R = QvFrameClientRect(*R, MetricsOf(W));
            return 0;
        }
        case WM_NCHITTEST:
            // The point is in screen coordinates and is tested against the window's screen
            // rectangle.
            return QvFrameHitTest(QvScreenRect(W), POINT{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)}, W->Style, MetricsOf(W));
        case WM_NCLBUTTONDOWN: NCButtonDown(W, static_cast<int>(WParam), LParam); return 0;
        case WM_NCLBUTTONUP: {
            // Acts only when the press that set ClosePressed also started on the close button, and
            // the flag is cleared either way.
            const bool Close = W->ClosePressed && static_cast<int>(WParam) == HTCLOSE;
            W->ClosePressed = false;
            if (Close) QvSend(H, WM_SYSCOMMAND, SC_CLOSE, LParam);
            return 0;
        }
        case WM_NCLBUTTONDBLCLK:
            // Double-clicking the caption toggles maximise, but only for top-level windows that
            // have a maximise box.
            if (static_cast<int>(WParam) == HTCAPTION && (W->Style & WS_MAXIMIZEBOX) && Parent == nullptr)
                QvSend(H, WM_SYSCOMMAND, IsZoomed(H) ? SC_RESTORE : SC_MAXIMIZE, LParam);
            return 0;
        case WM_SYSCOMMAND: SysCommand(H, WParam); return 0;
        case WM_CLOSE: DestroyWindow(H); return 0;
        case WM_SETTEXT:
            W->Text = LParam ? String(reinterpret_cast<LPCWSTR>(LParam)) : String();
            // The caption shows the new text at once.
            if ((W->Style & WS_CAPTION) == WS_CAPTION) QvPaintPlainFrame(H, GetActiveWindow() == QvTopLevel(W)->Handle);
            return TRUE;
        case WM_GETTEXT: return GetText(W->Text, reinterpret_cast<LPWSTR>(LParam), WParam);
        // The length is in UTF-16 units, so a WM_GETTEXT buffer one unit larger holds the whole
        // text.
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(W->Text.size());
        case WM_WINDOWPOSCHANGING:
            KeepTrackSize(W, reinterpret_cast<WINDOWPOS*>(LParam));
            return 0;
        case WM_WINDOWPOSCHANGED:
            if (LParam != 0) SizeMessages(H, reinterpret_cast<const WINDOWPOS*>(LParam));
            return 0;
        case WM_MOUSEACTIVATE:
            // A nonzero answer from the parent is returned unchanged; otherwise the window
            // activates.
            if (Parent != nullptr)
                if (LRESULT R = QvSend(Parent, WM_MOUSEACTIVATE, WParam, LParam)) return R;
            return MA_ACTIVATE;
        case WM_SETCURSOR: return SetCursorMessage(H, Parent, WParam, LParam);
        case WM_NCACTIVATE:
            // A nonzero WParam draws the caption as active.
            QvPaintPlainFrame(H, WParam != 0);
            return TRUE;
        case WM_NCPAINT:
            QvPaintPlainFrame(H, GetActiveWindow() == QvTopLevel(W)->Handle, reinterpret_cast<HRGN>(WParam));
            return 0;
        case WM_ERASEBKGND: return EraseBackground(W, reinterpret_cast<HDC>(WParam));
        case WM_PAINT:
            // With no DC in WParam, an empty BeginPaint/EndPaint pair validates the update region.
            // With a DC, as sent by WM_PRINTCLIENT, nothing is drawn.
            if (WParam == 0) {
                PAINTSTRUCT Ps;
                BeginPaint(H, &Ps);
                EndPaint(H, &Ps);
            }
            return 0;
        case WM_RBUTTONUP: {
            POINT P{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
            // WM_CONTEXTMENU takes screen coordinates, so the client point from the button message
            // is converted first.
            ClientToScreen(H, &P);
            QvSend(H, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(H), MAKELPARAM(P.X, P.Y));
            return 0;
        }
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
        // These messages bubble up to the parent; at the top level they return 0.
        case WM_MOUSEHWHEEL: return Parent != nullptr ? QvSend(Parent, Msg, WParam, LParam) : 0;
        case WM_SETREDRAW: W->Redraw = WParam != 0; return 0;
        case WM_SETFONT:
            W->Font = reinterpret_cast<HFONT>(WParam);
            // A nonzero low word of LParam asks for a redraw, which invalidates the whole window
            // with erase.
            if (LOWORD(static_cast<uintptr_t>(LParam))) InvalidateRect(H, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(W->Font);
        case WM_PRINT: Print(H, reinterpret_cast<HDC>(WParam), LParam); return 0;
        // Painting into a given DC is WM_PAINT with that DC, as the framework's windows take it.
        case WM_PRINTCLIENT: return WParam != 0 ? QvSend(H, WM_PAINT, WParam, 0) : 0;
        case WM_IME_COMPOSITION: QvImmDefComposition(H, LParam); return 0;
        case WM_CANCELMODE:
            // Capture is released only if this window holds it.
            if (GetCapture() == H) ReleaseCapture();
            return 0;
        case WM_SYSKEYDOWN:
        case WM_KEYDOWN:
        case WM_KEYUP: KeyMessage(W, Msg, WParam, LParam); return 0;
        default: return 0;
    }
}
